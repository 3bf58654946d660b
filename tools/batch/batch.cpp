// batch: one program on a batch, the batch cut into parts at test-case
// boundaries and the parts run at once by GNU parallel, the answers joined
// back byte for byte as one run of the program would have written them.
//
//   batch PROGRAM [--jobs N] < input > output
//   batch --part PROGRAM DIR/part-0001.in   (one part: .out, .err, .status beside it)
//   batch --join PROGRAM DIR > output       (the parts of shard ... --to DIR, run elsewhere)
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "frame/frame.hpp"
#include "join.hpp"
#include "options.hpp"
#include "progress.hpp"
#include "runner.hpp"
#include "shard.hpp"

namespace {

using namespace workbench;

constexpr std::string_view help =
    "usage: batch PROGRAM [--jobs N] < input > output\n"
    "       batch --part PROGRAM DIR/part-0001.in\n"
    "       batch --join PROGRAM DIR > output\n"
    "\n"
    "Runs PROGRAM, one of the twelve programs, on a batch of test cases cut into\n"
    "parts at test-case boundaries, N parts at once with GNU parallel, and writes\n"
    "what one run of PROGRAM on the whole input writes: the same answers, the same\n"
    "message (its test case and line those of the whole input), the same exit\n"
    "status; a program with a run report writes one, with the whole batch's time.\n"
    "\n"
    "  --jobs N   parts and jobs, 1 to 1024 (default: the cores this process may use)\n"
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

int cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The executable `name` on the PATH; empty when there is none.
std::string on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        const std::string full = (dir.empty() ? "." : dir) + "/" + std::string(name);
        struct stat st{};
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

std::string self() {
    std::string p(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", p.data(), p.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= p.size()) throw refusal{"cannot find its own executable"};
    p.resize(static_cast<std::size_t>(n));
    return p;
}

int ended(const ending& e) {
    end_signal = e.signal;
    return e.signal ? 128 + e.signal : e.status;
}

// The progress line of a batch: the parts whose status is written, and
// their bytes of all the parts' bytes so far.
std::string parts_done(const std::string& program, const std::string& dir, double seconds) {
    std::uintmax_t all = 0, done = 0;
    std::size_t parts = 0, finished = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& p = e.path();
        if (p.extension() != ".in") continue;
        const std::uintmax_t size = e.file_size(ec);
        if (ec) continue;
        ++parts;
        all += size;
        if (std::filesystem::exists(std::filesystem::path(p).replace_extension(".status"), ec)) {
            ++finished;
            done += size;
        }
    }
    return "batch " + program + ": " + std::to_string(finished) + " of " + std::to_string(parts) + " parts done, " +
           bytes_text(static_cast<double>(done)) + " of " + bytes_text(static_cast<double>(all)) + ", " +
           std::to_string(static_cast<long long>(seconds)) + " s";
}

// The whole batch: shard into a scratch directory, GNU parallel runs
// `batch --part` on every part, then the join.
int run_batch(const std::string& program, std::int64_t jobs) {
    const auto start = std::chrono::system_clock::now();
    const format& f = format_of(program);
    const std::string path = runner::program(program);
    if (::access(path.c_str(), X_OK) != 0) throw refusal{program + " is not built (" + path + ")"};
    const std::string parallel = on_path("parallel");
    if (parallel.empty()) throw refusal{"GNU parallel is not installed (Debian package parallel)"};

    scratch dir;
    std::optional<progress> line(std::in_place, [&](double t) { return parts_done(program, dir.dir, t); });
    // Nothing of the input reaches a shell: parallel quotes every word of
    // the command (-q) for /bin/sh, the program is one of the suite's
    // names, and the parts' names are made here. Its user configuration
    // (--plain) is not read, so nothing but this command line decides
    // where the jobs run.
    ::setenv("PARALLEL_SHELL", "/bin/sh", 1);
    runner::options opt;
    opt.cwd = dir.dir;
    opt.limit = runner::no_limit;
    opt.args = {"--plain", "--will-cite", "--jobs", std::to_string(jobs), "--halt", "soon,fail=1", "--ungroup",
                "-q", self(), "--part", program, "{}"};
    // parallel starts while the input is cut, and takes each part's name
    // on its standard input as soon as the part is complete.
    runner::process engine(parallel, opt);
    shard_index ix;
    try {
        ix = shard(f, 0, static_cast<std::size_t>(jobs), dir.dir, [&](const part& p) { engine.write(p.name + ".in\n"); });
    } catch (...) {
        engine.finish();
        throw;
    }
    const runner::result r = engine.finish();
    line.reset();  // before the answers, which may go to the same terminal
    try {
        return ended(join(ix, dir.dir, program, start));
    } catch (const refusal& e) {
        // A part without a result: what parallel said is why.
        const std::string said = r.err.substr(0, r.err.find('\n'));
        throw refusal{e.what + (said.empty() ? "" : " (parallel: " + said + ")")};
    }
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
    const std::int64_t jobs = jobs_text ? whole_number("--jobs", *jobs_text, 1, max_jobs) : std::min<std::int64_t>(cores(), max_jobs);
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
        // The part died of it: so does the run, as one run would have.
        std::signal(end_signal, SIG_DFL);
        std::raise(end_signal);
    }
    return status;
}
