#pragma once
// Graph test cases for the tests: the data, its text, random instances, and
// oracles that are obviously correct rather than fast.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace graph_jumps {

using i64 = std::int64_t;

struct edge {
    int u, v;  // 1-based, as in the input
    i64 w;
};

struct graph {
    int n = 0;
    std::vector<i64> a;  // jump prices, a[0] is a_1
    std::vector<edge> edges;
};

// The test case as input text (without the count).
inline std::string text(const graph& g) {
    std::string s = std::to_string(g.n) + " " + std::to_string(g.edges.size()) + "\n";
    for (i64 x : g.a) s += std::to_string(x) + " ";
    s += "\n";
    for (const edge& e : g.edges) s += std::to_string(e.u) + " " + std::to_string(e.v) + " " + std::to_string(e.w) + "\n";
    return s;
}

// The test cases of a whole input (the count first), as the tests write
// them: well-formed, nothing to check.
inline std::vector<graph> parse(const std::string& input) {
    std::istringstream in(input);
    std::size_t t = 0;
    in >> t;
    std::vector<graph> gs(t);
    for (graph& g : gs) {
        std::size_t m = 0;
        in >> g.n >> m;
        g.a.resize(static_cast<std::size_t>(g.n));
        for (i64& x : g.a) in >> x;
        g.edges.resize(m);
        for (edge& e : g.edges) in >> e.u >> e.v >> e.w;
    }
    return gs;
}

// An answer line: every number followed by a blank, then a newline.
inline std::string line(const std::vector<i64>& d) {
    std::string s;
    for (i64 x : d) s += std::to_string(x) + " ";
    return s + "\n";
}

// Which of several edges between the same two vertices a method keeps.
enum class parallel { all, first, last };

// Dijkstra by linear scans over an explicit node set; `arcs[x]` holds
// (target, cost). Unreached nodes keep `none`.
inline std::vector<i64> shortest(const std::vector<std::vector<std::pair<int, i64>>>& arcs, int source, i64 none) {
    const std::size_t k = arcs.size();
    std::vector<i64> d(k, none);
    std::vector<bool> done(k, false);
    d[source] = 0;
    for (;;) {
        int x = -1;
        for (std::size_t i = 0; i < k; ++i)
            if (!done[i] && d[i] != none && (x < 0 || d[i] < d[x])) x = static_cast<int>(i);
        if (x < 0) break;
        done[x] = true;
        for (auto [y, c] : arcs[x])
            if (d[y] == none || d[x] + c < d[y]) d[y] = d[x] + c;
    }
    return d;
}

// Edges kept under rule p: per unordered pair, all copies, the first or the last.
inline std::vector<edge> kept(const graph& g, parallel p) {
    if (p == parallel::all) return g.edges;
    std::vector<edge> out;
    std::set<std::pair<int, int>> seen;
    auto pick = [&](const edge& e) {
        if (seen.insert({std::min(e.u, e.v), std::max(e.u, e.v)}).second) out.push_back(e);
    };
    if (p == parallel::first)
        for (const edge& e : g.edges) pick(e);
    else
        for (auto it = g.edges.rbegin(); it != g.edges.rend(); ++it) pick(*it);
    return out;
}

// Least cost of a route with at most one jump, from an explicit two-layer
// graph: node v is (v, before the jump), node n + v is (v, after it), and
// every jump is an arc. Costs not below `none` print as `none`. With
// `may_jump` given, only the vertices it marks (0-based) start a jump.
inline std::vector<i64> exact(const graph& g, i64 none, parallel p = parallel::all,
                              const std::vector<bool>& may_jump = {}) {
    const int n = g.n;
    std::vector<std::vector<std::pair<int, i64>>> arcs(2 * n);
    std::vector<std::vector<bool>> joined(n, std::vector<bool>(n, false));
    for (const edge& e : kept(g, p)) {
        const int u = e.u - 1, v = e.v - 1;
        joined[u][v] = joined[v][u] = true;
        for (int layer : {0, n}) {
            arcs[layer + u].push_back({layer + v, e.w});
            arcs[layer + v].push_back({layer + u, e.w});
        }
    }
    for (int y = 0; y < n; ++y)
        if (may_jump.empty() || may_jump[y])
            for (int x = 0; x < n; ++x)
                if (!joined[y][x]) arcs[y].push_back({n + x, g.a[y]});
    const auto d = shortest(arcs, 0, std::numeric_limits<i64>::max());
    std::vector<i64> ans(n);
    for (int v = 0; v < n; ++v) ans[v] = std::min({d[v], d[n + v], none});
    return ans;
}

// Vertex 1 and the k vertices of lowest jump price, as marks for `exact`.
// Meant for distinct prices, where the k cheapest are one set.
inline std::vector<bool> cheapest_sources(const graph& g, int k) {
    std::vector<int> by_price(g.n);
    for (int v = 0; v < g.n; ++v) by_price[v] = v;
    std::sort(by_price.begin(), by_price.end(), [&](int x, int y) { return g.a[x] < g.a[y]; });
    std::vector<bool> mark(g.n, false);
    mark[0] = true;
    for (int t = 0; t < std::min(k, g.n); ++t) mark[by_price[t]] = true;
    return mark;
}

// Shortest distances over the edges alone.
inline std::vector<i64> edges_only(const graph& g, i64 none) {
    std::vector<std::vector<std::pair<int, i64>>> arcs(g.n);
    for (const edge& e : g.edges) {
        arcs[e.u - 1].push_back({e.v - 1, e.w});
        arcs[e.v - 1].push_back({e.u - 1, e.w});
    }
    auto d = shortest(arcs, 0, none);
    for (i64& x : d) x = std::min(x, none);
    return d;
}

// Gives every vertex a different jump price. Half the time they are random;
// otherwise they fall with the edge distance from vertex 1 and vertex 1 is
// the dearest, so that the cheapest sources lie far away and a nearer,
// dearer vertex can be the better start of a jump.
inline void distinct_prices(graph& g, std::mt19937_64& rng, i64 max_cost) {
    if (rng() % 2) {
        std::uniform_int_distribution<i64> pick(0, std::max<i64>(max_cost, 2 * g.n));
        std::set<i64> seen;
        for (i64& x : g.a) {
            do x = pick(rng);
            while (!seen.insert(x).second);
        }
        return;
    }
    const auto d = edges_only(g, std::numeric_limits<i64>::max());
    std::vector<int> far_first(g.n);
    for (int v = 0; v < g.n; ++v) far_first[v] = v;
    std::stable_sort(far_first.begin(), far_first.end(), [&](int x, int y) { return d[x] > d[y]; });
    for (int r = 0; r < g.n; ++r) g.a[far_first[r]] = r;
    g.a[0] = 1000000 + g.n;
}

// A random small graph of one of several shapes: sparse, complete, a hub
// joined to most vertices, no edges; with parallel edges, self-loops and
// zero costs mixed in.
inline graph random_graph(std::mt19937_64& rng, int max_n, i64 max_cost) {
    auto pick = [&](i64 lo, i64 hi) { return std::uniform_int_distribution<i64>(lo, hi)(rng); };
    auto cost = [&] { return pick(0, 4) == 0 ? 0 : pick(0, max_cost); };
    graph g;
    g.n = static_cast<int>(pick(1, max_n));
    for (int i = 0; i < g.n; ++i) g.a.push_back(cost());
    const int shape = static_cast<int>(pick(0, 5));
    auto add = [&](int u, int v) { g.edges.push_back({u, v, cost()}); };
    if (shape == 1) {  // complete, some pairs twice
        for (int u = 1; u <= g.n; ++u)
            for (int v = u + 1; v <= g.n; ++v) {
                add(u, v);
                if (pick(0, 5) == 0) add(v, u);
            }
    } else if (shape == 2) {  // a hub joined to most vertices
        const int hub = static_cast<int>(pick(1, g.n));
        for (int v = 1; v <= g.n; ++v)
            if (v != hub && pick(0, 4) != 0) add(hub, v);
    } else if (shape == 3) {
        // no edges
    } else {
        const int m = static_cast<int>(pick(0, 2 * g.n + 2));
        for (int i = 0; i < m; ++i) add(static_cast<int>(pick(1, g.n)), static_cast<int>(pick(1, g.n)));
    }
    std::shuffle(g.edges.begin(), g.edges.end(), rng);
    return g;
}

}  // namespace graph_jumps
