// A solver of the graph with jumps as someone might write it for a
// contest: Dijkstra from vertex 1 over the edges, then every vertex's best
// jump (from a vertex that no edge joins to it), then Dijkstra again from
// those labels. It reads the costs as 64-bit numbers, but keeps distances
// in int, starting from INT_MAX: a distance above 2^31 - 1 never replaces
// it, so a vertex that only a dearer route reaches keeps INT_MAX.
//
//   g++ -std=c++20 -O2 -o jumps_int examples/jumps_int.cpp
//   ./run hunt graph_jumps --program ./jumps_int --seconds 10 --out /tmp/found
#include <climits>
#include <cstdio>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

using dist = int;  // the fault: long long is what the costs need

// Lowers d by Dijkstra over the edges from every label below INT_MAX.
void dijkstra(const std::vector<std::vector<std::pair<int, long long>>>& adj, std::vector<dist>& d) {
    std::priority_queue<std::pair<long long, int>, std::vector<std::pair<long long, int>>, std::greater<>> q;
    for (int v = 0; v < static_cast<int>(d.size()); ++v)
        if (d[v] != INT_MAX) q.emplace(d[v], v);
    while (!q.empty()) {
        auto [dv, v] = q.top();
        q.pop();
        if (dv != d[v]) continue;
        for (auto [u, w] : adj[v])
            if (d[v] + w < d[u]) {
                d[u] = static_cast<dist>(d[v] + w);
                q.emplace(d[u], u);
            }
    }
}

int main() {
    int t = 0;
    if (std::scanf("%d", &t) != 1) return 1;
    while (t-- > 0) {
        int n = 0, m = 0;
        if (std::scanf("%d %d", &n, &m) != 2) return 1;
        std::vector<long long> a(n);
        for (long long& x : a) std::scanf("%lld", &x);
        std::vector<std::vector<std::pair<int, long long>>> adj(n);
        for (int i = 0; i < m; ++i) {
            int u = 0, v = 0;
            long long w = 0;
            std::scanf("%d %d %lld", &u, &v, &w);
            adj[u - 1].emplace_back(v - 1, w);
            if (u != v) adj[v - 1].emplace_back(u - 1, w);
        }
        std::vector<dist> d(n, INT_MAX);
        d[0] = 0;
        dijkstra(adj, d);
        // The best jump into each vertex x, from any vertex y that no edge
        // joins to x.
        std::vector<dist> jumped = d;
        std::vector<int> near(n, -1);
        for (int x = 0; x < n; ++x) {
            for (auto [y, w] : adj[x]) near[y] = x;
            for (int y = 0; y < n; ++y)
                if (near[y] != x && d[y] != INT_MAX && d[y] + a[y] < jumped[x]) jumped[x] = static_cast<dist>(d[y] + a[y]);
        }
        dijkstra(adj, jumped);
        for (int v = 0; v < n; ++v) std::printf("%d ", jumped[v]);
        std::printf("\n");
    }
}
