// The sorted-sweep method written plainly, as the yardstick of the suite's
// program: one std::map per vertex, std::set for the remaining vertices and
// the queue, the default allocator, and plain buffered input and output
// (io.hpp). Prints what the program prints (and flushes every line);
// validates nothing and opens no idle files.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "io.hpp"

using i64 = std::int64_t;
using adjacency = std::vector<std::map<int, i64>>;

constexpr i64 inf = 10000000000000000;

void dijkstra(const adjacency& adj, std::vector<i64>& dist) {
    std::set<std::pair<i64, int>> queue;
    for (int i = 0; i < static_cast<int>(dist.size()); ++i) queue.insert({dist[i], i});
    while (!queue.empty()) {
        auto [d, v] = *queue.begin();
        queue.erase(queue.begin());
        if (d != dist[v]) continue;
        for (auto [u, w] : adj[v])
            if (d + w < dist[u]) {
                dist[u] = d + w;
                queue.insert({d + w, u});
            }
    }
}

std::vector<i64> solve(const adjacency& adj, const std::vector<i64>& price) {
    const int n = static_cast<int>(adj.size());
    std::vector<i64> dist(n, inf);
    dist[0] = 0;
    dijkstra(adj, dist);
    std::vector<std::pair<i64, int>> order(n);
    std::set<int> remaining;
    for (int i = 0; i < n; ++i) {
        order[i] = {dist[i] + price[i], i};
        remaining.insert(i);
    }
    std::sort(order.begin(), order.end());
    for (auto [c, v] : order) {
        if (remaining.empty()) break;
        std::vector<int> removal;
        for (int u : remaining) {
            if (adj[v].count(u)) continue;
            if (c < dist[u]) dist[u] = c;
            removal.push_back(u);
        }
        for (int u : removal) remaining.erase(u);
    }
    dijkstra(adj, dist);
    return dist;
}

int main() {
    int t = plain::in.num<int>();
    while (t-- > 0) {
        const int n = plain::in.num<int>(), m = plain::in.num<int>();
        std::vector<i64> price(n);
        for (i64& a : price) a = plain::in.num<i64>();
        adjacency adj(n);
        for (int e = 0; e < m; ++e) {
            const int u = plain::in.num<int>(), v = plain::in.num<int>(), w = plain::in.num<int>();
            adj[u - 1].insert({v - 1, w});  // an entry already there stays
            adj[v - 1].insert({u - 1, w});
        }
        std::vector<i64> dist;
        if (n > 0) dist = solve(adj, price);
        plain::out.line(dist);
        plain::out.flush();
    }
}
