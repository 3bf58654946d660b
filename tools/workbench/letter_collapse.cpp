// The letter-chain problem: every answer against the letter walk.
#include "letter_collapse.hpp"

#include <memory>
#include <string>
#include <vector>

#include "answer_reader.hpp"
#include "contestants.hpp"
#include "frame/frame.hpp"
#include "workbench.hpp"

namespace workbench {
namespace letter_collapse {

// Works on the word in place: characters before the cursor have no neighbours one code apart, and
// each step either erases a character or moves the cursor on, so the loop ends. Empty and
// one-character words come back unchanged. "acb" moves on to c, drops c for b, steps back to a,
// then drops b and leaves "a".
std::string walk(std::string w) {
    // Going through signed char gives bytes above 127 the same negative codes on every platform,
    // and int keeps the + 1 below from wrapping: 127 and -128 are not neighbours.
    auto code = [](char c) { return static_cast<int>(static_cast<signed char>(c)); };
    std::size_t cursor = 0;
    while (cursor + 1 < w.size()) {
        const int a = code(w[cursor]), b = code(w[cursor + 1]);
        if (a + 1 == b) {
            w.erase(cursor + 1, 1);
        } else if (a == b + 1) {
            w.erase(cursor, 1);
            // The character before the cursor now has a new right neighbour, so that pair must be
            // compared before moving on.
            if (cursor > 0) --cursor;
        } else {
            ++cursor;
        }
    }
    return w;
}

// Reaches the result of walk() without erasing inside the string: `left` is a stack of the
// characters up to the cursor, and `word` supplies those after it. A character is pushed at most
// once and popped at most once, so the time is linear in the length.
std::string collapse(std::string_view word) {
    auto code = [](char c) { return static_cast<int>(static_cast<signed char>(c)); };
    std::string left;  // the cursor's character last
    for (const char b : word) {
        for (;;) {
            if (left.empty()) {
                left.push_back(b);  // the cursor stays at the start, on b
                break;
            }
            const int a = code(left.back());
            if (a + 1 == code(b)) break;  // b, the larger, goes
            if (a != code(b) + 1) {
                left.push_back(b);  // the cursor moves on to b
                break;
            }
            // b is not placed yet: the loop compares it with the new last character, which may
            // drop b, be popped too, or let b be pushed.
            left.pop_back();  // the cursor's character, the larger, goes, and the cursor steps back
        }
    }
    return left;
}

std::string shown(std::string_view word) {
    constexpr std::size_t most = 60;
    if (word.size() <= most) return frame::quote(word);
    // A word of 61 characters shows its first 30 and the full length.
    return frame::quote(word.substr(0, most / 2)) + "... (" + std::to_string(word.size()) + " characters)";
}

check check_answer(std::string_view walked, std::string_view line) {
    const std::vector<std::string_view> words = tokens(line);
    if (words.size() != 1)
        return {check::not_an_answer, words.empty() ? "an empty line" : std::to_string(words.size()) + " words"};
    if (words[0] != walked) return {check::wrong, shown(words[0]) + ", the walk leaves " + shown(walked)};
    return {};
}

test_case read_one(scan& in) {
    test_case t;
    t.n = frame::reader::parse<std::int32_t>(in.word());
    const std::string_view w = in.word();
    // find with a char searches the whole view, so a NUL does not end the search early.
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
    letter_collapse_judge(std::size_t cases, const std::vector<outcome>& runs) : per_(runs.size()), contestants_(cases, runs) {
        // Contestants' runs are left out here because contestants_ judges them; their `ran` stays
        // false.
        for (std::size_t i = 0; i < runs.size(); ++i)
            per_[i].ran = runs[i].how == outcome::state::ran && !contestants_.has(i);
    }

    void read(scan& in) override { t_ = read_one(in); }

    void judge(std::vector<answer_reader>& outs) override {
        // Counted before the early return, so test case numbers start at 1 and stay in step with
        // the input.
        ++k_;
        if (outs.empty()) return;
        const std::string walked = walk(t_.word);
        for (std::size_t i = 0; i < outs.size(); ++i) {
            one& p = per_[i];
            // Takes one line per test case from each run, which keeps the outputs aligned; a run
            // with no line left is not counted as having answered.
            if (!p.ran || !outs[i].line(line_)) continue;
            ++p.answered;
            if (line_ == walked) continue;
            // Every difference is counted, but the eleventh and later add no text, which bounds
            // the memory.
            if (++p.differ <= shown)
                p.found.push_back("  test case " + std::to_string(k_) + ": " + frame::quote(line_) + ", the walk leaves " +
                                  frame::quote(walked));
        }
        if (contestants_.any())
            contestants_.judge(outs, k_, [&](std::string_view line) { return check_answer(walked, line); });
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
        // Runs after the loop, which has already set `answered` for every run, contestants
        // included.
        const std::string theirs = contestants_.finish(runs, "the letter walk");
        return theirs.empty() ? s : s + "\n" + theirs;
    }

private:
    static constexpr std::size_t shown = 10;
    struct one {
        bool ran = false;
        std::size_t answered = 0, differ = 0;
        std::vector<std::string> found;
    };
    std::vector<one> per_;
    contestant_rows contestants_;
    test_case t_;
    std::string line_;
    std::size_t k_ = 0;
};

}  // namespace

std::unique_ptr<measure> letter_collapse_measure(std::size_t cases, const std::vector<outcome>& runs) {
    return std::make_unique<letter_collapse_judge>(cases, runs);
}

}  // namespace workbench
