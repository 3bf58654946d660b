// jumpdist_fullscan: least cost from vertex 1 to every vertex with at most
// one jump, by Dijkstra over (vertex, layer) states with a settled mark per
// state. A vertex settled before its jump marks its neighbours and then
// scans all n vertices, offering the jump to every unmarked one.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "graph_jumps/format.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Vertices per test case: the fixed global arrays hold this many.
constexpr i64 max_n = 200200;
// Starting distance and no-route answer: every byte 0x7f.
constexpr i64 inf = 0x7f7f7f7f7f7f7f7f;
// Weights are stored in 32 bits.
constexpr i64 max_weight = INT32_MAX;
// Largest jump price: a recorded distance stays below inf, so distance plus
// price stays within 64 bits.
constexpr i64 max_price = INT64_MAX - inf;
// Vertices the jump scan tests at once.
constexpr i64 stretch = 16;

i64 n, m;
std::vector<std::pair<i32, i32>> gr[max_n];  // (neighbour, weight)
i64 crr[max_n];
// Distances by layer, then vertex: the jump scan reads layer 1 of all n
// vertices in a row.
i64 dist[2][max_n];
unsigned char used[max_n][2];
unsigned char chk[max_n];
i64 res[max_n];

using entry = std::tuple<i64, i64, i64>;  // (vertex, layer, key: the negated distance)
std::vector<entry> frontier_store;

// Only the key is compared: equal keys leave in the heap's own order.
inline bool by_key(const entry& x, const entry& y) { return std::get<2>(x) < std::get<2>(y); }

// Drops the entries that can settle nothing, because their state is
// settled or their distance is above the state's, and makes a heap of the
// rest. An unsettled state keeps at most one entry, the one at its
// distance (a state gets an entry only when its distance falls), so at
// most `open` entries stay. O(size of the frontier).
void compact(std::vector<entry>& frontier) {
    std::erase_if(frontier, [](const entry& e) {
        const auto [x, layer, key] = e;
        return used[x][layer] || -key != dist[layer][x];
    });
    std::make_heap(frontier.begin(), frontier.end(), by_key);
}

// Dijkstra from vertex 1 over both layers; fills res[0..n-1]. Every settled
// state clears chk (n steps) and every state settled before the jump scans
// all n vertices; a jump can improve every layer-1 distance and push an
// entry for each, so O(n^2 log n + m log m) in the worst case. The
// frontier is compacted whenever it holds more than twice the entries
// that can still settle something, so its memory stays O(n + m) and the
// compactions cost O(1) per entry pushed.
void solve() {
    // The frontier is a heap over frontier_store, whose capacity stays for
    // later test cases; it is empty whenever solve starts or returns.
    std::vector<entry>& frontier = frontier_store;
    i64 open = 2 * n;  // states not yet settled
    auto add = [&](i64 y, i64 layer, i64 key) {
        frontier.emplace_back(y, layer, key);
        std::push_heap(frontier.begin(), frontier.end(), by_key);
        if (static_cast<i64>(frontier.size()) > 2 * open + 64) compact(frontier);
    };
    dist[0][0] = 0;
    add(0, 0, 0);
    while (!frontier.empty()) {
        std::pop_heap(frontier.begin(), frontier.end(), by_key);
        const auto [b, i, key] = frontier.back();
        frontier.pop_back();
        if (used[b][i]) continue;
        used[b][i] = 1;
        --open;
        std::memset(chk, 0, static_cast<std::size_t>(n));
        const i64 db = dist[i][b];
        for (auto [y, w] : gr[b]) {
            const i64 c = db + w;
            chk[y] = 1;  // a neighbour, whether or not it improves
            if (dist[i][y] > c) {
                dist[i][y] = c;
                add(y, i, -c);
            }
        }
        if (i != 0) continue;  // no second jump
        // Most vertices gain nothing from a jump: a stretch of vertices is
        // first tested as a whole (c - dist is negative only where the
        // layer-1 distance is greater; both lie in 0..inf), and only a
        // stretch with a greater distance is walked vertex by vertex.
        const i64 c = crr[b] + db;
        for (i64 x0 = 0; x0 < n; x0 += stretch) {
            const i64 end = std::min(n, x0 + stretch);
            i64 any = 0;
            for (i64 x = x0; x < end; ++x) any |= c - dist[1][x];
            if (any >= 0) continue;
            for (i64 x = x0; x < end; ++x) {
                if (x == b || chk[x]) continue;
                if (dist[1][x] > c) {
                    dist[1][x] = c;
                    add(x, 1, -c);
                }
            }
        }
    }
    for (i64 v = 0; v < n; ++v) res[v] = std::min(dist[0][v], dist[1][v]);
}

// One test case: reset the first n entries, read, solve, print. O(n + m)
// around solve.
void test_case() {
    n = frame::in.i64(0, max_n, "n");
    m = frame::in.i64(0, INT64_MAX, "m");
    for (i64 v = 0; v < n; ++v) {
        gr[v].clear();  // capacity stays for later test cases
        dist[0][v] = dist[1][v] = inf;
        used[v][0] = used[v][1] = 0;
    }
    for (i64 v = 0; v < n; ++v) crr[v] = frame::in.i64(0, max_price, "jump price");
    for (i64 e = 0; e < m; ++e) {
        const auto u = static_cast<i32>(frame::in.i64(1, n, "edge endpoint") - 1);
        const auto v = static_cast<i32>(frame::in.i64(1, n, "edge endpoint") - 1);
        const auto w = static_cast<i32>(frame::in.i64(0, max_weight, "weight"));
        gr[u].emplace_back(v, w);
        gr[v].emplace_back(u, w);
    }
    if (n > 0) solve();
    graph_jumps::write_line({res, static_cast<std::size_t>(n)});
}

// What --help says.
constexpr frame::about about{
    "Graph with jumps: the least cost from vertex 1 to every vertex with at "
    "most one jump, by Dijkstra over (vertex, layer), each jump scanning all "
    "n vertices.",
    graph_jumps::help_reads, graph_jumps::help_writes, "graph_jumps.md"};

int main(int argc, char** argv) { return frame::run("jumpdist_fullscan", frame::D, {argc, argv, about}, test_case); }
