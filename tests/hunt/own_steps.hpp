#pragma once
// Shrink steps the hunt tests define themselves, apart from the hunt's own
// list, to hold a shrunk test case to: a local minimum loses its finding on
// every one of them. Drop any vertex, edge, position, bad position, record
// or character (of a word, or before a record's last nine); lower any
// weight, price, participant number or word length to 0, 1, half of it or
// one less.
#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace own_steps {

using i64 = std::int64_t;

// The values 0, 1, half of x and x - 1 that lie below x.
inline std::vector<i64> smaller(i64 x) {
    std::vector<i64> out;
    for (i64 y : {i64{0}, i64{1}, x / 2, x - 1})
        if (y >= 0 && y < x && std::find(out.begin(), out.end(), y) == out.end()) out.push_back(y);
    return out;
}

inline std::vector<i64> numbers(std::istringstream& in, std::size_t count) {
    std::vector<i64> v(count);
    for (i64& x : v) in >> x;
    return v;
}

inline std::string joined(const std::vector<i64>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
    return s + "\n";
}

// A graph test case: n m, the prices, the edges as u v w.
struct graph {
    std::vector<i64> a;
    std::vector<std::array<i64, 3>> edges;

    explicit graph(const std::string& t) {
        std::istringstream in(t);
        std::size_t n = 0, m = 0;
        in >> n >> m;
        a = numbers(in, n);
        edges.resize(m);
        for (auto& e : edges) in >> e[0] >> e[1] >> e[2];
    }
    std::string text() const {
        std::string s = std::to_string(a.size()) + " " + std::to_string(edges.size()) + "\n" + joined(a);
        for (const auto& e : edges) s += joined({e[0], e[1], e[2]});
        return s;
    }
};

inline std::vector<std::string> graph_steps(const std::string& t) {
    const graph g(t);
    std::vector<std::string> out;
    const i64 n = static_cast<i64>(g.a.size());
    for (i64 v = 1; v <= n && n > 1; ++v) {  // every vertex, the others renumbered
        graph h = g;
        h.a.erase(h.a.begin() + (v - 1));
        h.edges.clear();
        for (auto e : g.edges) {
            if (e[0] == v || e[1] == v) continue;
            for (int j : {0, 1}) e[j] -= e[j] > v;
            h.edges.push_back(e);
        }
        out.push_back(h.text());
    }
    for (std::size_t e = 0; e < g.edges.size(); ++e) {
        graph h = g;
        h.edges.erase(h.edges.begin() + static_cast<std::ptrdiff_t>(e));
        out.push_back(h.text());
    }
    for (std::size_t e = 0; e < g.edges.size(); ++e)
        for (i64 w : smaller(g.edges[e][2])) {
            graph h = g;
            h.edges[e][2] = w;
            out.push_back(h.text());
        }
    for (std::size_t v = 0; v < g.a.size(); ++v)
        for (i64 x : smaller(g.a[v])) {
            graph h = g;
            h.a[v] = x;
            out.push_back(h.text());
        }
    return out;
}

// A permutation test case: n, p, k, the bad positions.
struct permutation {
    std::vector<i64> p;    // 1-based values
    std::vector<bool> bad;  // per position

    explicit permutation(const std::string& t) {
        std::istringstream in(t);
        std::size_t n = 0, k = 0;
        in >> n;
        p = numbers(in, n);
        in >> k;
        bad.assign(n, false);
        for (i64 b : numbers(in, k)) bad[static_cast<std::size_t>(b - 1)] = true;
    }
    std::string text() const {
        std::vector<i64> b;
        for (std::size_t i = 0; i < bad.size(); ++i)
            if (bad[i]) b.push_back(static_cast<i64>(i) + 1);
        return std::to_string(p.size()) + "\n" + joined(p) + std::to_string(b.size()) + "\n" + joined(b);
    }
};

inline std::vector<std::string> permutation_steps(const std::string& t) {
    const permutation g(t);
    std::vector<std::string> out;
    const i64 n = static_cast<i64>(g.p.size());
    // Position i and value i go: the position that held i takes what i
    // held, so the rest is still a permutation; the numbers above i move
    // down.
    for (i64 i = 1; i <= n; ++i) {
        permutation h = g;
        for (i64& v : h.p)
            if (v == i) v = g.p[static_cast<std::size_t>(i - 1)];
        h.p.erase(h.p.begin() + (i - 1));
        h.bad.erase(h.bad.begin() + (i - 1));
        for (i64& v : h.p) v -= v > i;
        out.push_back(h.text());
    }
    for (std::size_t i = 0; i < g.bad.size(); ++i)
        if (g.bad[i]) {
            permutation h = g;
            h.bad[i] = false;
            out.push_back(h.text());
        }
    return out;
}

// A log: n, the records.
inline std::vector<std::string> log_steps(const std::string& t) {
    std::istringstream in(t);
    std::size_t n = 0;
    in >> n;
    std::vector<std::string> records(n);
    for (std::string& r : records) in >> r;
    auto text = [](const std::vector<std::string>& rs) {
        std::string s = std::to_string(rs.size()) + "\n";
        for (const std::string& r : rs) s += r + " ";
        return s + "\n";
    };
    std::vector<std::string> out;
    for (std::size_t r = 0; r < n; ++r) {
        auto h = records;
        h.erase(h.begin() + static_cast<std::ptrdiff_t>(r));
        out.push_back(text(h));
    }
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t number = records[r].size() - 9;  // where the participant number starts
        for (std::size_t c = 0; c < number; ++c) {
            auto h = records;
            h[r].erase(c, 1);
            out.push_back(text(h));
        }
        for (i64 y : smaller(std::stoll(records[r].substr(number, 4)))) {
            auto h = records;
            h[r].replace(number, 4, std::to_string(10000 + y).substr(1));
            out.push_back(text(h));
        }
    }
    return out;
}

// A word: its length, then the word, which holds no white space.
inline std::vector<std::string> word_steps(const std::string& t) {
    std::istringstream in(t);
    i64 n = 0;
    std::string w;
    in >> n >> w;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < w.size() && w.size() > 1; ++i)
        out.push_back(std::to_string(n) + " " + std::string(w).erase(i, 1) + "\n");
    for (i64 y : smaller(n)) out.push_back(std::to_string(y) + " " + w + "\n");
    return out;
}

}  // namespace own_steps
