#pragma once
// The workbench the tools share: what it knows of one run of one program,
// and what each problem adds, its reading of the input and its measure of
// the answers.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "frame/frame.hpp"
#include "runner.hpp"
#include "scan.hpp"
#include "scratch.hpp"

namespace workbench {

using i64 = std::int64_t;

// A program as the tools run it: one of the suite's, found by its name in
// the build tree, or a contestant from outside the suite, named by its
// path, which has no method of its own: it is judged against the exact
// answer alone, within limits of its own.
struct entry {
    std::string name;  // as reports and files name it
    std::string path;  // the executable
    bool contestant = false;
    std::chrono::milliseconds limit{0};  // a contestant's time limit per run; 0: the tool's
    std::size_t address_space = 0;       // a contestant's address-space limit in bytes; 0: none
};

// The suite's program `name`.
entry suite_entry(std::string_view name);

// A path for a message: quoted whole, bytes outside printable ASCII as
// \xNN, so that the message stays one line.
std::string quoted_path(std::string_view path);

// A contestant's limits unless its command line sets them.
inline constexpr std::chrono::milliseconds contestant_limit{2000};
inline constexpr std::int64_t contestant_mib = 1024;

// The contestant at `path`, as `option` gives it (a path holds a slash),
// within `limit` and `mib` MiB of address space: the path made absolute,
// since the programs run in a scratch directory; its name the path's file
// name made safe for a file name (letters, digits, ".", "_", "-" and "+",
// no leading dot) and distinct from every program of the suite, from
// "kill-set" and from the names in `taken` (NAME-2, NAME-3, ...). A usage
// error when the path names no executable file.
entry contestant_entry(std::string_view option, std::string_view path, std::chrono::milliseconds limit,
                       std::int64_t mib, const std::vector<std::string>& taken);

// The most a contestant may write on an input of `input_bytes` bytes: 16
// times the input and a MiB, more than any exact answer to it takes (a
// graph's answer is at most some 11 times its input). Beyond it the run is
// stopped, and that is a fault of its own.
inline std::size_t output_bound(std::uint64_t input_bytes) {
    return static_cast<std::size_t>(16 * input_bytes + (std::uint64_t{1} << 20));
}

// The most a contestant may write on standard error, kept for its message;
// the rest is read and dropped, and is no fault of its own.
inline constexpr std::size_t error_bound = std::size_t{64} << 10;

// The most tasks (processes and threads) a contestant's tree may hold.
inline constexpr unsigned contestant_tasks = 256;

// `opt` with the limits of `e` on an input of `input_bytes` bytes: a
// contestant runs as untrusted code, its private directory over the tool's
// scratch that holds opt.cwd, its wall time and CPU time within its limit,
// its whole tree within its memory and contestant_tasks.
runner::options limits_of(const entry& e, runner::options opt, std::uint64_t input_bytes);

// One program run on the input.
struct outcome {
    std::string program;
    bool contestant = false;  // judged against the exact answer alone
    enum class state { not_built, not_started, ran } how = state::not_built;
    std::string why_not_started;
    runner::result r;
    std::size_t memory = 0;  // a contestant's memory limit in bytes; 0: none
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
bool built(const entry& e);

// Runs the built program `name` on `input`; not_built when it is not there.
outcome run_one(const std::string& name, std::string_view input, const runner::options& opt);
// Runs `e` on `input`, within its limits; with opt.stdin_fd or
// opt.stdin_feed set the caller has given them already.
outcome run_one(const entry& e, std::string_view input, const runner::options& opt);

// A contestant's output read as a checker reads it: a line per test case,
// the last one also without its newline; blank lines after the last answer
// are none.
struct checked_output {
    std::vector<std::string_view> lines;  // at most as many as there are test cases
    std::size_t extra = 0;                // lines beyond the test cases that hold a token
};
checked_output checked_lines(std::string_view out, std::size_t cases);

// The tokens of a line, at any white space.
std::vector<std::string_view> tokens(std::string_view line);

// The body of a tool's main: runs `body` and turns a refusal or any other
// failure into the line "TOOL: WHAT" on standard error and exit status 1,
// a usage error into that line and a pointer to --help, exit status 2.
int tool_main(std::string_view tool, int (*body)(int, char**), int argc, char** argv);

}  // namespace workbench
