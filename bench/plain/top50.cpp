// The cheapest-source method written plainly, as the yardstick of the
// suite's program: a growable array per vertex in fixed global arrays,
// std::set for the joined pairs and the queue, the default allocator, and
// plain buffered input and output (io.hpp). Prints what the program prints
// where no tie at the 50th price leaves the choice to the random keys;
// validates nothing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "io.hpp"

using i64 = std::int64_t;

constexpr int max_n = 200010;
constexpr i64 inf = 10000000000000000;

std::vector<std::pair<int, int>> g[max_n];
int c[max_n];
i64 dist1[max_n], dist2[max_n];
std::mt19937 rng(static_cast<std::uint32_t>(
    std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count()));

// Lemire's multiply-and-reject draw in [0, n).
std::uint32_t uniform(std::uint32_t n) {
    std::uint64_t m = std::uint64_t{static_cast<std::uint32_t>(rng())} * n;
    if (static_cast<std::uint32_t>(m) < n) {
        const std::uint32_t threshold = (0u - n) % n;
        while (static_cast<std::uint32_t>(m) < threshold) m = std::uint64_t{static_cast<std::uint32_t>(rng())} * n;
    }
    return static_cast<std::uint32_t>(m >> 32);
}

void search(std::set<std::pair<i64, int>>& queue, i64* d) {
    while (!queue.empty()) {
        const int x = queue.begin()->second;
        queue.erase(queue.begin());
        for (auto [y, w] : g[x])
            if (d[x] + w < d[y]) {
                queue.erase({d[y], y});
                d[y] = d[x] + w;
                queue.insert({d[y], y});
            }
    }
}

void solve() {
    const int n = plain::in.num<int>(), m = plain::in.num<int>();
    for (int i = 0; i < n; ++i) {
        dist1[i] = dist2[i] = inf;
        g[i].clear();
    }
    for (int i = 0; i < n; ++i) c[i] = plain::in.num<int>();
    std::set<std::pair<int, int>> edges;
    for (int e = 0; e < m; ++e) {
        int u = plain::in.num<int>(), v = plain::in.num<int>();
        const int w = plain::in.num<int>();
        --u;
        --v;
        g[u].push_back({v, w});
        g[v].push_back({u, w});
        edges.insert({std::min(u, v), std::max(u, v)});
    }
    std::set<std::pair<i64, int>> queue;
    if (n > 0) {
        dist1[0] = 0;
        queue.insert({0, 0});
    }
    search(queue, dist1);
    std::copy(dist1, dist1 + n, dist2);
    std::vector<std::tuple<int, int, int>> candidates;
    for (int i = 0; i < n; ++i) candidates.push_back({c[i], static_cast<int>(uniform(n)), i});
    std::sort(candidates.begin(), candidates.end());
    auto jump_from = [&](int s, int p) {
        const i64 value = dist1[s] + p;
        for (int j = 0; j < n; ++j)
            if (value < dist2[j] && !edges.count({std::min(s, j), std::max(s, j)})) dist2[j] = value;
    };
    for (int t = 0; t < std::min(n, 50); ++t) jump_from(std::get<2>(candidates[t]), std::get<0>(candidates[t]));
    if (n > 0) jump_from(0, c[0]);
    for (int i = 0; i < n; ++i) queue.insert({dist2[i], i});
    search(queue, dist2);
    plain::out.line(std::span(dist2, n));
}

int main() {
    int t = plain::in.num<int>();
    while (t-- > 0) solve();
}
