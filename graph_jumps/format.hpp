#pragma once
// What several graph programs read and print alike: the jump prices and
// the edges of a test case, and the answer line.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "graph_jumps/lists.hpp"

namespace graph_jumps {

// What every graph program's --help says of a test case and its answer.
inline constexpr std::string_view help_reads =
    "per test case n and m, the n jump prices and the m edges \"u v w\"";
inline constexpr std::string_view help_writes =
    "per test case one line, the least cost of a route from vertex 1 to each "
    "vertex, each followed by a blank (a vertex no route reaches gets the "
    "program's no-route value)";

// Reads n jump prices in 0..max. Memory grows with the prices actually
// read. O(n).
inline std::vector<std::int64_t> read_prices(std::int32_t n, std::int64_t max) {
    std::vector<std::int64_t> price;
    price.reserve(static_cast<std::size_t>(std::min<std::int32_t>(n, 1 << 16)));
    for (std::int32_t i = 0; i < n; ++i) price.push_back(frame::in.i64(0, max, "jump price"));
    return price;
}

// An edge as read, with 0-based endpoints and a weight of type W.
template <std::signed_integral W>
struct basic_edge {
    std::int32_t u, v;
    W w;
};
using edge = basic_edge<std::int32_t>;

// Reads m edges of a test case with n vertices: endpoints in 1..n, weights
// in 0..max_weight, read as W. Memory grows with the edges actually read.
// O(m).
template <std::signed_integral W>
void read_edges(std::int32_t n, std::int32_t m, std::pmr::vector<basic_edge<W>>& out, std::type_identity_t<W> max_weight) {
    out.reserve(static_cast<std::size_t>(std::min<std::int32_t>(m, 1 << 16)));
    for (std::int32_t e = 0; e < m; ++e) {
        const std::int32_t u = frame::in.i32(1, n, "edge endpoint") - 1;
        const std::int32_t v = frame::in.i32(1, n, "edge endpoint") - 1;
        const W w = frame::in.integer<W>(0, max_weight, "weight");
        out.push_back({u, v, w});
    }
}

// Reads m edges with 32-bit weights as read_edges does and makes g the
// lists of n vertices, as fill_both_ways does. The edges are held on the
// heap until all are read, so that the lists are filled once at their final
// length, and given back then. O(n + m).
inline void read_lists(std::int32_t n, std::int32_t m, lists<std::pair<std::int32_t, std::int32_t>>& g) {
    std::pmr::vector<edge> read(std::pmr::new_delete_resource());
    read_edges(n, m, read, INT32_MAX);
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
