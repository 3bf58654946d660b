// The workbench's least change count of a permutation test case, which the
// hunt measures every answer against at any n, against permfix_exhaustive:
// on every test case of n up to 6 (every permutation, every set of bad
// positions) and on thousands of the hunt's own random ones up to n = 9,
// the model's answer is valid, and its change count is that of the
// search's answer, or both have none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "judge.hpp"
#include "permutation_exact.hpp"
#include "runner.hpp"
#include "workbench.hpp"

namespace {

namespace wp = workbench::permutation;

// Every test case of n positions: each permutation with each set of bad
// positions.
void every_case(std::string& text, std::size_t& count, int n) {
    std::vector<int> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), 1);
    do {
        for (unsigned mask = 0; mask < 1u << n; ++mask) {
            text += std::to_string(n) + "\n";
            for (int v : p) text += std::to_string(v) + " ";
            std::string bad;
            int k = 0;
            for (int i = 0; i < n; ++i)
                if (mask >> i & 1) {
                    bad += std::to_string(i + 1) + " ";
                    ++k;
                }
            text.append("\n").append(std::to_string(k)).append("\n").append(bad).append("\n");
            ++count;
        }
    } while (std::next_permutation(p.begin(), p.end()));
}

// Why q is not a valid answer to g, or empty: the test's own reading of
// the format, a permutation with every value in its position's class and
// no position holding its own index.
std::string invalid(const wp::test_case& g, const std::vector<std::int64_t>& q) {
    const std::size_t n = g.p.size();
    if (q.size() != n) return "not n numbers";
    std::vector<bool> seen(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t v = q[i] - 1;
        if (v < 0 || v >= static_cast<std::int64_t>(n) || seen[v]) return "not a permutation";
        seen[v] = true;
        if (v == static_cast<std::int64_t>(i)) return "position " + std::to_string(i + 1) + " holds its own index";
        if (g.bad[v] != g.bad[i]) return "position " + std::to_string(i + 1) + " holds a value of the other class";
    }
    return "";
}

std::int64_t changes(const wp::test_case& g, const std::vector<std::int64_t>& q) {
    std::int64_t c = 0;
    for (std::size_t i = 0; i < q.size(); ++i) c += q[i] != g.p[i] + 1;
    return c;
}

TEST(LeastChanges, AgreesWithTheExhaustiveSearch) {
    std::string text;
    std::size_t count = 0;
    for (int n = 0; n <= 6; ++n) every_case(text, count, n);
    // And 3000 of the hunt's small shapes (fixed points, lone mismatches,
    // any), up to n = 9.
    workloads::draw d(20261222);
    const hunt::problem& pb = hunt::find_problem("permutation");
    const hunt::bounds b(pb.table, true);
    for (int i = 0; i < 3000; ++i) text += hunt::fresh(pb, b, static_cast<std::size_t>(i % 3), 7, d).text;
    count += 3000;
    const std::string input = std::to_string(count) + "\n" + text;

    workbench::scan in(input);
    const std::vector<wp::test_case> tests = wp::read(in);
    ASSERT_EQ(tests.size(), count);
    const auto r = runner::run(runner::program("permfix_exhaustive"), input);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream out(r.out);
    std::size_t failures = 0;
    for (const wp::test_case& g : tests) {
        const auto best = wp::least(g);
        // The search prints n numbers where a valid answer exists, none
        // where a class is one position.
        std::vector<std::int64_t> q(g.answerable ? g.p.size() : 0);
        for (std::int64_t& v : q) out >> v;
        std::string why;
        if (!best) {
            if (g.answerable) why = "the model finds no answer, the search " + std::to_string(changes(g, q)) + " changes";
        } else if (!g.answerable) {
            why = "the model answers where no valid answer exists";
        } else if (const std::string bad = invalid(g, best->q); !bad.empty()) {
            why = "the model's answer is not valid: " + bad;
        } else if (changes(g, best->q) != best->changes) {
            why = "the model's answer has " + std::to_string(changes(g, best->q)) + " changes, it says " +
                  std::to_string(best->changes);
        } else if (best->changes != changes(g, q)) {
            why = "the model says " + std::to_string(best->changes) + " changes, the search " + std::to_string(changes(g, q));
        }
        if (!why.empty() && failures++ < 5) ADD_FAILURE() << why << " on\n" << wp::text(g);
    }
    std::int64_t rest = 0;
    EXPECT_FALSE(out >> rest) << "the search printed more numbers than the test cases hold";
    EXPECT_EQ(failures, 0u) << "of " << count << " test cases";
}

}  // namespace
