#pragma once
// Random test cases from the regimes where the methods of a problem part:
// small graphs full of parallel edges and self-loops, dense graphs, zero
// costs, equal and distinct prices, graphs just above the 51 jump sources
// with the cheapest vertices cut off; permutations with fixed points and
// classes of one position; logs with text before the participant number,
// letters outside "A" to "F" and every verdict; words over a few
// neighbouring codes, also across the ends of a signed byte, and runs that
// step the cursor back. And the whole range of each format: costs at and
// near 10^9, 2^31 - 1, 2^32 and the largest cost the exact program reads,
// graphs of a few thousand vertices, permutations beyond the exhaustive
// search's n, logs of thousands of participants. Each regime writes one
// test case of a size; the same bytes for a given seed on every machine.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workloads.hpp"

namespace workloads {

namespace regime_parts {

// Weights and prices mostly tiny, zero often, now and then large.
inline std::int64_t small_cost(draw& g, std::int64_t size) {
    switch (g.below(4)) {
        case 0: return 0;
        case 1: return g.between(0, 3);
        case 2: return g.between(0, 10 + size);
        default: return g.between(0, 1000000);
    }
}

// Prices of a graph of n vertices: all equal, all distinct, or small
// with many ties and zeros.
inline std::vector<std::int64_t> prices(draw& g, std::int64_t n, std::int64_t size) {
    std::vector<std::int64_t> a(static_cast<std::size_t>(n));
    switch (g.below(3)) {
        case 0: {
            const std::int64_t x = small_cost(g, size);
            std::fill(a.begin(), a.end(), x);
            break;
        }
        case 1: {
            std::iota(a.begin(), a.end(), std::int64_t{0});
            for (std::size_t i = a.size(); i > 1; --i) std::swap(a[i - 1], a[g.below(i)]);
            const std::int64_t step = g.between(1, 5);
            for (auto& x : a) x *= step;
            break;
        }
        default:
            for (auto& x : a) x = small_cost(g, size);
    }
    return a;
}

inline void graph_text(text& t, const std::vector<std::int64_t>& a,
                       const std::vector<std::pair<std::int64_t, std::int64_t>>& ends,
                       const std::vector<std::int64_t>& w) {
    t.num(static_cast<std::int64_t>(a.size())).put(' ').num(static_cast<std::int64_t>(ends.size())).put('\n');
    for (std::size_t i = 0; i < a.size(); ++i) t.num(a[i]).put(i + 1 < a.size() ? ' ' : '\n');
    for (std::size_t e = 0; e < ends.size(); ++e) t.num(ends[e].first).put(' ').num(ends[e].second).put(' ').num(w[e]).put('\n');
}

}  // namespace regime_parts

// A few vertices and many edges among few pairs: parallel edges of
// different weights and self-loops. n grows with size from 1 to 2 + size.
inline void small_multigraph(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t n = g.between(1, 2 + size);
    const std::int64_t m = static_cast<std::int64_t>(g.below(static_cast<std::uint64_t>(2 * n + size + 1)));
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs, ends;
    const std::int64_t distinct = g.between(1, 1 + n);
    for (std::int64_t i = 0; i < distinct; ++i) pairs.emplace_back(g.between(1, n), g.between(1, n));
    std::vector<std::int64_t> w;
    for (std::int64_t e = 0; e < m; ++e) {
        auto p = pairs[g.below(pairs.size())];
        if (g.below(2)) std::swap(p.first, p.second);
        ends.push_back(p);
        w.push_back(small_cost(g, size));
    }
    graph_text(t, prices(g, n, size), ends, w);
}

// Dense and complete graphs, now and then with a few edges missing and a
// few repeated at another weight: few jumps are allowed, and which edge of
// a pair counts decides the distances.
inline void dense_graph(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t n = g.between(2, 3 + size);
    const std::uint64_t missing = g.below(2) ? 0 : g.below(static_cast<std::uint64_t>(n));
    std::vector<std::pair<std::int64_t, std::int64_t>> ends;
    std::vector<std::int64_t> w;
    for (std::int64_t u = 1; u <= n; ++u)
        for (std::int64_t v = u + 1; v <= n; ++v) {
            if (missing && g.below(static_cast<std::uint64_t>(n)) < missing) continue;
            ends.emplace_back(u, v);
            w.push_back(small_cost(g, size));
            if (g.below(8) == 0) {
                ends.emplace_back(v, u);
                w.push_back(small_cost(g, size));
            }
        }
    for (std::size_t i = ends.size(); i > 1; --i) {
        const std::size_t j = g.below(i);
        std::swap(ends[i - 1], ends[j]);
        std::swap(w[i - 1], w[j]);
    }
    graph_text(t, prices(g, n, size), ends, w);
}

// Sparse graphs of random pairs, costs with zeros and ties, the prices
// all equal, all distinct or small.
inline void sparse_graph(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t n = g.between(1, 4 + 2 * size);
    const std::int64_t m = static_cast<std::int64_t>(g.below(static_cast<std::uint64_t>(2 * n + 1)));
    std::vector<std::pair<std::int64_t, std::int64_t>> ends;
    std::vector<std::int64_t> w;
    for (std::int64_t e = 0; e < m; ++e) {
        ends.emplace_back(g.between(1, n), g.between(1, n));
        w.push_back(small_cost(g, size));
    }
    graph_text(t, prices(g, n, size), ends, w);
}

// Just above the 51 jump sources (vertex 1 and the 50 lowest prices): 50
// to 53 cheap vertices that the edges do not join to vertex 1, and dearer
// ones around vertex 1, so that the best jumps start beyond the cheapest.
// n from 52 to 56 + size.
inline void beyond_fifty(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t cheap = g.between(50, 53);
    const std::int64_t n = cheap + 1 + g.between(1, 3 + size);
    const std::int64_t top = g.between(0, 2);  // the cheap prices lie in 0..top
    std::vector<std::int64_t> a(static_cast<std::size_t>(n));
    // Vertices 2 .. cheap + 1 are cheap; vertex 1 and the rest dearer.
    for (std::int64_t v = 1; v <= n; ++v)
        a[v - 1] = v >= 2 && v <= cheap + 1 ? g.between(0, top) : top + g.between(g.below(2), 20);
    std::vector<std::pair<std::int64_t, std::int64_t>> ends;
    std::vector<std::int64_t> w;
    const std::int64_t first_dear = cheap + 2;
    for (std::int64_t i = 0; i < 2 * (n - cheap); ++i) {
        const std::int64_t u = i % 3 == 0 ? 1 : g.between(first_dear, n), v = g.between(first_dear, n);
        ends.emplace_back(u, v);
        w.push_back(g.between(0, 20));
    }
    // A few edges from the dear side into the cheap vertices.
    for (std::uint64_t i = g.below(5); i > 0; --i) {
        ends.emplace_back(g.between(first_dear, n), g.between(2, cheap + 1));
        w.push_back(g.between(0, 20));
    }
    graph_text(t, a, ends, w);
}

// The largest cost jumpdist_setsweep reads, so that a distance below its
// no-route value plus one cost stays within 64 bits. The hunt reads the
// bound from the program's own refusal and passes that; bench_gen uses this.
inline constexpr std::int64_t widest_cost = std::numeric_limits<std::int64_t>::max() - 2500000000000000000;

namespace regime_parts {

// Costs at and near the 32-bit limits: 10^9 or 2^31 - 1, a little less, or
// about half. Two of them add up beyond 32 bits, and none lies beyond what
// a program that reads costs in 32 bits accepts.
inline std::int64_t large_cost(draw& g) {
    const std::int64_t x = g.below(2) ? 1000000000 : std::numeric_limits<std::int32_t>::max();
    switch (g.below(4)) {
        case 0: return x;
        case 1: return x - g.between(1, 2);
        case 2: return x / 2 + g.between(0, 1);
        default: return g.between(x / 2, x);
    }
}

// Costs over the whole 64-bit range up to `top`: at and near 2^31, 2^32,
// 2^53 (above it a double loses units), 10^16 (the no-route value of most
// graph programs), 2^62 (two of them overflow 63 bits) and `top` itself.
inline std::int64_t wide_cost(draw& g, std::int64_t top) {
    static constexpr std::int64_t marks[] = {std::int64_t{1} << 31, std::int64_t{1} << 32, std::int64_t{1} << 53,
                                             10000000000000000, std::int64_t{1} << 62};
    const std::size_t pick = g.below(std::size(marks) + 2);  // top twice as often
    const std::int64_t x = std::min(pick < std::size(marks) ? marks[pick] : top, top);
    switch (g.below(4)) {
        case 0: return x;
        case 1: return std::max<std::int64_t>(0, x - 1);
        case 2: return x == top ? x : x + 1;
        default: return x / 2;
    }
}

// A random tree on vertices 1..n, each vertex joined to one before it, so
// that routes from vertex 1 cross several edges; `extra` random edges more;
// the edges in random order.
inline void tree_and_more(draw& g, std::int64_t n, std::int64_t extra,
                          std::vector<std::pair<std::int64_t, std::int64_t>>& ends) {
    for (std::int64_t v = 2; v <= n; ++v) ends.emplace_back(g.between(1, v - 1), v);
    for (std::int64_t e = 0; e < extra; ++e) ends.emplace_back(g.between(1, n), g.between(1, n));
    for (std::size_t i = ends.size(); i > 1; --i) std::swap(ends[i - 1], ends[g.below(i)]);
    for (auto& e : ends)
        if (g.below(2)) std::swap(e.first, e.second);
}

}  // namespace regime_parts

// Weights and prices at and near 10^9 and 2^31 - 1 among small ones, on a
// tree from vertex 1 with a few edges more: a route of two such edges
// already costs more than 32 bits hold. Within every program's limits.
// n from 2 to 4 + size.
inline void large_costs(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t n = g.between(2, 4 + size);
    std::vector<std::pair<std::int64_t, std::int64_t>> ends;
    tree_and_more(g, n, static_cast<std::int64_t>(g.below(static_cast<std::uint64_t>(n))), ends);
    std::vector<std::int64_t> w, a(static_cast<std::size_t>(n));
    for (std::size_t e = 0; e < ends.size(); ++e) w.push_back(g.below(3) ? large_cost(g) : small_cost(g, size));
    const bool dear = g.below(2);  // jumps that cost as much as the edges, or small ones
    for (auto& x : a) x = dear && g.below(4) ? large_cost(g) : small_cost(g, size);
    graph_text(t, a, ends, w);
}

// Small graphs whose prices span the whole range up to `top`, the largest
// the exact program reads: near 2^31, 2^32, 2^53, 10^16, 2^62 and top,
// among small ones, vertex 1's always (its jump reaches every vertex no
// edge joins to it); the weights too in a quarter of them, the others'
// weights small or near the 32-bit limits, as programs that read prices
// wider than weights take them. A tree from vertex 1 with a few edges
// more, or a few random edges, so that jumps are open. n from 2 to
// 5 + size / 4.
inline void wide_costs_up_to(text& t, draw& g, std::int64_t size, std::int64_t top) {
    using namespace regime_parts;
    const std::int64_t n = g.between(2, 5 + size / 4);
    std::vector<std::pair<std::int64_t, std::int64_t>> ends;
    if (g.below(2))
        tree_and_more(g, n, static_cast<std::int64_t>(g.below(static_cast<std::uint64_t>(n + 1))), ends);
    else
        for (std::uint64_t e = g.below(static_cast<std::uint64_t>(n + 1)); e > 0; --e) ends.emplace_back(g.between(1, n), g.between(1, n));
    const bool wide_weights = g.below(4) == 0;
    std::vector<std::int64_t> w, a(static_cast<std::size_t>(n));
    for (std::size_t e = 0; e < ends.size(); ++e)
        w.push_back(wide_weights && g.below(2) ? wide_cost(g, top) : g.below(2) ? large_cost(g) : small_cost(g, size));
    for (std::size_t v = 0; v < a.size(); ++v) a[v] = v == 0 || g.below(2) ? wide_cost(g, top) : small_cost(g, size);
    graph_text(t, a, ends, w);
}

inline void wide_costs(text& t, draw& g, std::int64_t size) { wide_costs_up_to(t, g, size, widest_cost); }

// A sparse graph of a few thousand vertices, 1000 to 1000 + 20 size but at
// most 3000, on a tree from vertex 1 with as many edges more; costs small or
// near the 32-bit limits, the prices all equal, all distinct or small.
inline void big_graph(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t n = g.between(1000, 1000 + 20 * std::min<std::int64_t>(size, 100));
    std::vector<std::pair<std::int64_t, std::int64_t>> ends;
    tree_and_more(g, n, g.between(0, n), ends);
    std::vector<std::int64_t> w;
    const bool large = g.below(2);
    for (std::size_t e = 0; e < ends.size(); ++e) w.push_back(large && g.below(2) ? large_cost(g) : small_cost(g, size));
    graph_text(t, prices(g, n, size), ends, w);
}

namespace regime_parts {

// A random permutation of 1..n, 1-based.
inline std::vector<std::int64_t> shuffled(draw& g, std::int64_t n) {
    std::vector<std::int64_t> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), std::int64_t{1});
    for (std::size_t i = p.size(); i > 1; --i) std::swap(p[i - 1], p[g.below(i)]);
    return p;
}

// The test case with its bad positions in random order, one of them now
// and then listed twice.
inline void permutation_text(text& t, draw& g, const std::vector<std::int64_t>& p, std::vector<std::int64_t> bad) {
    for (std::size_t i = bad.size(); i > 1; --i) std::swap(bad[i - 1], bad[g.below(i)]);
    if (!bad.empty() && g.below(4) == 0) bad.push_back(bad[g.below(bad.size())]);
    t.num(static_cast<std::int64_t>(p.size())).put('\n');
    for (std::size_t i = 0; i < p.size(); ++i) t.num(p[i]).put(i + 1 < p.size() ? ' ' : '\n');
    if (p.empty()) t.put('\n');
    t.num(static_cast<std::int64_t>(bad.size())).put('\n');
    for (std::size_t i = 0; i < bad.size(); ++i) t.num(bad[i]).put(i + 1 < bad.size() ? ' ' : '\n');
    if (bad.empty()) t.put('\n');
}

// Each position bad with probability 1/2, or now and then one class of a
// single position.
inline std::vector<std::int64_t> bad_positions(draw& g, std::int64_t n) {
    std::vector<std::int64_t> bad;
    const bool lone = n >= 1 && g.below(5) == 0;
    const std::int64_t one = lone ? g.between(1, n) : 0;
    const bool lone_is_bad = g.below(2);
    for (std::int64_t i = 1; i <= n; ++i)
        if (lone ? (i == one) == lone_is_bad : g.below(2) == 1) bad.push_back(i);
    return bad;
}

}  // namespace regime_parts

// A random permutation of n positions with fixed points: each position of
// a random subset is made to hold its own value.
inline void fixed_points_of(text& t, draw& g, std::int64_t n) {
    using namespace regime_parts;
    std::vector<std::int64_t> p = shuffled(g, n);
    std::vector<std::int64_t> at(static_cast<std::size_t>(n + 1));
    for (std::int64_t i = 0; i < n; ++i) at[p[i]] = i;
    const std::uint64_t chance = g.between(1, 4);
    for (std::int64_t v = 1; v <= n; ++v) {
        if (g.below(chance) != 0) continue;
        const std::int64_t i = at[v], j = v - 1;  // value v moves to position v
        std::swap(p[i], p[j]);
        at[p[i]] = i;
        at[p[j]] = j;
    }
    permutation_text(t, g, p, bad_positions(g, n));
}

// Positions whose value has its own class, but for one bad position and
// one good one that hold each other's index: each class has one
// mismatched position, and its only displaced value is its own index.
// The other positions keep their class, some of them as fixed points.
// n at least 2.
inline void lone_mismatch_of(text& t, draw& g, std::int64_t n) {
    using namespace regime_parts;
    // Bad position x and good position y; the others of each class.
    const std::int64_t x = g.between(1, n);
    std::int64_t y = g.between(1, n - 1);
    y += y >= x;
    std::vector<std::int64_t> bad{x}, rest[2];
    for (std::int64_t i = 1; i <= n; ++i)
        if (i != x && i != y) {
            const bool b = g.below(2);
            if (b) bad.push_back(i);
            rest[b].push_back(i);
        }
    std::vector<std::int64_t> p(static_cast<std::size_t>(n));
    for (auto& cls : rest) {
        std::vector<std::int64_t> vals = cls;
        for (std::size_t i = vals.size(); i > 1; --i) std::swap(vals[i - 1], vals[g.below(i)]);
        for (std::size_t i = 0; i < cls.size(); ++i) p[cls[i] - 1] = vals[i];
    }
    p[x - 1] = y;
    p[y - 1] = x;
    permutation_text(t, g, p, bad);
}

// Any permutation of n positions and any classes.
inline void any_permutation_of(text& t, draw& g, std::int64_t n) {
    using namespace regime_parts;
    permutation_text(t, g, shuffled(g, n), bad_positions(g, n));
}

// The three shapes at a size: fixed points and any permutation of 0 to
// `size` positions, the lone mismatches of 2 to `size`.
inline void fixed_points(text& t, draw& g, std::int64_t size) { fixed_points_of(t, g, g.between(0, size)); }
inline void lone_mismatch(text& t, draw& g, std::int64_t size) {
    lone_mismatch_of(t, g, g.between(2, std::max<std::int64_t>(2, size)));
}
inline void any_permutation(text& t, draw& g, std::int64_t size) { any_permutation_of(t, g, g.between(0, size)); }

// The exhaustive search's largest n; bench_gen starts the permutations
// beyond it from here, the hunt from the bound the program itself states.
inline constexpr std::int64_t exhaustive_reach = 12;

// Permutations beyond the exhaustive search's reach, of any of the three
// shapes: n from `low` to low + 20 size, at most low + 2000.
inline void permutation_from(text& t, draw& g, std::int64_t size, std::int64_t low) {
    const std::int64_t n = g.between(low, low + 20 * std::min<std::int64_t>(size, 100));
    switch (g.below(3)) {
        case 0: fixed_points_of(t, g, n); break;
        case 1: lone_mismatch_of(t, g, n); break;
        default: any_permutation_of(t, g, n);
    }
}

inline void beyond_exhaustive(text& t, draw& g, std::int64_t size) { permutation_from(t, g, size, exhaustive_reach + 1); }

namespace regime_parts {

// Text before a participant number: one to three characters.
inline void record_prefix(text& t, draw& g) {
    static constexpr std::string_view prefix_chars = "xy0-_A9";
    for (std::uint64_t c = g.between(1, 3); c > 0; --c) t.put(prefix_chars[g.below(prefix_chars.size())]);
}

// The last nine characters of a record of participant `id`: letters within
// "A" to "F", or now and then outside when `strange`; verdicts of every
// kind with "OK" the most frequent.
inline void record_tail(text& t, draw& g, std::int64_t id, bool strange) {
    static constexpr std::string_view verdicts[] = {"OK", "OK", "OK", "WA", "TL", "RE", "ok", "Ok", "oK", "KO", "OO", "KK"};
    static constexpr std::string_view letters = "ABCDEF";
    static constexpr std::string_view others = "GZaf0@";
    const char digits[4] = {char('0' + id / 1000), char('0' + id / 100 % 10), char('0' + id / 10 % 10), char('0' + id % 10)};
    t.str({digits, 4}).put(g.below(2) ? '-' : '#');
    t.put(strange && g.below(3) == 0 ? others[g.below(others.size())] : letters[g.below(letters.size())]);
    t.put(g.below(2) ? '-' : ':').str(verdicts[g.below(std::size(verdicts))]);
}

}  // namespace regime_parts

// A log of 0 to 2 + size records by a few participant numbers: text before
// the number now and then, letters within "A" to "F" and now and then
// outside, verdicts of every kind with "OK" the most frequent.
inline void log_case(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t records = g.between(0, 2 + size);
    const std::int64_t people = g.between(1, 4);
    std::int64_t ids[4];
    for (auto& id : ids) id = g.between(0, 9999);
    const bool prefixes = g.below(2), strange = g.below(3) == 0;
    t.num(records).put('\n');
    for (std::int64_t r = 0; r < records; ++r) {
        if (prefixes && g.below(2)) record_prefix(t, g);
        record_tail(t, g, ids[g.below(static_cast<std::uint64_t>(people))], strange);
        t.put(r + 1 < records ? ' ' : '\n');
    }
    if (records == 0) t.put('\n');
}

// A log of many participants: 100 to 100 + 100 size distinct numbers, at
// most all 10000 there are, with one to three records each in random
// order; text before the number and letters outside "A" to "F" now and then.
inline void crowd_log(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::int64_t people = g.between(100, std::min<std::int64_t>(10000, 100 + 100 * size));
    std::vector<std::int64_t> ids(10000);
    std::iota(ids.begin(), ids.end(), std::int64_t{0});
    std::vector<std::int64_t> who;  // a participant per record
    for (std::int64_t i = 0; i < people; ++i) {
        std::swap(ids[static_cast<std::size_t>(i)], ids[static_cast<std::size_t>(i) + g.below(ids.size() - static_cast<std::size_t>(i))]);
        for (std::int64_t r = g.between(1, 3); r > 0; --r) who.push_back(ids[static_cast<std::size_t>(i)]);
    }
    for (std::size_t i = who.size(); i > 1; --i) std::swap(who[i - 1], who[g.below(i)]);
    const bool prefixes = g.below(2), strange = g.below(3) == 0;
    t.num(static_cast<std::int64_t>(who.size())).put('\n');
    for (std::size_t r = 0; r < who.size(); ++r) {
        if (prefixes && g.below(8) == 0) record_prefix(t, g);
        record_tail(t, g, who[r], strange);
        t.put(r + 1 < who.size() ? ' ' : '\n');
    }
}

namespace regime_parts {

// A byte a word may hold: neither white space nor NUL.
inline bool word_byte(int c) { return c != 0 && c != ' ' && (c < '\t' || c > '\r'); }

// The test case: the length the input gives, mostly the word's own, now
// and then another (the rule ignores it), then the word.
inline void word_text(text& t, draw& g, const std::string& w) {
    const std::int64_t len = static_cast<std::int64_t>(w.size());
    t.num(g.below(6) ? len : g.between(-3, len + 3)).put('\n').str(w).put('\n');
}

// The first code of a few neighbouring ones: letters, digits, and where
// signed and unsigned bytes part (127 and 128 are neighbours only
// unsigned; 255 and 0 only as signed bytes, but NUL ends the word).
inline int chain_base(draw& g) {
    static constexpr int bases[] = {'a', 'x', '0', '8', 'A', 0x7d, 0x7e, 0x7f, 0xfc, 0xfe, 0x01, 0x0e, '!'};
    return bases[g.below(std::size(bases))];
}

}  // namespace regime_parts

// Words of 1 to 1 + size characters drawn from 2 to 5 neighbouring codes,
// so that removals chain and the cursor steps back often.
inline void letter_chain(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const int base = chain_base(g);
    const int span = static_cast<int>(g.between(2, 5));
    std::vector<char> alphabet;
    for (int c = base; c < base + span && c <= 0xff; ++c)
        if (word_byte(c)) alphabet.push_back(static_cast<char>(c));
    if (alphabet.empty()) alphabet.push_back('a');
    std::string w(static_cast<std::size_t>(g.between(1, 1 + size)), ' ');
    for (char& c : w) c = alphabet[g.below(alphabet.size())];
    word_text(t, g, w);
}

namespace regime_parts {

// `len` characters of runs of neighbouring codes up and down ("abcd",
// "dcba", "aaa"), one after another.
inline std::string runs_of(draw& g, std::size_t len) {
    std::string w;
    const int base = chain_base(g);
    while (w.size() < len) {
        int c = base + static_cast<int>(g.below(4));
        const int step = static_cast<int>(g.below(3)) - 1;  // down, the same, up
        for (std::uint64_t r = g.between(1, 6); r > 0 && w.size() < len; --r, c += step)
            if (c >= 1 && c <= 0xff && word_byte(c)) w.push_back(static_cast<char>(c));
        if (w.empty()) w.push_back('a');
    }
    return w;
}

}  // namespace regime_parts

// Runs of neighbouring codes up and down, one after another: a long descent
// makes the cursor walk back over it.
inline void letter_runs(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    const std::size_t len = static_cast<std::size_t>(g.between(1, 1 + size));
    word_text(t, g, runs_of(g, len));
}

// Any bytes a word may hold, 1 to 1 + size of them.
inline void any_word(text& t, draw& g, std::int64_t size) {
    using namespace regime_parts;
    std::string w;
    for (std::int64_t len = g.between(1, 1 + size); static_cast<std::int64_t>(w.size()) < len;) {
        const int c = static_cast<int>(g.between(1, 0xff));
        if (word_byte(c)) w.push_back(static_cast<char>(c));
    }
    word_text(t, g, w);
}

// The longest word lettercollapse reads; the hunt reads the bound from the
// program's own refusal and passes that, bench_gen uses this.
inline constexpr std::int64_t longest_word = 200199;

// A word near the length limit `top`: top less 0 to 16 characters, now and
// then as much as a sixteenth less, mostly bytes of which no two are
// neighbours as signed bytes (letters two apart, 127 and 128 among them,
// which only unsigned bytes make neighbours), so that the walk over it
// costs no more than its length; then 0 to 200 characters of runs up and
// down that do collapse. Its length before it, its own.
inline void long_word_up_to(text& t, draw& g, std::int64_t top) {
    using namespace regime_parts;
    static constexpr std::string_view apart = "acegikmoqsuwy02468ACEGIKMOQSUWY\x7f\x80\x82\xc0\xf0";
    const std::int64_t len = std::max<std::int64_t>(1, top - (g.below(4) ? g.between(0, 16) : g.between(0, top / 16)));
    const std::int64_t tail = std::min<std::int64_t>(len, g.between(0, 200));
    std::string w(static_cast<std::size_t>(len - tail), ' ');
    for (char& c : w) c = apart[g.below(apart.size())];
    if (tail > 0) w += runs_of(g, static_cast<std::size_t>(tail));
    t.num(static_cast<std::int64_t>(w.size())).put('\n').str(w).put('\n');
}

inline void long_word(text& t, draw& g, std::int64_t) { long_word_up_to(t, g, longest_word); }

// A named regime: its name, its problem and one test case of a size.
struct regime {
    std::string_view name;
    std::string_view problem;
    void (*make)(text& t, draw& g, std::int64_t size);
};

inline constexpr regime regimes[] = {
    {"small-multigraph", "graph_jumps", small_multigraph},
    {"dense-graph", "graph_jumps", dense_graph},
    {"sparse-graph", "graph_jumps", sparse_graph},
    {"beyond-fifty", "graph_jumps", beyond_fifty},
    {"large-costs", "graph_jumps", large_costs},
    {"wide-costs", "graph_jumps", wide_costs},
    {"big-graph", "graph_jumps", big_graph},
    {"fixed-points", "permutation", fixed_points},
    {"lone-mismatch", "permutation", lone_mismatch},
    {"any-permutation", "permutation", any_permutation},
    {"beyond-exhaustive", "permutation", beyond_exhaustive},
    {"letter-chain", "letter_collapse", letter_chain},
    {"letter-runs", "letter_collapse", letter_runs},
    {"any-word", "letter_collapse", any_word},
    {"long-word", "letter_collapse", long_word},
    {"log", "top_solvers", log_case},
    {"crowd-log", "top_solvers", crowd_log},
};

// The regime called `name`, or null.
inline const regime* find_regime(std::string_view name) {
    for (const regime& r : regimes)
        if (r.name == name) return &r;
    return nullptr;
}

// `cases` test cases of `r` at `size`, the count first.
inline std::string regime_input(const regime& r, std::int64_t cases, std::int64_t size, std::uint64_t seed) {
    draw g(seed);
    text t;
    t.num(cases).put('\n');
    for (std::int64_t k = 0; k < cases; ++k) r.make(t, g, size);
    return std::move(t.s);
}

}  // namespace workloads
