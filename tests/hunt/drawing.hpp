#pragma once
// A hunt's drawing of its shrunk graph test cases (DIR/PROGRAM.dot) held to
// the test cases themselves: a cluster per test case, in their order, with
// every vertex and its price and every edge and its weight; at most one
// vertex in red with the exact distance and the program's; and the route
// drawn in blue a path from vertex 1 to it, of at most one jump (from a
// vertex to one that no edge joins to it), whose costs add up to the exact
// distance, which is the tests' own oracle's. Rendered by Graphviz when it
// is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graph_jumps/graph.hpp"
#include "problem.hpp"

namespace drawing {

using i64 = std::int64_t;

struct cluster {
    std::map<int, i64> prices;     // vertex: price
    int red = 0;                   // the vertex that differs, or 0
    i64 exact = 0, program = 0;    // its two values
    std::multiset<std::tuple<int, int, i64>> edges;  // (min, max, weight)
    std::vector<std::tuple<int, int, i64>> route;    // edges in blue
    std::vector<std::tuple<int, int, i64>> jumps;    // from, to, price
};

inline std::vector<cluster> clusters(const std::string& dot) {
    static const std::regex node(
        R"re(^    c\d+_(\d+) \[label="(\d+)\\nprice (\d+)(\\nexact (-?\d+)\\nprogram (-?\d+)", color=red.*|".*)\];$)re");
    static const std::regex edge(R"re(^    c\d+_(\d+) -- c\d+_(\d+) \[label="(jump )?(\d+)"(.*)\];$)re");
    std::vector<cluster> out;
    std::istringstream lines(dot);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (l.starts_with("  subgraph cluster_")) {
            out.emplace_back();
        } else if (std::regex_match(l, m, node) && !out.empty()) {
            const int v = std::stoi(m[1]);
            EXPECT_EQ(m[2], m[1].str()) << l;
            out.back().prices[v] = std::stoll(m[3]);
            if (m[5].matched) {
                EXPECT_EQ(out.back().red, 0) << "a second vertex in red: " << l;
                out.back().red = v;
                out.back().exact = std::stoll(m[5]);
                out.back().program = std::stoll(m[6]);
            }
        } else if (std::regex_match(l, m, edge) && !out.empty()) {
            const int u = std::stoi(m[1]), v = std::stoi(m[2]);
            const i64 w = std::stoll(m[4]);
            const bool blue = m[5].str().find("color=blue") != std::string::npos;
            if (m[3].matched) {
                EXPECT_TRUE(blue && m[5].str().find("style=dashed") != std::string::npos) << l;
                out.back().jumps.emplace_back(u, v, w);
            } else {
                out.back().edges.emplace(std::min(u, v), std::max(u, v), w);
                if (blue) out.back().route.emplace_back(u, v, w);
            }
        } else {
            EXPECT_TRUE(l.starts_with("graph \"") || l.starts_with("  label=") || l.starts_with("    label=") ||
                        l == "  labelloc=t;" || l == "  node [shape=box];" || l == "  }" || l == "}")
                << "a line of no known kind: " << l;
        }
    }
    return out;
}

// Checks `dot` against `tests`, the test cases of the findings (without
// the count): it draws those small enough, and is empty (no file) when
// there are none. It is rendered where Graphviz is installed.
inline void check(const std::string& dot, std::vector<std::string> tests) {
    std::erase_if(tests, [](const std::string& t) {
        const graph_jumps::graph g = graph_jumps::parse("1\n" + t)[0];
        return g.n > hunt::drawn_vertices || static_cast<hunt::i64>(g.edges.size()) > hunt::drawn_edges;
    });
    if (tests.empty()) {
        EXPECT_EQ(dot, "") << "a drawing of graphs too large to draw";
        return;
    }
    EXPECT_TRUE(dot.starts_with("graph \"") && dot.ends_with("}\n")) << dot;
    const std::vector<cluster> cs = clusters(dot);
    ASSERT_EQ(cs.size(), tests.size()) << dot;
    for (std::size_t k = 0; k < cs.size(); ++k) {
        const cluster& c = cs[k];
        const graph_jumps::graph g = graph_jumps::parse("1\n" + tests[k])[0];
        SCOPED_TRACE("drawing of\n" + tests[k]);
        ASSERT_EQ(c.prices.size(), static_cast<std::size_t>(g.n)) << dot;
        for (int v = 1; v <= g.n; ++v) EXPECT_EQ(c.prices.at(v), g.a[static_cast<std::size_t>(v - 1)]);
        std::multiset<std::tuple<int, int, i64>> edges;
        std::set<std::pair<int, int>> joined;
        for (const graph_jumps::edge& e : g.edges) {
            edges.emplace(std::min(e.u, e.v), std::max(e.u, e.v), e.w);
            joined.emplace(e.u, e.v);
            joined.emplace(e.v, e.u);
        }
        EXPECT_EQ(c.edges, edges);
        if (c.red == 0) {
            EXPECT_TRUE(c.route.empty() && c.jumps.empty()) << "a route to no vertex";
            continue;
        }
        const std::vector<i64> want = graph_jumps::exact(g, std::numeric_limits<i64>::max());
        EXPECT_EQ(c.exact, want[static_cast<std::size_t>(c.red - 1)]);
        EXPECT_NE(c.program, c.exact);
        // The route: its edges and its jump, each crossed once, a path from
        // vertex 1 to the red one.
        EXPECT_LE(c.jumps.size(), 1u);
        std::map<int, int> degree;
        i64 cost = 0;
        for (const auto& [u, v, w] : c.route) {
            ++degree[u];
            ++degree[v];
            cost += w;
        }
        for (const auto& [u, v, w] : c.jumps) {
            EXPECT_FALSE(joined.count({u, v})) << "a jump along an edge";
            EXPECT_EQ(w, g.a[static_cast<std::size_t>(u - 1)]);
            ++degree[u];
            ++degree[v];
            cost += w;
        }
        EXPECT_EQ(cost, c.exact) << dot;
        for (const auto& [v, d] : degree)
            EXPECT_EQ(d, v == 1 || v == c.red ? 1 : 2) << "vertex " << v << " of the route";
        if (c.red == 1) {
            EXPECT_TRUE(degree.empty());
        }
    }
    if (std::system("command -v dot >/dev/null 2>&1") == 0) {
        const std::string path = testing::TempDir() + "drawing.dot";
        std::ofstream(path) << dot;
        EXPECT_EQ(std::system(("dot -Tsvg -o /dev/null '" + path + "'").c_str()), 0) << "Graphviz refuses\n" << dot;
        std::remove(path.c_str());
    }
}

}  // namespace drawing
