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

// A workload of bench_gen, the same bytes everywhere.
std::string workload(const std::string& name) {
    runner::options opt;
    opt.args = {name};
    const runner::result r = runner::run(runner::program("bench_gen"), "", opt);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// What a program writes on `input`, run alone.
runner::result one_run(const std::string& program, const std::string& input) {
    return runner::run(runner::program(program), input);
}

bool one_line(const std::string& err) { return !err.empty() && err.find('\n') == err.size() - 1; }

// Where in its work the signal finds the tool.
enum class moment { reading, program_running, searching, writing };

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
        {"batch while it cuts a pipe", {"batch", "jumpdist_fullscan", "--jobs", "2"}, moment::reading},
        {"batch while a part runs", {"batch", "jumpdist_fullscan", "--jobs", "2"}, moment::program_running},
        {"batch while it joins, its output unread", {"batch", "jumpdist_setsweep", "--jobs", "4"}, moment::writing},
    };
    const std::string many = workload("g2");  // answers far beyond a pipe's buffer
    for (const signal_row& row : rows)
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(row.name) + ", " + signal_name(sig));
            launch l;
            l.args = row.args;
            l.tmpdir = (home / "tmp").string();
            l.input_pipe = row.when == moment::reading;
            l.output_pipe = row.when == moment::writing;
            if (row.when == moment::program_running) l.input = graph;
            if (row.when == moment::writing) l.input = many;
            running t(home, l);
            if (row.when == moment::reading) {
                t.feed(graph.substr(0, graph.size() / 2));
                std::this_thread::sleep_for(200ms);
            } else {
                ASSERT_TRUE(t.wait_for([&] { return t.has_child(); })) << "no program was started";
            }
            // Every part that can run has run: the tool waits on its output.
            if (row.when == moment::writing) {
                ASSERT_TRUE(t.wait_for([&] { return !t.has_child(); }));
            }
            ASSERT_EQ(::kill(t.pid(), sig), 0);
            const int st = t.finish(120s, true);
            ASSERT_TRUE(WIFEXITED(st)) << "ended by signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
            EXPECT_EQ(WEXITSTATUS(st), 128 + sig);
            EXPECT_EQ(t.err(), row.args[0] + ": stopped by " + signal_name(sig) + "\n");
            EXPECT_EQ(t.out(), "");  // a report only at the end, no answer before the slow one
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

class FileSizeLimit : public fixture {};

// Under a limit that one run's answers fit, batch answers as one run does,
// from a file or a pipe, its parts kept within the limit; under a smaller
// one it ends with one line naming the cause, as shard does.
TEST_F(FileSizeLimit, WithinTheLimitLikeOneRunBeyondItOneLine) {
    const std::string graphs = workload("g2");  // 8 MB, answers of 1.9 MB
    const runner::result one = one_run("jumpdist_setsweep", graphs);
    ASSERT_EQ(one.status, 0);
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool pipe;
        rlim_t limit;
        std::string err;  // empty: one run's answers; else what the one line holds
    } rows[] = {
        {"batch from a file", {"batch", "jumpdist_setsweep", "--jobs", "4"}, false, 4 << 20, ""},
        {"batch from a pipe", {"batch", "jumpdist_setsweep", "--jobs", "4"}, true, 4 << 20, ""},
        {"batch, answers beyond the limit", {"batch", "jumpdist_setsweep", "--jobs", "4"}, true, 1 << 20, "File too large"},
        {"shard, parts beyond the limit", {"shard", "graph_jumps", "--parts", "2", "--to", (home / "parts").string()}, false,
         1 << 20, "shard: cannot write " + (home / "parts" / "part-0001.in").string() + ": File too large\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        launch l;
        l.args = row.args;
        l.tmpdir = (home / "tmp").string();
        l.file_size = row.limit;
        l.input_pipe = row.pipe;
        if (!row.pipe) l.input = graphs;
        running t(home, l);
        if (row.pipe) t.feed(graphs, true);
        const int st = t.finish();
        if (row.err.empty()) {
            EXPECT_EQ(st, 0) << t.err();
            EXPECT_TRUE(t.out() == one.out) << "answers differ";
        } else {
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
            EXPECT_TRUE(one_line(t.err())) << t.err();
            if (row.err.ends_with("\n")) EXPECT_EQ(t.err(), row.err);
            else EXPECT_NE(t.err().find(row.err), std::string::npos) << t.err();
        }
        EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
        EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
        if (fs::exists(home / "parts")) {
            EXPECT_EQ(listing(home / "parts"), std::vector<std::string>{});
        }
    }
}

// batch --part whose status cannot be written says so and fails, so that a
// task it ran is not taken for done: answers and error of 0 bytes, a
// status of 7 under a limit of 4.
TEST_F(FileSizeLimit, PartWithoutItsStatusFails) {
    fs::create_directories(home / "parts");
    write(home / "parts" / "part-0001.in", "0\n");
    launch l;
    l.args = {"batch", "--part", "jumpdist_setsweep", (home / "parts" / "part-0001.in").string()};
    l.file_size = 4;
    l.error_pipe = true;
    running t(home, l);
    const int st = t.finish();
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
    EXPECT_EQ(t.err(), "batch: cannot write " + (home / "parts" / "part-0001.status").string() + ": File too large\n");
    EXPECT_EQ(listing(home / "parts"), (std::vector<std::string>{"part-0001.err", "part-0001.in", "part-0001.out"}));
}

class FullDisk : public fixture {};

// TMPDIR a file system of 64 KiB: batch answers as one run does from a
// file, whose parts take no room, while the answers fit; it ends with one
// line naming the full disk once they do not, from a file or a pipe.
// Nothing is left in it.
TEST_F(FullDisk, AnswersWhileTheyFitElseOneLine) {
    if (!can_mount_own_tmpfs()) GTEST_SKIP() << "no user and mount namespace here for a file system of the test's own";
    const std::string logs = workload("s2"), graphs = workload("g2");  // answers of 20 KB, and of 1.9 MB
    const struct {
        const char* name;
        std::string program;
        const std::string& input;
        bool pipe;
        bool fits;
    } rows[] = {
        {"small answers, from a file", "topsolvers_map", logs, false, true},
        {"large answers, from a pipe", "jumpdist_setsweep", graphs, true, false},
        {"large answers, from a file", "jumpdist_setsweep", graphs, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        launch l;
        l.args = {"batch", row.program, "--jobs", "4"};
        l.tmpdir = (home / "tmp").string();
        l.full_tmpdir_kib = 64;
        l.input_pipe = row.pipe;
        if (!row.pipe) l.input = row.input;
        fs::remove(home / "tmpdir-left");
        running t(home, l);
        if (row.pipe) t.feed(row.input, true);
        const int st = t.finish();
        if (row.fits) {
            EXPECT_EQ(st, 0) << t.err();
            EXPECT_TRUE(t.out() == one_run(row.program, row.input).out) << "answers differ";
        } else {
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
            EXPECT_TRUE(one_line(t.err()) && t.err().starts_with("batch: ") &&
                        t.err().find("No space left on device") != std::string::npos)
                << t.err();
        }
        EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
        EXPECT_EQ(read(home / "tmpdir-left"), "");
        EXPECT_TRUE(fs::exists(home / "tmpdir-left"));
    }
}

class ShardLinks : public fixture {};

// Links in shard's directory, where earlier parts and results stood: each
// is replaced or removed, never written through; what they point to stays.
TEST_F(ShardLinks, NeverWrittenThrough) {
    const fs::path dir = home / "parts";
    fs::create_directories(dir);
    const char* links[] = {"part-0001.in", "index", "part-0002.in.tmp", "part-0001.status", "part-0003.in", "index.tmp"};
    for (const char* name : links) {
        write(home / (std::string("target-") + name), "keep me\n");
        fs::create_symlink(home / (std::string("target-") + name), dir / name);
    }
    launch l;
    l.args = {"shard", "permutation", "--parts", "2", "--to", dir.string()};
    l.input = example("permutation");
    running t(home, l);
    EXPECT_EQ(t.finish(), 0) << t.err();
    for (const char* name : links) EXPECT_EQ(read(home / (std::string("target-") + name)), "keep me\n") << name;
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"index", "part-0001.in", "part-0002.in"}));
    for (const char* name : {"index", "part-0001.in", "part-0002.in"}) EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
    EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
}

}  // namespace
