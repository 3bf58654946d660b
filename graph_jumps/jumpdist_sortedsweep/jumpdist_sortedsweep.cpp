// jumpdist_sortedsweep: least cost from vertex 1 to every vertex with at
// most one jump. Edge distances first; then the jump sources, in increasing
// order of distance plus price, each hand their value to every vertex not
// yet handed one that is not their neighbour; then a second edge search
// from all labels. Of several edges between two vertices the first counts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "frame/idle_file.hpp"
#include "graph_jumps/bit_set.hpp"
#include "graph_jumps/format.hpp"
#include "graph_jumps/lists.hpp"
#include "graph_jumps/node_pool.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Starting distance and no-route answer.
constexpr i64 inf = 10000000000000000;
// Largest jump price: a distance is never above inf, so distance plus price
// stays within 64 bits. Weights are 32-bit and need no bound of their own.
constexpr i64 max_price = INT64_MAX - inf;

// Per vertex, a map from neighbour to weight: its (neighbour, weight)
// entries sorted by neighbour, one per neighbour, held as offsets into one
// array. The maps are built once and never change, so a sorted list serves
// as an ordered map: the searches visit it in ascending order as a tree's
// walk would, the sweep looks neighbours up with a cursor that only moves
// forward, and there is no node per entry.
using adjacency = graph_jumps::lists<std::pair<i32, i64>>;

// Two idle files in the working directory, held from the run's start; no
// data passes through them. The output file is opened for appending, so a
// file of that name keeps what it holds.
frame::idle_file in("input.txt", frame::idle_file::read);
frame::idle_file out("output.txt", frame::idle_file::append);

// Lowers `dist` in place by Dijkstra over the edges, starting with every
// vertex in the ordered set at its current distance; outdated pairs are
// skipped when they surface. The set's nodes come from the resource of
// `dist`, a node pool, so the nodes one search frees serve its later pairs
// and the next search. O((n + m) log n).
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
// each source's neighbours (2m in all); its look-ups move a cursor forward
// through the source's sorted map, at most its length in all: O(n + m)
// beyond the searches' O((n + m) log n). Everything it builds comes from
// `mem`.
std::pmr::vector<i64> solve(const adjacency& adj, std::span<const i64> price, std::pmr::memory_resource* mem) {
    const i32 n = static_cast<i32>(adj.size());
    std::pmr::vector<i64> dist(static_cast<std::size_t>(n), inf, mem);
    dist[0] = 0;
    dijkstra(adj, dist);

    // The values are fixed by the first search; handed-out values never
    // change them.
    std::pmr::vector<std::pair<i64, i32>> order(static_cast<std::size_t>(n), mem);
    for (i32 i = 0; i < n; ++i) order[i] = {dist[i] + price[i], i};
    std::sort(order.begin(), order.end());
    // The remaining set as bits (ascending visits, erase, emptiness, in n/8
    // bytes instead of a tree node per member); a vertex handed a value
    // leaves it at its visit.
    graph_jumps::bit_set remaining(static_cast<std::size_t>(n), 0, mem);
    for (auto [c, v] : order) {
        if (remaining.empty()) break;
        const auto near = adj[v];
        std::size_t j = 0;  // the first neighbour of v not below u
        for (std::size_t at = remaining.next(0); at != graph_jumps::bit_set::none; at = remaining.next(at + 1)) {
            const i32 u = static_cast<i32>(at);
            while (j < near.size() && near[j].first < u) ++j;
            if (j < near.size() && near[j].first == u) continue;  // a neighbour stays for a later source
            if (c < dist[u]) dist[u] = c;
            remaining.erase(at);
        }
    }

    dijkstra(adj, dist);
    return dist;
}

// First block of every test case's arena: a small test case allocates
// nothing beyond it, a large one takes further blocks from the heap.
alignas(std::max_align_t) std::byte first_block[1 << 16];

// One test case: read the prices and the first edge of every joined pair,
// solve, print the line and flush it. O(m log m) around solve.
void test_case() {
    const i32 n = frame::in.i32(0, INT32_MAX, "n");
    const i32 m = frame::in.i32(0, INT32_MAX, "m");
    // What has its final size when made comes from one arena given back
    // whole at the end of the test case, through a node pool that hands
    // the queue's freed nodes to its next pairs; the prices and edges,
    // growing while read, come from the heap, which reuses what they give
    // back.
    std::pmr::monotonic_buffer_resource arena(first_block, sizeof first_block);
    graph_jumps::node_pool pool(&arena);
    // Prices first: memory grows with the input actually present.
    const std::vector<i64> price = graph_jumps::read_prices(n, max_price);
    std::pmr::vector<graph_jumps::edge> edges(std::pmr::new_delete_resource());
    graph_jumps::read_edges(n, m, edges, INT32_MAX);
    if (n == 0) {
        frame::out.put('\n');
        frame::out.flush();
        return;
    }
    // Every vertex's entries in input order, the weight standing in for the
    // edge's number; sorted, the first edge of each neighbour comes first,
    // and it alone is kept, with its weight widened to 64 bits.
    adjacency adj(&pool);
    graph_jumps::fill(adj, static_cast<std::size_t>(n), [&](auto emit) {
        for (i32 e = 0; e < m; ++e) {
            emit(edges[e].u, {edges[e].v, e});
            emit(edges[e].v, {edges[e].u, e});
        }
    });
    std::size_t kept = 0;
    for (i32 x = 0; x < n; ++x) {
        const auto list = adj[x];
        std::sort(list.begin(), list.end());
        adj.start[x] = kept;
        for (std::size_t k = 0; k < list.size(); ++k)
            if (k == 0 || list[k].first != list[k - 1].first)  // a later edge between the two is dropped
                adj.entries[kept++] = {list[k].first, edges[list[k].second].w};
    }
    adj.start[n] = kept;
    adj.entries.resize(kept);
    edges = {};
    graph_jumps::write_line(solve(adj, price, &pool));
    frame::out.flush();
}

// What --help says.
constexpr frame::about about{
    "Graph with jumps: the least cost from vertex 1 to every vertex with at "
    "most one jump, the jump sources swept in order of cost between two "
    "searches; the first of parallel edges counts. Holds input.txt and "
    "output.txt of the working directory open, and passes no data through them.",
    graph_jumps::help_reads, graph_jumps::help_writes, "graph_jumps.md"};

int main(int argc, char** argv) { return frame::run("jumpdist_sortedsweep", frame::B, {argc, argv, about}, test_case); }
