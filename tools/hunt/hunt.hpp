#pragma once
// The hunt: random test cases of a problem until the time is up and at
// least a given number of them were tried; every program whose answer
// parts from the exact one gets its first such test case shrunk to a local
// minimum; then the report, and the kill set built from the shrunk test
// cases.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kind.hpp"

namespace hunt {

// How far a hunt has come, for a progress line that reads it on a thread
// of its own.
struct under_way {
    std::atomic<std::size_t> cases{0};        // test cases of the search so far
    std::atomic<std::size_t> found{0};        // differences kept so far
    std::atomic<double> searching{0};         // seconds spent trying test cases, shrinking left out
    std::atomic<bool> shrinking{false};
};

struct options {
    under_way* watch = nullptr;  // told how far the hunt has come, when set
    // The programs hunted, the suite's and contestants, in the order given;
    // empty: every program of the problem.
    std::vector<workbench::entry> programs;
    double seconds = 30;      // the search goes on until this time is up
    std::size_t cases = 0;    // and until this many test cases were tried
    std::uint64_t seed = 1;
    std::string out;          // the directory of the kill set; empty: none
};

// A test case on which a program differs, as found and as shrunk.
struct catch_of {
    std::string program;
    bool contestant = false;     // a program from outside the suite
    finding f;
    std::string found, shrunk;   // test cases without the count
    std::size_t tried = 0;       // test cases of the search until it showed
    std::size_t steps = 0;       // shrink steps taken
    std::size_t candidates = 0;  // test cases tried while shrinking
    // The answers on the shrunk test case of the programs named: every
    // program of the suite for one of its own, the contestant alone else.
    std::vector<std::string> answered_by, answers;
    std::string exact;           // the exact answer to it
    std::string picture;         // the shrunk test case drawn for Graphviz, where the problem draws
    bool steady = true;          // it showed on every run of the shrunk test case alone
};

struct summary {
    std::vector<catch_of> catches;  // a difference each method accounts for, in program order
    std::vector<catch_of> faults;   // differences no method accounts for
    std::vector<std::string> hunted;
    std::vector<workbench::entry> contestants;  // the programs from outside the suite hunted
    std::size_t cases = 0;      // test cases of the search
    std::int64_t largest = 0;   // the largest of them, by the kind's scale
    std::size_t dropped = 0;    // shrunk test cases that did not differ on every run
    double seconds = 0;
    double searching = 0;       // the part of it spent trying test cases, shrinking left out
    std::vector<std::string> left_out;  // programs not hunted, each with why
    // With --out: the files to write (name, bytes), the kill set's size and
    // what every program did on it, and whether the files were written.
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t kill_cases = 0;
    std::string kill;
    bool written = false;
};

// The programs that run beside `program` to measure it, it included: a
// contestant runs alone, the workbench's exact answer measures it.
std::vector<workbench::entry> run_set(const kind& k, const workbench::entry& program);

// What `program` shows on every test case of `tests` (texts without the
// count), all of them run as one batch beside its references. A run that
// goes wrong as a whole is run again in parts until each of its faults is
// pinned on the test case that shows it alone (see pinning in hunt.cpp).
// With `until`, what lies after the first test case that shows it is left
// unjudged.
std::vector<finding> judge(const kind& k, const workbench::entry& program, const std::vector<std::string>& tests,
                           const runner::options& opt, const finding* until = nullptr);
std::vector<finding> judge(const kind& k, std::string_view program, const std::vector<std::string>& tests,
                           const runner::options& opt);

// Shrinks `test` while `program` still shows `f` on it: coarse steps first,
// then single ones, until no step keeps it. Counts the steps taken and the
// test cases tried.
std::string shrink(const kind& k, const workbench::entry& program, const finding& f, std::string test,
                   const runner::options& opt, std::size_t& steps, std::size_t& candidates);
std::string shrink(const kind& k, std::string_view program, const finding& f, std::string test, const runner::options& opt,
                   std::size_t& steps, std::size_t& candidates);

// The whole hunt; a refusal when a program it needs is not built.
summary run(kind& k, const options& o);

// The report of a hunt.
std::string report(const kind& k, const options& o, const summary& s);

// The whole hunt as the tool runs it, `command` its command line: --out's
// directory taken and tried first, the search, its files written, the
// report. When the files cannot be written, the report still comes, then
// the refusal that names the file.
int hunt_and_report(kind& k, const options& o, const std::vector<std::string>& command,
                    const std::function<std::string(double)>& line = {});

}  // namespace hunt
