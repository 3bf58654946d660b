// Every graph program against the oracle that fits its method, on thousands
// of random small test cases sent as one batch per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "bench/worst.hpp"
#include "graph_jumps/graph.hpp"
#include "runner.hpp"

namespace {

using namespace graph_jumps;

struct subject {
    const char* program;
    std::function<std::vector<i64>(const graph&)> oracle;
    int max_n;
    i64 max_cost;
    // A large cost for weights and prices alike: the largest the program
    // accepts in both where that is 2^31 - 1; for jumpdist_setsweep, which
    // accepts far more, 10^18, above its no-route value and small enough
    // that the oracle's sums over six vertices stay within 64 bits.
    i64 large_cost;
    bool distinct_prices = false;  // what the oracle needs to know the chosen sources
};

// Names the subject in test names and messages.
void PrintTo(const subject& s, std::ostream* os) { *os << s.program; }

// A batch of random test cases for `s`.
std::vector<graph> batch(const subject& s, std::mt19937_64& rng, int cases) {
    std::vector<graph> gs;
    for (int i = 0; i < cases; ++i) {
        gs.push_back(random_graph(rng, s.max_n, s.max_cost));
        if (s.distinct_prices) distinct_prices(gs.back(), rng, s.max_cost);
    }
    return gs;
}

std::string batch_text(const std::vector<graph>& gs) {
    std::string input = std::to_string(gs.size()) + "\n";
    for (const graph& g : gs) input += text(g);
    return input;
}

// Runs `cases` test cases through the program and compares line by line;
// on a mismatch reports the seed and the smallest failing test case.
void stress(const subject& s, std::uint64_t seed, int cases) {
    std::mt19937_64 rng(seed);
    const std::vector<graph> gs = batch(s, rng, cases);
    auto r = runner::run(runner::program(s.program), batch_text(gs));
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

constexpr i64 ten16 = 10000000000000000;
constexpr i64 max32 = 2147483647;

// With n <= 50 every vertex is a source; beyond that, with distinct prices,
// the sources are vertex 1 and the 50 cheapest.
std::vector<i64> top50_oracle(const graph& g) {
    if (g.n <= 50) return exact(g, ten16);
    return exact(g, ten16, parallel::all, cheapest_sources(g, 50));
}

const subject subjects[] = {
    {"jumpdist_setsweep", [](const graph& g) { return exact(g, 2500000000000000000); }, 9, 20, 1000000000000000000},
    {"jumpdist_fullscan", [](const graph& g) { return exact(g, 9187201950435737471); }, 9, 20, max32},
    {"jumpdist_sortedsweep", [](const graph& g) { return exact(g, ten16, parallel::first); }, 9, 20, max32},
    {"jumpdist_matrix", [](const graph& g) { return exact(g, ten16, parallel::last); }, 9, 20, max32},
    {"jumpdist_edgeonly", [](const graph& g) { return edges_only(g, ten16); }, 9, 20, max32},
    {"jumpdist_top50", top50_oracle, 90, 20, max32, true},
};

class GraphStress : public testing::TestWithParam<subject> {};

TEST_P(GraphStress, AgainstItsOracle) {
    stress(GetParam(), 20261220, 4000);
    stress(GetParam(), 7, 2000);
}

TEST_P(GraphStress, LargeCostsAgainstTheOracle) {
    const subject& s = GetParam();
    stress({s.program, s.oracle, 6, s.large_cost, s.large_cost}, 99, 2000);
}

// The inputs built to defeat a method's cost, every graph family at sizes
// the oracle can check: the cure for a cost must not change an answer.
TEST(GraphWorstCases, AnswersStayExact) {
    std::set<std::string> attacked;
    for (const workloads::family& f : workloads::families) {
        const auto s = std::find_if(std::begin(subjects), std::end(subjects),
                                    [&](const subject& x) { return x.program == f.program; });
        if (s == std::end(subjects)) continue;  // not a graph program
        attacked.insert(s->program);
        for (std::int64_t size : {1, 2, 7, 40, 130}) {
            SCOPED_TRACE(std::string(f.name) + " at size " + std::to_string(size));
            const std::string input = f.make(size);
            const auto result = runner::run(runner::program(s->program), input);
            ASSERT_EQ(result.status, 0) << result.err;
            std::string want;
            for (const graph& g : parse(input)) want += line(s->oracle(g));
            EXPECT_EQ(result.out, want);
        }
    }
    for (const subject& s : subjects) EXPECT_TRUE(attacked.contains(s.program)) << s.program << " has no worst-case family";
}

// Vertex 1 (price 5) reaches a hub (price 0) by an edge of weight 0; the
// members of `far` hang on the hub by heavy edges. The hub's sweep hands 0
// to every other vertex and leaves exactly `far` unreached, scattered over
// 300000 vertices, across word and level boundaries of a bit set, with gaps
// of every size; vertex 1's sweep must then find each of them. Answers:
// 0 for vertex 1, the hub and the rest, 5 for the far ones.
TEST(GraphLarge, SweepFindsScatteredSurvivors) {
    const int n = 300000;
    std::vector<bool> far(n, false);
    for (int b : {63, 64, 4095, 4096, 262143, 262144})
        for (int v = b - 1; v <= b + 1; ++v) far[v] = true;
    for (int v = 2; v < 5000; ++v) far[v] = far[v] || (v * 2654435761u) % 97 == 0;
    for (int v = 100000; v < 100200; ++v) far[v] = true;
    far[n - 1] = true;
    graph g;
    g.n = n;
    g.a.assign(n, 7);
    g.a[0] = 5;
    g.a[1] = 0;
    g.edges.push_back({1, 2, 0});
    std::vector<i64> want(n, 0);
    for (int v = 2; v < n; ++v)
        if (far[v]) {
            g.edges.push_back({2, v + 1, 1000000000});
            want[v] = 5;
        }
    for (const char* program : {"jumpdist_setsweep", "jumpdist_sortedsweep"}) {
        const auto r = runner::run(runner::program(program), "1\n" + text(g));
        ASSERT_EQ(r.status, 0) << program << ": " << r.err;
        EXPECT_TRUE(r.out == line(want)) << program << " misses a survivor of the hub's sweep";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, GraphStress, testing::ValuesIn(subjects),
                         [](const testing::TestParamInfo<subject>& i) { return std::string(i.param.program); });

// One batch through all six: the exact methods agree wherever the choice
// among parallel edges does not matter, the heuristic ones print no less and
// differ where a jump they do not try would have been cheaper.
TEST(GraphCompare, OneBatchThroughAllSix) {
    std::mt19937_64 rng(4242);
    const subject shape{"", {}, 80, 20, 0, true};
    const std::vector<graph> gs = batch(shape, rng, 1500);
    const std::string input = batch_text(gs);
    std::map<std::string, std::vector<std::string>> lines;
    for (const char* p : {"jumpdist_setsweep", "jumpdist_fullscan", "jumpdist_sortedsweep", "jumpdist_matrix",
                          "jumpdist_top50", "jumpdist_edgeonly"}) {
        auto r = runner::run(runner::program(p), input);
        ASSERT_EQ(r.status, 0) << p << ": " << r.err;
        std::istringstream in(r.out);
        for (std::string l; std::getline(in, l);) lines[p].push_back(l + "\n");
        ASSERT_EQ(lines[p].size(), gs.size()) << p;
    }
    auto numbers = [](const std::string& l) {
        std::vector<i64> v;
        std::istringstream in(l);
        for (i64 x; in >> x;) v.push_back(x);
        return v;
    };
    int plain = 0, top50_differs = 0, edgeonly_differs = 0;
    for (std::size_t i = 0; i < gs.size(); ++i) {
        const graph& g = gs[i];
        SCOPED_TRACE("test case " + std::to_string(i + 1) + ":\n" + text(g));
        const std::string& all = lines["jumpdist_setsweep"][i];
        // Every vertex is reached, so the no-route values never show.
        EXPECT_EQ(lines["jumpdist_fullscan"][i], all);
        if (kept(g, parallel::first).size() == g.edges.size()) {  // no two edges join the same pair
            ++plain;
            EXPECT_EQ(lines["jumpdist_sortedsweep"][i], all);
            EXPECT_EQ(lines["jumpdist_matrix"][i], all);
        }
        const auto exact_d = numbers(all), top = numbers(lines["jumpdist_top50"][i]),
                   edges = numbers(lines["jumpdist_edgeonly"][i]);
        for (int v = 0; v < g.n; ++v) {
            EXPECT_LE(exact_d[v], top[v]);
            EXPECT_LE(top[v], edges[v]);
        }
        if (g.n <= 50) {
            EXPECT_EQ(top, exact_d);
        }
        top50_differs += top != exact_d;
        edgeonly_differs += edges != top;
    }
    std::cout << gs.size() << " test cases, " << plain << " without parallel edges; jumpdist_top50 differs from the exact answer in "
              << top50_differs << ", jumpdist_edgeonly from jumpdist_top50 in " << edgeonly_differs << "\n";
    EXPECT_GT(plain, 0);
    EXPECT_GT(top50_differs, 0) << "the batch never shows the 50-source limit";
    EXPECT_GT(edgeonly_differs, 0);
}

}  // namespace
