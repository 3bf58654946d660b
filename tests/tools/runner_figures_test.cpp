// The runner's figures and limits as a program's own: its peak memory does
// not grow with what the caller holds, its time runs from its start to its
// end, and the limits it is given (time, output) stop it alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runner.hpp"
#include "tool_fault.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Two small graphs: a run that takes the program's start-up memory and
// little else.
const std::string small_input = "2\n3 1\n1 1 5\n1 3 100\n2 1\n4 4\n1 2 3\n";

runner::result setsweep(const std::string& input, const runner::options& opt = {}) {
    return runner::run(runner::program("jumpdist_setsweep"), input, opt);
}

// A program started from a caller that holds far more memory than it
// shows the same peak as from a caller that holds little: within 1 MiB,
// not the caller's 256 MiB.
TEST(RunnerFigures, PeakIsTheProgramsOwnWhateverTheCallerHolds) {
    const runner::result alone = setsweep(small_input);
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_GT(alone.peak_kib, 0);
    std::vector<char> held(256 << 20);
    for (std::size_t i = 0; i < held.size(); i += 4096) held[i] = static_cast<char>(i);
    const runner::result beside = setsweep(small_input);
    ASSERT_EQ(beside.status, 0) << beside.err;
    EXPECT_LT(std::labs(beside.peak_kib - alone.peak_kib), 1024) << alone.peak_kib << " KiB alone, " << beside.peak_kib
                                                                  << " KiB beside 256 MiB";
    volatile char keep = held[held.size() / 2];
    (void)keep;
}

// The time runs from the program's start to its end: a program whose input
// comes 300 ms late has run at least that long, and no longer than the
// caller saw.
TEST(RunnerFigures, TimeIsFromStartToEnd) {
    const auto before = std::chrono::steady_clock::now();
    runner::process p(runner::program("jumpdist_setsweep"));
    std::this_thread::sleep_for(300ms);
    p.write(small_input);
    const runner::result r = p.finish();
    const double around = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(r.seconds, 0.3);
    EXPECT_LE(r.seconds, around);
}

// At the limit the program is killed; its time is the limit's, not the
// caller's wait.
TEST(RunnerFigures, TimeLimitStopsTheProgram) {
    runner::options opt;
    opt.limit = 200ms;
    runner::process p(runner::program("jumpdist_setsweep"), opt);
    p.write("2\n");  // and never more: it waits for the rest
    std::this_thread::sleep_for(500ms);  // input is closed only by finish()
    const runner::result r = p.finish();
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_GE(r.seconds, 0.2);
    EXPECT_LT(r.seconds, 30);
}

std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Output past the bound is not kept: into a pipe the program is stopped
// there, into a file its writes past the bound fail; the first bytes are
// what it wrote, and the result says so. Within the bound nothing changes.
TEST(RunnerFigures, OutputLimitKeepsTheFirstBytes) {
    // Far more output than a pipe holds, so that the program is still
    // writing when the bound is passed.
    std::string input = "20000\n";
    for (int i = 0; i < 20000; ++i) input += "3 1\n1 1 5\n1 3 100\n";
    const runner::result whole = setsweep(input);
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_GT(whole.out.size(), 150000u);
    const fs::path file = fs::temp_directory_path() / ("runner_figures-" + std::to_string(::getpid()) + ".out");
    for (const bool to_file : {false, true})
        for (const std::size_t limit : {std::size_t{1000}, whole.out.size()}) {
            SCOPED_TRACE(std::string(to_file ? "a file" : "a pipe") + ", limit " + std::to_string(limit));
            runner::options opt;
            opt.output_limit = limit;
            if (to_file) opt.stdout_file = file.string();
            const runner::result r = setsweep(input, opt);
            const std::string got = to_file ? read(file) : r.out;
            const bool cut = limit < whole.out.size();
            EXPECT_EQ(r.output_cut, cut);
            EXPECT_EQ(got, whole.out.substr(0, limit));
            if (!cut) {
                EXPECT_EQ(r.status, 0) << r.err;
            } else if (to_file) {
                EXPECT_EQ(r.status, 1);
                EXPECT_EQ(r.err, "jumpdist_setsweep: cannot write standard output: File too large\n");
            } else {
                EXPECT_EQ(r.signal, SIGKILL);
            }
        }
    fs::remove(file);
}

// What cannot be executed is refused with its reason, and a spawner killed
// from outside is replaced at the next run.
TEST(RunnerFigures, StartFailuresAndALostSpawner) {
    try {
        setsweep(small_input, {});
        runner::run("/nonexistent/program", "");
        ADD_FAILURE() << "a missing program started";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "cannot start /nonexistent/program: No such file or directory");
    }
    const int first = runner::spawner_pid();
    ASSERT_GT(first, 0);
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    const runner::result r = setsweep(small_input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 1 100 \n0 3 \n");
    EXPECT_NE(runner::spawner_pid(), first);
    EXPECT_NE(::waitpid(first, nullptr, WNOHANG), first) << "the dead spawner was not reaped by the runner";
}

// A spawner killed from outside while a program runs takes the program
// with it: the run ends as killed, and the program does not run on.
TEST(RunnerFigures, ALostSpawnerTakesItsProgramWithIt) {
    runner::options opt;
    opt.args = {"600"};
    runner::process p("/bin/sleep", opt);
    const int spawner = runner::spawner_pid();
    const std::vector<pid_t> started = tool_fault::children_of(spawner, true);
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(::kill(spawner, SIGKILL), 0);
    const runner::result r = p.finish();
    EXPECT_EQ(r.signal, SIGKILL);
    auto gone = [&] {
        std::ifstream stat("/proc/" + std::to_string(started[0]) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        return close == std::string::npos || line.substr(close + 2, 1) == "Z";
    };
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!gone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    if (!gone()) {
        ADD_FAILURE() << "the program runs on without its spawner";
        ::kill(started[0], SIGKILL);
    }
}

// A program starts with no signal ignored or blocked, whatever its caller
// set for itself before the spawner was made: a tool ignores SIGPIPE and
// blocks the signals its watcher takes.
TEST(RunnerFigures, ProgramsStartWithSignalsAtTheirDefaults) {
    struct sigaction ign {}, old_int{}, old_pipe{};
    ign.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ign, &old_int);
    ::sigaction(SIGPIPE, &ign, &old_pipe);
    sigset_t taken, before;
    sigemptyset(&taken);
    for (int sig : {SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&taken, sig);
    ::pthread_sigmask(SIG_BLOCK, &taken, &before);
    if (const int s = runner::spawner_pid(); s > 0) ::kill(s, SIGKILL);  // the next run makes one under these
    runner::options opt;
    opt.args = {"/proc/self/status"};
    const runner::result r = runner::run("/bin/cat", "", opt);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGPIPE, &old_pipe, nullptr);
    ASSERT_EQ(r.status, 0) << r.err;
    // The signal sets of the status, as hexadecimal masks: signal k is bit k - 1.
    auto mask = [&](const std::string& field) {
        const std::size_t at = r.out.find("\n" + field + ":\t");
        return at == std::string::npos ? ~0ULL : std::stoull(r.out.substr(at + field.size() + 3, 16), nullptr, 16);
    };
    auto bit = [](int sig) { return 1ULL << (sig - 1); };
    EXPECT_EQ(mask("SigBlk"), 0u) << r.out;
    EXPECT_EQ(mask("SigIgn") & (bit(SIGINT) | bit(SIGPIPE)), 0u) << r.out;
}

// Whether `pid` is gone: no such process, or a zombie.
bool gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// Waits up to `bound` for `pid` to be gone; kills it when it is not.
bool ends_within(pid_t pid, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!gone(pid) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    if (gone(pid)) return true;
    ::kill(pid, SIGKILL);
    return false;
}

// A shell whose first line is the pid of a child in its process group,
// which sleeps as the shell itself does.
runner::options group_of_two() {
    runner::options opt;
    opt.args = {"-c", "sleep 100 & echo $!; exec sleep 100"};
    return opt;
}

// Every limit is set hard as well as soft, so that a program cannot raise
// its own; the suite's programs and untrusted code alike.
TEST(RunnerFigures, LimitsAreHardSoNoProgramRaisesThem) {
    for (const bool untrusted : {false, true}) {
        SCOPED_TRACE(untrusted ? "untrusted" : "a program of the suite");
        runner::options opt;
        opt.args = {"/proc/self/limits"};
        opt.address_space = std::size_t{512} << 20;
        opt.cpu = 3s;
        opt.untrusted = untrusted;
        opt.memory = opt.address_space;
        const runner::result r = runner::run("/bin/cat", "", opt);
        ASSERT_EQ(r.status, 0) << r.err;
        auto limit = [&](const std::string& what) {
            const std::size_t at = r.out.find(what);
            std::istringstream line(at == std::string::npos ? "" : r.out.substr(at + what.size()));
            std::string soft, hard;
            line >> soft >> hard;
            EXPECT_EQ(soft, hard) << what << " in\n" << r.out;
            return soft;
        };
        EXPECT_EQ(limit("Max address space"), std::to_string(opt.address_space));
        EXPECT_EQ(limit("Max cpu time"), untrusted ? "4" : "3");  // untrusted: a second past the tree's limit
        if (untrusted) {
            EXPECT_EQ(limit("Max file size"), std::to_string(opt.memory));
        }
    }
}

// At its time limit the program's whole process group is killed, not its
// leader alone.
TEST(RunnerFigures, TheTimeLimitKillsTheWholeGroup) {
    runner::options opt = group_of_two();
    opt.limit = 300ms;
    const runner::result r = runner::run("/bin/sh", "", opt);
    EXPECT_TRUE(r.timed_out);
    const pid_t child = std::atoi(r.out.c_str());
    ASSERT_GT(child, 0) << r.out;
    EXPECT_TRUE(ends_within(child, 2s)) << "a child in its group runs on after its time";
}

// On the way out the runner kills each program's whole group itself, even
// when the spawner that would do it cannot: stopped, as a program of its
// own may stop it where it can reach it.
TEST(RunnerFigures, TheWayOutKillsTheWholeGroupEvenWithTheSpawnerStopped) {
    pid_t child = -1;
    {
        runner::process p("/bin/sh", group_of_two());
        std::string line;
        for (std::size_t had = 1; line.find('\n') == std::string::npos && had != line.size();) {
            had = line.size();
            line = p.read_stdout(had + 1, 5s);
        }
        child = std::atoi(line.c_str());
        ASSERT_GT(child, 0);
        ASSERT_EQ(::kill(runner::spawner_pid(), SIGSTOP), 0);
    }  // never finished: the way out of a caller that fails
    EXPECT_TRUE(ends_within(child, 2s)) << "a child in its group runs on after the runner let it go";
    const runner::result next = setsweep(small_input);
    EXPECT_EQ(next.status, 0) << "the next run: " << next.err;
}

}  // namespace
