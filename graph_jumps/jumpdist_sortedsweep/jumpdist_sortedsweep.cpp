// jumpdist_sortedsweep: least cost from vertex 1 to every vertex with at
// most one jump. Edge distances first; then the jump sources, in increasing
// order of distance plus price, each hand their value to every vertex not
// yet handed one that is not their neighbour; then a second edge search
// from all labels. Of several edges between two vertices the first counts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <set>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "frame/idle_file.hpp"
#include "graph_jumps/format.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Starting distance and no-route answer.
constexpr i64 inf = 10000000000000000;
// Largest jump price: a distance is never above inf, so distance plus price
// stays within 64 bits. Weights are 32-bit and need no bound of their own.
constexpr i64 max_price = INT64_MAX - inf;

using adjacency = std::pmr::vector<std::pmr::map<i32, i64>>;  // per vertex: neighbour -> weight

// Two idle files in the working directory; no data passes through them.
// The output file is opened for appending, so a file of that name keeps
// what it holds.
frame::idle_file in("input.txt", frame::idle_file::read);
frame::idle_file out("output.txt", frame::idle_file::append);

// Lowers `dist` in place by Dijkstra over the edges, starting with every
// vertex in the ordered set at its current distance; outdated pairs are
// skipped when they surface. The set's nodes are recycled through a pool,
// so the queue stays within the memory of its largest size.
// O((n + m) log n).
void dijkstra(const adjacency& adj, std::pmr::vector<i64>& dist) {
    std::pmr::set<std::pair<i64, i32>> queue(dist.get_allocator().resource());
    for (i32 i = 0; i < static_cast<i32>(dist.size()); ++i) queue.emplace_hint(queue.end(), dist[i], i);
    while (!queue.empty()) {
        const auto [d, v] = *queue.begin();
        queue.erase(queue.begin());
        if (d != dist[v]) continue;
        for (auto [u, w] : adj[v]) {
            if (d + w < dist[u]) {
                dist[u] = d + w;
                queue.emplace(d + w, u);
            }
        }
    }
}

// Distances with at most one jump: two searches around the sorted sweep.
// The sweep visits each remaining vertex until it leaves (n in all) plus
// each source's neighbours (2m in all), one map look-up per visit:
// O((n + m) log n). Everything it builds comes from the maps' memory.
std::pmr::vector<i64> solve(const adjacency& adj, const std::pmr::vector<i64>& price) {
    std::pmr::memory_resource* mem = adj.get_allocator().resource();
    const i32 n = static_cast<i32>(adj.size());
    std::pmr::vector<i64> dist(static_cast<std::size_t>(n), inf, mem);
    dist[0] = 0;
    dijkstra(adj, dist);

    // The values are fixed by the first search; handed-out values never
    // change them.
    std::pmr::vector<std::pair<i64, i32>> order(static_cast<std::size_t>(n), mem);
    std::pmr::set<i32> remaining(mem);
    for (i32 i = 0; i < n; ++i) {
        order[i] = {dist[i] + price[i], i};
        remaining.insert(remaining.end(), i);
    }
    std::sort(order.begin(), order.end());
    std::pmr::vector<i32> removal(mem);
    for (auto [c, v] : order) {
        if (remaining.empty()) break;
        removal.clear();
        for (i32 u : remaining) {
            if (adj[v].contains(u)) continue;  // a neighbour stays for a later source
            if (c < dist[u]) dist[u] = c;
            removal.push_back(u);
        }
        for (i32 u : removal) remaining.erase(u);
    }

    dijkstra(adj, dist);
    return dist;
}

// First block of every test case's arena: a small test case allocates
// nothing beyond it, a large one takes further blocks from the heap.
alignas(std::max_align_t) std::byte first_block[1 << 16];

// One test case: read the prices and the first edge of every joined pair,
// solve, print the line and flush it. O(m log n) around solve.
void test_case() {
    const i32 n = frame::in.i32(0, INT32_MAX, "n");
    const i32 m = frame::in.i32(0, INT32_MAX, "m");
    // The maps' nodes and every array of the test case come from one arena
    // that is given back whole at its end: no allocation or release per node.
    std::pmr::monotonic_buffer_resource arena(first_block, sizeof first_block);
    // Prices first: memory grows with the input actually present.
    std::pmr::vector<i64> price(&arena);
    price.reserve(std::min<i32>(n, 1 << 16));
    for (i32 i = 0; i < n; ++i) price.push_back(frame::in.i64(0, max_price, "jump price"));
    // The edges are held until all are read and then handed to the maps
    // vertex by vertex, each vertex's in input order: a map keeps the same
    // first edge per neighbour as when filled edge by edge, and its nodes
    // lie side by side in the arena.
    struct half {
        i32 x, y;
        i64 w;
    };
    std::pmr::vector<half> edges(&arena);
    edges.reserve(std::min<i32>(m, 1 << 16));
    std::pmr::vector<i32> start(static_cast<std::size_t>(n) + 1, 0, &arena);
    for (i32 e = 0; e < m; ++e) {
        const i32 x = frame::in.i32(1, n, "edge endpoint") - 1;
        const i32 y = frame::in.i32(1, n, "edge endpoint") - 1;
        const i64 w = frame::in.i32(0, INT32_MAX, "weight");
        edges.push_back({x, y, w});
        ++start[x + 1];
        ++start[y + 1];
    }
    if (n == 0) {
        frame::out.put('\n');
        frame::out.flush();
        return;
    }
    for (i32 i = 0; i < n; ++i) start[i + 1] += start[i];
    // Each vertex's (neighbour, weight) entries in input order: a stable
    // bucket fill by vertex.
    std::pmr::vector<std::pair<i32, i64>> incident(2 * edges.size(), &arena);
    {
        std::pmr::vector<i32> next(start.begin(), start.end() - 1, &arena);
        for (const half& e : edges) {
            incident[next[e.x]++] = {e.y, e.w};
            incident[next[e.y]++] = {e.x, e.w};
        }
    }
    adjacency adj(static_cast<std::size_t>(n), &arena);
    for (i32 x = 0; x < n; ++x)
        for (i32 k = start[x]; k < start[x + 1]; ++k)
            adj[x].try_emplace(incident[k].first, incident[k].second);  // a later edge between the two is dropped
    graph_jumps::write_line(solve(adj, price));
    frame::out.flush();
}

int main() { return frame::run("jumpdist_sortedsweep", frame::B, test_case); }
