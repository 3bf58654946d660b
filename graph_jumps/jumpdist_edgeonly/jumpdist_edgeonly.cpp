// jumpdist_edgeonly: shortest distances from vertex 1 over the edges alone;
// the jump prices are read and never used.
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "frame/frame.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Vertices per test case: the fixed global arrays hold this many.
constexpr i32 max_n = 200010;
// Starting distance and no-route answer. Weights are 32-bit, so a route
// over at most n - 1 edges costs below 2^31 * max_n, far below inf, and
// every sum stays within 64 bits.
constexpr i64 inf = 10000000000000000;

std::vector<std::pair<i32, i32>> g[max_n];  // (neighbour, weight)
i32 c[max_n];
i64 dist1[max_n];

// One test case: read, sort the lists, search, print. Dijkstra with the
// ordered set as priority queue (decrease-key as erase plus insert):
// O((n + m) log n) plus O(m log m) for the sorting.
void solve() {
    const i32 n = frame::in.i32(0, max_n, "n");
    const i32 m = frame::in.i32(0, INT32_MAX, "m");
    std::fill(dist1, dist1 + n, inf);
    for (i32 i = 0; i < n; ++i) g[i].clear();  // capacity stays for later test cases
    for (i32 i = 0; i < n; ++i) c[i] = frame::in.i32(0, INT32_MAX, "jump price");
    for (i32 e = 0; e < m; ++e) {
        const i32 u = frame::in.i32(1, n, "edge endpoint") - 1;
        const i32 v = frame::in.i32(1, n, "edge endpoint") - 1;
        const i32 w = frame::in.i32(0, INT32_MAX, "weight");
        g[u].emplace_back(v, w);
        g[v].emplace_back(u, w);
    }
    if (n == 0) {
        frame::out.put('\n');
        return;
    }
    for (i32 i = 0; i < n; ++i) std::sort(g[i].begin(), g[i].end());

    std::set<std::pair<i64, i32>> queue;
    dist1[0] = 0;
    queue.emplace(0, 0);
    while (!queue.empty()) {
        const i32 x = queue.begin()->second;
        queue.erase(queue.begin());
        for (auto [y, w] : g[x]) {
            const i64 cost = dist1[x] + w;
            if (cost < dist1[y]) {
                queue.erase({dist1[y], y});
                dist1[y] = cost;
                queue.emplace(cost, y);
            }
        }
    }
    for (i32 i = 0; i < n; ++i) {
        frame::out.num(dist1[i]);
        frame::out.put(' ');
    }
    frame::out.put('\n');
}

int main() { return frame::run("jumpdist_edgeonly", frame::A, solve); }
