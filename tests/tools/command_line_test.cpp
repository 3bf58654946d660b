// The command lines around the tools: ./run's own (its usage, and the names
// it refuses before anything is configured, built or removed), bench_gen's,
// and the mistakes bench/run and fuzz/run refuse before they build or
// install anything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runner.hpp"
#include "support/command_line.hpp"

namespace {

// The scripts are run straight from the source tree, so their paths are built on SUITE_SOURCE_DIR;
// the built tools below are found through runner::program instead.
const std::string source = SUITE_SOURCE_DIR;
const std::string run = source + "/run";

// The help text is fetched first because the table at the end compares other calls with it byte
// for byte: -h must print it on standard output, and a bare call must write it to standard error.
TEST(Run, CommandLine) {
    // The lambda is called on the spot, so the options can be filled in inside the expression and
    // `help` can stay const.
    const runner::result help = runner::run(run, "", [] {
        runner::options o;
        o.args = {"--help"};
        return o;
    }());
    // An assertion that ends the test, since everything after it is measured against this text.
    ASSERT_EQ(help.status, 0) << help.err;
    // A few lines, and every program and tool among them.
    EXPECT_TRUE(help.out.starts_with("usage: ./run PROGRAM < input > output")) << help.out;
    // A program or tool missing from the help fails here; a new one is covered only once its name
    // is added to this list.
    for (const char* name : {"jumpdist_setsweep", "jumpdist_fullscan", "jumpdist_top50", "jumpdist_matrix",
                             "jumpdist_edgeonly", "jumpdist_sortedsweep", "permfix_classmatch", "permfix_dequepair",
                             "permfix_exhaustive", "lettercollapse", "topsolvers_map", "topsolvers_table", "compare",
                             "hunt", "shard", "batch", "bench_gen"})
    {
        // The name has to stand as a whole word, with a blank before it and a blank or newline
        // after it. Only the first hit is examined, so a longer word that starts with the same
        // name must not come earlier in the help.
        std::string word(" ");
        word.append(name);
        const std::size_t at = help.out.find(word);
        // The order of the conditions matters: a failed search and a hit at the very end of the
        // text are ruled out before the character after the word is read.
        EXPECT_TRUE(at != std::string::npos && at + word.size() < help.out.size() &&
                    (help.out[at + word.size()] == ' ' || help.out[at + word.size()] == '\n'))
            << name;
    }
    // Newlines are counted, so 19 lines pass and 20 fail.
    EXPECT_LT(std::count(help.out.begin(), help.out.end(), '\n'), 20);
    // Steps from newline to newline; nl - at is the line's length in bytes without its newline, so
    // 80 passes and 81 fails. Text after the last newline is not measured.
    for (std::size_t at = 0, nl; (nl = help.out.find('\n', at)) != std::string::npos; at = nl + 1)
        EXPECT_LE(nl - at, 80u) << help.out.substr(at, nl - at);

    // The script calls itself "run" in the message but "./run" in the hint, so
    // command_line::mistake, which puts one name in both places, does not fit.
    auto wrong = [](const std::string& what) { return "run: " + what + "\nTry './run --help'.\n"; };
    // A row that gives no output expects standard output to stay empty, so every refusal must
    // write to standard error alone. The row with a path shows that names are matched as given: a
    // path ending in a program's name is refused like any unknown word.
    command_line::check(run, {
        {{"-h"}, 0, "", help.out},
        {{}, 2, help.out},
        {{"clean"}, 2,
         wrong("clean is no program or tool; to clean the build: cmake --build build/release --target clean (or rm -rf "
               "build/release)")},
        {{"all"}, 2, wrong("no such program or tool: all")},
        {{"frame_test"}, 2, wrong("no such program or tool: frame_test")},
        {{"../build/release/bin/jumpdist_setsweep"}, 2, wrong("no such program or tool: ../build/release/bin/jumpdist_setsweep")},
        {{""}, 2, wrong("no such program or tool: (empty)")},
        {{"--bogus"}, 2, wrong("unknown option \"--bogus\"")},
    });
}

TEST(BenchGen, CommandLine) {
    using command_line::mistake;
    // Shadows nothing but the tool's name: the rows below give only the message, and the prefix
    // and the hint come from command_line::mistake.
    auto wrong = [](const std::string& what) { return mistake("bench_gen", what); };
    const std::string help = "usage: bench_gen NAME [SEED]";
    // The refusal is compared exactly, so adding, removing or reordering a workload means changing
    // this list too.
    const std::string workloads = "; the workloads are g1, g2, g3, p1, p2, p3, w1, w2, s1, s2, and graph, worst, regime";
    // Rows ending in true compare only the start of the output, which lets the help and the tables
    // grow. "-1" is expected to be read as an option, not as a seed out of range, hence its
    // different message. The largest seed named is 2^64 - 1.
    command_line::check(runner::program("bench_gen"), {
        {{"--help"}, 0, "", help, true},
        {{"g1", "-h"}, 0, "", help, true},
        {{}, 2, wrong("NAME is missing")},
        {{"g9"}, 2, wrong("unknown workload \"g9\"" + workloads)},
        {{"g1", "1", "2"}, 2, wrong("unexpected argument \"2\"")},
        {{"g1", "-1"}, 2, wrong("unknown option \"-1\"")},
        {{"g1", "x"}, 2, wrong("SEED wants a whole number from 0 to 18446744073709551615, found \"x\"")},
        {{"graph", "3"}, 2, wrong("M is missing")},
        {{"worst", "sweep-revisit"}, 2, wrong("SIZE is missing")},
        {{"worst", "sweep-revisit", "0"}, 2, wrong("SIZE wants a whole number from 1 to 536870910, found \"0\"")},
        {{"regime", "nosuch", "3"}, 2, wrong("unknown regime \"nosuch\"; the regimes are small-multigraph, dense-graph, "
                                              "sparse-graph, beyond-fifty, large-costs, wide-costs, big-graph, capacity-graph, "
                                              "fixed-points, lone-mismatch, any-permutation, beyond-exhaustive, "
                                              "capacity-permutation, letter-chain, letter-runs, any-word, long-word, log, "
                                              "crowd-log, capacity-log")},
        {{"graph", "2", "0", "7"}, 0, "", "1\n2 0\n", true},
        {{"regime"}, 0, "", "regime\tproblem\nsmall-multigraph\tgraph_jumps\n", true},
        {{"worst"}, 0, "", "family\tprogram\tsize\ttime\ttime_exponent\tmemory\tmemory_exponent\tfirst_size\tlargest_size\texit_status\n", true},
    });
}

// The tools read their command lines with one reader: what holds of it
// holds of each.
struct tool_line {
    const char* tool;
    std::vector<std::string> rest;  // operands that make a good line
    std::string option, value;      // an option that takes a value; none for bench_gen
};

// Each value must be one its option accepts: the test of two mistakes repeats the pair and expects
// the repetition, not the value, to be refused.
const tool_line tool_lines[] = {
    {"compare", {"top_solvers"}, "--limit", "1"},
    {"hunt", {"top_solvers"}, "--seed", "1"},
    {"shard", {"top_solvers"}, "--parts", "1"},
    {"batch", {"topsolvers_map"}, "--jobs", "1"},
    {"bench_gen", {"g1"}, "", ""},
};

// Takes `more` by value so it can be extended and returned. The operands go in front: for compare,
// {"--help", "--version"} becomes top_solvers --help --version.
std::vector<std::string> line_of(const tool_line& t, std::vector<std::string> more) {
    more.insert(more.begin(), t.rest.begin(), t.rest.end());
    return more;
}

// --help wins over --version, and over any mistake, wherever it stands.
TEST(ToolOptions, HelpWinsOverVersion) {
    for (const tool_line& t : tool_lines) {
        const std::string help = "usage: " + std::string(t.tool) + " ";
        // The last row leaves out the operands and puts an unknown option before -h, so a tool
        // that stopped at its first mistake would fail it.
        command_line::check(runner::program(t.tool), {
            {line_of(t, {"--help", "--version"}), 0, "", help, true},
            {line_of(t, {"--version", "--help"}), 0, "", help, true},
            {line_of(t, {"--version", "-h"}), 0, "", help, true},
            {{"--version", "--bogus", "-h"}, 0, "", help, true},
        });
    }
}

// Of two mistakes on one line the first is named, whichever kinds they are.
TEST(ToolOptions, TheFirstOfTwoMistakesIsNamed) {
    for (const tool_line& t : tool_lines) {
        auto wrong = [&](const std::string& what) { return command_line::mistake(t.tool, what); };
        // The third row also fixes two details: the name is reported without its "=1", and
        // "--help=2" does not count as a request for help, which would have won with status 0.
        std::vector<command_line::call> calls = {
            {line_of(t, {"--bogus", "--other"}), 2, wrong("unknown option \"--bogus\"")},
            {line_of(t, {"--other", "--bogus"}), 2, wrong("unknown option \"--other\"")},
            {line_of(t, {"--bogus=1", "--help=2"}), 2, wrong("unknown option \"--bogus\"")},
        };
        // Repeated options and missing values can only be tried on a tool that has an option
        // taking a value.
        if (!t.option.empty()) {
            const std::string& o = t.option;
            // An option standing where a value is due is not swallowed as that value: in --limit
            // --version=1 --bogus the first mistake is that --limit wants a value. For compare the
            // first row reads top_solvers --limit 1 --limit 1 --bogus, where the second --limit
            // comes before --bogus.
            const std::vector<command_line::call> more = {
                {line_of(t, {o, t.value, o, t.value, "--bogus"}), 2, wrong(o + " given twice")},
                {line_of(t, {"--bogus", o, t.value, o, t.value}), 2, wrong("unknown option \"--bogus\"")},
                {line_of(t, {"--bogus", o}), 2, wrong("unknown option \"--bogus\"")},
                {line_of(t, {o, "--version=1", "--bogus"}), 2, wrong(o + " wants a value")},
                {line_of(t, {"--version=1", o}), 2, wrong("unknown option \"--version\"")},
            };
            calls.insert(calls.end(), more.begin(), more.end());
        }
        command_line::check(runner::program(t.tool), calls);
    }
}

// Every range the manual states holds both its ends and nothing beyond
// them. With --programs a tool reads its whole line and runs nothing; shard,
// which has no such form, cuts a one-case log.
TEST(ToolOptions, RangesHoldBothEndsAndNothingBeyond) {
    const std::string mine = runner::program("topsolvers_table");  // a path: a program from outside the suite
    const std::vector<std::string> own = {"top_solvers", "--program", mine};
    const std::string seconds = " wants a number of seconds above 0 and at most ";
    // The values in `beyond` lie just outside the range. 18446744073709551616 is 2^64, one more
    // than 64 unsigned bits hold, so a reader that wrapped it to 0 would be caught. Here "-1"
    // follows an option and is expected to be taken as its value, then refused by range.
    const struct {
        const char* tool;
        std::vector<std::string> line;
        std::string option;
        std::vector<std::string> ends, beyond;
        std::string says;  // the refusal, before ", found ..."
    } ranges[] = {
        {"compare", {"top_solvers"}, "--limit", {"0.0001", "2000000"}, {"0", "2000000.001"}, "--limit" + seconds + "2000000"},
        {"compare", own, "--memory", {"1", "1048576"}, {"0", "1048577"}, "--memory wants a whole number from 1 to 1048576"},
        {"hunt", {"top_solvers"}, "--seconds", {"0.000001", "86400"}, {"0", "86400.001"}, "--seconds" + seconds + "86400"},
        {"hunt", {"top_solvers"}, "--cases", {"0", "1000000000"}, {"-1", "1000000001"},
         "--cases wants a whole number from 0 to 1000000000"},
        {"hunt", {"top_solvers"}, "--seed", {"0", "18446744073709551615"}, {"-1", "18446744073709551616"},
         "--seed wants an integer from 0 to 18446744073709551615"},
        {"hunt", own, "--limit", {"0.0001", "2000000"}, {"0", "2000000.001"}, "--limit" + seconds + "2000000"},
        {"hunt", own, "--memory", {"1", "1048576"}, {"0", "1048577"}, "--memory wants a whole number from 1 to 1048576"},
        {"batch", {"topsolvers_map"}, "--jobs", {"1", "1024"}, {"0", "1025"}, "--jobs wants a whole number from 1 to 1024"},
    };
    for (const auto& r : ranges) {
        // The exact listing expected from --programs: batch shows the one program it was given,
        // the others both programs of top_solvers, also where --program adds a path to the second.
        // The std::string makes this a comparison of text, not of pointers.
        const std::string listed = r.tool == std::string("batch") ? "topsolvers_map\n" : "topsolvers_map\ntopsolvers_table\n";
        std::vector<command_line::call> calls;
        for (const std::string& v : r.ends) {
            std::vector<std::string> args = r.line;
            args.insert(args.end(), {r.option, v, "--programs"});
            calls.push_back({args, 0, "", listed});
        }
        // Asking only for the listing does not excuse a bad value: it is still refused with status
        // 2 and quoted as typed.
        for (const std::string& v : r.beyond) {
            std::vector<std::string> args = r.line;
            args.insert(args.end(), {r.option, v, "--programs"});
            calls.push_back({args, 2, command_line::mistake(r.tool, r.says + ", found \"" + v + "\"")});
        }
        command_line::check(runner::program(r.tool), calls);
    }
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::string dir = (std::filesystem::temp_directory_path() / ("ranges-" + std::to_string(::getpid()))).string();
    for (const char* parts : {"1", "9999"}) {
        SCOPED_TRACE(std::string("shard --parts ") + parts);
        std::filesystem::remove_all(dir);
        runner::options opt;
        opt.args = {"top_solvers", "--parts", parts, "--to", dir};
        const runner::result r = runner::run(runner::program("shard"), "1\n1\n0001-A-OK\n", opt);
        EXPECT_EQ(r.status, 0) << r.err;
        // The number is padded to four digits: "1" gets three zeros and gives part-0001.in, "9999"
        // gets none. A longer `parts` would make the unsigned subtraction wrap.
        EXPECT_TRUE(std::filesystem::exists(dir + "/part-" + std::string(4 - std::strlen(parts), '0') + parts + ".in"));
    }
    // Removed before the refused calls, so that the last check can tell whether one of them
    // created it.
    std::filesystem::remove_all(dir);
    command_line::check(runner::program("shard"), {
        {{"top_solvers", "--parts", "0", "--to", dir}, 2,
         command_line::mistake("shard", "--parts wants a whole number from 1 to 9999, found \"0\"")},
        {{"top_solvers", "--parts", "10000", "--to", dir}, 2,
         command_line::mistake("shard", "--parts wants a whole number from 1 to 9999, found \"10000\"")},
    });
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// The runner keeps whole milliseconds: a --limit is taken to the nearest,
// and one below a millisecond is one, neither no limit nor none at all.
TEST(ToolOptions, ALimitBelowAMillisecondIsOne) {
    const std::string hangs = std::string(CONTESTANTS_DIR) + "/topsolvers_skip";
    // 0.0004 s is 0.4 ms, which would round to 0 and is raised to 1 ms, shown as 0.001; 0.0026 s
    // is 2.6 ms and rounds to 3 ms, shown as 0.003.
    for (const auto& [limit, shown] : {std::pair{"0.0004", "0.001"}, {"0.0026", "0.003"}}) {
        SCOPED_TRACE(limit);
        runner::options opt;
        // Under load a run of many test cases may pass so short a limit as a
        // whole, and is then no test case's fault: the search goes on, until
        // the test case that hangs is found.
        opt.args = {"top_solvers", "--program", hangs, "--limit", limit, "--seconds", "60", "--first", "--no-store"};
        const runner::result r = runner::run(runner::program("hunt"), "", opt);
        EXPECT_EQ(r.status, 0) << r.err;
        // The report must state the limit in force after rounding, not the one typed.
        EXPECT_NE(r.out.find(std::string("), each run within ") + shown + " s and 1024 MiB"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\ntopsolvers_skip: over the time limit\n"), std::string::npos) << r.out;
    }
    // compare stops every row at it; the one that hangs is stopped there.
    runner::options opt;
    // A program stopped at the limit is a row of the comparison, not a failure of compare, so
    // status 0 is expected.
    opt.args = {"top_solvers", "--limit", "0.0004", "--program", hangs};
    const runner::result r = runner::run(runner::program("compare"), "1\n1\n-0003-B-OK\n", opt);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n  topsolvers_skip: stopped after 0.001 s (--limit)\n"), std::string::npos) << r.out;
}

TEST(Scripts, MistakesBeforeAnyWork) {
    auto wrong = [](const std::string& script, const std::string& what) {
        return script + ": " + what + "\nTry '" + script + " --help'.\n";
    };
    // "--runs --quick" must be refused for its missing value, rather than taking --quick as a bad
    // number. Only the start of the help is compared.
    command_line::check(source + "/bench/run", {
        {{"--bogus"}, 2, wrong("bench/run", "unknown option \"--bogus\"")},
        {{"--quick", "x"}, 2, wrong("bench/run", "unexpected argument \"x\"")},
        {{"--runs"}, 2, wrong("bench/run", "--runs wants a value")},
        {{"--runs", "--quick"}, 2, wrong("bench/run", "--runs wants a value")},
        {{"--runs", "0"}, 2, wrong("bench/run", "--runs wants a whole number from 1, found \"0\"")},
        {{"--help"}, 0, "", "bench/run [--quick]", true},
    });
    // The missing value of -t is named even after an accepted operand, and a word given to -j is
    // refused with the same wording as a number out of range in bench/run.
    command_line::check(source + "/fuzz/run", {
        {{"-x"}, 2, wrong("fuzz/run", "unknown option \"-x\"")},
        {{"lettercollapse", "-t"}, 2, wrong("fuzz/run", "-t wants a value")},
        {{"-j", "many"}, 2, wrong("fuzz/run", "-j wants a whole number from 1, found \"many\"")},
        {{"-h"}, 0, "", "fuzz/run [-t SECONDS]", true},
    });
}

}  // namespace
