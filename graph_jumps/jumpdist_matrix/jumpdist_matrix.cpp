// jumpdist_matrix: least cost from vertex 1 to every vertex with at most one
// jump, on an n-by-n weight matrix: edge distances first, then a jump from
// every vertex to every vertex no edge joins to it, then a second edge
// search from all labels. Of several edges between two vertices the one
// read last counts.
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

// Entries of the fixed global arrays.
constexpr i32 capacity = 200010;
// Vertices per test case: the matrix of 4-byte cells stays within 4 GiB.
constexpr i32 max_n = std::min<i32>(capacity, 32768);
// Starting distance and no-route answer. Weights and prices are 32-bit, so
// a route over at most n - 1 edges and one jump costs below 2^31 * max_n,
// far below inf, and every sum stays within 64 bits.
constexpr i64 inf = 10000000000000000;
// A cell no edge has written.
constexpr i32 no_edge = -1;

// The weight matrix: n rows of n cells, row after row in one buffer that
// keeps its memory from one test case to the next, so that it holds the
// largest test case's matrix so far and never two.
std::vector<i32> g;
i32 c[capacity];
i64 dist[capacity];
i64 dist1[capacity];

// Cells a row is tested in at once: a stretch whose cells are all no_edge
// (their bitwise and is all ones) holds no edge and is passed over whole.
constexpr i32 stretch = 32;
// Jump sources relaxed together.
constexpr i32 group = 8;

using queue_set = std::pmr::set<std::pair<i64, i32>>;

// Row x of the matrix.
const i32* row_of(i32 x, i32 n) { return g.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(n); }

// Dijkstra over the matrix from the labels already in `queue`, on dist,
// with the ordered set as priority queue. Every vertex taken scans its
// whole row, and every cell with an edge can lower a label: at most
// min(2m, n^2) decrease-keys, so O(n^2 + m log n). A decrease-key moves
// the label's own node to its new place, so the queue's memory grows with
// the labels (at most n), not with the decrease-keys.
void search(queue_set& queue, i32 n) {
    while (!queue.empty()) {
        const i32 x = queue.begin()->second;
        queue.erase(queue.begin());
        const i32* row = row_of(x, n);
        const i64 dx = dist[x];
        for (i32 y0 = 0; y0 < n; y0 += stretch) {
            const i32 end = std::min(n, y0 + stretch);
            if (end - y0 == stretch) {  // a short tail is walked directly
                i32 all = no_edge;
                for (i32 y = y0; y < y0 + stretch; ++y) all &= row[y];
                if (all == no_edge) continue;
            }
            for (i32 y = y0; y < end; ++y) {
                const i32 w = row[y];
                if (w == no_edge) continue;
                if (dx + w < dist[y]) {
                    auto node = queue.extract({dist[y], y});
                    dist[y] = dx + w;
                    if (node) {
                        node.value().first = dist[y];
                        queue.insert(std::move(node));
                    } else {
                        queue.emplace(dist[y], y);
                    }
                }
            }
        }
    }
}

// First block of every test case's arena for the queue's nodes: a small
// test case allocates nothing beyond it.
alignas(std::max_align_t) std::byte first_block[1 << 16];

// One test case: read, build the matrix, search, jump, search, print.
// O(n^2 + m log n) for the searches and n^2 for the jumps; 4 n^2 bytes
// for the matrix and O(n) besides.
void solve() {
    const i32 n = frame::in.i32(0, max_n, "n");
    const i32 m = frame::in.i32(0, INT32_MAX, "m");
    for (i32 i = 0; i < n; ++i) c[i] = frame::in.i32(0, INT32_MAX, "jump price");
    // Prices first: the matrix is built only for a test case that is there.
    // A larger one is made only once the last is given back: assign would
    // make it beside the old one, twice the memory of one matrix at worst.
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (cells > g.capacity()) std::vector<i32>().swap(g);
    g.assign(cells, no_edge);
    for (i32 e = 0; e < m; ++e) {
        const i32 u = frame::in.i32(1, n, "edge endpoint") - 1;
        const i32 v = frame::in.i32(1, n, "edge endpoint") - 1;
        const i32 w = frame::in.i32(0, INT32_MAX, "weight");
        g[static_cast<std::size_t>(u) * n + v] = w;  // a later edge between the same two overwrites
        g[static_cast<std::size_t>(v) * n + u] = w;
    }
    std::fill(dist, dist + n, inf);
    if (n == 0) {
        frame::out.put('\n');
        return;
    }

    std::pmr::monotonic_buffer_resource arena(first_block, sizeof first_block);
    queue_set queue(&arena);
    dist[0] = 0;
    queue.emplace(0, 0);
    search(queue, n);
    std::copy(dist, dist + n, dist1);

    // Jump values come from dist alone, so the loop order does not matter:
    // the sources are taken a few rows at a time, so that each label is
    // loaded and stored once per group instead of once per source.
    i32 i = 0;
    for (; i + group <= n; i += group) {
        const i32* row[group];
        i64 value[group];
        for (i32 k = 0; k < group; ++k) {
            row[k] = row_of(i + k, n);
            value[k] = dist[i + k] + c[i + k];
        }
        const i64 least = *std::min_element(value, value + group);
        for (i32 j0 = 0; j0 < n; j0 += stretch) {
            const i32 end = std::min(n, j0 + stretch);
            i32 all = 0;  // a short tail is walked directly
            if (end - j0 == stretch) {
                all = no_edge;
                for (i32 k = 0; k < group; ++k)
                    for (i32 j = j0; j < j0 + stretch; ++j) all &= row[k][j];
            }
            if (all == no_edge) {
                // No edge in this stretch of the group's rows: every source
                // reaches every target, so the least value is the one that
                // counts.
                for (i32 j = j0; j < end; ++j) dist1[j] = std::min(dist1[j], least);
                continue;
            }
            for (i32 j = j0; j < end; ++j) {
                i64 d = dist1[j];
                for (i32 k = 0; k < group; ++k)
                    if (row[k][j] == no_edge) d = std::min(d, value[k]);
                dist1[j] = d;
            }
        }
    }
    for (; i < n; ++i) {
        const i64 value = dist[i] + c[i];
        const i32* row = row_of(i, n);
        for (i32 j = 0; j < n; ++j)
            if (row[j] == no_edge) dist1[j] = std::min(dist1[j], value);
    }
    std::copy(dist1, dist1 + n, dist);

    for (i32 i = 0; i < n; ++i) queue.emplace(dist[i], i);
    search(queue, n);
    graph_jumps::write_line({dist, static_cast<std::size_t>(n)});
}

// What --help says.
constexpr frame::about about{
    "Graph with jumps: the least cost from vertex 1 to every vertex with at "
    "most one jump, on an n x n weight matrix, where the last of parallel "
    "edges counts.",
    graph_jumps::help_reads, graph_jumps::help_writes, "graph_jumps.md"};

int main(int argc, char** argv) { return frame::run("jumpdist_matrix", frame::A, {argc, argv, about}, solve); }
