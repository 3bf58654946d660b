// batch against one run of the same program on the same input: the same
// bytes on standard output, the same status, the same message with the
// test case and line of the whole input, one run report.
#include "batch.hpp"
#include "support/command_line.hpp"

#include <thread>
#include <utility>

namespace {

using namespace batch_tests;

// Enough test cases for batch to cut several parts (the first of 16 KiB,
// each next twice as large) and for shard's last of four parts to hold the
// late damage.
constexpr int count = 2400;
constexpr std::size_t late = 2200;  // test case 2201

// The late damages: a length field the cutting cannot read, a value only
// the program reads (a NUL byte is no integer, no record, no word), and the
// input ending inside the test case.
class BatchDamagedLate : public testing::TestWithParam<problem> {};

TEST_P(BatchDamagedLate, SameAsOneRun) {
    const problem& pb = GetParam();
    const auto cs = cases(pb.name, count, 14);
    const std::string nul("x\0y", 3);
    const struct {
        const char* what;
        std::string input;
    } rows[] = {
        {"good", join(std::to_string(count), cs)},
        {"a length that is not an integer", first_token(cs, late, "x")},
        {"a value that is not what the program reads", last_token(cs, late, nul)},
        {"the input ends inside the test case", cut_inside(cs, late)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& program : pb.programs) {
            if (row.what != std::string("good")) {
                // The damage is where it was put, so the message has to be moved.
                const runner::result one = single(program, row.input);
                EXPECT_TRUE(one.err.starts_with(program + ": test case 2201: ")) << one.err;
            }
            same_as_one_run(program, row.input);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Problems, BatchDamagedLate, testing::ValuesIn(problems),
                         [](const testing::TestParamInfo<problem>& i) { return std::string(i.param.name); });

// The count decides how the input is cut, or that it is not cut at all.
TEST(Batch, Counts) {
    const auto cs = cases("graph_jumps", 2000, 3);
    const std::string all = join("2000", cs).substr(5);
    std::string no_break = join("2005", cs);
    no_break.pop_back();
    const struct {
        const char* what;
        std::string input;
    } rows[] = {
        {"beyond the test cases present", join("2005", cs)},
        {"beyond them, no line break at the end", no_break},
        {"beyond them, blank lines at the end", join("2005", cs) + "\n \n\n"},
        {"not an integer", "x\n" + all},
        {"zero", "0\n" + all},
        {"negative", "-7\n" + all},
        {"beyond 32 bits", "3000000000\n" + all},
        {"a sign and leading zeros", "+002000\n" + all},
        {"lines before it, a test case damaged late", "\n\n \n" + first_token(cs, 1900, "x")},
        {"tokens after the last test case", join("2000", cs) + "junk 1 2\n"},
        {"fewer test cases than parts", "2\n" + cs[0] + cs[1]},
        {"empty input", ""},
        {"white space only", " \n\t\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // 32-bit and 64-bit counts, with and without a run report.
        for (const char* program : {"jumpdist_setsweep", "jumpdist_fullscan", "jumpdist_top50"})
            same_as_one_run(program, row.input);
    }
}

TEST(Batch, OneRunReportAndTheRunTogetherLine) {
    const std::string graphs = join(std::to_string(count), cases("graph_jumps", count, 5));
    const runner::result report = tool("batch", {"jumpdist_matrix", "--jobs", "4"}, graphs);
    EXPECT_EQ(report.status, 0);
    EXPECT_TRUE(report::is_report(report.err)) << report.err;

    const std::string perms = join(std::to_string(count), cases("permutation", count, 5));
    const runner::result line = tool("batch", {"permfix_exhaustive", "--jobs", "4"}, perms);
    EXPECT_EQ(line.out, single("permfix_exhaustive", perms).out);
    EXPECT_FALSE(line.out.empty());
    EXPECT_EQ(line.out.find('\n'), std::string::npos);
}

// The part of the whole input that holds test case k (1-based), as shard
// cuts it into `parts`.
std::size_t part_of(const std::string& problem, const std::string& input, int parts, long k) {
    const std::string dir = fresh_dir("part_of");
    EXPECT_EQ(tool("shard", {problem, "--parts", std::to_string(parts), "--to", dir}, input).status, 0);
    const std::vector<index_row> index = index_of(dir);
    std::size_t at = 0;
    for (std::size_t i = 0; i < index.size(); ++i)
        if (index[i].before < k) at = i;
    std::filesystem::remove_all(dir);
    return at;
}

// A value the cutting reads over and one program rejects: that program's
// message comes from a part in the middle, moved to the whole input's test
// case and line; the program that accepts it answers every test case.
TEST(Batch, ProgramErrorInAMiddlePart) {
    auto graphs = cases("graph_jumps", count, 8);
    graphs[1000] = "2 1\n5 6\n1 2 3000000000\n";  // a weight beyond 32 bits
    const std::string weight = join(std::to_string(count), graphs);
    EXPECT_EQ(part_of("graph_jumps", weight, 4, 1001), 1u);
    same_as_one_run("jumpdist_top50", weight);
    same_as_one_run("jumpdist_setsweep", weight);
    EXPECT_TRUE(single("jumpdist_top50", weight).err.starts_with("jumpdist_top50: test case 1001: "));

    auto perms = cases("permutation", count, 8);
    perms[1000] = "13\n2 1 4 3 6 5 8 7 10 9 12 11 13\n2\n1 2\n";  // above the exhaustive search's n
    const std::string large = join(std::to_string(count), perms);
    EXPECT_EQ(part_of("permutation", large, 4, 1001), 1u);
    same_as_one_run("permfix_exhaustive", large);
    same_as_one_run("permfix_classmatch", large);
    EXPECT_TRUE(single("permfix_exhaustive", large).err.starts_with("permfix_exhaustive: test case 1001: "));
}

// Output that cannot be written ends batch as it ends the program.
TEST(Batch, LostOutput) {
    const auto cs = cases("top_solvers", count, 2);
    runner::options closed;
    closed.close_stdout = true;
    for (const std::string& input : {join(std::to_string(count), cs), first_token(cs, late, "x")}) {
        const runner::result one = single("topsolvers_map", input, closed);
        const runner::result many = tool("batch", {"topsolvers_map", "--jobs", "3"}, input, closed);
        EXPECT_EQ(many.status, 1);
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(many.err, one.err);
    }
}

// The same parts run one by one, as on other machines, then joined.
TEST(Batch, PartsRunElsewhereAndJoined) {
    const std::string dir = fresh_dir("join");
    const auto cs = cases("top_solvers", count, 4);
    const auto graphs = cases("graph_jumps", count, 4);
    const struct {
        const char* problem;
        const char* program;
        std::string input;
    } rows[] = {
        {"top_solvers", "topsolvers_table", first_token(cs, late, "x")},
        {"top_solvers", "topsolvers_map", cut_inside(cs, late)},
        {"graph_jumps", "jumpdist_edgeonly", join(std::to_string(count), graphs)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        ASSERT_EQ(tool("shard", {row.problem, "--parts", "3", "--to", dir}, row.input).status, 0);
        const runner::result one = single(row.program, row.input);
        // Each part ends as its program did, said in its status file, and
        // batch itself says nothing. The damage lies in the last part: it
        // alone ends as the one run does, the others succeed.
        for (const char* p : {"part-0001", "part-0002", "part-0003"}) {
            const runner::result part = tool("batch", {"--part", row.program, dir + "/" + p + ".in"}, "");
            EXPECT_EQ(part.status, p == std::string("part-0003") ? one.status : 0) << p << ": " << part.err;
            EXPECT_EQ(part.err, "") << p;
            EXPECT_EQ(read(dir + "/" + p + ".status"), "exit " + std::to_string(part.status) + "\n") << p;
        }
        ends_as(tool("batch", {"--join", row.program, dir}, ""), one);
    }
    // The joined run report's time is the parts' own times added up: parts
    // of 100, 20 and 3 ms, the last of them no larger than the others.
    for (const auto& [p, ms] : {std::pair{"part-0001", 100}, {"part-0002", 20}, {"part-0003", 3}}) {
        const int fd = ::open((dir + "/" + p + ".err").c_str(), O_WRONLY | O_TRUNC);
        const std::string report = "Quenmarsh is the best\nExecution time: " + std::to_string(ms) + " ms\n";
        ASSERT_EQ(::write(fd, report.data(), report.size()), static_cast<ssize_t>(report.size()));
        ::close(fd);
    }
    EXPECT_EQ(tool("batch", {"--join", "jumpdist_edgeonly", dir}, "").err, "Quenmarsh is the best\nExecution time: 123 ms\n");

    // A part that did not run is said, not passed over.
    std::filesystem::remove(dir + "/part-0002.status");
    const runner::result missing = tool("batch", {"--join", "jumpdist_edgeonly", dir}, "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "batch: part-0002 has no result (" + dir +
                               "/part-0002.status): it did not run or did not finish\n");
    std::filesystem::remove_all(dir);
}

// An input one run reads only in part, or not at all: batch reads no more
// of it than one run and ends as that run ends, with its words. Each runs
// under a shell of its own process group with a file-size limit and a
// TMPDIR of its own, which must be empty after.
TEST(Batch, ReadsNoFurtherThanOneRun) {
    const std::string tmp = fresh_dir("reads");
    std::filesystem::create_directories(tmp);
    const struct {
        const char* what;
        const char* shell;  // "$@" is the program or batch with it
    } rows[] = {
        {"an endless input after the count's last test case", "yes 1 | \"$@\""},
        {"an endless first token", "exec \"$@\" < /dev/zero"},
        {"standard input closed", "exec \"$@\" <&-"},
        {"standard input a directory", "exec \"$@\" < /"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto run = [&](std::vector<std::string> words) {
            runner::options opt;
            opt.args = {"-c", std::string("ulimit -f 65536; TMPDIR=") + tmp + "; export TMPDIR; " + row.shell, "sh"};
            opt.args.insert(opt.args.end(), words.begin(), words.end());
            opt.limit = std::chrono::milliseconds(60000);
            return runner::run("/bin/sh", "", opt);
        };
        const runner::result one = run({runner::program("jumpdist_setsweep")});
        const runner::result many = run({runner::program("batch"), "jumpdist_setsweep", "--jobs", "4"});
        EXPECT_FALSE(many.timed_out);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(many.err, one.err);
        EXPECT_EQ(many.status, one.status);
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
    std::filesystem::remove_all(tmp);
}

// A test case the program rejects early in an input whose writer is still
// there and silent: batch ends as the one run does, not when the writer does.
TEST(Batch, EndsAtAFailedPartWhileTheInputIsOpen) {
    auto graphs = cases("graph_jumps", count, 6);
    graphs[2] = "2 1\n5 6\n1 2 x\n";
    const std::string input = join(std::to_string(count + 1000), graphs);  // more test cases to come
    auto open_pipe_run = [&](const std::string& name, std::vector<std::string> args) {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        runner::options opt;
        opt.stdin_fd = fds[0];
        std::thread writer([&] {
            for (std::string_view rest = input; !rest.empty();) {
                const ssize_t w = ::write(fds[1], rest.data(), rest.size());
                if (w <= 0) break;
                rest.remove_prefix(static_cast<std::size_t>(w));
            }
        });
        opt.limit = std::chrono::milliseconds(30000);
        opt.args = std::move(args);
        const runner::result r = runner::run(runner::program(name), "", opt);
        ::close(fds[0]);  // a writer still blocked sees no reader
        writer.join();
        ::close(fds[1]);
        return r;
    };
    const runner::result one = open_pipe_run("jumpdist_setsweep", {});
    const runner::result many = open_pipe_run("batch", {"jumpdist_setsweep", "--jobs", "4"});
    EXPECT_FALSE(many.timed_out);
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
    EXPECT_TRUE(one.err.starts_with("jumpdist_setsweep: test case 3: ")) << one.err;
}

// The recipe of docs/batch.md for several machines, with GNU parallel's
// own remote options: each part copied to a "machine", run there, its
// results copied back and the copies removed. The stand-in for ssh runs
// the command here, in a directory of the host's own, with no network.
TEST(Batch, RecipeAcrossMachines) {
    for (const char* needed : {"parallel", "rsync"})
        if (!on_path(needed))
            GTEST_SKIP() << needed << " is not installed (Debian packages parallel and rsync; .ci/run installs them): "
                         << "the recipe copies the parts with them";
    const std::string root = fresh_dir("machines"), dir = root + "/parts", hosts = root + "/hosts";
    std::filesystem::create_directories(hosts);
    const std::string ssh = root + "/ssh";
    {
        // ssh [OPTION...] HOST [--] COMMAND...: COMMAND by the shell in HOSTS/HOST.
        const int fd = ::open(ssh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
        const std::string script =
            "#!/bin/sh\n"
            "while [ $# -gt 0 ]; do\n"
            "  case $1 in -[bcDEeFIiJLlmOopQRSWw]) shift 2 ;; -*) shift ;; *) break ;; esac\n"
            "done\n"
            "host=$1; shift; [ \"$1\" = -- ] && shift\n"
            "SHELL=/bin/sh; export SHELL\n"  // as a login sets it: parallel's remote side runs the job with it
            "mkdir -p '" + hosts + "'/\"$host\" && cd '" + hosts + "'/\"$host\" && exec /bin/sh -c \"$*\"\n";
        ASSERT_EQ(::write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
        ::close(fd);
    }
    auto graphs = cases("graph_jumps", count, 12);
    graphs[late] = "2 1\n5 6\n1 2 3000000000\n";  // one part fails, its message moved
    for (const std::string& input : {join(std::to_string(count), cases("graph_jumps", count, 12)),
                                     join(std::to_string(count), graphs)}) {
        ASSERT_EQ(tool("shard", {"graph_jumps", "--parts", "6", "--to", dir}, input).status, 0);
        runner::options opt;
        opt.args = {"-c",
                    "cd \"$1\" && parallel --plain --will-cite --ssh \"$2\" -S 2/host1,2/host2 --halt soon,fail=1 "
                    "--transferfile {} --return {.}.out --return {.}.err --return {.}.status --cleanup "
                    "-q \"$3\" --part jumpdist_top50 {} ::: part-*.in",
                    "sh", dir, ssh, runner::program("batch")};
        opt.limit = std::chrono::milliseconds(120000);
        const runner::result ran = runner::run("/bin/sh", "", opt);
        const runner::result one = single("jumpdist_top50", input);
        EXPECT_EQ(ran.status, one.status) << ran.out << ran.err;
        ends_as(tool("batch", {"--join", "jumpdist_top50", dir}, ""), one);
        for (const char* host : {"host1", "host2"}) {
            SCOPED_TRACE(host);
            EXPECT_TRUE(std::filesystem::is_empty(hosts + "/" + host));  // --cleanup removed every copy
        }
    }
    std::filesystem::remove_all(root);
}

TEST(Batch, ToolErrors) {
    const std::string dir = fresh_dir("errors");
    ASSERT_EQ(tool("shard", {"graph_jumps", "--parts", "2", "--to", dir}, "1\n1 0\n5\n").status, 0);
    const struct {
        const char* tool;
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {"batch", {"--join", "permfix_dequepair", dir}, dir + " holds parts of graph_jumps, and permfix_dequepair answers permutation"},
        {"batch", {"--join", "jumpdist_setsweep", dir + "/none"}, "cannot read " + dir + "/none/index: No such file or directory"},
        {"batch", {"--part", "jumpdist_setsweep", dir + "/index"}, "a part's file ends in .in, not " + dir + "/index"},
        {"shard", {"graph_jumps", "--parts", "2", "--to", "/dev/null/parts"}, "cannot make /dev/null/parts: Not a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err);
        const runner::result r = tool(row.tool, row.args, "1\n1 0\n5\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string(row.tool) + ": " + row.err + "\n");
        EXPECT_EQ(r.out, "");
    }
    std::filesystem::remove_all(dir);
}

// The command lines of both tools: help, each kind of mistake, options in
// another order. A mistake is refused before anything is read or made.
TEST(Batch, CommandLine) {
    using command_line::mistake;
    const std::string dir = fresh_dir("command-line");
    const std::string programs =
        "; the programs are jumpdist_setsweep, jumpdist_fullscan, jumpdist_top50, jumpdist_matrix, jumpdist_edgeonly, "
        "jumpdist_sortedsweep, permfix_classmatch, permfix_dequepair, permfix_exhaustive, lettercollapse, "
        "topsolvers_map, topsolvers_table";
    auto wrong = [](const std::string& what) { return mistake("batch", what); };
    const std::string help = "usage: batch PROGRAM [--jobs N] < input > output\n";
    command_line::check(runner::program("batch"), {
        {{"--help"}, 0, "", help, true},
        {{"jumpdist_setsweep", "--jobs", "0", "-h"}, 0, "", help, true},
        {{"--version"}, 0, "", "batch " SUITE_VERSION "\n"},
        {{}, 2, wrong("PROGRAM is missing")},
        {{"nosuch"}, 2, wrong("unknown program \"nosuch\"" + programs)},
        {{"../bin/jumpdist_setsweep"}, 2, wrong("unknown program \"../bin/jumpdist_setsweep\"" + programs)},
        {{"jumpdist_setsweep", "--jobs", "0"}, 2, wrong("--jobs wants a whole number from 1 to 1024, found \"0\"")},
        {{"jumpdist_setsweep", "--jobs", "4x"}, 2, wrong("--jobs wants a whole number from 1 to 1024, found \"4x\"")},
        {{"jumpdist_setsweep", "--jobs", "1025"}, 2, wrong("--jobs wants a whole number from 1 to 1024, found \"1025\"")},
        {{"jumpdist_setsweep", "--jobs"}, 2, wrong("--jobs wants a value")},
        {{"jumpdist_setsweep", "--jobs", "2", "--jobs", "2"}, 2, wrong("--jobs given twice")},
        {{"jumpdist_setsweep", "--fast"}, 2, wrong("unknown option \"--fast\"")},
        {{"jumpdist_setsweep", "permfix_classmatch"}, 2, wrong("unexpected argument \"permfix_classmatch\"")},
        {{"--part", "jumpdist_setsweep"}, 2, wrong("FILE is missing")},
        {{"--join", "jumpdist_setsweep"}, 2, wrong("DIR is missing")},
        {{"--join", "--part", "jumpdist_setsweep", dir}, 2, wrong("--part and --join exclude each other")},
        {{"--join", "jumpdist_setsweep", dir, "--jobs", "2"}, 2, wrong("--jobs goes with neither --part nor --join")},
        {{"--jobs", "2", "--programs", "lettercollapse"}, 0, "", "lettercollapse\n"},
        {{"jumpdist_setsweep", "--join", dir}, 1, "batch: cannot read " + dir + "/index: No such file or directory\n"},
    });
    auto wrong_shard = [](const std::string& what) { return mistake("shard", what); };
    const std::string shard_help = "usage: shard PROBLEM --parts N --to DIR < input\n";
    command_line::check(runner::program("shard"), {
        {{"--help"}, 0, "", shard_help, true},
        {{"-h", "--bogus"}, 0, "", shard_help, true},
        {{"--version"}, 0, "", "shard " SUITE_VERSION "\n"},
        {{}, 2, wrong_shard("PROBLEM is missing")},
        {{"graph"}, 2,
         wrong_shard("unknown problem \"graph\"; the problems are graph_jumps, permutation, letter_collapse, top_solvers")},
        {{"graph_jumps", "--parts", "0", "--to", dir}, 2,
         wrong_shard("--parts wants a whole number from 1 to 9999, found \"0\"")},
        {{"graph_jumps", "--parts", "10000", "--to", dir}, 2,
         wrong_shard("--parts wants a whole number from 1 to 9999, found \"10000\"")},
        {{"graph_jumps", "--parts", "2"}, 2, wrong_shard("--to is missing")},
        {{"graph_jumps", "--to", dir}, 2, wrong_shard("--parts is missing")},
        {{"graph_jumps", "--to", ""}, 2, wrong_shard("--parts is missing")},
        {{"graph_jumps", "--parts", "2", "--to="}, 2, wrong_shard("--to wants a directory")},
        {{"graph_jumps", "--to", dir, "--to", dir, "--parts", "2"}, 2, wrong_shard("--to given twice")},
        {{"graph_jumps", "--parts", "2", "--to"}, 2, wrong_shard("--to wants a value")},
        {{"graph_jumps", "--parts", "2", "--to", dir, "extra"}, 2, wrong_shard("unexpected argument \"extra\"")},
    });
    EXPECT_FALSE(std::filesystem::exists(dir)) << "a mistake made " << dir;
    // Options before the problem, the value after "=".
    ASSERT_EQ(tool("shard", {"--to=" + dir, "--parts", "2", "graph_jumps"}, "1\n1 0\n5\n").status, 0);
    EXPECT_EQ(read(dir + "/index"), "graph_jumps 2\npart-0001 0 0\npart-0002 1 3\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
