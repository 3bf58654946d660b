// The command lines around the tools: ./run's own (its usage, and the names
// it refuses before anything is configured, built or removed), bench_gen's,
// and the mistakes bench/run and fuzz/run refuse before they build or
// install anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runner.hpp"
#include "support/command_line.hpp"

namespace {

const std::string source = SUITE_SOURCE_DIR;
const std::string run = source + "/run";

TEST(Run, CommandLine) {
    const runner::result help = runner::run(run, "", [] {
        runner::options o;
        o.args = {"--help"};
        return o;
    }());
    ASSERT_EQ(help.status, 0) << help.err;
    // A few lines, and every program and tool among them.
    EXPECT_TRUE(help.out.starts_with("usage: ./run PROGRAM < input > output")) << help.out;
    for (const char* name : {"jumpdist_setsweep", "jumpdist_fullscan", "jumpdist_top50", "jumpdist_matrix",
                             "jumpdist_edgeonly", "jumpdist_sortedsweep", "permfix_classmatch", "permfix_dequepair",
                             "permfix_exhaustive", "lettercollapse", "topsolvers_map", "topsolvers_table", "compare",
                             "hunt", "shard", "batch"})
    {
        std::string word(" ");
        word.append(name);
        const std::size_t at = help.out.find(word);
        EXPECT_TRUE(at != std::string::npos && at + word.size() < help.out.size() &&
                    (help.out[at + word.size()] == ' ' || help.out[at + word.size()] == '\n'))
            << name;
    }
    EXPECT_LT(std::count(help.out.begin(), help.out.end(), '\n'), 20);
    for (std::size_t at = 0, nl; (nl = help.out.find('\n', at)) != std::string::npos; at = nl + 1)
        EXPECT_LE(nl - at, 80u) << help.out.substr(at, nl - at);

    auto wrong = [](const std::string& what) { return "run: " + what + "\nTry './run --help'.\n"; };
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
    auto wrong = [](const std::string& what) { return mistake("bench_gen", what); };
    const std::string help = "usage: bench_gen NAME [SEED]";
    const std::string workloads = "; the workloads are g1, g2, g3, p1, p2, p3, w1, w2, s1, s2, and graph, worst, regime";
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

TEST(Scripts, MistakesBeforeAnyWork) {
    auto wrong = [](const std::string& script, const std::string& what) {
        return script + ": " + what + "\nTry '" + script + " --help'.\n";
    };
    command_line::check(source + "/bench/run", {
        {{"--bogus"}, 2, wrong("bench/run", "unknown option \"--bogus\"")},
        {{"--quick", "x"}, 2, wrong("bench/run", "unexpected argument \"x\"")},
        {{"--runs"}, 2, wrong("bench/run", "--runs wants a value")},
        {{"--runs", "--quick"}, 2, wrong("bench/run", "--runs wants a value")},
        {{"--runs", "0"}, 2, wrong("bench/run", "--runs wants a whole number from 1, found \"0\"")},
        {{"--help"}, 0, "", "bench/run [--quick]", true},
    });
    command_line::check(source + "/fuzz/run", {
        {{"-x"}, 2, wrong("fuzz/run", "unknown option \"-x\"")},
        {{"lettercollapse", "-t"}, 2, wrong("fuzz/run", "-t wants a value")},
        {{"-j", "many"}, 2, wrong("fuzz/run", "-j wants a whole number from 1, found \"many\"")},
        {{"-h"}, 0, "", "fuzz/run [-t SECONDS]", true},
    });
}

}  // namespace
