// The tools under faults of their surroundings. Each row starts a tool as a
// user would and checks how it ends: the exit status, its one line on
// standard error, that no process it started is left and that nothing is
// left in its TMPDIR.
#include "tool_fault.hpp"

#include <cstring>

namespace {

using namespace tool_fault;

// A graph whose full-scan search takes a good while (the frontier's worst
// case), so that a program is still running when the signal comes.
std::string slow_graph() {
    runner::options opt;
    opt.args = {"worst", "star-frontier", "6000"};
    const runner::result r = runner::run(runner::program("bench_gen"), "", opt);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

std::string example(std::string_view problem) { return read(fs::path(EXAMPLES_DIR) / (std::string(problem) + ".txt")); }

// What a tool writes that does not depend on timing: compare without its
// table of times and peaks, hunt without its first line, which has its rate.
std::string steady_part(std::string_view tool, const std::string& out) {
    if (tool == "compare") return out.substr(0, out.find('\n')) + out.substr(std::min(out.size(), out.find("\n\n", out.find("\n\n") + 2)));
    if (tool == "hunt") return out.substr(std::min(out.size(), out.find('\n')));
    return out;
}

std::string signal_name(int sig) { return std::string("SIG") + sigabbrev_np(sig); }

// Where in its work the signal finds the tool.
enum class moment { reading, program_running, searching };

struct signal_row {
    const char* name;
    std::vector<std::string> args;
    moment when;
};

class Signals : public fixture {};

TEST_F(Signals, StopEverythingRemoveScratchAndExit128PlusTheSignal) {
    const std::string graph = slow_graph();
    const signal_row rows[] = {
        {"compare while it reads a pipe", {"compare", "graph_jumps"}, moment::reading},
        {"compare while a program runs", {"compare", "graph_jumps"}, moment::program_running},
        {"hunt while it searches", {"hunt", "graph_jumps", "--seconds", "600"}, moment::searching},
    };
    for (const signal_row& row : rows)
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(row.name) + ", " + signal_name(sig));
            launch l;
            l.args = row.args;
            l.tmpdir = (home / "tmp").string();
            l.input_pipe = row.when == moment::reading;
            if (row.when == moment::program_running) l.input = graph;
            running t(home, l);
            if (row.when == moment::reading) {
                t.feed(graph.substr(0, graph.size() / 2));
                std::this_thread::sleep_for(200ms);
            } else {
                ASSERT_TRUE(t.wait_for([&] { return t.has_child(); })) << "no program was started";
            }
            ASSERT_EQ(::kill(t.pid(), sig), 0);
            const int st = t.finish(120s, true);
            ASSERT_TRUE(WIFEXITED(st)) << "ended by signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
            EXPECT_EQ(WEXITSTATUS(st), 128 + sig);
            EXPECT_EQ(t.err(), row.args[0] + ": stopped by " + signal_name(sig) + "\n");
            EXPECT_EQ(t.out(), "");  // both write their report only at the end
            EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
            EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
        }
}

class Tmpdir : public fixture {};

// A relative TMPDIR is taken from the tool's working directory, an empty
// one means /tmp; one that cannot be used is named in the one line.
TEST_F(Tmpdir, RelativeEmptyAndUnusable) {
    const struct {
        const char* tool;
        std::vector<std::string> args;
        std::string input;
    } tools[] = {
        {"compare", {"compare", "graph_jumps"}, example("graph_jumps")},
        {"hunt", {"hunt", "permutation", "--seconds", "0.1"}, ""},
        {"batch", {"batch", "jumpdist_setsweep", "--jobs", "2"}, example("graph_jumps")},
    };
    write(home / "not-a-dir", "");
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.tool);
        launch l;
        l.args = tool.args;
        l.input = tool.input;
        l.tmpdir = (home / "tmp").string();
        std::string expected;
        {
            running t(home, l);
            ASSERT_EQ(t.finish(), 0) << t.err();
            expected = t.out();
        }
        const struct {
            const char* name;
            std::optional<std::string> tmpdir;
            std::string err;  // empty: it works as with the absolute path
        } rows[] = {
            {"relative", "tmp", ""},
            {"relative with dots", "./tmp/../tmp", ""},
            {"empty", "", ""},
            {"unset", std::nullopt, ""},
            {"missing", "missing", "TMPDIR " + (home / "missing").string() + " cannot be used: No such file or directory"},
            {"a file", (home / "not-a-dir").string(), "TMPDIR " + (home / "not-a-dir").string() + " cannot be used: not a directory"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            l.tmpdir = row.tmpdir;
            running t(home, l);
            const int st = t.finish();
            if (row.err.empty()) {
                EXPECT_EQ(st, 0) << t.err();
                EXPECT_EQ(steady_part(tool.tool, t.out()), steady_part(tool.tool, expected));
            } else {
                EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
                EXPECT_EQ(t.err(), std::string(tool.tool) + ": " + row.err + "\n");
                EXPECT_EQ(t.out(), "");
            }
            EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
            EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
        }
    }
}

}  // namespace
