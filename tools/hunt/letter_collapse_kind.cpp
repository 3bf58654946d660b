// The letter-chain problem for the hunt: the exact answer is the letter
// walk, the workbench's own model of the rule, and the one program's
// linear method must print just that. Any difference is a fault.
#include <string>
#include <string_view>
#include <vector>

#include "bench/regimes.hpp"
#include "kind.hpp"
#include "letter_collapse.hpp"

namespace hunt {
namespace {

using namespace workbench::letter_collapse;
using workbench::outcome;

// The words stop growing here.
constexpr int top_level = 200;

using cases = form<test_case, read, text>;
constexpr auto parse = &cases::parse;
constexpr auto parse_one = &cases::parse_one;

class letter_collapse_hunt : public kind {
public:
    using kind::kind;

    bool exact(std::string_view) const override { return true; }

    std::vector<std::string> references(std::string_view) const override { return {}; }

    std::string generate(workloads::draw& g, std::size_t index, int level) const override {
        static constexpr void (*makers[])(workloads::text&, workloads::draw&, std::int64_t) = {
            workloads::letter_chain, workloads::letter_runs, workloads::any_word};
        workloads::text t;
        makers[index % std::size(makers)](t, g, std::min(level, top_level));
        return std::move(t.s);
    }

    std::size_t batch() const override { return 500; }

    std::vector<std::vector<finding>> measure(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<test_case> tests = parse(input);
        const std::size_t t = tests.size();
        std::vector<std::vector<finding>> found(t, std::vector<finding>(runs.size()));
        const auto lines = workbench::answer_lines(runs, t);
        std::vector<std::string> walked;
        for (const test_case& c : tests) walked.push_back(walk(c.word));
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].how != outcome::state::ran) continue;
            if (runs[i].contestant) {
                const auto column = contestant_column(
                    runs[i], t, [&](std::size_t k, std::string_view line) { return check_answer(walked[k], line); });
                for (std::size_t k = 0; k < t; ++k) found[k][i] = column[k];
                continue;
            }
            for (std::size_t k = 0; k < t; ++k) {
                if (k == lines[i].size()) found[k][i] = {"ended without answering: " + ending(runs[i]), true};
                if (k < lines[i].size() && lines[i][k] != walked[k]) found[k][i] = {"differs from the letter walk", true};
            }
        }
        return found;
    }

    // Coarse: drop halves, quarters, ... of the word. Single: drop one
    // character; give the word's own length. The word keeps one character.
    std::vector<std::string> steps(std::string_view one, bool coarse) const override {
        const test_case c = parse_one(one);
        std::vector<std::string> out;
        auto drop = [&](std::size_t from, std::size_t to) {
            if (to - from >= c.word.size()) return;
            test_case d = c;
            d.word.erase(from, to - from);
            out.push_back(text(d));
        };
        if (coarse) {
            chunks(c.word.size(), drop);
            return out;
        }
        for (std::size_t i = 0; i < c.word.size(); ++i) drop(i, i + 1);
        if (c.n != static_cast<std::int32_t>(c.word.size())) {
            test_case d = c;
            d.n = static_cast<std::int32_t>(c.word.size());
            out.push_back(text(d));
        }
        return out;
    }

    std::vector<std::string> split(std::string_view input) const override { return cases::split(input); }

    std::string size(std::string_view one) const override {
        const test_case c = parse_one(one);
        const std::size_t len = c.word.size();
        std::string s = std::to_string(len) + (len == 1 ? " character" : " characters");
        if (c.n != static_cast<std::int32_t>(len)) s += ", n = " + std::to_string(c.n);
        return s;
    }

    std::int64_t scale(std::string_view one) const override {
        return static_cast<std::int64_t>(parse_one(one).word.size());
    }
    std::string_view scale_name() const override { return "characters"; }

    std::vector<std::string> answers(std::string_view, std::vector<outcome>& runs) const override {
        return first_answers(runs, [](std::string_view line) { return std::string(line); });
    }

    std::string exact_answer(std::string_view input, std::vector<outcome>&) const override {
        return walk(parse(input)[0].word) + " (the letter walk)";
    }

    std::string exact_answers(std::string_view input, std::vector<outcome>&) const override {
        std::string s;
        for (const test_case& c : parse(input)) s += walk(c.word) + "\n";
        return s;
    }

    workbench::check check(std::string_view one, std::string_view line) const override {
        return check_answer(walk(parse_one(one).word), line);
    }
};

}  // namespace

std::unique_ptr<kind> letter_collapse_kind(const workbench::problem& pb) {
    return std::make_unique<letter_collapse_hunt>(pb);
}

}  // namespace hunt
