#pragma once
// What several graph programs read and print alike: the edges of a test
// case as 32-bit fields, and the answer line.
#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "graph_jumps/lists.hpp"

namespace graph_jumps {

// An edge as read, with 0-based endpoints.
struct edge {
    std::int32_t u, v, w;
};

// Reads m edges of a test case with n vertices, all fields 32-bit:
// endpoints in 1..n, weights non-negative. Memory grows with the edges
// actually read. O(m).
inline void read_edges(std::int32_t n, std::int32_t m, std::pmr::vector<edge>& out) {
    out.reserve(static_cast<std::size_t>(std::min<std::int32_t>(m, 1 << 16)));
    for (std::int32_t e = 0; e < m; ++e) {
        const std::int32_t u = frame::in.i32(1, n, "edge endpoint") - 1;
        const std::int32_t v = frame::in.i32(1, n, "edge endpoint") - 1;
        const std::int32_t w = frame::in.i32(0, INT32_MAX, "weight");
        out.push_back({u, v, w});
    }
}

// Reads m edges as read_edges does and makes g the lists of n vertices, as
// fill_both_ways does. The edges are held on the heap until all are read,
// so that the lists are filled once at their final length, and given back
// then. O(n + m).
inline void read_lists(std::int32_t n, std::int32_t m, lists<std::pair<std::int32_t, std::int32_t>>& g) {
    std::pmr::vector<edge> read(std::pmr::new_delete_resource());
    read_edges(n, m, read);
    fill_both_ways(g, static_cast<std::size_t>(n), read);
}

// The answer line: every distance followed by one blank, then a newline.
inline void write_line(std::span<const std::int64_t> d) {
    for (std::int64_t x : d) {
        frame::out.num(x);
        frame::out.put(' ');
    }
    frame::out.put('\n');
}

}  // namespace graph_jumps
