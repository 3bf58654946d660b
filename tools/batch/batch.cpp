// batch: one program on a batch, the batch cut into parts at test-case
// boundaries as it arrives and the parts run at once, the answers joined
// back byte for byte as one run of the program would have written them.
//
//   batch PROGRAM [--jobs N] < input > output
//   batch --part PROGRAM DIR/part-0001.in   (one part: .out, .err, .status beside it)
//   batch --join PROGRAM DIR > output       (the parts of shard ... --to DIR, run elsewhere)
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frame/frame.hpp"
#include "join.hpp"
#include "local.hpp"
#include "options.hpp"
#include "shard.hpp"

namespace {

using namespace workbench;

constexpr std::string_view usage =
    "usage: batch PROGRAM [--jobs N] < input > output | batch --part PROGRAM FILE.in | batch --join PROGRAM DIR";

constexpr std::string_view help =
    "usage: batch PROGRAM [--jobs N] < input > output\n"
    "       batch --part PROGRAM DIR/part-0001.in\n"
    "       batch --join PROGRAM DIR > output\n"
    "\n"
    "Runs PROGRAM, one of the twelve programs, on a batch of test cases cut into\n"
    "parts at test-case boundaries as it is read, N parts at once, and writes\n"
    "what one run of PROGRAM on the whole input writes: the same answers, the same\n"
    "message (its test case and line those of the whole input), the same exit\n"
    "status; a program with a run report writes one, with the whole batch's time.\n"
    "\n"
    "  --jobs N   programs run at once, 1 to 1024 (default: the cores this process may use)\n"
    "  --part     runs PROGRAM on one part that shard wrote: FILE.out, FILE.err and\n"
    "             FILE.status beside it (the step to run on each machine or task)\n"
    "  --join     writes what one run would have from the results of --part in DIR\n"
    "             (the run report's time is then the parts' own times added up)\n"
    "  --help     this text\n";

constexpr std::int64_t max_jobs = 1024;

// The signal that ended the part the run takes its end from, raised once
// the scratch directory is gone.
int end_signal = 0;

int cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int ended(const ending& e) {
    end_signal = e.signal;
    return e.signal ? 128 + e.signal : e.status;
}

// The whole batch on this machine.
int run_batch(const std::string& program, std::int64_t jobs) {
    return ended(run_local(program, static_cast<std::size_t>(jobs)));
}

int main_of(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a vanished reader shows as a failed write
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (help_asked(argc, argv, help)) return 0;
    if (args.size() == 3 && args[0] == "--part") {
        format_of(args[1]);
        return run_part(std::string(args[1]), std::string(args[2]));
    }
    if (args.size() == 3 && args[0] == "--join") {
        const std::string program(args[1]), dir(args[2]);
        const format& f = format_of(program);
        const shard_index ix = read_index(dir);
        if (ix.problem != f.problem)
            throw refusal{dir + " holds parts of " + ix.problem + ", and " + program + " answers " +
                          std::string(f.problem)};
        return ended(join(ix, dir, program, std::nullopt));
    }
    if (args.empty() || args[0].starts_with("-")) throw refusal{std::string(usage)};
    const std::string program(args[0]);
    format_of(program);
    std::int64_t jobs = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--jobs" && i + 1 < args.size() && jobs == 0) {
            jobs = whole_number("--jobs", args[++i], 1, max_jobs);
        } else {
            throw refusal{std::string(usage)};
        }
    }
    return run_batch(program, jobs ? jobs : std::min<std::int64_t>(cores(), max_jobs));
}

}  // namespace

int main(int argc, char** argv) {
    const int status = workbench::tool_main("batch", main_of, argc, argv);
    if (end_signal != 0) {
        // The part died of it: so does the run, as one run would have.
        std::signal(end_signal, SIG_DFL);
        std::raise(end_signal);
    }
    return status;
}
