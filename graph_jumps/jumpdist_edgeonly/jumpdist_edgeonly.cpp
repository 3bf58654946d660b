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

using i32 = std::int32_t;
using i64 = std::int64_t;

// Vertices per test case: the fixed global arrays hold this many.
constexpr i32 max_n = 200010;
// Starting distance and no-route answer. Weights are 32-bit, so a route
// over at most n - 1 edges costs below 2^31 * max_n, far below inf, and
// every sum stays within 64 bits.
constexpr i64 inf = 10000000000000000;

std::vector<std::pair<i32, i32>> g[max_n];  // (neighbour, weight)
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
    for (i32 i = 0; i < n; ++i) g[i].clear();  // capacity stays for later test cases
    for (i32 i = 0; i < n; ++i) c[i] = frame::in.i32(0, INT32_MAX, "jump price");
    // The queue's nodes and the edges as read come from one arena that is
    // given back whole at the end of the test case.
    std::pmr::monotonic_buffer_resource arena(first_block, sizeof first_block);
    // The edges are held until all are read, so that every list is filled
    // once at its final length.
    std::pmr::vector<graph_jumps::edge> read(&arena);
    graph_jumps::read_edges(n, m, read);
    if (n == 0) {
        frame::out.put('\n');
        return;
    }
    // Each vertex's entries in input order, bucket by bucket, then copied
    // into its list in one go: the lists are written vertex after vertex
    // instead of at random.
    {
        std::pmr::vector<i32> start(static_cast<std::size_t>(n) + 1, 0, &arena);
        for (const graph_jumps::edge& e : read) {
            ++start[e.u + 1];
            ++start[e.v + 1];
        }
        for (i32 i = 0; i < n; ++i) start[i + 1] += start[i];
        std::pmr::vector<std::pair<i32, i32>> entries(2 * read.size(), &arena);
        std::pmr::vector<i32> next(start.begin(), start.end() - 1, &arena);
        for (const graph_jumps::edge& e : read) {
            entries[next[e.u]++] = {e.v, e.w};
            entries[next[e.v]++] = {e.u, e.w};
        }
        for (i32 i = 0; i < n; ++i) g[i].assign(entries.begin() + start[i], entries.begin() + start[i + 1]);
    }
    for (i32 i = 0; i < n; ++i) std::sort(g[i].begin(), g[i].end());

    std::pmr::set<std::pair<i64, i32>> queue(&arena);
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

int main() { return frame::run("jumpdist_edgeonly", frame::A, solve); }
