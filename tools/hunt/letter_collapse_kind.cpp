// The letter-chain problem for the hunt: the exact answer is the letter
// walk, the workbench's own model of the rule, and the one program's
// linear method must print just that. Any difference is a fault. Now and
// then a word near the longest the program reads, which its refusal of a
// longer one states.
#include <algorithm>
#include <charconv>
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
// The last word of every this many batches is near the longest one.
constexpr std::size_t long_every = 32;
// A word longer than this is shrunk by steps that do not build one
// candidate per character or part of it: each one is as long as the word.
constexpr std::size_t long_word = 4096;

// `w` with its characters [from, to) all made the first of them: a word
// with fewer runs, whose single steps are fewer.
std::string flattened(std::string w, std::size_t from, std::size_t to) {
    std::fill(w.begin() + static_cast<std::ptrdiff_t>(from), w.begin() + static_cast<std::ptrdiff_t>(to), w[from]);
    return w;
}

using cases = form<test_case, read, text>;
constexpr auto parse = &cases::parse;
constexpr auto parse_one = &cases::parse_one;

class letter_collapse_hunt : public kind {
public:
    using kind::kind;

    bool exact(std::string_view) const override { return true; }

    std::vector<std::string> references(std::string_view) const override { return {}; }

    // The longest word as its refusal of a longer one states it ("token
    // longer than 200199 bytes"), borne out by a run on either side.
    void prepare(const runner::options& opt) override {
        const std::string program = pb.programs[0];
        auto accepts = [&](std::int64_t len, std::string* err = nullptr) {
            const workbench::outcome o =
                workbench::run_one(program, "1\n1 " + std::string(static_cast<std::size_t>(len), 'a') + "\n", opt);
            if (err) *err = o.r.err;
            return o.how == outcome::state::ran && o.r.status == 0;
        };
        std::string err;
        if (accepts(std::int64_t{1} << 20, &err)) return;
        const std::size_t at = err.find("longer than ");
        std::int64_t bound = 0;
        if (at == std::string::npos ||
            std::from_chars(err.data() + at + 12, err.data() + err.size(), bound).ec != std::errc{} || bound < 1)
            return;
        if (accepts(bound) && !accepts(bound + 1)) longest_ = bound;
    }

    std::string generate(workloads::draw& g, std::size_t index, int level) const override {
        static constexpr void (*makers[])(workloads::text&, workloads::draw&, std::int64_t) = {
            workloads::letter_chain, workloads::letter_runs, workloads::any_word};
        workloads::text t;
        if (index % (batch() * long_every) == batch() * long_every - 1)
            workloads::long_word_up_to(t, g, longest_);
        else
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
        contestant_findings(found, runs,
                            [&](std::size_t k, std::string_view line) { return check_answer(walked[k], line); });
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].how != outcome::state::ran || runs[i].contestant) continue;
            for (std::size_t k = 0; k < t; ++k) {
                if (k == lines[i].size()) found[k][i] = unanswered(runs[i]);
                if (k < lines[i].size() && lines[i][k] != walked[k]) found[k][i] = {"differs from the letter walk", true};
            }
        }
        return found;
    }

    // Coarse: drop halves, quarters, ... of the word. Single: drop one
    // character (one of a run of equal ones: the others give the same
    // word); bring the length nearer 0: the word's own length where that is
    // nearer, then 0, 1 (or -1), half of it and so on. The word keeps one
    // character. A long word drops no part shorter than a
    // 64th of it, but its last half, quarter, ... down to its last
    // character, and makes halves, quarters, ... of itself all one
    // character, so that its single steps are few.
    std::vector<std::string> steps_part(std::string_view one, bool coarse, std::size_t first, std::size_t bytes,
                                        bool& more) const override {
        const test_case c = parse_one(one);
        const std::size_t len = c.word.size();
        const bool long_one = len > long_word;
        step_list out(first, bytes);
        auto with = [&](std::string w) {
            out.add([&] {
                test_case d = c;
                d.word = std::move(w);
                return text(d);
            });
        };
        auto drop = [&](std::size_t from, std::size_t to) {
            if (to - from >= len || (long_one && (to - from) * 64 < len)) return;
            std::string w = c.word;
            with(w.erase(from, to - from));
        };
        if (coarse) {
            chunks(len, drop);
            if (long_one) {
                for (std::size_t d = len / 2; d >= 1 && !out.done(); d /= 2) with(c.word.substr(0, len - d));
                chunks(len, [&](std::size_t from, std::size_t to) {
                    if ((to - from) * 64 >= len && c.word.find_first_not_of(c.word[from], from) < to)
                        with(flattened(c.word, from, to));
                });
            }
            return out.take(more);
        }
        for (std::size_t i = 0; i < len && !out.done(); ++i)
            if (len > 1 && (i == 0 || c.word[i] != c.word[i - 1])) {
                std::string w = c.word;
                with(w.erase(i, 1));
            }
        auto length = [&](std::int32_t n) {
            out.add([&] {
                test_case d = c;
                d.n = n;
                return text(d);
            });
        };
        const std::int64_t far = c.n < 0 ? -std::int64_t{c.n} : c.n, own = static_cast<std::int64_t>(len);
        if (own < far) length(static_cast<std::int32_t>(own));
        for (const std::int64_t y : lower(far))
            if (y != own || c.n < 0) length(static_cast<std::int32_t>(c.n < 0 ? -y : y));
        return out.take(more);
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

private:
    std::int64_t longest_ = workloads::longest_word;
};

}  // namespace

std::unique_ptr<kind> letter_collapse_kind(const workbench::problem& pb) {
    return std::make_unique<letter_collapse_hunt>(pb);
}

}  // namespace hunt
