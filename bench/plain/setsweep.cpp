// The set-sweep method written plainly, as the yardstick of the suite's
// program: one growable array per node, std::set, std::priority_queue, the
// default allocator, and plain buffered input and output (io.hpp). Prints
// what the program prints; validates nothing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <set>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "io.hpp"

using i64 = std::int64_t;

int main() {
    constexpr i64 inf = 2500000000000000000;
    int t = plain::in.num<int>();
    while (t-- > 0) {
        const int n = plain::in.num<int>(), m = plain::in.num<int>();
        std::vector<i64> price(n);
        // Nodes 0 to n - 1 are the vertices; node n + i stands for a jump from vertex i, and the
        // edge to it costs the price. With n = 3, vertex 1 jumps through node 4.
        std::vector<std::vector<std::pair<int, i64>>> adj(2 * static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            price[i] = plain::in.num<i64>();
            adj[i].push_back({n + i, price[i]});
        }
        for (int e = 0; e < m; ++e) {
            const int u = plain::in.num<int>(), v = plain::in.num<int>();
            const i64 w = plain::in.num<i64>();
            adj[u - 1].push_back({v - 1, w});
            adj[v - 1].push_back({u - 1, w});
        }
        // Layer 0 holds distances before any jump, layer 1 those after the one jump allowed.
        std::vector<std::vector<i64>> dist(2, std::vector<i64>(2 * static_cast<std::size_t>(n), inf));
        if (n > 0) dist[0][0] = 0;
        std::set<int> unreached;
        for (int i = 1; i < n; ++i) unreached.insert(unreached.end(), i);
        using state = std::tuple<i64, int, int>;  // (distance, node, layer)
        std::priority_queue<state, std::vector<state>, std::greater<state>> frontier;
        if (n > 0) frontier.push({0, 0, 0});
        auto relax = [&](int x, int s) {
            for (auto [y, w] : adj[x])
                if (dist[s][y] > dist[s][x] + w) {
                    dist[s][y] = dist[s][x] + w;
                    frontier.push({dist[s][y], y, s});
                }
        };
        while (!frontier.empty()) {
            auto [d, x, s] = frontier.top();
            frontier.pop();
            // An improved node is pushed again rather than updated, so older, dearer entries are
            // dropped here.
            if (d != dist[s][x]) continue;
            if (s == 1) {
                if (x < n) relax(x, 1);
                continue;
            }
            if (x < n) {
                // Pops come in ascending order for non-negative costs, so no later jump can beat
                // this distance.
                unreached.erase(x);
                relax(x, 0);
                continue;
            }
            const int u = x - n;
            // Index order lets the neighbours be merged with the ascending set below. The entry n
            // + u sorts last and matches no vertex.
            std::sort(adj[u].begin(), adj[u].end());
            if (unreached.empty()) continue;
            const i64 c = dist[0][u] + price[u];
            std::size_t j = 0;
            std::vector<int> reached;
            for (int y : unreached) {
                while (j < adj[u].size() && adj[u][j].first < y) ++j;
                if (j < adj[u].size() && adj[u][j].first == y) {
                    ++j;
                    continue;
                }
                if (dist[1][y] > c) {
                    dist[1][y] = c;
                    frontier.push({c, y, 1});
                }
                reached.push_back(y);  // leaves, improved or not, as in the program
            }
            // Erased after the sweep, as erasing y inside it would invalidate the loop's iterator.
            for (int y : reached) unreached.erase(y);
        }
        for (int i = 0; i < n; ++i) dist[0][i] = std::min(dist[0][i], dist[1][i]);
        plain::out.line(std::span(dist[0]).first(n));
    }
}
