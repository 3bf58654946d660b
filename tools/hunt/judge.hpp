#pragma once
// Running a hunted program on test cases, and what each answer shows: the
// suite's programs judged by their problem's methods, a program from
// outside the suite (a contestant) by the checker against the exact
// answer, as a judge reads it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem.hpp"
#include "verdict.hpp"

namespace hunt {

// A test case as the hunt holds it: the record of its draws, its text
// (without the count), and the problem's reading of it.
struct test {
    record rec;
    std::string text;
    std::shared_ptr<const problem::solved> solved;
};

// The test case that `values` replays into, within `b`.
test replay(const problem& pb, const bounds& b, const std::vector<u64>& values);
// A fresh test case of regime `r` at `level`, chosen by `g`.
test fresh(const problem& pb, const bounds& b, std::size_t r, int level, workloads::draw& g);
// The same, drawn only: its record and text, not solved.
test drawn(const problem& pb, const bounds& b, std::size_t r, int level, workloads::draw& g);
// Empty when the bounds `b` admit test cases: one of each regime, drawn and
// validated; else why not (bounds that contradict each other).
std::string why_no_test_case(const problem& pb, const bounds& b);
// The test case of the text `one` (a stored finding): drawn again by the
// writer, with `one` as what it wants, so that it can shrink; when that
// does not give the same tokens (a verdict the writer does not draw, say),
// the text as it stands, with an empty record, which does not shrink.
test from_text(const problem& pb, const bounds& b, std::string_view one);

// The findings of a contestant, by name: the workbench's verdicts.
namespace contestant = workbench::verdict;
using workbench::judge_run;
using workbench::whole_run;

// The interrupt asked the hunt to end: every program was stopped, and none
// starts any more.
struct stopped {};

// What one run of a program on some test cases showed.
struct shown {
    workbench::outcome o;
    std::vector<finding> per;       // per test case: what its answer shows; empty where unjudged
    std::vector<std::string> lines; // its answer lines, as far as it answered
    // A contestant's run that went wrong as a whole (a crash, a hang, too
    // few or too many lines): its fault, which no one test case is sure to
    // hold.
    std::optional<finding> whole;
};

// Runs `who` once on `tests` (in order, as one input) within `opt` and
// judges what it did. Throws `stopped` once the interrupt has asked.
shown run_tests(const problem& pb, const workbench::entry& who, const std::vector<const test*>& tests,
                const runner::options& opt);
// What the run `o` of `who` on `tests` shows.
shown judge_run(const problem& pb, const workbench::entry& who, const std::vector<const test*>& tests, workbench::outcome o);

// True when `f` is the fault of a whole run rather than of one answer.
bool is_whole(const finding& f);
// True when `f` is a run killed by a signal or ended with a non-zero exit
// status, which more memory may mend.
bool ended_badly(const finding& f);

// How a run ended, as one line: the program's message without the test
// case and the line it names, or its status.
std::string ending(const workbench::outcome& o);

// A contestant's answer to the test case `t`, one of the `cases` of its
// run `o`, as the report shows it: its line (`line`, when it gave one) and
// what is wrong with it, or how its run ended.
std::string contestant_answer(const problem& pb, const test& t, const workbench::outcome& o, const std::string* line,
                              std::size_t cases);

// A line without its trailing blanks.
std::string trimmed(std::string_view line);

}  // namespace hunt
