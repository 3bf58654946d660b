// The graph with jumps as a contest entrant might write it: Dijkstra over
// states (vertex, jumped yet) and one jump entry per vertex, queued at its
// distance plus price once the vertex is settled unjumped; when a jump
// entry comes up it sweeps the ordered set of vertices no jump has reached
// yet, in step with the vertex's sorted neighbour list, and every vertex
// it passes that is no neighbour takes the jump and leaves the set, since
// no later jump is cheaper. O((n + m) log n). Exact while every distance
// stays below its "infinity", which holds for prices and weights up to
// 10^9. The fault: that infinity is 2500000000000000000, and a route that
// costs it or more counts as no route and prints it: a price of
// 2500000000000000001 at vertex 1 and a vertex only its jump reaches.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <queue>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

using ll = long long;
const ll INF = 2500000000000000000LL;

int main() {
    int T = 0;
    if (std::scanf("%d", &T) != 1) return 1;
    while (T--) {
        int n, m;
        if (std::scanf("%d%d", &n, &m) != 2) return 1;
        std::vector<ll> a(n);
        for (int i = 0; i < n; ++i) std::scanf("%lld", &a[i]);
        std::vector<std::vector<std::pair<int, ll>>> adj(n);
        for (int e = 0; e < m; ++e) {
            int u, v;
            ll w;
            std::scanf("%d%d%lld", &u, &v, &w);
            adj[u - 1].push_back({v - 1, w});  // a loop twice: no matter
            adj[v - 1].push_back({u - 1, w});
        }
        std::vector<std::vector<int>> nb(n);
        std::vector<ll> dist[2] = {std::vector<ll>(n, INF), std::vector<ll>(n, INF)};
        std::set<int> unjumped;
        for (int v = 0; v < n; ++v) unjumped.insert(unjumped.end(), v);
        // (cost, layer, vertex); layer 2 is the vertex's jump.
        std::priority_queue<std::tuple<ll, int, int>, std::vector<std::tuple<ll, int, int>>, std::greater<>> pq;
        if (n > 0) {
            dist[0][0] = 0;
            pq.emplace(0, 0, 0);
        }
        while (!pq.empty()) {
            auto [d, layer, v] = pq.top();
            pq.pop();
            if (layer == 2) {
                for (auto [u, w] : adj[v]) nb[v].push_back(u);
                std::sort(nb[v].begin(), nb[v].end());
                std::size_t j = 0;
                for (auto it = unjumped.begin(); it != unjumped.end();) {
                    while (j < nb[v].size() && nb[v][j] < *it) ++j;
                    if (j < nb[v].size() && nb[v][j] == *it) {
                        ++it;
                        continue;
                    }
                    if (d < dist[1][*it]) {
                        dist[1][*it] = d;
                        pq.emplace(d, 1, *it);
                    }
                    it = unjumped.erase(it);
                }
                continue;
            }
            if (d != dist[layer][v]) continue;
            for (auto [u, w] : adj[v]) {
                if (w >= INF - d) continue;  // no route
                if (d + w < dist[layer][u]) {
                    dist[layer][u] = d + w;
                    pq.emplace(d + w, layer, u);
                }
            }
            if (layer == 0 && a[v] < INF - d) pq.emplace(d + a[v], 2, v);
        }
        for (int v = 0; v < n; ++v) std::printf("%lld ", std::min(dist[0][v], dist[1][v]));
        std::printf("\n");
    }
}
