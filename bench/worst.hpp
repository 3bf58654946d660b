#pragma once
// Worst-case input families: for each program, the inputs its own cost
// analysis says are dearest within its limits, as one named generator of a
// size. bench_gen prints them, bench/run --scaling times each program on
// its family at growing sizes, and the tests take the small ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "permutation/permfix_exhaustive/bound.hpp"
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

// A complete graph on n vertices whose every settled vertex lowers the
// distance of every vertex settled after it: vertex i and j > i (0-based)
// are joined by weight 2 (j - i) - 1, so vertex j ends at distance j and
// the route through i costs 2 j - i - 1, less for every later i. All
// prices are equal and no jump is possible. n (n - 1) / 2 decrease-keys.
inline void complete_case(text& t, std::int64_t n) {
    t.num(n).put(' ').num(n * (n - 1) / 2).put('\n');
    for (std::int64_t v = 0; v < n; ++v) t.put('1').put(v + 1 < n ? ' ' : '\n');
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = i + 1; j < n; ++j) t.num(i + 1).put(' ').num(j + 1).put(' ').num(2 * (j - i) - 1).put('\n');
}

// The complete graph above as one test case; size = n.
inline std::string complete_decrease(std::int64_t size) {
    text t;
    t.str("1\n");
    complete_case(t, size);
    return std::move(t.s);
}

// The complete graph with about `size` edges: n is the largest with
// n (n - 1) / 2 <= size (at least 2), so the input grows with size.
inline std::string dense_decrease(std::int64_t size) {
    std::int64_t n = static_cast<std::int64_t>(std::sqrt(2.0 * static_cast<double>(size))) + 1;
    while (n > 2 && n * (n - 1) / 2 > size) --n;
    text t;
    t.str("1\n");
    complete_case(t, std::max<std::int64_t>(n, 2));
    return std::move(t.s);
}

// n >= 1 vertices on a path of weight-1 edges: every vertex is settled, so
// a search that scans a whole row per settled vertex reads all n^2 cells,
// while the input stays linear in n.
inline void path_case(text& t, std::int64_t n) {
    t.num(n).put(' ').num(n - 1).put('\n');
    for (std::int64_t v = 0; v < n; ++v) t.put('1').put(v + 1 < n ? ' ' : '\n');
    for (std::int64_t v = 1; v < n; ++v) t.num(v).put(' ').num(v + 1).str(" 1\n");
}

// The path above as one test case; size = n.
inline std::string wide_path(std::int64_t size) {
    text t;
    t.str("1\n");
    path_case(t, size);
    return std::move(t.s);
}

// Two paths, of `first` (at least 1) and then of n vertices: a matrix
// made anew for a larger test case while the last one's is still held
// would need both.
inline std::string two_paths(std::int64_t first, std::int64_t n) {
    text t;
    t.str("2\n");
    path_case(t, std::max<std::int64_t>(first, 1));
    path_case(t, n);
    return std::move(t.s);
}

// Paths of n - 1 and n vertices: the second matrix hardly larger, so two
// at once would need twice the memory of one. size = n.
inline std::string regrow_by_one(std::int64_t size) { return two_paths(size - 1, size); }

// Paths of n / sqrt(2) and n vertices (23170 and 32768 at the largest n):
// the second matrix twice the cells of the first, 1.5 times one with both.
inline std::string regrow_double(std::int64_t size) {
    return two_paths(static_cast<std::int64_t>(static_cast<double>(size) / std::sqrt(2.0)), size);
}

// No edge at all: vertex 1's jump reaches every other vertex, and each
// price takes two bytes of input (a digit and a blank), so the memory per
// vertex is the most the input can ask for per byte. size = n.
inline std::string jump_only(std::int64_t size) {
    const std::int64_t n = size;
    text t;
    t.str("1\n").num(n).str(" 0\n");
    for (std::int64_t v = 0; v < n; ++v) t.put(static_cast<char>('0' + (v * 7 + 3) % 10)).put(v + 1 < n ? ' ' : '\n');
    return std::move(t.s);
}

// Fifty sources whose every jump lowers every label, so that every target
// is looked up in the edge set once per source. Vertex 1 has price 1000;
// source t (t = 0..49, vertex t + 2) has price t and hangs on vertex 1 by
// weight 10^6 - 2t, so the sources, taken in order of price, offer the
// falling values 10^6 - t, and vertex 1's own jump, 1000, is lower still.
// The `size` targets share one price (10^6) and lie on a path of their
// own that no edge joins to the rest, so the edge set grows with them and
// every label starts unreached. size = targets; n = size + 51.
inline std::string every_lookup(std::int64_t size) {
    constexpr std::int64_t sources = 50, top = 1000000;
    const std::int64_t n = size + sources + 1, first = sources + 2;  // targets are first..n
    text t;
    t.str("1\n").num(n).put(' ').num(sources + size - 1).put('\n');
    t.str("1000");
    for (std::int64_t s = 0; s < sources; ++s) t.put(' ').num(s);
    for (std::int64_t v = first; v <= n; ++v) t.put(' ').num(top);
    t.put('\n');
    for (std::int64_t s = 0; s < sources; ++s) t.str("1 ").num(s + 2).put(' ').num(top - 2 * s).put('\n');
    for (std::int64_t v = first; v < n; ++v) t.num(v).put(' ').num(v + 1).str(" 1\n");
    return std::move(t.s);
}

// Jump sources whose neighbours all remain for later sources: s sources
// (vertices 2..s + 1) hang on vertex 1 by weights 1..s and have price 0,
// so they come first in the sweep order; each is joined to all k blocked
// vertices, which therefore stay in the sweep's set through all s sweeps
// until vertex 1 (price 4s) hands them its jump. The weights, 2 (s - t)
// from source t, make every source lower every blocked distance in the
// first search too. size is about the edge count: s = min(64, size),
// k = size / s, m = s (k + 1), at most size + 64.
inline std::string neighbour_sweep(std::int64_t size) {
    const std::int64_t s = std::min<std::int64_t>(64, size), k = std::max<std::int64_t>(1, size / s);
    const std::int64_t n = 1 + s + k;
    text t;
    t.str("1\n").num(n).put(' ').num(s * (k + 1)).put('\n');
    t.num(4 * s);
    for (std::int64_t v = 0; v < s; ++v) t.str(" 0");
    for (std::int64_t v = 0; v < k; ++v) t.str(" 1000000");
    t.put('\n');
    for (std::int64_t v = 0; v < s; ++v) t.str("1 ").num(v + 2).put(' ').num(v + 1).put('\n');
    for (std::int64_t b = 0; b < k; ++b)
        for (std::int64_t v = 0; v < s; ++v) t.num(v + 2).put(' ').num(s + 2 + b).put(' ').num(2 * (s - v)).put('\n');
    return std::move(t.s);
}

// `size` parallel edges between vertices 1 and 2, their weights a
// shuffled 1..size: both adjacency lists hold every edge, and sorting
// them is the dearest step. size = m.
inline std::string parallel_sort(std::int64_t size) {
    std::vector<std::int64_t> w(static_cast<std::size_t>(size));
    std::iota(w.begin(), w.end(), 1);
    draw g(static_cast<std::uint64_t>(size));
    for (std::size_t i = w.size(); i > 1; --i) std::swap(w[i - 1], w[g.below(i)]);
    text t;
    t.str("1\n2 ").num(size).str("\n0 0\n");
    for (std::size_t e = 0; e < w.size(); ++e) t.str(e % 2 ? "2 1 " : "1 2 ").num(w[e]).put('\n');
    return std::move(t.s);
}

// Every position mismatched and every class a closed cycle: n = 2 size,
// p shifts every value one place on (p_i = i + 1, p_n = 1), and the odd
// positions are bad, so each position holds a value of the other class,
// each class has mismatched positions only, and its list of them is
// rotated before the hand-out. size = n / 2.
inline std::string lone_rotate(std::int64_t size) {
    const std::int64_t n = 2 * size;
    text t;
    t.str("1\n").num(n).put('\n');
    for (std::int64_t i = 1; i <= n; ++i) t.num(i < n ? i + 1 : 1).put(i < n ? ' ' : '\n');
    t.num(size).put('\n');
    for (std::int64_t i = 1; i <= n; i += 2) t.num(i).put(i + 2 <= n ? ' ' : '\n');
    return std::move(t.s);
}

// Test cases at the deque pairing's largest n, 100100, each with every
// position mismatched: the first half of the positions is bad and p swaps
// the halves, so all four queues fill to n / 2. size = test cases.
inline std::string full_deques(std::int64_t size) {
    constexpr std::int64_t n = 100100, half = n / 2;
    text one;
    one.num(n).put('\n');
    for (std::int64_t i = 0; i < n; ++i) one.num((i + half) % n + 1).put(i + 1 < n ? ' ' : '\n');
    one.num(half).put('\n');
    for (std::int64_t i = half; i >= 1; --i) one.num(i).put(i > 1 ? ' ' : '\n');
    text t;
    t.num(size).put('\n');
    for (std::int64_t c = 0; c < size; ++c) t.str(one.s);
    return std::move(t.s);
}

// Test cases of n values for the exhaustive search: p reverses 1..n and
// every second position is bad, so both classes are about n / 2 and many
// candidates are valid. Every candidate is scored whatever the input, so
// the cost is the count of test cases times n!. size = test cases.
inline std::string exhaustive_batch_at(std::int64_t size, std::int64_t n) {
    text one;
    one.num(n).put('\n');
    for (std::int64_t i = 0; i < n; ++i) one.num(n - i).put(i + 1 < n ? ' ' : '\n');
    one.num(n / 2).put('\n');
    for (std::int64_t i = 1; i <= n / 2; ++i) one.num(2 * i).put(i < n / 2 ? ' ' : '\n');
    if (n / 2 == 0) one.put('\n');
    text t;
    t.num(size).put('\n');
    for (std::int64_t c = 0; c < size; ++c) t.str(one.s);
    return std::move(t.s);
}

// The same at the search's largest n.
inline std::string exhaustive_batch(std::int64_t size) { return exhaustive_batch_at(size, permfix_exhaustive::max_n); }

// Words that make the cursor go back as far as it went: "a", then blocks
// of 999 'c' and one 'b'. The c's are kept, the b removes them one by one
// stepping back, and the a then removes the b, so every letter is met
// twice. `size` words of `len` bytes each.
inline std::string back_and_forth_at(std::int64_t size, std::int64_t len) {
    constexpr std::size_t run = 999;
    std::string w(static_cast<std::size_t>(len), 'c');
    w[0] = 'a';
    for (std::size_t i = run + 1; i < w.size(); i += run + 1) w[i] = 'b';
    text t;
    t.num(size).put('\n');
    for (std::int64_t c = 0; c < size; ++c) t.num(len).put('\n').str(w).put('\n');
    return std::move(t.s);
}

// Words of the longest length the collapse takes, 200199 bytes. size = words.
inline std::string back_and_forth(std::int64_t size) { return back_and_forth_at(size, 200199); }

// One log of `size` records, each of a new participant whose text is a
// run of 1000 'x' and an eight-digit number, in shuffled order, all
// accepted: participants told apart by text compare the whole shared run
// at every step of every map search. size = records = participants. Told
// apart by number, the last four digits, they are up to 10000, and a
// program that keeps every record holds all the 1 KB of each.
inline std::string shared_prefix(std::int64_t size) {
    std::vector<std::int64_t> id(static_cast<std::size_t>(size));
    std::iota(id.begin(), id.end(), 0);
    draw g(static_cast<std::uint64_t>(size) + 1);
    for (std::size_t i = id.size(); i > 1; --i) std::swap(id[i - 1], id[g.below(i)]);
    const std::string run(1000, 'x');
    text t;
    t.str("1\n").num(size).put('\n');
    for (std::size_t r = 0; r < id.size(); ++r) {
        char digits[9];
        for (int d = 7, v = static_cast<int>(id[r] % 100000000); d >= 0; --d, v /= 10) digits[d] = static_cast<char>('0' + v % 10);
        digits[8] = '\0';
        t.str(run).str(digits).str("-A-OK").put(r + 1 < id.size() ? ' ' : '\n');
    }
    if (size == 0) t.put('\n');
    return std::move(t.s);
}

// A log cut short: it declares `size` records more than the 10^5 it
// holds, so a program that sized its arrays by the declared count would
// need memory for records that never come, while the time stays that of
// the records present (enough of them to be timed above a process's
// start). Ends with the error of a log that ends inside. size = records
// declared beyond those present.
inline std::string declared_count(std::int64_t size) {
    constexpr std::int64_t present = 100000;
    text t;
    t.str("1\n").num(size + present).put('\n');
    for (std::int64_t r = 0; r < present; ++r) {
        char digits[5];
        for (int d = 3, v = static_cast<int>(r * 37 % 10000); d >= 0; --d, v /= 10) digits[d] = static_cast<char>('0' + v % 10);
        digits[4] = '\0';
        t.str(digits).put('-').put(static_cast<char>('A' + r % 6)).str(r % 3 ? "-OK" : "-WA").put(r % 8 == 7 ? '\n' : ' ');
    }
    return std::move(t.s);
}

// `size` logs of no record: each still zeroes and scans a fixed table of
// a row per participant number. size = logs.
inline std::string tiny_logs(std::int64_t size) {
    text t;
    t.num(size).put('\n');
    for (std::int64_t c = 0; c < size; ++c) t.str("0\n");
    return std::move(t.s);
}

// A worst-case family: its name, the program whose cost it attacks, the
// input of a size, and what the scaling run compares it with: what the
// size counts, the program's stated time and memory and the exponents of
// the size they imply (logarithmic factors aside), and the sizes to
// measure at (from `base`, doubling, at most `max_size`, the program's
// limit in the family's terms).
struct family {
    std::string_view name;
    std::string_view program;
    std::string (*make)(std::int64_t size);
    std::string_view size_is;
    std::string_view time;
    double time_growth;
    std::string_view memory;
    double memory_growth;
    std::int64_t base;
    std::int64_t max_size;
    // A family whose inputs sit at a bound of the program: the input of a
    // size at a smaller value of the bound, for the tests.
    std::string (*make_at)(std::int64_t size, std::int64_t bound) = nullptr;
    // The exit status of every run: 1 for a family of bad input, whose
    // cost is that of reading up to the error.
    int status = 0;
};

inline constexpr family families[] = {
    {"sweep-revisit", "jumpdist_setsweep", sweep_revisit, "k = s; n = 2 size + 2, m = 3 size",
     "O((n + m) log n)", 1, "O(n + m)", 1, 50000, 536870910},
    {"jump-only", "jumpdist_setsweep", jump_only, "n; m = 0, one digit a price",
     "O((n + m) log n)", 1, "O(n + m)", 1, 2500000, 1073741823},
    {"star-frontier", "jumpdist_fullscan", star_frontier, "n; m = n - 1",
     "O(n^2 log n + m log m)", 2, "O(n + m)", 1, 1000, 200200},
    {"complete-decrease", "jumpdist_matrix", complete_decrease, "n; m = n (n - 1) / 2",
     "O(n^2 + m log n)", 2, "4 n^2 bytes + O(n)", 2, 400, 32768},
    {"wide-path", "jumpdist_matrix", wide_path, "n; m = n - 1",
     "O(n^2 + m log n)", 2, "4 n^2 bytes + O(n)", 2, 2048, 32768},
    {"regrow-by-one", "jumpdist_matrix", regrow_by_one, "n; paths of n - 1, then n vertices",
     "O(n^2 + m log n)", 2, "4 n^2 bytes + O(n), one matrix at a time", 2, 2048, 32768},
    {"regrow-double", "jumpdist_matrix", regrow_double, "n; paths of n / sqrt 2, then n vertices",
     "O(n^2 + m log n)", 2, "4 n^2 bytes + O(n), one matrix at a time", 2, 2048, 32768},
    {"every-lookup", "jumpdist_top50", every_lookup, "targets; n = size + 51, m = size + 49",
     "O((n + m) log n) + 51 n look-ups of O(log m)", 1, "O(n + m)", 1, 24990, 199959},
    {"neighbour-sweep", "jumpdist_sortedsweep", neighbour_sweep, "m; 64 sources, size / 64 blocked",
     "O((n + m) log n)", 1, "O(n + m)", 1, 500000, INT32_MAX - 64},
    {"jump-only-sorted", "jumpdist_sortedsweep", jump_only, "n; m = 0, one digit a price",
     "O((n + m) log n)", 1, "O(n + m)", 1, 2500000, INT32_MAX},
    {"dense-decrease", "jumpdist_edgeonly", dense_decrease, "m; complete, n = sqrt(2 size)",
     "O((n + m) log n + m log m)", 1, "O(n + m)", 1, 500000, INT32_MAX},
    {"parallel-sort", "jumpdist_edgeonly", parallel_sort, "m; n = 2",
     "O((n + m) log n + m log m)", 1, "O(n + m)", 1, 500000, INT32_MAX},
    {"lone-rotate", "permfix_classmatch", lone_rotate, "n / 2; k = size",
     "O(n + k)", 1, "O(n)", 1, 500000, 1073741823},
    {"full-deques", "permfix_dequepair", full_deques, "test cases of n = 100100, k = 50050",
     "O(n + k) a test case", 1, "fixed arrays", 0, 8, 1000000},
    {"exhaustive-batch", "permfix_exhaustive", exhaustive_batch, "test cases of n = max_n, k = n / 2",
     "O(n!) a test case", 1, "O(n)", 0, 4, 1000000, exhaustive_batch_at},
    {"back-and-forth", "lettercollapse", back_and_forth, "words of 200199 bytes",
     "O(length) a word", 1, "fixed array", 0, 64, 1000000},
    {"shared-prefix", "topsolvers_map", shared_prefix, "records, each a new 1 KB participant",
     "O(b log p) for b bytes of p participants", 1, "O(b)", 1, 4000, 1000000},
    {"long-records", "topsolvers_table", shared_prefix, "records of 1 KB; p = min(size, 10000)",
     "O(b + n log p)", 1, "O(b) + a fixed 1 MB table", 1, 4000, 1000000},
    {"declared-count", "topsolvers_table", declared_count, "records declared beyond the 100000 present",
     "O(b + n log p) for the records present", 0, "O(b) for the records present + the table", 0, 1 << 20,
     INT64_MAX - 100000, nullptr, 1},
    {"tiny-logs", "topsolvers_table", tiny_logs, "logs of no record",
     "O(b + n log p) a log plus a fixed 1 MB table", 1, "fixed table", 0, 4000, 100000000},
};

// The family called `name`, or null.
inline const family* find_family(std::string_view name) {
    for (const family& f : families)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace workloads
