#pragma once
// The hunt: batches of random test cases of a problem, each drawn from the
// seed and its own index alone, judged on every job at once until the time
// is up and at least a given number of them were tried; the first test
// case (in batch order) on which a program shows each kind of finding is
// confirmed on runs of its own, shrunk (the test cases before it too, when
// it needs them), confirmed again, and reported; then the kill set built
// from the shrunk test cases.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "judge.hpp"
#include "problem.hpp"

namespace hunt {

// How far a hunt has come, for a progress line that reads it on a thread
// of its own.
struct under_way {
    std::atomic<std::size_t> cases{0};  // test cases of the search so far
    std::atomic<std::size_t> found{0};  // findings kept so far
    std::atomic<double> searching{0};   // seconds spent trying test cases, shrinking left out
    std::size_t jobs = 1;
    std::mutex lock;
    std::string shrinking;  // what is being shrunk and how far it has come; empty while searching
};

struct options {
    under_way* watch = nullptr;  // told how far the hunt has come, when set
    // The programs hunted, the suite's and contestants, in the order given;
    // empty: every program of the problem.
    std::vector<workbench::entry> programs;
    double seconds = 30;         // the search goes on until this time is up
    std::size_t cases = 0;       // and until this many test cases were tried
    std::uint64_t seed = 1;
    std::string out;             // the directory of the kill set; empty: none
    double shrink_seconds = 0;   // each finding's shrinking; 0: half of `seconds`, 10 s at least
    bool first = false;          // stop once every program hunted has a finding
    std::size_t jobs = 1;        // batches and shrink steps judged at once
    std::string store;           // the store of findings; empty: none
    bool replay = false;         // only replay the stored inputs, and say of each whether it passes
};

// A finding: what a program showed, on the test cases as found and as
// shrunk.
struct catch_of {
    std::string program;
    bool contestant = false;      // a program from outside the suite
    finding f;
    std::vector<test> found, shrunk;  // the test cases in order; the last shows it when they run together
    std::size_t tried = 0;        // test cases of the search until it showed
    std::size_t steps = 0;        // shrink steps taken
    std::size_t candidates = 0;   // test cases tried while shrinking
    double shrink_seconds = 0;
    bool complete = true;         // the shrinking ran to its end
    bool shrunk_steady = true;    // false: smaller ones showed it only now and then, and `shrunk` is `found`
    std::size_t shows = 0, runs = 0;  // the runs of the input alone that showed it, of how many
    std::size_t at = 0;           // which of `shrunk` shows it
    // The answers to shrunk[at] of the programs named: every program of the
    // suite for one of its own, the contestant alone else.
    std::vector<std::string> answered_by, answers;
    std::string exact;            // the exact answer to it
    std::string picture;          // drawn for Graphviz, where the problem draws
    std::string from_store;       // the stored input it was replayed from; empty: found by the search
    bool steady() const { return shows == runs; }
};

struct summary {
    std::vector<catch_of> catches;  // differences each method accounts for, and findings of contestants, in program order
    std::vector<catch_of> faults;   // differences no method of the suite accounts for
    std::vector<std::string> hunted;
    std::vector<workbench::entry> contestants;  // the programs from outside the suite hunted
    std::size_t cases = 0;     // test cases of the search
    std::int64_t largest = 0;  // the largest of them, by their first size
    std::size_t dropped = 0;   // findings of the suite's programs that did not show on every run
    double seconds = 0;
    double searching = 0;      // the part of it spent trying test cases
    double shrinking = 0;      // the part spent shrinking
    std::size_t jobs = 1;
    std::vector<std::string> left_out;  // programs not hunted, each with why
    int stopped_by = 0;        // the signal that asked the hunt to end, or 0
    // The stored inputs replayed, and those outside the bounds in force.
    struct replayed_input {
        std::string path, program, what;
        bool fails = false, skipped = false;
    };
    std::vector<replayed_input> replayed;
    std::size_t store_replayed = 0, store_skipped = 0;
    // With --out: the files to write (name, bytes), the kill set's size and
    // what every program hunted did on it, and whether the files were written.
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t kill_cases = 0;
    std::string kill;
    std::vector<std::string> fails_unfound;  // programs that fail the kill set with no finding of their own
    bool written = false;
};

// The whole hunt within `b`; a refusal when a program it needs is not built.
summary run(problem& pb, const bounds& b, const options& o);

// The report of a hunt.
std::string report(const problem& pb, const bounds& b, const options& o, const summary& s);

// The whole hunt as the tool runs it, `command` its command line: --out's
// directory taken and tried first, the search, its files written, the
// report. When the files cannot be written, the report still comes, then
// the refusal that names the file. The exit status: 0, or 128 + the signal
// that asked the hunt to end.
int hunt_and_report(problem& pb, const bounds& b, const options& o, const std::vector<std::string>& command,
                    const std::function<std::string(double)>& line = {});

// What `who` shows on each of `tests` run as one input (the tests' own
// judging of a shrunk test case, with the hunt's runner options).
std::vector<finding> judge(const problem& pb, const workbench::entry& who, const std::vector<test>& tests);

// Text for a person: every byte outside printable ASCII as \xNN, line
// breaks kept; and a long text summarised.
std::string escaped(std::string_view text);
std::string summarised(std::string_view text);

}  // namespace hunt
