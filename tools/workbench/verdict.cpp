/*
 * Turns a finished run's record into one verdict. judge_run counts the answer lines with
 * checked_lines, then goes through limits, signal, exit status and line count in a fixed order,
 * and the first that holds names the run.
 */
#include "verdict.hpp"

#include <string.h>

#include <algorithm>

namespace workbench {

std::string signal_name(int sig) {
    const char* name = sigabbrev_np(sig);
    return name ? "SIG" + std::string(name) : "signal " + std::to_string(sig);
}

whole_run judge_run(const outcome& o, std::size_t t) {
    whole_run w;
    const checked_output c = checked_lines(o.r.out, t);
    w.answered = c.lines.size();
    const bool died = o.r.signal != 0 || o.r.status != 0;
    const auto peak = static_cast<std::size_t>(std::max(o.r.peak_kib, o.r.tree_peak_kib)) << 10;
    // With a limit of 256 MiB this holds from a peak of 224 MiB up; a memory of 0 switches the
    // test off.
    const bool near = o.memory != 0 && peak >= o.memory - o.memory / 8 * near_limit_eighths;
    auto is = [&](auto how, std::string_view reason) {
        w.how = how;
        w.reason = reason;
    };
    // Limits come before signal and status, so a run that also died is named by its limit.
    if (o.r.timed_out) is(whole_run::time, verdict::time);
    else if (o.r.cpu_out) is(whole_run::cpu, verdict::cpu);
    else if (o.r.memory_out || (died && near)) is(whole_run::memory, verdict::memory);
    else if (o.r.processes_out) is(whole_run::processes, verdict::processes);
    else if (o.r.output_cut) is(whole_run::output, verdict::output);
    else if (o.r.signal != 0) is(whole_run::signal, "killed by " + signal_name(o.r.signal));
    else if (o.r.status != 0) is(whole_run::status, "exit status " + std::to_string(o.r.status));
    else if (c.lines.size() < t) is(whole_run::missing, verdict::missing);
    else if (c.extra > 0) is(whole_run::extra, verdict::extra);
    return w;
}

}  // namespace workbench
