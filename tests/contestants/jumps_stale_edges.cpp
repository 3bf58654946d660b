// The graph with jumps as a contest entrant might write it: Dijkstra over
// the edges from vertex 1; then the vertices in order of distance plus
// price each hand that cost to every vertex not yet handed one and not
// joined to them (an ordered set of those, of which a hand-out visits only
// the vertices that leave and its own neighbours); then Dijkstra again from
// all those labels. O((n + m) log n); costs 64-bit, compared without
// overflow. Exact on a test case of its own. The fault: the adjacency
// lists are global and only resized for the next test case, never cleared,
// so a later test case also sees the edges of those before it: where both
// ends are within its n they count as its own (cheaper routes, fewer
// jumps), and a neighbour beyond its n makes dist.at() throw, which ends
// the run by SIGABRT.
#include <algorithm>
#include <climits>
#include <functional>
#include <iostream>
#include <queue>
#include <set>
#include <utility>
#include <vector>

using ll = long long;
constexpr ll INF = LLONG_MAX;  // not reached yet; no distance is larger

std::vector<std::vector<std::pair<int, ll>>> g;

void dijkstra(std::vector<ll>& dist) {
    using item = std::pair<ll, int>;
    std::priority_queue<item, std::vector<item>, std::greater<>> pq;
    for (int v = 0; v < static_cast<int>(dist.size()); ++v)
        if (dist[v] < INF) pq.emplace(dist[v], v);
    while (!pq.empty()) {
        const auto [d, v] = pq.top();
        pq.pop();
        if (d != dist[v]) continue;
        for (const auto& [u, w] : g[v])
            if (w < dist.at(u) - d) {  // d + w < dist[u], without overflow
                dist[u] = d + w;
                pq.emplace(dist[u], u);
            }
    }
}

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    int t = 0;
    if (!(std::cin >> t)) return 1;
    while (t-- > 0) {
        int n = 0, m = 0;
        if (!(std::cin >> n >> m)) return 1;
        std::vector<ll> a(n);
        for (ll& x : a) std::cin >> x;
        g.resize(n);
        for (int i = 0; i < m; ++i) {
            int u = 0, v = 0;
            ll w = 0;
            std::cin >> u >> v >> w;
            --u, --v;
            g[u].emplace_back(v, w);
            if (u != v) g[v].emplace_back(u, w);
        }
        if (!std::cin) return 1;

        std::vector<ll> d(n, INF);
        if (n > 0) d[0] = 0;
        dijkstra(d);

        std::vector<ll> label = d;
        std::vector<int> order;
        for (int v = 0; v < n; ++v)
            if (d[v] < INF && a[v] <= INF - d[v]) order.push_back(v);
        std::sort(order.begin(), order.end(), [&](int x, int y) { return d[x] + a[x] < d[y] + a[y]; });
        std::set<int> left;
        for (int v = 0; v < n; ++v) left.insert(left.end(), v);
        std::vector<int> near_mark(n, -1);
        for (int s : order) {
            if (left.empty()) break;
            for (const auto& [u, w] : g[s]) near_mark.at(u) = s;
            const ll c = d[s] + a[s];
            for (auto it = left.begin(); it != left.end();) {
                if (near_mark[*it] == s) {
                    ++it;
                    continue;
                }
                label[*it] = std::min(label[*it], c);
                it = left.erase(it);
            }
        }
        dijkstra(label);
        for (ll x : label) std::cout << x << ' ';
        std::cout << '\n';
    }
}
