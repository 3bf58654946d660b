#pragma once
// The workbench the tools share: what it knows of one run of one program,
// and what each problem adds, its reading of the input and its measure of
// the answers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"
#include "runner.hpp"
#include "scan.hpp"
#include "scratch.hpp"

namespace workbench {

using i64 = std::int64_t;

// One program run on the input.
struct outcome {
    std::string program;
    enum class state { not_built, not_started, ran } how = state::not_built;
    std::string why_not_started;
    runner::result r;
    // Filled by the problem's measure.
    std::size_t answered = 0;
    std::string differ = "-";  // the table's last column
};

class answer_reader;

// A problem's measure of the runs' answers, fed the input's test cases one
// at a time, so that it holds one test case and a summary, never the whole
// input.
class measure {
public:
    virtual ~measure() = default;
    // Reads the next test case from `in`; throws frame::input_error on what
    // it cannot read.
    virtual void read(scan& in) = 0;
    // Judges each run's answer to the test case read last; `outs` holds
    // every run's output, in the order of the runs.
    virtual void judge(std::vector<answer_reader>& outs) = 0;
    // Sets `answered` and `differ` of every run and returns the text that
    // follows the table.
    virtual std::string finish(std::vector<outcome>& runs) = 0;
};

struct problem {
    std::string_view name;
    std::vector<std::string> programs;
    // The measure of `runs` on an input of `cases` test cases; with no runs,
    // one that only reads the test cases.
    std::unique_ptr<measure> (*make)(std::size_t cases, const std::vector<outcome>& runs);
};

std::unique_ptr<measure> graph_measure(std::size_t cases, const std::vector<outcome>& runs);
std::unique_ptr<measure> permutation_measure(std::size_t cases, const std::vector<outcome>& runs);
std::unique_ptr<measure> letter_collapse_measure(std::size_t cases, const std::vector<outcome>& runs);
std::unique_ptr<measure> top_solvers_measure(std::size_t cases, const std::vector<outcome>& runs);

inline const std::vector<problem>& problems() {
    static const std::vector<problem> all = {
        {"graph_jumps",
         {"jumpdist_setsweep", "jumpdist_fullscan", "jumpdist_top50", "jumpdist_matrix", "jumpdist_edgeonly",
          "jumpdist_sortedsweep"},
         graph_measure},
        {"permutation", {"permfix_classmatch", "permfix_dequepair", "permfix_exhaustive"}, permutation_measure},
        {"letter_collapse", {"lettercollapse"}, letter_collapse_measure},
        {"top_solvers", {"topsolvers_map", "topsolvers_table"}, top_solvers_measure},
    };
    return all;
}

// The test case a failed run names in its message ("PROGRAM: test case K:"),
// or 0 when it names none.
std::size_t failed_case(const outcome& o);

// Its answered test cases as lines (without their newline): the complete
// lines of its output, at most `cases`, and none from the test case its
// message names onwards.
std::vector<std::string_view> answer_lines(const outcome& o, std::size_t cases);

// answer_lines of every run, in order; sets each run's `answered`.
std::vector<std::vector<std::string_view>> answer_lines(std::vector<outcome>& runs, std::size_t cases);

// Where `program` stands in `runs`, or runs.size().
std::size_t find(const std::vector<outcome>& runs, std::string_view program);

// The blank-separated integers of `s`; false when a token is not one.
bool numbers(std::string_view s, std::vector<i64>& out);

// A list of positions for a message: the first `shown`, then how many
// more ("1, 2, 3 and 4 more").
std::string some(const std::vector<i64>& items, std::size_t shown = 5);

// How a program's answers compare with the measure: "no difference in N
// test cases", or "K of N test cases differ", the `found` lines kept of
// them (the first few) and how many more; a line each, the first after
// "PROGRAM: ".
std::string differences(std::string_view program, std::size_t compared, std::size_t differ,
                        const std::vector<std::string>& found);

// An error of a tool itself: one line on standard error, exit 1.
struct refusal {
    std::string what;
};

// A mistake on the command line: the line "TOOL: WHAT", then where the
// help is, exit 2.
struct usage_error : refusal {};

// Names as a message lists them: "a, b, c".
template <class Names>
std::string listed(const Names& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// The refusal of `name`, no WHAT among `names`: "unknown WHAT "NAME"; the
// WHATs are A, B".
inline refusal unknown(std::string_view what, std::string_view name, const std::vector<std::string_view>& names) {
    return {"unknown " + std::string(what) + " " + frame::quote(name) + "; the " + std::string(what) + "s are " +
            listed(names)};
}

// The item of `all` whose key(item) is `name`; the refusal of an unknown
// WHAT otherwise.
template <class T, class Key>
const T& find_named(const std::vector<T>& all, std::string_view name, Key key, std::string_view what) {
    std::vector<std::string_view> names;
    for (const T& x : all) {
        if (key(x) == name) return x;
        names.push_back(key(x));
    }
    throw unknown(what, name, names);
}

// The problem called `name`; a refusal naming the problems otherwise.
inline const problem& find_problem(std::string_view name) {
    return find_named(problems(), name, [](const problem& p) { return p.name; }, "problem");
}

// The refusal of what `in` could not read, in the programs' own form:
// "test case K: WHAT (line L)".
refusal bad_input(const scan& in, const frame::input_error& e);

// True when the program `name` is built: its binary is there to run.
bool built(const std::string& name);

// Runs the built program `name` on `input`; not_built when it is not there.
outcome run_one(const std::string& name, std::string_view input, const runner::options& opt);

// The body of a tool's main: runs `body` and turns a refusal or any other
// failure into the line "TOOL: WHAT" on standard error and exit status 1,
// a usage error into that line and a pointer to --help, exit status 2.
int tool_main(std::string_view tool, int (*body)(int, char**), int argc, char** argv);

}  // namespace workbench
