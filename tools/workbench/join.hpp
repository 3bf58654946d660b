#pragma once
// The parts of a batch run one by one, and their results put together as
// one run of the program on the whole input would have written them.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shard.hpp"

namespace workbench {

// The path of the built program `program`; a refusal when it is not built.
std::string built_path(const std::string& program);

// Runs the built program `program` on the part file BASE.in: BASE.out
// takes its standard output, BASE.err its standard error, and BASE.status
// is written last, "exit N" or "signal N", so that a part without it did not
// finish. Returns the exit status, or 128 plus the signal that ended it.
int run_part(const std::string& program, const std::string& in_file);

// How a joined run ends: its exit status, or the signal that ended the
// part it takes its end from.
struct ending {
    int status = 0;
    int signal = 0;
};

// The results of parts put together, part by part in order, as one run
// would have written them: on standard output the answers of the parts up
// to the first part that did not end well, then that part's answers and on
// standard error its message with the test case and line of the whole
// input (a message of another form as the part wrote it); the run ends as
// that part ended. After a good run of a program that writes the run
// report (every part's standard error begins with it), one report. Output
// that cannot be written ends it as a program's does: "PROGRAM: cannot
// write standard output: REASON", status 1. O(one chunk) memory whatever
// the size of the answers.
class joiner {
public:
    explicit joiner(std::string program);

    // Part p ended as `e`, its answers in the file `out` (none: empty), its
    // standard error `err`. Passes its answers on; false once the joined run ends with this
    // part, so that later parts are not needed. A refusal when the part
    // could not write its answers.
    bool add(const part& p, ending e, const std::string& out, std::string_view err);

    // Ends the joined run: the message, or the run report with the time
    // since `start` or, without it, the parts' own times added up.
    ending finish(std::optional<std::chrono::system_clock::time_point> start);

private:
    std::string program_;
    ending end_;
    std::string message_;      // for standard error, once a part did not end well
    std::string lost_;         // why standard output could not be written
    std::int64_t parts_ms_ = 0;
    bool reports_ = true;      // every part wrote a run report, as the program does after a good run
    bool tied_;                // the program flushes its answers before every read
};

// The parts in `dir` that batch --part ran, joined: a refusal for a part
// without a status.
ending join(const shard_index& ix, const std::string& dir, const std::string& program,
            std::optional<std::chrono::system_clock::time_point> start);

// A part's message line, "PROGRAM: test case K: WHAT (line L)" or
// "PROGRAM: count of test cases: WHAT (line L)", with K and L moved to the
// whole input's; nothing when `line` is no such message.
std::optional<std::string> relocate(std::string_view line, std::string_view program, const part& p);

}  // namespace workbench
