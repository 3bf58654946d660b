// jumpdist_edgeonly: shortest distances from vertex 1 over the edges alone;
// the jump prices are read and never used.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <set>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "graph_jumps/format.hpp"
#include "graph_jumps/lists.hpp"
#include "graph_jumps/node_pool.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Vertices per test case: the fixed global arrays hold this many.
constexpr i32 max_n = 200010;
// Starting distance and no-route answer. Weights are 32-bit, so a route
// over at most n - 1 edges costs below 2^31 * max_n, far below inf, and
// every sum stays within 64 bits.
constexpr i64 inf = 10000000000000000;

// Per vertex, its (neighbour, weight) pairs: one list per vertex, held as
// offsets into one array, whose capacity stays for later test cases.
graph_jumps::lists<std::pair<i32, i32>> g;
// The jump prices. Nothing reads them, but the method stores them: kept on
// purpose, not dead code.
i32 c[max_n];
i64 dist1[max_n];

// First block of every test case's arena: a small test case allocates
// nothing beyond it, a large one takes further blocks from the heap.
alignas(std::max_align_t) std::byte first_block[1 << 16];

// One test case: read, sort the lists, search, print. Dijkstra with the
// ordered set as priority queue (decrease-key as erase plus insert):
// O((n + m) log n) plus O(m log m) for the sorting.
void solve() {
    const i32 n = frame::in.i32(0, max_n, "n");
    const i32 m = frame::in.i32(0, INT32_MAX, "m");
    std::fill(dist1, dist1 + n, inf);
    for (i32 i = 0; i < n; ++i) c[i] = frame::in.i32(0, INT32_MAX, "jump price");
    graph_jumps::read_lists(n, m, g);
    if (n == 0) {
        frame::out.put('\n');
        return;
    }
    // The method sorts every list by neighbour and weight before the search.
    // No answer depends on that order: kept on purpose, not dead code.
    for (i32 i = 0; i < n; ++i) std::ranges::sort(g[i]);

    // The queue's nodes come from a pool over the test case's arena: a node
    // that leaves the queue is the next one to enter it.
    std::pmr::monotonic_buffer_resource arena(first_block, sizeof first_block);
    graph_jumps::node_pool pool(&arena);
    std::pmr::set<std::pair<i64, i32>> queue(&pool);
    dist1[0] = 0;
    queue.emplace(0, 0);
    while (!queue.empty()) {
        const i32 x = queue.begin()->second;
        queue.erase(queue.begin());
        for (auto [y, w] : g[x]) {
            const i64 cost = dist1[x] + w;
            if (cost < dist1[y]) {
                queue.erase({dist1[y], y});
                dist1[y] = cost;
                queue.emplace(cost, y);
            }
        }
    }
    graph_jumps::write_line({dist1, static_cast<std::size_t>(n)});
}

// What --help says.
constexpr frame::about about{
    "Graph with jumps, answered without jumps: the least cost from vertex 1 "
    "to every vertex over the edges alone, by Dijkstra.",
    graph_jumps::help_reads, graph_jumps::help_writes, "graph_jumps.md"};

int main(int argc, char** argv) { return frame::run("jumpdist_edgeonly", frame::A, {argc, argv, about}, solve); }
