// jumpdist_top50 breaks ties among equal prices with a generator seeded from
// the clock, so two runs on one input choose differently; a constant seed
// would make every run alike.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runner.hpp"

namespace {

// Vertex 1 (price 1000) is joined at weight 1 to the 100 candidates 2..101,
// all of price 0, so which 50 of them are sources is left to the random
// keys. Each candidate s has a target s + 100 (price 1000) that is joined to
// vertex 1 and to every other candidate at weight 10^6: only a jump from s
// reaches it for 1, so each target prints 1 or 1000000 and the line shows
// exactly which 50 candidates were chosen.
std::string hundred_tied_candidates() {
    constexpr int candidates = 100, far = 1000000;
    std::string prices = "1000", edges;
    int m = 0;
    for (int s = 2; s <= candidates + 1; ++s) {
        prices += " 0";
        edges += "1 " + std::to_string(s) + " 1\n";
        ++m;
    }
    for (int t = candidates + 2; t <= 2 * candidates + 1; ++t) {
        prices += " 1000";
        edges += "1 " + std::to_string(t) + " " + std::to_string(far) + "\n";
        ++m;
        for (int u = 2; u <= candidates + 1; ++u)
            if (u != t - candidates) {
                edges += std::to_string(t) + " " + std::to_string(u) + " " + std::to_string(far) + "\n";
                ++m;
            }
    }
    return "1\n" + std::to_string(2 * candidates + 1) + " " + std::to_string(m) + "\n" + prices + "\n" + edges;
}

// Three runs, and at least two of them choose different sources. With the
// clock seed the three fail together only if they choose the same 50: their
// seeds (the low 32 bits of the clock in nanoseconds) all coincide with odds
// of 2^-64, and two runs of different seeds choose the same 50 of the 100
// with odds below 1.3e-29 (the chance that the 50 keys of a given set, drawn
// from 0..200, all lie at or below the other 50). So the test fails by
// chance with odds of about 5e-20; with a constant seed, every time.
TEST(JumpdistTop50, RunsChooseDifferentSources) {
    const std::string input = hundred_tied_candidates();
    std::set<std::string> lines;
    for (int run = 0; run < 3; ++run) {
        const auto r = runner::run(runner::program("jumpdist_top50"), input);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream in(r.out);
        std::vector<long long> d;
        for (long long x; in >> x;) d.push_back(x);
        ASSERT_EQ(d.size(), 201u) << r.out;
        EXPECT_EQ(d[0], 0);
        int chosen = 0, passed = 0;  // targets reached by a jump, and by edges only
        for (std::size_t v = 1; v <= 100; ++v) EXPECT_EQ(d[v], 1) << "candidate " << v + 1;
        for (std::size_t v = 101; v < d.size(); ++v) {
            chosen += d[v] == 1;
            passed += d[v] == 1000000;
        }
        EXPECT_EQ(chosen, 50) << r.out;
        EXPECT_EQ(passed, 50) << r.out;
        lines.insert(r.out);
    }
    EXPECT_GE(lines.size(), 2u) << "three runs chose the same 50 sources";
}

}  // namespace
