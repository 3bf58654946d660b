// The letter-chain problem: every answer against the letter walk.
#include "letter_collapse.hpp"

#include <memory>
#include <string>
#include <vector>

#include "answer_reader.hpp"
#include "frame/frame.hpp"
#include "workbench.hpp"

namespace workbench {
namespace letter_collapse {

std::string walk(std::string w) {
    auto code = [](char c) { return static_cast<int>(static_cast<signed char>(c)); };
    std::size_t cursor = 0;
    while (cursor + 1 < w.size()) {
        const int a = code(w[cursor]), b = code(w[cursor + 1]);
        if (a + 1 == b) {
            w.erase(cursor + 1, 1);
        } else if (a == b + 1) {
            w.erase(cursor, 1);
            if (cursor > 0) --cursor;
        } else {
            ++cursor;
        }
    }
    return w;
}

test_case read_one(scan& in) {
    test_case t;
    t.n = frame::reader::parse<std::int32_t>(in.word());
    const std::string_view w = in.word();
    if (w.find('\0') != std::string_view::npos) frame::fail("NUL byte inside the word ", frame::quoted{w});
    t.word = w;
    return t;
}

std::vector<test_case> read(scan& in) { return each_case(in, read_one); }

std::string text(const test_case& t) { return std::to_string(t.n) + " " + t.word + "\n"; }

}  // namespace letter_collapse

namespace {

using namespace letter_collapse;

// Every run's line against what the walk leaves, test case by test case;
// of the differences, the first ten per run are kept for the report.
class letter_collapse_judge : public measure {
public:
    explicit letter_collapse_judge(const std::vector<outcome>& runs) : per_(runs.size()) {
        for (std::size_t i = 0; i < runs.size(); ++i) per_[i].ran = runs[i].how == outcome::state::ran;
    }

    void read(scan& in) override { t_ = read_one(in); }

    void judge(std::vector<answer_reader>& outs) override {
        ++k_;
        if (outs.empty()) return;
        const std::string walked = walk(t_.word);
        for (std::size_t i = 0; i < outs.size(); ++i) {
            one& p = per_[i];
            if (!p.ran || !outs[i].line(line_)) continue;
            ++p.answered;
            if (line_ == walked) continue;
            if (++p.differ <= shown)
                p.found.push_back("  test case " + std::to_string(k_) + ": " + frame::quote(line_) + ", the walk leaves " +
                                  frame::quote(walked));
        }
    }

    std::string finish(std::vector<outcome>& runs) override {
        std::string s = "Exact answer: the letter walk, the workbench's own.\n";
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const one& p = per_[i];
            runs[i].answered = p.answered;
            if (!p.ran) continue;
            runs[i].differ = std::to_string(p.differ);
            s += differences(runs[i].program, p.answered, p.differ, p.found);
        }
        return s;
    }

private:
    static constexpr std::size_t shown = 10;
    struct one {
        bool ran = false;
        std::size_t answered = 0, differ = 0;
        std::vector<std::string> found;
    };
    std::vector<one> per_;
    test_case t_;
    std::string line_;
    std::size_t k_ = 0;
};

}  // namespace

std::unique_ptr<measure> letter_collapse_measure(std::size_t, const std::vector<outcome>& runs) {
    return std::make_unique<letter_collapse_judge>(runs);
}

}  // namespace workbench
