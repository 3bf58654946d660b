// Every graph program against the oracle that fits its method, on thousands
// of random small test cases sent as one batch per run.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "graph_jumps/graph.hpp"
#include "runner.hpp"

namespace {

using namespace graph_jumps;

struct subject {
    const char* program;
    std::function<std::vector<i64>(const graph&)> oracle;
    int max_n;
    i64 max_cost;
};

// Runs `cases` test cases through the program and compares line by line;
// on a mismatch reports the seed and the smallest failing test case.
void stress(const subject& s, std::uint64_t seed, int cases) {
    std::mt19937_64 rng(seed);
    std::vector<graph> gs;
    std::string input = std::to_string(cases) + "\n";
    for (int i = 0; i < cases; ++i) {
        gs.push_back(random_graph(rng, s.max_n, s.max_cost));
        input += text(gs.back());
    }
    auto r = runner::run(runner::program(s.program), input);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    const graph* smallest = nullptr;
    std::string want_small, got_small;
    int failures = 0;
    for (const graph& g : gs) {
        std::string got;
        std::getline(lines, got);
        got += "\n";
        const std::string want = line(s.oracle(g));
        if (got != want) {
            ++failures;
            if (!smallest || g.n + g.edges.size() < smallest->n + smallest->edges.size()) {
                smallest = &g;
                want_small = want;
                got_small = got;
            }
        }
    }
    EXPECT_EQ(failures, 0) << s.program << " seed " << seed << "; smallest failing test case:\n"
                           << text(*smallest) << "expected " << want_small << "printed  " << got_small;
}

const subject subjects[] = {
    {"jumpdist_setsweep", [](const graph& g) { return exact(g, 2500000000000000000); }, 9, 20},
};

TEST(GraphStress, EveryProgramAgainstItsOracle) {
    for (const subject& s : subjects) {
        SCOPED_TRACE(s.program);
        stress(s, 20261220, 4000);
        stress(s, 7, 2000);
    }
}

TEST(GraphStress, LargeCostsAgainstTheOracle) {
    for (const subject& s : subjects) stress({s.program, s.oracle, 6, 1000000000000000000}, 99, 2000);
}

}  // namespace
