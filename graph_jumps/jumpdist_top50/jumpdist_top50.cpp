// jumpdist_top50: cost from vertex 1 to every vertex over the edges, with at
// most one jump tried only from vertex 1 and from the 50 vertices of lowest
// jump price (ties broken by random keys). Edge distances first, then one
// pass of jumps from those sources, then a second edge search from all
// labels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "frame/random.hpp"
#include "graph_jumps/format.hpp"
#include "graph_jumps/lists.hpp"
#include "graph_jumps/node_pool.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Vertices per test case: the fixed global arrays hold this many.
constexpr i32 max_n = 200010;
// Starting distance and no-route answer. Weights and prices are 32-bit, so
// a route over at most n - 1 edges and one jump costs below 2^31 * max_n,
// far below inf, and every sum stays within 64 bits.
constexpr i64 inf = 10000000000000000;
// Jump sources besides vertex 1.
constexpr i32 sources = 50;

// Per vertex, its (neighbour, weight) pairs in input order: one list per
// vertex, held as offsets into one array, whose capacity stays for later
// test cases.
graph_jumps::lists<std::pair<i32, i32>> g;
i32 c[max_n];
i64 dist1[max_n];
i64 dist2[max_n];

using queue_set = std::pmr::set<std::pair<i64, i32>>;

// Dijkstra over the edges from the labels already in `queue`, on `d`, with
// the ordered set as priority queue (decrease-key as erase plus insert):
// O((n + m) log n).
void search(queue_set& queue, i64* d) {
    while (!queue.empty()) {
        const i32 x = queue.begin()->second;
        queue.erase(queue.begin());
        for (auto [y, w] : g[x]) {
            const i64 cost = d[x] + w;
            if (cost < d[y]) {
                queue.erase({d[y], y});
                d[y] = cost;
                queue.emplace(cost, y);
            }
        }
    }
}

// A joined pair (smaller, larger) as one number that orders as the pair.
inline std::uint64_t key(i32 a, i32 b) {
    return std::uint64_t(static_cast<std::uint32_t>(std::min(a, b))) << 32 | static_cast<std::uint32_t>(std::max(a, b));
}

// First block of every test case's arena: a small test case allocates
// nothing beyond it, a large one takes further blocks from the heap.
alignas(std::max_align_t) std::byte first_block[1 << 16];

// One test case: read, search, jump from the chosen sources, search again,
// print. O((n + m) log n) for the searches plus 51 n edge-set look-ups.
void solve() {
    const i32 n = frame::in.i32(0, max_n, "n");
    const i32 m = frame::in.i32(0, INT32_MAX, "m");
    std::fill(dist1, dist1 + n, inf);
    std::fill(dist2, dist2 + n, inf);
    for (i32 i = 0; i < n; ++i) c[i] = frame::in.i32(0, INT32_MAX, "jump price");
    // The edge set, the queue's nodes and the candidates come from one arena
    // given back whole at the end of the test case, the nodes through a pool
    // that hands a node the queue frees to its next pair.
    std::pmr::monotonic_buffer_resource arena(first_block, sizeof first_block);
    graph_jumps::node_pool pool(&arena);
    graph_jumps::read_lists(n, m, g);
    if (n == 0) {
        frame::out.put('\n');
        return;
    }
    // The edge set: the joined pairs sorted, each once, a flat ordered set
    // that answers a look-up by binary search as a tree does by descent,
    // in 8 bytes a pair instead of a node of 40. Every edge stands in the
    // lists of both its ends; the end with the smaller index gives its pair.
    std::pmr::vector<std::uint64_t> edges(&arena);
    edges.reserve(g.entries.size() / 2 + 1);
    for (i32 x = 0; x < n; ++x)
        for (auto [y, w] : g[x])
            if (x <= y) edges.push_back(key(x, y));
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    queue_set queue(&pool);
    dist1[0] = 0;
    queue.emplace(0, 0);
    search(queue, dist1);
    std::copy(dist1, dist1 + n, dist2);

    // One key per vertex, every test case, so the draws of a run do not
    // depend on which prices happen to be equal.
    std::pmr::vector<std::tuple<i32, i32, i32>> candidates(&arena);  // (price, key, vertex)
    candidates.reserve(static_cast<std::size_t>(n));
    for (i32 i = 0; i < n; ++i)
        candidates.emplace_back(c[i], static_cast<i32>(frame::uniform(frame::rng, static_cast<std::uint32_t>(n))), i);
    std::sort(candidates.begin(), candidates.end());

    // Jump values come from dist1 alone, so the order of sources does not
    // matter. A target whose label is already no dearer needs no look-up.
    auto jump_from = [&](i32 s, i32 p) {
        const i64 value = dist1[s] + p;
        for (i32 j = 0; j < n; ++j)
            if (value < dist2[j] && !std::binary_search(edges.begin(), edges.end(), key(s, j))) dist2[j] = value;
    };
    const i32 k = std::min(n, sources);
    for (i32 t = 0; t < k; ++t) jump_from(std::get<2>(candidates[t]), std::get<0>(candidates[t]));
    jump_from(0, c[0]);

    for (i32 i = 0; i < n; ++i) queue.emplace(dist2[i], i);
    search(queue, dist2);
    graph_jumps::write_line({dist2, static_cast<std::size_t>(n)});
}

// What --help says.
constexpr frame::about about{
    "Graph with jumps: the least cost from vertex 1 to every vertex, taking "
    "jumps only from vertex 1 and the 50 lowest jump prices, ties broken at "
    "random.",
    graph_jumps::help_reads, graph_jumps::help_writes, "graph_jumps.md"};

int main(int argc, char** argv) { return frame::run("jumpdist_top50", frame::A, {argc, argv, about}, solve); }
