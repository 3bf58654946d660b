#pragma once
// Seeded workloads of the benchmarks: valid inputs at the sizes the programs
// are meant for, the same bytes on every machine for a given seed (the
// draws are splitmix64 reduced by remainder, no library distribution).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace workloads {

// splitmix64: small, fast, and fully specified, so workloads do not depend
// on a standard library's distributions.
struct draw {
    std::uint64_t state;
    explicit draw(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n >= 1 (for the n used here the bias of the
    // remainder is below 2^-30).
    std::uint64_t below(std::uint64_t n) { return next() % n; }
    // Uniform in [lo, hi].
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo) + 1));
    }
};

// Text builder: numbers and separators appended to one string.
struct text {
    std::string s;
    text& num(std::int64_t v) {
        char b[24];
        auto r = std::to_chars(b, b + sizeof b, v);
        s.append(b, static_cast<std::size_t>(r.ptr - b));
        return *this;
    }
    text& put(char c) {
        s.push_back(c);
        return *this;
    }
    text& str(std::string_view v) {
        s.append(v);
        return *this;
    }
};

// Largest weight and jump price of the graph workloads.
inline constexpr std::int64_t max_cost = 1000000000;

// One graph test case: n vertices, m edges between distinct random
// endpoints, prices and weights in 1..max_cost.
inline void graph_case(text& t, draw& g, std::int64_t n, std::int64_t m) {
    t.num(n).put(' ').num(m).put('\n');
    for (std::int64_t i = 0; i < n; ++i) t.num(g.between(1, max_cost)).put(i + 1 < n ? ' ' : '\n');
    for (std::int64_t e = 0; e < m; ++e) {
        std::int64_t u = g.between(1, n), v = g.between(1, n);
        if (n > 1)
            while (v == u) v = g.between(1, n);
        t.num(u).put(' ').num(v).put(' ').num(g.between(1, max_cost)).put('\n');
    }
    if (n == 0) t.put('\n');
}

// `cases` graph test cases of n vertices and m edges each.
inline std::string graph(std::int64_t cases, std::int64_t n, std::int64_t m, std::uint64_t seed) {
    draw g(seed);
    text t;
    t.num(cases).put('\n');
    for (std::int64_t k = 0; k < cases; ++k) graph_case(t, g, n, m);
    return std::move(t.s);
}

// `cases` permutation test cases: a random permutation of 1..n and n/2
// distinct bad positions in random order.
inline std::string permutation(std::int64_t cases, std::int64_t n, std::uint64_t seed) {
    draw g(seed);
    text t;
    t.num(cases).put('\n');
    std::vector<std::int64_t> p(static_cast<std::size_t>(n)), pos(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < cases; ++k) {
        std::iota(p.begin(), p.end(), 1);
        std::iota(pos.begin(), pos.end(), 1);
        for (std::size_t i = p.size(); i > 1; --i) std::swap(p[i - 1], p[g.below(i)]);
        for (std::size_t i = pos.size(); i > 1; --i) std::swap(pos[i - 1], pos[g.below(i)]);
        const std::int64_t bad = n / 2;
        t.num(n).put('\n');
        for (std::int64_t i = 0; i < n; ++i) t.num(p[i]).put(i + 1 < n ? ' ' : '\n');
        t.num(bad).put('\n');
        for (std::int64_t i = 0; i < bad; ++i) t.num(pos[i]).put(i + 1 < bad ? ' ' : '\n');
        if (bad == 0) t.put('\n');
    }
    return std::move(t.s);
}

// One word test case: "a" followed by n - 1 "b", where every step of the
// cursor removes one letter near the front.
inline std::string one_long_word(std::int64_t n) {
    text t;
    t.str("1\n").num(n).put('\n').put('a');
    t.s.append(static_cast<std::size_t>(n - 1), 'b');
    t.put('\n');
    return std::move(t.s);
}

// `cases` words of `len` random lower-case letters.
inline std::string words(std::int64_t cases, std::int64_t len, std::uint64_t seed) {
    draw g(seed);
    text t;
    t.num(cases).put('\n');
    for (std::int64_t k = 0; k < cases; ++k) {
        t.num(len).put('\n');
        for (std::int64_t i = 0; i < len; ++i) t.put(static_cast<char>('a' + g.below(26)));
        t.put('\n');
    }
    return std::move(t.s);
}

// `cases` submission logs of `records` records each from `people` distinct
// participant numbers. Each participant can be accepted only for the first
// `skill` letters, skill in 0..5, so no score exceeds 5; about a third of
// the records within a participant's skill are accepted.
inline std::string logs(std::int64_t cases, std::int64_t records, std::int64_t people, std::uint64_t seed) {
    static constexpr std::string_view rejected[] = {"WA", "TL", "RE", "ML", "CE"};
    draw g(seed);
    text t;
    t.num(cases).put('\n');
    std::vector<int> ids(10000);
    std::iota(ids.begin(), ids.end(), 0);
    std::vector<int> skill(static_cast<std::size_t>(people));
    for (std::int64_t k = 0; k < cases; ++k) {
        // The first `people` entries of a partial shuffle are this log's numbers.
        for (std::int64_t i = 0; i < people; ++i) {
            std::swap(ids[i], ids[i + g.below(ids.size() - i)]);
            skill[i] = static_cast<int>(g.below(6));
        }
        t.num(records).put('\n');
        for (std::int64_t r = 0; r < records; ++r) {
            const auto who = g.below(static_cast<std::uint64_t>(people));
            const int letter = static_cast<int>(g.below(6));
            char rec[10];
            const int id = ids[who];
            rec[0] = static_cast<char>('0' + id / 1000);
            rec[1] = static_cast<char>('0' + id / 100 % 10);
            rec[2] = static_cast<char>('0' + id / 10 % 10);
            rec[3] = static_cast<char>('0' + id % 10);
            rec[4] = '-';
            rec[5] = static_cast<char>('A' + letter);
            rec[6] = '-';
            const bool ok = letter < skill[who] && g.below(3) == 0;
            const std::string_view v = ok ? std::string_view("OK") : rejected[g.below(5)];
            rec[7] = v[0];
            rec[8] = v[1];
            t.str({rec, 9}).put(r + 1 < records ? ' ' : '\n');
        }
        if (records == 0) t.put('\n');
    }
    return std::move(t.s);
}

// The named workloads of the benchmark table.
inline constexpr std::string_view names[] = {"g1", "g2", "g3", "p1", "p2", "p3", "w1", "w2", "s1", "s2"};

// The workload `name` for `seed`; empty for an unknown name.
inline std::string named(std::string_view name, std::uint64_t seed) {
    if (name == "g1") return graph(1, 200000, 200000, seed);
    if (name == "g2") return graph(10000, 20, 40, seed);
    if (name == "g3") return graph(1, 3000, 10000, seed);
    if (name == "p1") return permutation(1, 100000, seed);
    if (name == "p2") return permutation(1000, 100, seed);
    if (name == "p3") return permutation(200, 8, seed);
    if (name == "w1") return one_long_word(200199);
    if (name == "w2") return words(1000, 200, seed);
    if (name == "s1") return logs(1, 1000000, 5000, seed);
    if (name == "s2") return logs(10000, 100, 30, seed);
    return {};
}

}  // namespace workloads
