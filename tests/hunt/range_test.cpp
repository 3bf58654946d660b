// The hunt over each format's whole range: where the wide test cases go in
// a batch, what a program's refusal of a value beyond what it reads counts
// for, and how answers are measured where no program is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hunt.hpp"
#include "hunt_run.hpp"

namespace {

using i64 = std::int64_t;

// Made-up runs: each program with what it printed; the last one exits 1
// with `err` when that is given.
std::vector<workbench::outcome> runs_of(const std::vector<std::pair<std::string, std::string>>& outputs,
                                        const std::string& err) {
    std::vector<workbench::outcome> runs;
    for (const auto& [program, out] : outputs) {
        workbench::outcome& o = runs.emplace_back();
        o.program = program;
        o.how = workbench::outcome::state::ran;
        o.r.out = out;
        o.r.status = 0;
    }
    if (!err.empty()) {
        runs.back().r.err = err;
        runs.back().r.status = 1;
    }
    return runs;
}

struct row {
    const char* name;
    const char* problem;
    std::string input;
    std::vector<std::pair<std::string, std::string>> outputs;
    std::string reason;  // what the last program shows; empty: nothing
    bool fault = false;
    std::string err = "";
};

// The graph kind learns each program's largest price and weight from the
// programs themselves, so it needs them built.
TEST(HuntRange, MeasureAcrossTheWholeRange) {
    const std::string price_2_31 = "1\n2 0\n2147483648 0\n", price_5 = "1\n2 0\n5 0\n";
    const std::string beyond_cap = "1\n2 0\n10000000000000001 0\n";
    // n = 14, beyond the exhaustive search: p the identity on the good
    // positions 1..7 and a rotation on the bad ones 8..14, so the seven
    // fixed points change and the rest may stay: 7 changes at the least.
    const std::string n14 = "1\n14\n1 2 3 4 5 6 7 9 10 11 12 13 14 8\n7\n8 9 10 11 12 13 14\n";
    const std::string refusal_32 = "jumpdist_top50: test case 1: \"2147483648\" is beyond the 32-bit range (line 3)\n";
    const row rows[] = {
        {"a price beyond what the program reads", "graph_jumps", price_2_31,
         {{"jumpdist_setsweep", "0 2147483648 \n"}, {"jumpdist_top50", ""}}, "", false, refusal_32},
        {"a price within what the program reads", "graph_jumps", price_5,
         {{"jumpdist_setsweep", "0 5 \n"}, {"jumpdist_top50", ""}}, "ended without answering: exit 1", true,
         "jumpdist_top50: test case 1: something else (line 3)\n"},
        {"a price of 64 bits refused by a program that reads them", "graph_jumps", price_2_31,
         {{"jumpdist_setsweep", "0 2147483648 \n"}, {"jumpdist_sortedsweep", ""}}, "ended without answering: exit 1",
         true, "jumpdist_sortedsweep: test case 1: something else (line 3)\n"},
        {"an exact program refusing a price beyond what it reads", "graph_jumps", "1\n2 0\n40000000000000000 0\n",
         {{"jumpdist_setsweep", "0 40000000000000000 \n"}, {"jumpdist_fullscan", ""}}, "", false,
         "jumpdist_fullscan: test case 1: jump price 40000000000000000 is outside 0..36170086419038336 (line 3)\n"},
        {"a route above the no-route value printed as that", "graph_jumps", beyond_cap,
         {{"jumpdist_setsweep", "0 10000000000000001 \n"}, {"jumpdist_sortedsweep", "0 10000000000000000 \n"}},
         "routes of 10000000000000000 or more print the no-route value"},
        {"a value no reading of the routes gives", "graph_jumps", beyond_cap,
         {{"jumpdist_setsweep", "0 10000000000000001 \n"}, {"jumpdist_sortedsweep", "0 5 \n"}},
         "not explained by its method", true},
        {"the exhaustive search refusing an n beyond its bound", "permutation", n14, {{"permfix_exhaustive", ""}}, "",
         false, "permfix_exhaustive: test case 1: n 14 is outside 0..12 (line 2)\n"},
        {"the least change count beyond the search", "permutation", n14,
         {{"permfix_classmatch", "2 3 4 5 6 7 1 9 10 11 12 13 14 8 \n"}}, ""},
        {"more changes than the least beyond the search", "permutation", n14,
         {{"permfix_classmatch", "2 3 4 5 6 7 1 10 11 12 13 14 8 9 \n"}}, "more changes than the least", true},
    };
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    runner::options opt;
    opt.cwd = dir.path;
    for (const char* problem : {"graph_jumps", "permutation"}) {
        auto k = hunt::kind_of(problem);
        k->prepare(opt);
        for (const row& r : rows) {
            if (r.problem != std::string(problem)) continue;
            SCOPED_TRACE(r.name);
            std::vector<workbench::outcome> runs = runs_of(r.outputs, r.err);
            const hunt::finding f = k->measure(r.input, runs)[0].back();
            EXPECT_EQ(f.reason.substr(0, r.reason.size()), r.reason);
            EXPECT_EQ(f.found(), !r.reason.empty()) << f.reason;
            EXPECT_EQ(f.fault, r.fault);
        }
    }
}

// The largest number of a test case's text: its costs, or its values.
i64 largest(const std::string& t) {
    std::istringstream in(t);
    i64 top = 0;
    for (i64 x; in >> x;) top = std::max(top, x);
    return top;
}

// The wide test cases close each batch, so that a program which refuses
// the first of them loses no other: the graphs before the last four of a
// batch have costs within 32 bits, and the last four reach the exact
// program's own bound; the permutations before the last two are within the
// exhaustive search's n, the last two all beyond it.
TEST(HuntRange, WideTestCasesCloseEachBatch) {
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    runner::options opt;
    opt.cwd = dir.path;
    struct expectation {
        const char* problem;
        i64 (*size)(const hunt::kind&, const std::string&);
        std::size_t last;   // the wide ones at the end of a batch
        i64 within, top;    // the most before them, and what they reach
        bool all_beyond;    // every wide one lies beyond `within`
    };
    const expectation problems[] = {
        {"graph_jumps", [](const hunt::kind&, const std::string& t) { return largest(t); }, 4,
         std::numeric_limits<std::int32_t>::max(), std::numeric_limits<i64>::max() - 2500000000000000000, false},
        {"permutation", [](const hunt::kind& k, const std::string& t) { return k.scale(t); }, 2, 12, 13, true},
    };
    for (const expectation& e : problems) {
        SCOPED_TRACE(e.problem);
        auto k = hunt::kind_of(e.problem);
        k->prepare(opt);
        workloads::draw g(1);
        i64 before = 0, wide_least = std::numeric_limits<i64>::max(), wide_most = 0;
        for (std::size_t index = 0; index < 8 * k->batch(); ++index) {
            const i64 s = e.size(*k, k->generate(g, index, static_cast<int>(index / k->batch())));
            if (index % k->batch() < k->batch() - e.last) {
                before = std::max(before, s);
            } else {
                wide_least = std::min(wide_least, s);
                wide_most = std::max(wide_most, s);
            }
        }
        EXPECT_LE(before, e.within);
        EXPECT_GE(wide_most, e.top);
        if (e.all_beyond) {
            EXPECT_GT(wide_least, e.within);
        }
    }
}

// Now and then a word near the longest lettercollapse reads, which the
// kind learns from its refusal of a longer one: the last of every 32nd
// batch, within a sixteenth of 200199 characters and never beyond; every
// other word within the sizes of the levels.
TEST(HuntRange, LongWordsNowAndThen) {
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    runner::options opt;
    opt.cwd = dir.path;
    auto k = hunt::kind_of("letter_collapse");
    k->prepare(opt);
    workloads::draw g(1);
    const std::size_t every = 32 * k->batch();
    std::vector<i64> long_ones;
    i64 others = 0;
    for (std::size_t index = 0; index < 2 * every; ++index) {
        const i64 len = k->scale(k->generate(g, index, static_cast<int>(index / k->batch() / 4)));
        if (index % every == every - 1)
            long_ones.push_back(len);
        else
            others = std::max(others, len);
    }
    ASSERT_EQ(long_ones.size(), 2u);
    for (i64 len : long_ones) {
        EXPECT_LE(len, 200199);
        EXPECT_GE(len, 200199 - 200199 / 16);
    }
    EXPECT_LE(others, 201);
}

}  // namespace
