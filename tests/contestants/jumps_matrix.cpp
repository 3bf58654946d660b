// The graph with jumps on an n x n matrix of 64-bit weights, the least of
// parallel edges in each cell: Dijkstra by scans of the matrix before any
// jump, every vertex's best jump from a vertex that no edge joins to it,
// and the scans again from those labels; costs added saturating. Exact,
// in O(n^2) time and 8 n^2 bytes: 8 MB for a thousand vertices, more than
// an address space of a few MiB takes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

using i64 = std::int64_t;
constexpr i64 none = INT64_MAX;  // no edge, no route

i64 add(i64 a, i64 b) { return a == none || b == none || b > none - a ? none : a + b; }

// Lowers the labels of `d` through the matrix, a vertex at a time.
void scan(const std::vector<std::vector<i64>>& w, std::vector<i64>& d) {
    const std::size_t n = d.size();
    std::vector<char> done(n);
    for (;;) {
        std::size_t v = n;
        for (std::size_t x = 0; x < n; ++x)
            if (!done[x] && d[x] != none && (v == n || d[x] < d[v])) v = x;
        if (v == n) return;
        done[v] = 1;
        for (std::size_t x = 0; x < n; ++x)
            if (const i64 c = add(d[v], w[v][x]); c < d[x]) d[x] = c;
    }
}

int main() {
    int t = 0;
    if (std::scanf("%d", &t) != 1) return 1;
    while (t-- > 0) {
        std::size_t n = 0, m = 0;
        if (std::scanf("%zu %zu", &n, &m) != 2) return 1;
        std::vector<i64> a(n);
        for (i64& x : a)
            if (std::scanf("%lld", reinterpret_cast<long long*>(&x)) != 1) return 1;
        std::vector<std::vector<i64>> w(n, std::vector<i64>(n, none));
        for (std::size_t e = 0; e < m; ++e) {
            std::size_t u = 0, v = 0;
            long long c = 0;
            if (std::scanf("%zu %zu %lld", &u, &v, &c) != 3) return 1;
            i64& cell = w[u - 1][v - 1];
            if (c < cell) cell = w[v - 1][u - 1] = c;
        }
        std::vector<i64> d(n, none);
        if (n > 0) d[0] = 0;
        scan(w, d);
        std::vector<i64> jumped = d;
        for (std::size_t x = 0; x < n; ++x)
            for (std::size_t y = 0; y < n; ++y)
                if (y != x && w[y][x] == none) jumped[x] = std::min(jumped[x], add(d[y], a[y]));
        scan(w, jumped);
        for (i64 x : jumped) std::printf("%lld ", static_cast<long long>(x));
        std::printf("\n");
    }
}
