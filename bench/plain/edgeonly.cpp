// The edge-only method written plainly, as the yardstick of the suite's
// program: a growable array per vertex in fixed global arrays, std::set as
// the queue, the default allocator, and plain buffered input and output
// (io.hpp). Prints what the program prints; validates nothing.
#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "io.hpp"

using i64 = std::int64_t;

constexpr int max_n = 200010;
constexpr i64 inf = 10000000000000000;

std::vector<std::pair<int, int>> g[max_n];
int c[max_n];
i64 dist1[max_n];

void solve() {
    const int n = plain::in.num<int>(), m = plain::in.num<int>();
    for (int i = 0; i < n; ++i) {
        dist1[i] = inf;
        g[i].clear();
    }
    for (int i = 0; i < n; ++i) c[i] = plain::in.num<int>();
    for (int e = 0; e < m; ++e) {
        int u = plain::in.num<int>(), v = plain::in.num<int>();
        const int w = plain::in.num<int>();
        g[u - 1].push_back({v - 1, w});
        g[v - 1].push_back({u - 1, w});
    }
    for (int i = 0; i < n; ++i) std::sort(g[i].begin(), g[i].end());
    std::set<std::pair<i64, int>> queue;
    if (n > 0) {
        dist1[0] = 0;
        queue.insert({0, 0});
    }
    while (!queue.empty()) {
        const int x = queue.begin()->second;
        queue.erase(queue.begin());
        for (auto [y, w] : g[x])
            if (dist1[x] + w < dist1[y]) {
                queue.erase({dist1[y], y});
                dist1[y] = dist1[x] + w;
                queue.insert({dist1[y], y});
            }
    }
    plain::out.line(std::span(dist1, n));
}

int main() {
    int t = plain::in.num<int>();
    while (t-- > 0) solve();
}
