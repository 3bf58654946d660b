// The tools under faults of their surroundings. Each row starts a tool as a
// user would and checks how it ends: the exit status, its one line on
// standard error, that no process it started is left and that nothing is
// left in its TMPDIR.
#include "tool_fault.hpp"

#include "problem.hpp"
#include "support/terminal.hpp"

#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <set>

namespace {

using namespace tool_fault;

// What bench_gen writes for `args`, the same bytes everywhere: a workload
// ("g2") or a worst case.
std::string workload(const std::vector<std::string>& args) {
    runner::options opt;
    opt.args = args;
    const runner::result r = runner::run(runner::program("bench_gen"), "", opt);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// A graph whose full-scan search takes a good while (the frontier's worst
// case), so that a program is still running when the signal comes.
std::string slow_graph() { return workload({"worst", "star-frontier", "6000"}); }

std::string example(std::string_view problem) { return read(fs::path(EXAMPLES_DIR) / (std::string(problem) + ".txt")); }

// What a tool writes that does not depend on timing: compare without its
// table of times and peaks, hunt without its first line, which has its rate.
std::string steady_part(std::string_view tool, const std::string& out) {
    if (tool == "compare") return out.substr(0, out.find('\n')) + out.substr(std::min(out.size(), out.find("\n\n", out.find("\n\n") + 2)));
    if (tool == "hunt") return out.substr(std::min(out.size(), out.find('\n')));
    return out;
}

std::string signal_name(int sig) { return std::string("SIG") + sigabbrev_np(sig); }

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
    const std::string many = workload({"g2"});  // answers far beyond a pipe's buffer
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
                ASSERT_TRUE(t.wait_for([&] { return t.fed_input_read(); })) << "the input was never read";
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
            // hunt, asked by SIGINT or SIGTERM, reports what it found so far.
            if (row.args[0] == "hunt" && sig != SIGHUP) {
                EXPECT_EQ(t.err(), "hunt: stopped by " + signal_name(sig) + "; the report holds what was found\n");
                EXPECT_TRUE(t.out().starts_with("hunt graph_jumps, seed 1: ")) << t.out();
                EXPECT_NE(t.out().find("\nStopped by " + signal_name(sig) + ": what was found so far\n"), std::string::npos) << t.out();
            } else {
                EXPECT_EQ(t.err(), row.args[0] + ": stopped by " + signal_name(sig) + "\n");
                EXPECT_EQ(t.out(), "");  // a report only at the end, no answer before the slow one
            }
            EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
            EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
        }
}

// A hunt that ends without its report (a SIGHUP: its terminal is gone)
// takes back the --out directory it made; asked to end by SIGINT, it
// writes what it found there.
TEST_F(Signals, AHuntEndingWithoutItsReportTakesBackTheDirItMade) {
    for (const int sig : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal_name(sig));
        const fs::path dir = home / "made";
        fs::remove_all(dir);
        launch l;
        l.args = {"hunt", "graph_jumps", "--seconds", "600", "--no-store", "--out", dir.string()};
        l.tmpdir = (home / "tmp").string();
        running t(home, l);
        ASSERT_TRUE(t.wait_for([&] { return t.has_child(); })) << "no program was started";
        ASSERT_TRUE(fs::exists(dir));
        ASSERT_EQ(::kill(t.pid(), sig), 0);
        const int st = t.finish(120s, true);
        ASSERT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), 128 + sig);
        if (sig == SIGHUP) {
            EXPECT_FALSE(fs::exists(dir));
        } else {
            EXPECT_TRUE(fs::exists(dir / "hunt.txt") && fs::exists(dir / "kill-set.in"));
        }
        EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
        EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
    }
}

// A hunt asked to end while it shrinks reports the smallest input so far
// with the steps that made it, not as if none were taken. The moment is
// one the progress line shows: a step taken, more to come.
TEST_F(Signals, AHuntStoppedWhileShrinkingReportsItsStepsSoFar) {
    terminal::pty screen;
    screen.set_width(200);
    launch l;
    l.args = {"hunt", "top_solvers", "--program", std::string(CONTESTANTS_DIR) + "/topsolvers_room1000", "--seconds", "600",
              "--first", "--jobs", "1", "--no-store"};
    l.tmpdir = (home / "tmp").string();
    l.error_fd = screen.program_end();
    running t(home, l);
    std::string seen;
    const std::regex stepped("shrinking topsolvers_room1000: (\\w+ = \\d+) -> (\\w+ = \\d+)");
    ASSERT_TRUE(t.wait_for(
        [&] {
            seen += screen.screen();
            for (std::sregex_iterator m(seen.begin(), seen.end(), stepped), end; m != end; ++m)
                if ((*m)[1] != (*m)[2]) return true;
            return false;
        },
        120s))
        << seen;
    ASSERT_EQ(::kill(t.pid(), SIGINT), 0);
    const int st = t.finish(120s, true);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 128 + SIGINT);
    const std::string out = t.out();
    EXPECT_NE(out.find("\ntopsolvers_room1000: "), std::string::npos) << out;
    EXPECT_NE(out.find(", shrunk in "), std::string::npos) << out;
    EXPECT_EQ(out.find(", shrunk in 0 steps"), std::string::npos) << out;
    EXPECT_NE(out.find("(not fully shrunk: the hunt was asked to end)"), std::string::npos) << out;
    EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
    EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
}

// A part that dies of a signal, one the tool is itself stopped by or not,
// ends the batch by the same signal, as it ends one run. (SIGKILL, as the
// kernel sends when memory runs out: a sanitizer would catch SIGSEGV.)
TEST_F(Signals, APartKilledEndsTheBatchByItsSignal) {
    const std::string graph = slow_graph();
    for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal_name(sig));
        launch l;
        l.args = {"batch", "jumpdist_fullscan", "--jobs", "2"};
        l.tmpdir = (home / "tmp").string();
        l.input = graph;
        running t(home, l);
        pid_t program = -1;
        ASSERT_TRUE(t.wait_for([&] {
            for (const pid_t c : children_of(t.pid(), true))
                for (const pid_t g : children_of(c, true)) program = g;  // batch, its spawner, the program
            return program > 0;
        })) << "no program was started";
        ASSERT_EQ(::kill(program, sig), 0);
        const int st = t.finish();
        ASSERT_TRUE(WIFSIGNALED(st)) << "exited with " << WEXITSTATUS(st) << ": " << t.err();
        EXPECT_EQ(WTERMSIG(st), sig);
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
        // Bound by the count alone, so that every run tries the same test
        // cases whatever the load: its report is compared whole.
        {"hunt", {"hunt", "permutation", "--seconds", "0.000001", "--cases", "200", "--no-store"}, ""},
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
    const std::string graphs = workload({"g2"});  // 8 MB, answers of 1.9 MB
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
        l.output_limited = true;  // the answers, too, go to a file the limit binds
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

// A test case larger than the limit: from a pipe the part that holds it
// cannot be written whole, so its program takes what the part's file holds
// and all after it through a pipe; from a file nothing of the input is
// written. Either way one run's answers, which are small.
TEST_F(FileSizeLimit, ATestCaseBeyondIt) {
    std::string input = "3\n1\n0002-B-WA\n200000\n";
    for (int r = 0; r < 200000; ++r) input += "0001-A-OK ";  // 2 MB
    input += "\n1\n0003-C-OK\n";
    const runner::result one = one_run("topsolvers_map", input);
    ASSERT_EQ(one.status, 0);
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "from a pipe" : "from a file");
        launch l;
        l.args = {"batch", "topsolvers_map", "--jobs", "2"};
        l.tmpdir = (home / "tmp").string();
        l.file_size = 1 << 20;
        l.output_limited = true;
        l.input_pipe = pipe;
        if (!pipe) l.input = input;
        running t(home, l);
        if (pipe) t.feed(input, true);
        EXPECT_EQ(t.finish(), 0) << t.err();
        EXPECT_EQ(t.out(), one.out);
        EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
        EXPECT_EQ(listing(home / "tmp"), std::vector<std::string>{});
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
    const std::string logs = workload({"s2"}), graphs = workload({"g2"});  // answers of 20 KB, and of 1.9 MB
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

namespace {

// Every entry of a directory: a file's bytes, "-> TARGET" for a link,
// "/" for a directory.
std::map<std::string, std::string> state(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_symlink()) out[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory()) out[name] = "/";
        else out[name] = read(e.path());
    }
    return out;
}

// hunt's own words for a hunt: the first lines of DIR/hunt.txt.
std::string hunt_head(const std::vector<std::string>& args) {
    std::string command = runner::program("hunt");
    for (std::size_t i = 1; i < args.size(); ++i) command += " " + args[i];
    return "hunt " + args[1] + ", seed 1\ncommand: " + command + "\nwithin: " +
           hunt::bounds(hunt::find_problem(args[1]).table, true).text() + "\n";
}

// The names a hunt.txt lists.
std::set<std::string> listed(const std::string& manifest) {
    std::set<std::string> names;
    const auto at = manifest.find("\nfiles:");
    std::istringstream words(at == std::string::npos ? "" : manifest.substr(at + 7, manifest.find('\n', at + 1) - at - 7));
    for (std::string w; words >> w;) names.insert(w);
    return names;
}

// After a hunt that wrote its results, DIR holds exactly them and hunt.txt,
// each a file of its own; what was there before and is no result of this
// problem and named in no earlier hunt.txt stays as it was.
void expect_results(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                    const std::vector<std::string>& args, const std::set<std::string>& earlier_results) {
    ASSERT_TRUE(after.count("hunt.txt")) << "no hunt.txt";
    const std::string& manifest = after.at("hunt.txt");
    EXPECT_TRUE(manifest.starts_with(hunt_head(args))) << manifest;
    const std::set<std::string> results = listed(manifest);
    EXPECT_TRUE(results.count("kill-set.in") && results.count("kill-set.ans")) << manifest;
    for (const auto& [name, what] : after) {
        if (name == "hunt.txt") continue;
        if (results.count(name)) {
            EXPECT_FALSE(what.starts_with("-> ") || what == "/") << name << " is not a file of its own";
        } else {
            ASSERT_TRUE(before.count(name)) << name << " is neither a result nor was it there before";
            EXPECT_EQ(what, before.at(name)) << name << " changed";
            EXPECT_FALSE(earlier_results.count(name)) << name << ", an earlier result, stayed";
        }
    }
    for (const auto& [name, what] : before) {
        if (!earlier_results.count(name) && !results.count(name) && name != "hunt.txt") {
            EXPECT_TRUE(after.count(name)) << name << ", no result, went";
        }
    }
}

// What a tool's run under a fault must show, beyond no process and no
// scratch left.
struct fault_row {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::function<void(const fs::path& dir, const fs::path& outside)> setup;  // DIR and a directory beside it
    rlim_t file_size = RLIM_INFINITY;
    int status = 0;
    std::string err;         // the one line; "DIR" and "TMP" stand for those paths; "*" for a scratch name
    bool report = true;      // the report on standard output (else nothing)
    bool results = true;     // DIR holds the hunt's results (else it is as it was)
    std::set<std::string> earlier = {};  // results of an earlier hunt that go
};

// `pattern` with DIR and TMP put in, against `got`; a "*" matches any run
// of characters but a slash.
bool matches(std::string pattern, const std::string& got, const fs::path& dir, const fs::path& tmp) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"DIR", dir.string()}, {"TMP", tmp.string()}})
        for (std::size_t at; (at = pattern.find(key)) != std::string::npos;) pattern.replace(at, key.size(), value);
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos) return got == pattern;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    if (!got.starts_with(head) || !got.ends_with(tail) || got.size() < head.size() + tail.size()) return false;
    return got.substr(head.size(), got.size() - head.size() - tail.size()).find('/') == std::string::npos;
}

// A graph of 10000 vertices, no edge and vertex 1 dear: its answer line is
// five times longer than the test case.
std::string long_answers() {
    std::string s = "1\n10000 0\n1000000000";
    for (int i = 1; i < 10000; ++i) s += " 0";
    return s + "\n";
}

class OutputFaults : public fixture {};

// hunt --out beside links, earlier results, a directory in a result's
// place and file-size limits; compare's scratch under file-size limits.
TEST_F(OutputFaults, LoseNothingWriteThroughNoLinkAndSayWhy) {
    const std::vector<std::string> hunt = {"hunt", "top_solvers", "--seconds", "0.2", "--out", (home / "out").string()};
    auto file = [](const fs::path& p, std::string_view bytes) { write(p, bytes); };
    const fault_row rows[] = {
        {"links named like results, pointing outside", hunt, "",
         [&](const fs::path& dir, const fs::path& outside) {
             for (const char* n : {"kill-set.in", "kill-set.ans", "topsolvers_map.in", "topsolvers_table.in", "hunt.txt"}) {
                 file(outside / n, std::string("outside ") + n + "\n");
                 fs::create_symlink(outside / n, dir / n);
             }
             file(dir / "notes.txt", "mine\n");
             fs::create_symlink(outside / "kill-set.in", dir / "notes-link");
         },
         RLIM_INFINITY, 0, "", true, true, {"topsolvers_table.in"}},
        {"an earlier hunt's results", hunt, "",
         [&](const fs::path& dir, const fs::path&) {
             file(dir / "hunt.txt", "hunt graph_jumps, seed 7\ncommand: hunt graph_jumps\nfiles: jumpdist_matrix.in kill-set.in kill-set.ans\n");
             file(dir / "jumpdist_matrix.in", "1\n2 2\n0 0\n2 1 0\n1 2 1\n");
             file(dir / "kill-set.in", "old\n");
             file(dir / "kill-set.ans", "old\n");
             file(dir / "topsolvers_table.in", "old\n");
             file(dir / "readme", "mine\n");
         },
         RLIM_INFINITY, 0, "", true, true, {"jumpdist_matrix.in", "topsolvers_table.in"}},
        {"a directory where a result goes", hunt, "",
         [&](const fs::path& dir, const fs::path&) { fs::create_directory(dir / "kill-set.in"); }, RLIM_INFINITY, 1,
         "hunt: cannot write DIR/kill-set.in: Is a directory\n", true, false},
        {"a file-size limit below hunt.txt's first lines", hunt, "", [](const fs::path&, const fs::path&) {}, 16, 1,
         "hunt: cannot write DIR/hunt.txt: File too large\n", false, false},
        {"a file-size limit that takes hunt.txt's first lines only", hunt, "", [](const fs::path&, const fs::path&) {},
         hunt_head(hunt).size() + 4, 1, "hunt: cannot write DIR/hunt.txt: File too large\n", true, false},
        {"compare's copy of the input over the file-size limit", {"compare", "graph_jumps"}, slow_graph(),
         [](const fs::path&, const fs::path&) {}, 64 << 10, 1, "compare: cannot write TMP/*/input: File too large\n", false,
         false},
        {"a program's output over the file-size limit", {"compare", "graph_jumps"}, long_answers(),
         [](const fs::path&, const fs::path&) {}, 64 << 10, 1,
         "compare: cannot write TMP/*/jumpdist_setsweep.out (the output of jumpdist_setsweep): File too large\n", false,
         false},
    };
    for (const fault_row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = home / "out", outside = home / "outside", tmp = home / "tmp";
        fs::remove_all(dir);
        fs::remove_all(outside);
        fs::create_directories(dir);
        fs::create_directories(outside);
        row.setup(dir, outside);
        const auto before = state(dir), outside_before = state(outside);
        launch l;
        l.args = row.args;
        l.input = row.input;
        l.tmpdir = tmp.string();
        l.file_size = row.file_size;
        running t(home, l);
        const int st = t.finish();
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == row.status) << st << "\n" << t.err();
        EXPECT_TRUE(matches(row.err, t.err(), dir, tmp)) << t.err();
        const std::string out = t.out();
        if (row.report) {
            EXPECT_TRUE(out.starts_with(row.args[0] + " " + row.args[1])) << out;
        } else {
            EXPECT_EQ(out, "");
        }
        if (row.args[0] == "hunt" && row.report) {
            const std::string kill = row.results ? "\nKill set in " + dir.string() + ": "
                                                 : "\nKill set for " + dir.string() + ", not written: ";
            EXPECT_NE(out.find(kill), std::string::npos) << out;
        }
        const auto after = state(dir);
        if (row.results) {
            expect_results(before, after, row.args, row.earlier);
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(state(outside), outside_before);
        EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
        EXPECT_EQ(listing(tmp), std::vector<std::string>{});
    }
}

// A DIR on a small file system of its own (a tmpfs of 64 KiB in a mount
// namespace, which unshare makes without root), full before the search or
// with room for hunt.txt's first lines alone. What DIR holds is listed
// inside the namespace, where alone it can be seen.
TEST_F(OutputFaults, FullDiskUnderHuntsResults) {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "unshare -rm cannot make a mount namespace here";
    const fs::path dir = home / "out", tmp = home / "tmp";
    const struct {
        const char* name;
        int filled;  // bytes written to DIR/fill first
        bool report;
        std::string err;
    } rows[] = {
        {"full before the search", 64 << 10, false, "hunt: cannot write DIR/hunt.txt: No space left on device\n"},
        {"room for hunt.txt's first lines alone", 60 << 10, true,
         "hunt: cannot write DIR/topsolvers_map.in: No space left on device\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::remove(home / "listing");
        const std::string d = "'" + dir.string() + "'";
        launch l;
        l.args = {"hunt", "top_solvers", "--seconds", "0.2", "--out", dir.string()};
        l.tmpdir = tmp.string();
        l.wrap = {"unshare", "-rm", "sh", "-c",
                  "mount -t tmpfs -o size=64k none " + d + " || exit 125; head -c " + std::to_string(row.filled) +
                      " /dev/zero >" + d + "/fill 2>/dev/null; \"$0\" \"$@\"; s=$?; ls -A " + d + " >'" +
                      (home / "listing").string() + "'; exit $s"};
        running t(home, l);
        const int st = t.finish();
        ASSERT_FALSE(WIFEXITED(st) && WEXITSTATUS(st) == 125) << "no tmpfs could be mounted";
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st << "\n" << t.err();
        EXPECT_TRUE(matches(row.err, t.err(), dir, tmp)) << t.err();
        if (row.report) {
            EXPECT_TRUE(t.out().starts_with("hunt top_solvers, seed 1: ")) << t.out();
        } else {
            EXPECT_EQ(t.out(), "");
        }
        EXPECT_EQ(read(home / "listing"), "fill\n");  // as it was: no result, no temporary file
        EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
        EXPECT_EQ(listing(tmp), std::vector<std::string>{});
    }
}

// One hunt at a time in a DIR: a second one refuses before its search,
// and the first, stopped, writes what it found there.
TEST_F(OutputFaults, ASecondHuntIntoTheSameDirRefuses) {
    const fs::path dir = home / "out", tmp = home / "tmp";
    fs::create_directories(dir);
    write(dir / "notes.txt", "mine\n");
    const auto before = state(dir);
    fs::create_directories(home / "first");
    fs::create_directories(home / "second");
    launch l;
    l.args = {"hunt", "top_solvers", "--seconds", "600", "--out", dir.string()};
    l.tmpdir = tmp.string();
    running first(home / "first", l);
    ASSERT_TRUE(first.wait_for([&] { return state(dir).size() > before.size(); })) << "the first hunt took no hold of DIR";
    {
        running second(home / "second", l);
        const int st = second.finish();
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
        EXPECT_EQ(second.err(), "hunt: --out " + dir.string() + " is being written by another hunt\n");
        EXPECT_EQ(second.out(), "");
    }
    ASSERT_EQ(::kill(first.pid(), SIGTERM), 0);
    const int st = first.finish();
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 128 + SIGTERM) << st;
    EXPECT_EQ(first.err(), "hunt: stopped by SIGTERM; the report holds what was found\n");
    expect_results(before, state(dir), l.args, {});
    EXPECT_EQ(first.leftovers(), std::vector<pid_t>{});
    EXPECT_EQ(listing(tmp), std::vector<std::string>{});
}

// A signal at any moment of a hunt with --out (searching, shrinking,
// checking or writing the kill set): DIR holds either what it held before
// or the whole of the hunt's results, never a part; asked by SIGTERM, the
// hunt writes what it has found. The moments are
// fractions of an uninterrupted run's time on this machine.
TEST_F(Signals, HuntWithAnOutDirLeavesItWholeAtAnyMoment) {
    const fs::path dir = home / "out", tmp = home / "tmp";
    const std::vector<std::string> args = {"hunt", "graph_jumps", "--seconds", "0.3", "--out", dir.string()};
    auto reset = [&] {
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(dir / "hunt.txt", "hunt graph_jumps, seed 9\ncommand: hunt graph_jumps\nfiles: jumpdist_matrix.in kill-set.in kill-set.ans\n");
        write(dir / "jumpdist_matrix.in", "old\n");
        write(dir / "kill-set.in", "old\n");
        write(dir / "kill-set.ans", "old\n");
        write(dir / "notes.txt", "mine\n");
    };
    launch l;
    l.args = args;
    l.tmpdir = tmp.string();
    reset();
    const auto before = state(dir);
    double whole = 0;
    {
        const auto start = std::chrono::steady_clock::now();
        running t(home, l);
        ASSERT_EQ(t.finish(), 0) << t.err();
        whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        expect_results(before, state(dir), args, {});
    }
    for (const double at : {0.05, 0.15, 0.3, 0.5, 0.7, 0.85, 0.95, 1.0}) {
        SCOPED_TRACE("SIGTERM at " + std::to_string(at) + " of " + std::to_string(whole) + " s");
        reset();
        running t(home, l);
        std::this_thread::sleep_for(std::chrono::duration<double>(whole * at));
        ::kill(t.pid(), SIGTERM);
        const int st = t.finish();
        ASSERT_TRUE(WIFEXITED(st)) << st;
        const auto after = state(dir);
        if (WEXITSTATUS(st) == 0) {
            expect_results(before, after, args, {});
        } else {
            EXPECT_EQ(WEXITSTATUS(st), 128 + SIGTERM);
            EXPECT_EQ(t.err(), "hunt: stopped by SIGTERM; the report holds what was found\n");
            expect_results(before, after, args, {"jumpdist_matrix.in", "kill-set.in", "kill-set.ans"});
        }
        EXPECT_EQ(t.leftovers(), std::vector<pid_t>{});
        EXPECT_EQ(listing(tmp), std::vector<std::string>{});
    }
}

}  // namespace
