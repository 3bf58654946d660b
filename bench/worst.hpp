#pragma once
// Worst-case input families: for each program, the inputs its own cost
// analysis says are dearest within its limits, as one named generator of a
// size. bench_gen prints them, bench/run --scaling times each program on
// its family at growing sizes, and the tests take the small ones.
#include <cstdint>
#include <string>
#include <string_view>

#include "workloads.hpp"

namespace workloads {

// Sweeps that revisit: vertex 1 of price 0 jumps to a hub; k vertices hang
// on the hub by weight-1 edges and on vertex 1 by heavy edges, so they hold
// a layer-1 distance of 1 that no jump improves; s vertices of price 1 hang
// on vertex 1 by weight-0 edges, and each of their jump sweeps meets all k.
// A sweep that kept the k in its set would take k * s steps. size = k = s.
inline std::string sweep_revisit(std::int64_t size) {
    const std::int64_t k = size, s = size, n = 2 + k + s;
    const std::int64_t hub = 2;  // vertices 3 .. k + 2 hang on it, k + 3 .. n on vertex 1
    text t;
    t.str("1\n").num(n).put(' ').num(2 * k + s).put('\n');
    t.str("0 1");
    for (std::int64_t v = 3; v <= n; ++v) t.put(' ').num(v <= k + 2 ? 5 : 1);
    t.put('\n');
    for (std::int64_t v = 3; v <= k + 2; ++v) {
        t.num(hub).put(' ').num(v).str(" 1\n");
        t.str("1 ").num(v).str(" 1000000000\n");
    }
    for (std::int64_t v = k + 3; v <= n; ++v) t.str("1 ").num(v).str(" 0\n");
    return std::move(t.s);
}

// A star whose every leaf lowers the jump value of all the others: leaf v
// hangs on vertex 1 by weight v and has price 3n - 2v, so the leaves settle
// in order of v and each one's jump, 3n - v, is cheaper than the last for
// every other leaf. A search that pushes an entry per improvement pushes
// about n^2 of them, all but n of them outdated. size = n.
inline std::string star_frontier(std::int64_t size) {
    const std::int64_t n = size;
    text t;
    t.str("1\n").num(n).put(' ').num(n - 1).put('\n');
    for (std::int64_t v = 1; v <= n; ++v) t.num(3 * n - 2 * v).put(v < n ? ' ' : '\n');
    for (std::int64_t v = 2; v <= n; ++v) t.str("1 ").num(v).put(' ').num(v).put('\n');
    return std::move(t.s);
}

// A worst-case family: its name, the program whose cost it attacks, and
// the input of a size.
struct family {
    std::string_view name;
    std::string_view program;
    std::string (*make)(std::int64_t size);
};

inline constexpr family families[] = {
    {"sweep-revisit", "jumpdist_setsweep", sweep_revisit},
    {"star-frontier", "jumpdist_fullscan", star_frontier},
};

// The family called `name`, or null.
inline const family* find_family(std::string_view name) {
    for (const family& f : families)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace workloads
