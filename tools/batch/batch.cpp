// batch: one program on a batch, the batch cut into parts at test-case
// boundaries as it arrives and the parts run at once, the answers joined
// back byte for byte as one run of the program would have written them.
//
//   batch PROGRAM [--jobs N] < input > output
//   batch --part PROGRAM DIR/part-0001.in   (one part: .out, .err, .status beside it)
//   batch --join PROGRAM DIR > output       (the parts of shard ... --to DIR, run elsewhere)
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"
#include "join.hpp"
#include "local.hpp"
#include "options.hpp"
#include "shard.hpp"

namespace {

using namespace workbench;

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
    "  --programs prints PROGRAM, the program the command line runs, and runs none\n"
    "  --help, -h this text\n"
    "  --version  the suite's version\n"
    "\n"
    "Manual: docs/batch.md.\n";

constexpr std::int64_t max_jobs = 1024;

// The signal that ended the part the run takes its end from, raised once
// the scratch directory is gone.
int end_signal = 0;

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
    command_line cl("batch", help);
    cl.option("--jobs").flag("--part").flag("--join").flag("--programs");
    if (!cl.parse(argc, argv)) return 0;
    const bool part = cl.given("--part"), joined = cl.given("--join");
    if (part && joined) throw usage_error{{"--part and --join exclude each other"}};
    if ((part || joined) && cl.given("--jobs")) throw usage_error{{"--jobs goes with neither --part nor --join"}};
    const auto args = part ? cl.operands({"PROGRAM", "FILE"}) : joined ? cl.operands({"PROGRAM", "DIR"}) : cl.operands({"PROGRAM"});
    const std::string program(args[0]);
    const format& f = named_by_argument([&]() -> const format& { return format_of(program); });
    const auto jobs_text = cl.value("--jobs");
    const std::int64_t jobs = jobs_text ? whole_number("--jobs", *jobs_text, 1, max_jobs) : std::min<std::int64_t>(static_cast<std::int64_t>(cores()), max_jobs);
    if (cl.given("--programs")) {
        frame::out.str(program + "\n");
        frame::out.flush();
        return 0;
    }
    if (part) return run_part(program, std::string(args[1]));
    if (joined) {
        const std::string dir(args[1]);
        const shard_index ix = read_index(dir);
        if (ix.problem != f.problem)
            throw refusal{dir + " holds parts of " + ix.problem + ", and " + program + " answers " +
                          std::string(f.problem)};
        return ended(join(ix, dir, program, std::nullopt));
    }
    terminal_hint("batch");
    return run_batch(program, jobs);
}

}  // namespace

int main(int argc, char** argv) {
    const int status = workbench::tool_main("batch", main_of, argc, argv);
    if (end_signal != 0) {
        // The part died of it: so does the run, as one run would have. The
        // signals a tool is stopped by are blocked in every thread, so this
        // one is let through here first.
        std::signal(end_signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, end_signal);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        std::raise(end_signal);
    }
    return status;
}
