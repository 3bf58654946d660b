// The graph with jumps as a contest entrant might write it: Dijkstra over
// (vertex, jumped yet), where a vertex settled before its jump offers its
// distance plus its price as one more entry of the queue; when that entry
// comes up, every vertex still waiting for a jump and not joined to the
// vertex takes it and stops waiting, since no later offer is cheaper. Only
// the neighbours stay in the list, so all the sweeps of it cost O(n + m);
// O((n + m) log n) in all. Costs 64-bit, compared without overflow. Exact,
// but its per-vertex tables hold 100005 vertices where the format allows
// 200010: for n >= 100006 reading price 100006 makes price.at() throw,
// and the run ends by SIGABRT.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

using ll = long long;
constexpr int N = 100005;
constexpr ll INF = LLONG_MAX;  // not reached yet; no distance is larger

std::array<ll, N> price, d0, d1;  // d0: no jump yet, d1: after the jump
std::array<std::vector<std::pair<int, ll>>, N> adj;
std::array<int, N> near_mark;  // == stamp: a neighbour of the vertex that jumps now

int main() {
    int t = 0;
    if (std::scanf("%d", &t) != 1) return 1;
    int stamp = 0;
    while (t-- > 0) {
        int n = 0, m = 0;
        if (std::scanf("%d %d", &n, &m) != 2) return 1;
        for (int i = 0; i < n; ++i) {
            if (std::scanf("%lld", &price.at(i)) != 1) return 1;
            adj[i].clear();
            d0[i] = d1[i] = INF;
        }
        for (int i = 0; i < m; ++i) {
            int u = 0, v = 0;
            ll w = 0;
            if (std::scanf("%d %d %lld", &u, &v, &w) != 3) return 1;
            --u, --v;
            adj[u].emplace_back(v, w);
            if (u != v) adj[v].emplace_back(u, w);
        }
        // (cost, kind, vertex); kind 0 and 1: the vertex in d0 or d1, kind
        // 2: the vertex's jump, offered at that cost.
        using item = std::tuple<ll, int, int>;
        std::priority_queue<item, std::vector<item>, std::greater<>> pq;
        std::vector<int> waiting, stay;
        for (int i = 0; i < n; ++i) waiting.push_back(i);
        if (n > 0) {
            d0[0] = 0;
            pq.emplace(0, 0, 0);
        }
        while (!pq.empty()) {
            const auto [d, kind, v] = pq.top();
            pq.pop();
            if (kind == 2) {
                if (waiting.empty()) continue;
                ++stamp;
                for (const auto& [u, w] : adj[v]) near_mark[u] = stamp;
                stay.clear();
                for (int x : waiting) {
                    if (near_mark[x] == stamp) {
                        stay.push_back(x);
                    } else if (d < d1[x]) {
                        d1[x] = d;
                        pq.emplace(d, 1, x);
                    }
                }
                waiting.swap(stay);
                continue;
            }
            std::array<ll, N>& dist = kind == 0 ? d0 : d1;
            if (d != dist[v]) continue;
            for (const auto& [u, w] : adj[v])
                if (w < dist[u] - d) {  // d + w < dist[u], without overflow
                    dist[u] = d + w;
                    pq.emplace(dist[u], kind, u);
                }
            if (kind == 0 && price[v] <= INF - d) pq.emplace(d + price[v], 2, v);
        }
        for (int i = 0; i < n; ++i) std::printf("%lld ", std::min(d0[i], d1[i]));
        std::printf("\n");
    }
}
