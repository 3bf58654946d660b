// hunt's shrunk test cases against steps this test defines itself, not the
// hunt's own list: from each test case a hunt writes, dropping any vertex,
// edge, record, position or bad position, dropping a character before a
// record's last nine, or lowering any weight, price or participant number
// to 0, 1, half of it or one less must lose the program's finding. And each
// program is reported once for each reason it was found for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/regimes.hpp"
#include "hunt.hpp"
#include "hunt_run.hpp"

namespace {

using i64 = std::int64_t;

// The values 0, 1, half of x and x - 1 that lie below x.
std::vector<i64> smaller(i64 x) {
    std::vector<i64> out;
    for (i64 y : {i64{0}, i64{1}, x / 2, x - 1})
        if (y >= 0 && y < x && std::find(out.begin(), out.end(), y) == out.end()) out.push_back(y);
    return out;
}

std::vector<i64> numbers(std::istringstream& in, std::size_t count) {
    std::vector<i64> v(count);
    for (i64& x : v) in >> x;
    return v;
}

std::string joined(const std::vector<i64>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
    return s + "\n";
}

// A graph test case: n m, the prices, the edges as u v w.
struct graph {
    std::vector<i64> a;
    std::vector<std::array<i64, 3>> edges;

    explicit graph(const std::string& t) {
        std::istringstream in(t);
        std::size_t n = 0, m = 0;
        in >> n >> m;
        a = numbers(in, n);
        edges.resize(m);
        for (auto& e : edges) in >> e[0] >> e[1] >> e[2];
    }
    std::string text() const {
        std::string s = std::to_string(a.size()) + " " + std::to_string(edges.size()) + "\n" + joined(a);
        for (const auto& e : edges) s += joined({e[0], e[1], e[2]});
        return s;
    }
};

std::vector<std::string> graph_steps(const std::string& t) {
    const graph g(t);
    std::vector<std::string> out;
    const i64 n = static_cast<i64>(g.a.size());
    for (i64 v = 1; v <= n && n > 1; ++v) {  // every vertex, the others renumbered
        graph h = g;
        h.a.erase(h.a.begin() + (v - 1));
        h.edges.clear();
        for (auto e : g.edges) {
            if (e[0] == v || e[1] == v) continue;
            for (int j : {0, 1}) e[j] -= e[j] > v;
            h.edges.push_back(e);
        }
        out.push_back(h.text());
    }
    for (std::size_t e = 0; e < g.edges.size(); ++e) {
        graph h = g;
        h.edges.erase(h.edges.begin() + static_cast<std::ptrdiff_t>(e));
        out.push_back(h.text());
    }
    for (std::size_t e = 0; e < g.edges.size(); ++e)
        for (i64 w : smaller(g.edges[e][2])) {
            graph h = g;
            h.edges[e][2] = w;
            out.push_back(h.text());
        }
    for (std::size_t v = 0; v < g.a.size(); ++v)
        for (i64 x : smaller(g.a[v])) {
            graph h = g;
            h.a[v] = x;
            out.push_back(h.text());
        }
    return out;
}

// A permutation test case: n, p, k, the bad positions.
struct permutation {
    std::vector<i64> p;    // 1-based values
    std::vector<bool> bad;  // per position

    explicit permutation(const std::string& t) {
        std::istringstream in(t);
        std::size_t n = 0, k = 0;
        in >> n;
        p = numbers(in, n);
        in >> k;
        bad.assign(n, false);
        for (i64 b : numbers(in, k)) bad[static_cast<std::size_t>(b - 1)] = true;
    }
    std::string text() const {
        std::vector<i64> b;
        for (std::size_t i = 0; i < bad.size(); ++i)
            if (bad[i]) b.push_back(static_cast<i64>(i) + 1);
        return std::to_string(p.size()) + "\n" + joined(p) + std::to_string(b.size()) + "\n" + joined(b);
    }
};

std::vector<std::string> permutation_steps(const std::string& t) {
    const permutation g(t);
    std::vector<std::string> out;
    const i64 n = static_cast<i64>(g.p.size());
    // Position i and value i go: the position that held i takes what i
    // held, so the rest is still a permutation; the numbers above i move
    // down.
    for (i64 i = 1; i <= n; ++i) {
        permutation h = g;
        for (i64& v : h.p)
            if (v == i) v = g.p[static_cast<std::size_t>(i - 1)];
        h.p.erase(h.p.begin() + (i - 1));
        h.bad.erase(h.bad.begin() + (i - 1));
        for (i64& v : h.p) v -= v > i;
        out.push_back(h.text());
    }
    for (std::size_t i = 0; i < g.bad.size(); ++i)
        if (g.bad[i]) {
            permutation h = g;
            h.bad[i] = false;
            out.push_back(h.text());
        }
    return out;
}

// A log: n, the records.
std::vector<std::string> log_steps(const std::string& t) {
    std::istringstream in(t);
    std::size_t n = 0;
    in >> n;
    std::vector<std::string> records(n);
    for (std::string& r : records) in >> r;
    auto text = [](const std::vector<std::string>& rs) {
        std::string s = std::to_string(rs.size()) + "\n";
        for (const std::string& r : rs) s += r + " ";
        return s + "\n";
    };
    std::vector<std::string> out;
    for (std::size_t r = 0; r < n; ++r) {
        auto h = records;
        h.erase(h.begin() + static_cast<std::ptrdiff_t>(r));
        out.push_back(text(h));
    }
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t number = records[r].size() - 9;  // where the participant number starts
        for (std::size_t c = 0; c < number; ++c) {
            auto h = records;
            h[r].erase(c, 1);
            out.push_back(text(h));
        }
        for (i64 y : smaller(std::stoll(records[r].substr(number, 4)))) {
            auto h = records;
            h[r].replace(number, 4, std::to_string(10000 + y).substr(1));
            out.push_back(text(h));
        }
    }
    return out;
}

struct problem_case {
    const char* problem;
    std::vector<std::string> (*steps)(const std::string&);
};

void PrintTo(const problem_case& c, std::ostream* os) { *os << c.problem; }

const problem_case problems[] = {
    {"graph_jumps", graph_steps},
    {"permutation", permutation_steps},
    {"top_solvers", log_steps},
};

class HuntMinimal : public testing::TestWithParam<problem_case> {};

TEST_P(HuntMinimal, EveryStepOfItsOwnLosesTheFindingAndEachIsReportedOnce) {
    const problem_case& c = GetParam();
    const auto k = hunt::kind_of(c.problem);
    const std::vector<std::string>& programs = k->pb.programs;
    for (const char* seed : {"5", "6"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        hunt_run::temp_dir dir;
        ASSERT_FALSE(dir.path.empty());
        const auto r = hunt_run::hunt(c.problem, HUNT_SECONDS, "1000", seed, dir.path);
        ASSERT_EQ(r.status, 0) << r.err;

        std::map<std::pair<std::string, std::string>, int> reported;
        for (const hunt_run::head& h : hunt_run::block_heads(r.out, programs)) ++reported[{h.program, h.reason}];
        ASSERT_FALSE(reported.empty()) << r.out;
        for (const auto& [kind, times] : reported) EXPECT_EQ(times, 1) << kind.first << ": " << kind.second;

        runner::options quiet;
        quiet.cwd = dir.path;
        std::size_t checked = 0;
        for (const std::string& p : programs) {
            const std::string path = dir.path + "/" + p + ".in";
            if (!std::filesystem::exists(path)) continue;
            for (const std::string& t : k->split(hunt_run::slurp(path))) {
                SCOPED_TRACE(p + " on\n" + t);
                const hunt::finding f = hunt::judge(*k, p, {t}, quiet)[0];
                ASSERT_TRUE(f.found()) << "the shrunk test case shows nothing";
                const std::vector<std::string> steps = c.steps(t);
                const std::vector<hunt::finding> after = hunt::judge(*k, p, steps, quiet);
                for (std::size_t j = 0; j < steps.size(); ++j)
                    EXPECT_NE(after[j], f) << "the step to\n" << steps[j] << "keeps " << f.reason;
                ++checked;
            }
        }
        EXPECT_GT(checked, 0u) << r.out;
    }
}

// A graph of thousands of vertices on which jumpdist_top50 differs shrinks,
// its steps judged a part at a time, to a local minimum by the test's own
// steps.
TEST(HuntMinimal, AGraphOfThousandsOfVerticesShrinks) {
    const auto k = hunt::kind_of("graph_jumps");
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    runner::options quiet;
    quiet.cwd = dir.path;
    workloads::draw d(7);
    std::string big;
    hunt::finding f;
    for (int tries = 0; tries < 20 && !f.found(); ++tries) {
        workloads::text t;
        workloads::big_graph(t, d, 100);
        big = std::move(t.s);
        f = hunt::judge(*k, "jumpdist_top50", {big}, quiet)[0];
        if (f.chance || f.fault) f = {};
    }
    ASSERT_TRUE(f.found()) << "no graph of the regime on which jumpdist_top50 differs";
    std::size_t steps = 0, candidates = 0;
    const std::string small = hunt::shrink(*k, "jumpdist_top50", f, big, quiet, steps, candidates);
    SCOPED_TRACE("shrunk from " + k->size(big) + " to\n" + small);
    EXPECT_LT(k->scale(small), 60);
    const std::vector<std::string> own = graph_steps(small);
    const std::vector<hunt::finding> after = hunt::judge(*k, "jumpdist_top50", own, quiet);
    for (std::size_t j = 0; j < own.size(); ++j) EXPECT_NE(after[j], f) << "the step to\n" << own[j] << "keeps it";
}

INSTANTIATE_TEST_SUITE_P(Problems, HuntMinimal, testing::ValuesIn(problems),
                         [](const testing::TestParamInfo<problem_case>& i) { return std::string(i.param.problem); });

}  // namespace
