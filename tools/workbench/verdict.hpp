#pragma once
// How a contestant's run went as a whole, as compare and hunt both judge
// it before its answers are read one by one: within every limit and with
// an answer line per test case, or the first thing that went wrong.
#include <cstddef>
#include <string>
#include <string_view>

#include "workbench.hpp"

namespace workbench {

// The verdicts by name, as the reports give them; a run killed by a signal
// or ended with a status is named by it ("killed by SIGSEGV", "exit status 3").
namespace verdict {
inline constexpr std::string_view wrong = "wrong answer";
inline constexpr std::string_view not_an_answer = "a line that is not an answer";
inline constexpr std::string_view missing = "answers missing";
inline constexpr std::string_view extra = "extra answers";
inline constexpr std::string_view time = "over the time limit";
inline constexpr std::string_view cpu = "over the CPU time limit";
inline constexpr std::string_view memory = "over the memory limit";
inline constexpr std::string_view processes = "too many processes";
inline constexpr std::string_view output = "output over the bound";
}  // namespace verdict

// A run that dies (a signal, or a status other than 0) with its peak this
// close to its memory limit, or closer, was over the limit: an allocation
// refused near the limit ends a program either way.
inline constexpr std::size_t near_limit_eighths = 1;

struct whole_run {
    // In this order: the first that holds names the run.
    enum { well, time, cpu, memory, processes, output, signal, status, missing, extra } how = well;
    std::string reason;        // the verdict; empty when it went well
    std::size_t answered = 0;  // its answer lines, at most t
};

// How `o`, a run on `t` test cases, went as a whole, its answers read as a
// checker reads them.
whole_run judge_run(const outcome& o, std::size_t t);

// A signal's name as the verdicts give it: "SIGSEGV", or "signal 70".
std::string signal_name(int sig);

}  // namespace workbench
