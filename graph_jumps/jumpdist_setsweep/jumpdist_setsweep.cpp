// jumpdist_setsweep: least cost from vertex 1 to every vertex with at most
// one jump, by Dijkstra on a two-layer graph with lazy deletion. A vertex's
// jump node, once settled, sweeps the ordered set of still unreached
// vertices in step with the vertex's sorted adjacency list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "graph_jumps/bit_set.hpp"
#include "graph_jumps/format.hpp"
#include "graph_jumps/lists.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Starting distance and no-route answer.
constexpr i64 inf = 2500000000000000000;
// Largest weight or price: a recorded distance stays below inf, so
// distance + cost stays within 64 bits.
constexpr i64 max_cost = INT64_MAX - inf;
// Nodes (vertices and their jump nodes, 2n in all) are numbered in 32 bits.
constexpr i32 max_n = INT32_MAX / 2;

using entry = std::pair<i32, i64>;  // (target node, weight)

// A frontier entry; the smallest (distance, node, layer) leaves first.
struct state {
    i64 d;
    i32 x, s;
};
inline bool before(const state& a, const state& b) {
    if (a.d != b.d) return a.d < b.d;
    if (a.x != b.x) return a.x < b.x;
    return a.s < b.s;
}

// The frontier: a binary heap over a growable array, smallest entry on top.
using heap = std::vector<state>;
struct after {
    bool operator()(const state& a, const state& b) const { return before(b, a); }
};

// Adds e. O(log n).
void push(heap& h, state e) {
    h.push_back(e);
    std::push_heap(h.begin(), h.end(), after{});
}

// Removes and returns the first entry; h is not empty. O(log n).
state pop(heap& h) {
    std::pop_heap(h.begin(), h.end(), after{});
    const state top = h.back();
    h.pop_back();
    return top;
}

// First block of every test case's arena: a small test case allocates
// nothing beyond it, a large one takes further blocks from the heap.
alignas(std::max_align_t) std::byte first_block[1 << 16];

// One test case: read, search, print. O((n + m) log n): the frontier takes
// at most one entry per relaxation; each vertex list is sorted once; a jump
// sweep visits members of `unreached` that either leave for good or are
// neighbours of the sweeping vertex, so all sweeps together make at most
// n + 2m visits.
void test_case() {
    const i32 n = frame::in.i32(0, max_n, "n");
    const i32 m = frame::in.i32(0, INT32_MAX, "m");
    // No vertex: an empty line. Edges then have no endpoint to name, and
    // reading the first one below ends the run with its error.
    if (n == 0 && m == 0) {
        frame::out.put('\n');
        return;
    }
    // What has its final size when made (the lists, the distances, the set)
    // comes from one arena given back whole at the end of the test case;
    // what grows or is dropped early (the prices and edges while read, the
    // frontier) comes from the heap, which reuses what they give back.
    std::pmr::monotonic_buffer_resource arena(first_block, sizeof first_block);
    // Prices first: memory grows with the input actually present.
    const std::vector<i64> price = graph_jumps::read_prices(n, max_cost);
    // adj: list k < n is the step to k's jump node, then k's edges in input
    // order. The lists of the jump nodes are empty and not stored: only
    // vertices are ever relaxed. The edges are held until all are read, so
    // that the lists are filled once at their final length.
    graph_jumps::lists<entry> adj(&arena);
    {
        std::pmr::vector<graph_jumps::basic_edge<i64>> edges(std::pmr::new_delete_resource());
        graph_jumps::read_edges(n, m, edges, max_cost);
        graph_jumps::fill(adj, static_cast<std::size_t>(n), [&](auto emit) {
            for (i32 i = 0; i < n; ++i) emit(i, {n + i, price[i]});
            for (const auto& e : edges) {
                emit(e.u, {e.v, e.w});
                emit(e.v, {e.u, e.w});
            }
        });
    }

    std::pmr::vector<i64> layer_dist[2] = {std::pmr::vector<i64>(2 * std::size_t(n), inf, &arena),
                                           std::pmr::vector<i64>(2 * std::size_t(n), inf, &arena)};
    layer_dist[0][0] = 0;
    // The ordered set of unreached vertices, as bits (ascending visits,
    // erase, emptiness, in n/8 bytes instead of a tree node per member).
    // Vertex 0 is never a member, and jump nodes are never members either.
    graph_jumps::bit_set unreached(static_cast<std::size_t>(n), 1, &arena);
    heap frontier;
    push(frontier, {0, 0, 0});

    auto relax = [&](i32 x, i32 s) {
        std::pmr::vector<i64>& d = layer_dist[s];
        for (auto [y, w] : adj[x]) {
            const i64 c = d[x] + w;
            if (d[y] > c) {
                d[y] = c;
                push(frontier, {c, y, s});
            }
        }
    };
    while (!frontier.empty()) {
        const auto [d, x, s] = pop(frontier);
        if (d != layer_dist[s][x]) continue;
        if (s == 1) {
            if (x < n) relax(x, 1);  // a jump node in layer 1 leads nowhere
            continue;
        }
        if (x < n) {
            unreached.erase(x);
            relax(x, 0);
            continue;
        }
        // Jump node of u: sort u's list once, then sweep the unreached.
        const i32 u = x - n;
        const std::span<entry> list = adj[u];
        std::ranges::sort(list);
        if (unreached.empty()) continue;
        const i64 c = layer_dist[0][u] + price[u];
        std::size_t j = 0;
        for (std::size_t at = unreached.next(0); at != graph_jumps::bit_set::none; at = unreached.next(at + 1)) {
            const i32 y = static_cast<i32>(at);
            while (j < list.size() && list[j].first < y) ++j;
            if (j < list.size() && list[j].first == y) {
                ++j;  // a neighbour: no jump to it
                continue;
            }
            if (layer_dist[1][y] > c) {
                layer_dist[1][y] = c;
                push(frontier, {c, y, 1});
            }
            // y leaves even when its layer-1 distance is already no
            // greater: jump nodes settle in non-decreasing order of c, so
            // no later sweep could improve it, and visiting it again would
            // make the sweeps quadratic.
            unreached.erase(at);
        }
    }

    for (i32 i = 0; i < n; ++i) {
        frame::out.num(std::min(layer_dist[0][i], layer_dist[1][i]));
        frame::out.put(' ');
    }
    frame::out.put('\n');
}

// What --help says.
constexpr frame::about about{
    "Graph with jumps: the least cost from vertex 1 to every vertex with at "
    "most one jump, by Dijkstra on two layers, the jump targets found by a "
    "sweep of the unreached set.",
    graph_jumps::help_reads, graph_jumps::help_writes, "graph_jumps.md"};

int main(int argc, char** argv) { return frame::run("jumpdist_setsweep", frame::C, {argc, argv, about}, test_case); }
