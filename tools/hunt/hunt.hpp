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
    std::string program;      // empty: every program of the problem
    double seconds = 30;      // the search goes on until this time is up
    std::size_t cases = 0;    // and until this many test cases were tried
    std::uint64_t seed = 1;
    std::string out;          // the directory of the kill set; empty: none
};

// A test case on which a program differs, as found and as shrunk.
struct catch_of {
    std::string program;
    finding f;
    std::string found, shrunk;   // test cases without the count
    std::size_t tried = 0;       // test cases of the search until it showed
    std::size_t steps = 0;       // shrink steps taken
    std::size_t candidates = 0;  // test cases tried while shrinking
    std::vector<std::string> answers;  // of every program of the problem, on the shrunk test case
    std::string exact;           // the exact answer to it
    bool steady = true;          // it showed on every run of the shrunk test case alone
};

struct summary {
    std::vector<catch_of> catches;  // a difference each method accounts for, in program order
    std::vector<catch_of> faults;   // differences no method accounts for
    std::vector<std::string> hunted;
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

// The programs that run beside `program` to measure it, it included.
std::vector<std::string> run_set(const kind& k, std::string_view program);

// What `program` shows on every test case of `tests` (texts without the
// count), all of them run as one batch beside its references.
std::vector<finding> judge(const kind& k, std::string_view program, const std::vector<std::string>& tests,
                           const runner::options& opt);

// Shrinks `test` while `program` still shows `f` on it: coarse steps first,
// then single ones, until no step keeps it. Counts the steps taken and the
// test cases tried.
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
