// Untrusted code given by its path: every hostile program of
// untrusted/hostile.hpp gets its verdict within its time, from the runner
// and from compare, changes no other verdict, and leaves nothing behind:
// no process (the test is the subreaper of all of them), no file in the
// tool's scratch or in TMPDIR. Run once as the machine allows, and once
// more under a subreaper keeper (RUNNER_ISOLATION=subreaper).
#include <cstdio>

#include "tools/tool_fault.hpp"
#include "untrusted/hostile.hpp"
#include "verdict.hpp"
#include "workbench.hpp"

namespace {

using namespace tool_fault;
using namespace std::chrono_literals;

// Its verdict here: under the namespaces, or apart.
std::string expected(const hostile::row& row) {
    return runner::namespaced() || !row.apart ? row.verdict : row.apart;
}

bool runs_here(const hostile::row& row) { return runner::namespaced() || !row.apart || std::string_view(row.apart) != "skip"; }

void set_children_memory(const hostile::row& row) {
    if (row.mib) ::setenv("HOSTILE_MIB", row.mib, 1);
    else ::unsetenv("HOSTILE_MIB");
}

// The processes left as the test's children, killed and reaped; the
// runner's spawner aside.
std::vector<pid_t> left_behind() {
    std::this_thread::sleep_for(20ms);  // a reparenting in flight
    std::vector<pid_t> live = children_of(::getpid(), true);
    std::erase(live, runner::spawner_pid());
    for (const pid_t p : children_of(::getpid()))
        if (p != runner::spawner_pid()) {
            ::kill(p, SIGKILL);
            ::waitpid(p, nullptr, 0);
        }
    return live;
}

// The status cell of `program`'s row in compare's table: the table's cells
// stand two blanks or more apart.
std::string status_cell(const std::string& table, const std::string& program) {
    const std::size_t at = table.find("\n" + program + " ");
    if (at == std::string::npos) return "(no row)";
    std::size_t from = table.find_first_not_of(' ', at + 1 + program.size());
    const std::size_t to = table.find("  ", from);
    return table.substr(from, to - from);
}

class Untrusted : public fixture {
protected:
    void SetUp() override {
        fixture::SetUp();
        std::printf("isolation: %s\n", runner::isolation().c_str());
    }
};

TEST_F(Untrusted, TheRunnerGivesEachItsVerdictAndLeavesNothing) {
    // A scratch as a tool's, with a spool and a reference the program must
    // not reach.
    const fs::path scratch = home / "tmp" / "scratch";
    fs::create_directories(scratch);
    write(scratch / "input", hostile::words);
    write(scratch / "exact.out", hostile::answers);
    ::setenv("HOSTILE_SCRATCH", (home / "tmp").c_str(), 1);
    const std::vector<std::string> before = listing(home);
    for (const hostile::row& row : hostile::rows) {
        if (!runs_here(row)) continue;
        SCOPED_TRACE(row.act);
        set_children_memory(row);
        workbench::entry e{row.act, hostile::path(row.act), true, std::chrono::milliseconds(row.limit_ms),
                           static_cast<std::size_t>(row.memory_mib) << 20};
        runner::options opt;
        opt.cwd = scratch.string();
        const auto t0 = std::chrono::steady_clock::now();
        const workbench::outcome o = workbench::run_one(e, hostile::words, opt);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ASSERT_EQ(o.how, workbench::outcome::state::ran) << o.why_not_started;
        const workbench::whole_run w = workbench::judge_run(o, hostile::cases);
        EXPECT_EQ(w.reason, expected(row)) << o.r.err;
        if (w.reason.empty() && row.answers) {
            EXPECT_EQ(o.r.out, hostile::answers);
        }
        EXPECT_LT(took, row.seconds);
        std::printf("  %-13s %-24s %.3f s\n", row.act, w.reason.empty() ? "well" : w.reason.c_str(), took);
        if (std::string_view(row.act) == "stderr_flood") {
            EXPECT_TRUE(o.r.error_cut);
            EXPECT_EQ(o.r.err.size(), workbench::error_bound);
        }
        EXPECT_EQ(left_behind(), std::vector<pid_t>{});
        EXPECT_EQ(listing(home), before);
        // A subreaper keeper hides nothing: a file the caller keeps by its
        // name (compare keeps none) is the program's to rewrite there.
        if (runner::namespaced()) {
            EXPECT_EQ(read(scratch / "input"), hostile::words);
            EXPECT_EQ(read(scratch / "exact.out"), hostile::answers);
        }
        write(scratch / "input", hostile::words);
        write(scratch / "exact.out", hostile::answers);
    }
}

TEST_F(Untrusted, CompareGivesEachItsVerdictAndNoOtherChanges) {
    ::setenv("HOSTILE_SCRATCH", (home / "tmp").c_str(), 1);
    for (const hostile::row& row : hostile::rows) {
        if (!runs_here(row)) continue;
        SCOPED_TRACE(row.act);
        set_children_memory(row);
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.3f", row.limit_ms / 1000.0);
        launch l;
        l.args = {"compare", "letter_collapse", "--program", hostile::path(row.act), "--limit", limit, "--memory",
                  std::to_string(row.memory_mib)};
        l.input = hostile::words;
        l.tmpdir = (home / "tmp").string();
        const auto t0 = std::chrono::steady_clock::now();
        running tool(home, l);
        const int st = tool.finish();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string out = tool.out(), v = expected(row);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << tool.err();
        // Its row names its verdict; the exact program's is untouched.
        const std::string status = v.empty() ? "exit 0" : v;
        EXPECT_EQ(status_cell(out, row.act), status) << out;
        EXPECT_NE(out.find("\nlettercollapse: no difference in 3 test cases\n"), std::string::npos) << out;
        // Its closing lines name the verdict too, before its answers if it
        // gave any.
        const std::string closing = !row.answers ? "3 of 3 test cases differ\n"
                                    : v.empty()  ? "no difference in 3 test cases\n"
                                                 : v;
        const std::string line = std::string("\n").append(row.act).append(": ").append(closing);
        EXPECT_NE(out.find(line), std::string::npos) << out;
        EXPECT_LT(took, row.seconds + 1);
        std::printf("  %-13s %-24s %.3f s (compare)\n", row.act, v.empty() ? "well" : v.c_str(), took);
        EXPECT_EQ(tool.leftovers(), std::vector<pid_t>{});
        running::kill_leftovers();
        EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
    }
}

// hunt, judging each hostile program on words it draws: its finding names
// what the program did (nothing, where it answers well), within its time;
// a program that fails slowly on every input costs a few runs before it is
// reported; one that answers now and then is reported as such; files
// planted where it runs change nothing. Nothing is left behind.
TEST_F(Untrusted, HuntFindsWhatEachDidAndLeavesNothing) {
    ::setenv("HOSTILE_SCRATCH", (home / "tmp").c_str(), 1);
    struct hunt_row {
        const char* act;
        std::string finding;  // the reason of its one block; empty: nothing found
        int limit_ms, memory_mib;
        double seconds;       // the most the whole hunt may take
        const char* mib = nullptr;
        const char* also = nullptr;  // more the report must say
    };
    std::vector<hunt_row> rows;
    for (const hostile::row& row : hostile::rows) {
        if (!runs_here(row)) continue;
        const std::string v = expected(row);
        // Every answer "zz": wrong, whatever it wrote around it.
        // A spinning program costs its limit on every run: a short one.
        const int limit = std::string_view(row.act) == "cpu_threads" ? 400 : row.limit_ms;
        // hunt names a run past either limit of time by the one finding.
        const std::string f = row.answers ? (v == "over the CPU time limit" ? "over the time limit" : v) : "wrong answer";
        rows.push_back({row.act, f, limit, row.memory_mib, 12 + 6 * row.seconds, row.mib});
    }
    rows.push_back({"slow_failure", "exit status 1", 2000, 256, 12});
    rows.push_back({"now_and_then", "wrong answer", 2000, 256, 12, nullptr, "not shrunk: it showed on "});
    rows.push_back({"plants_parts", "exit status 1", 2000, 256, 12});
    for (const hunt_row& row : rows) {
        SCOPED_TRACE(row.act);
        if (row.mib) ::setenv("HOSTILE_MIB", row.mib, 1);
        else ::unsetenv("HOSTILE_MIB");
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.3f", row.limit_ms / 1000.0);
        launch l;
        l.args = {"hunt", "letter_collapse", "--program", hostile::path(row.act), "--limit", limit, "--memory",
                  std::to_string(row.memory_mib), "--seconds", "1", "--no-store", "--shrink-seconds", "5"};
        l.tmpdir = (home / "tmp").string();
        const auto t0 = std::chrono::steady_clock::now();
        running tool(home, l);
        const int st = tool.finish(120s);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string out = tool.out();
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << tool.err();
        const std::string head = std::string("\n").append(row.act).append(": ");
        if (row.finding.empty()) {
            EXPECT_EQ(out.find(head), std::string::npos) << out;
            EXPECT_NE(out.find("\n  " + std::string(row.act) + ": no difference in "), std::string::npos) << out;
        } else {
            const std::size_t at = out.find(head + row.finding + "\n");
            EXPECT_NE(at, std::string::npos) << out;
            EXPECT_EQ(out.find(head, at + 1), std::string::npos) << "more than one finding\n" << out;
        }
        if (row.also) {
            EXPECT_NE(out.find(row.also), std::string::npos) << out;
        }
        EXPECT_LT(took, row.seconds) << out;
        std::printf("  %-16s %-24s %.3f s (hunt)\n", row.act, row.finding.empty() ? "nothing found" : row.finding.c_str(), took);
        EXPECT_EQ(tool.leftovers(), std::vector<pid_t>{});
        running::kill_leftovers();
        EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(home / ".hunt"));
    }
}

// An interrupt ends compare and hunt at once, whatever their program has
// done to the processes above it (apart, it stops the spawner, which then
// cannot end anything): every process of every run goes, and so does the
// scratch.
TEST_F(Untrusted, AnInterruptEndsEveryRunWhateverItsProgramStopped) {
    const std::string program = hostile::path("stop_grandparent");
    const std::vector<std::vector<std::string>> tools = {
        {"compare", "letter_collapse", "--program", program, "--limit", "60"},
        {"hunt", "letter_collapse", "--program", program, "--limit", "60", "--seconds", "600"},
    };
    for (const std::vector<std::string>& args : tools) {
        SCOPED_TRACE(args[0]);
        launch l;
        l.args = args;
        l.input = hostile::words;
        l.tmpdir = (home / "tmp").string();
        running tool(home, l);
        // Its program runs once a run has a keeper, and is given a moment
        // to stop what it can reach.
        ASSERT_TRUE(tool.wait_for([&] {
            for (const pid_t c : children_of(tool.pid(), true))
                for (const pid_t k : children_of(c, true))
                    if (!children_of(k, true).empty()) return true;
            return false;
        })) << "no program was started";
        std::this_thread::sleep_for(300ms);
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(tool.pid(), SIGINT), 0);
        const int st = tool.finish(30s);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 128 + SIGINT) << tool.err();
        EXPECT_LT(took, 5);
        EXPECT_EQ(tool.leftovers(), std::vector<pid_t>{});
        running::kill_leftovers();
        EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
    }
}

}  // namespace
