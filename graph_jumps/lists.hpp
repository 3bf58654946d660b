#pragma once
// One list per node, stored as offsets into one array: list x is
// entries[start[x] .. start[x + 1]). Against a growable array per node it
// saves a header per node and every list's spare capacity, and a list's
// entries lie side by side. Built once at its final length.
#include <cassert>
#include <cstddef>
#include <memory_resource>
#include <numeric>
#include <span>
#include <vector>

namespace graph_jumps {

template <class Entry>
struct lists {
    std::pmr::vector<std::size_t> start;  // n + 1 offsets into entries
    std::pmr::vector<Entry> entries;

    explicit lists(std::pmr::memory_resource* mem = std::pmr::get_default_resource()) : start(mem), entries(mem) {}

    std::size_t size() const { return start.empty() ? 0 : start.size() - 1; }
    std::span<Entry> operator[](std::size_t x) {
        assert(x < size());
        return {entries.data() + start[x], entries.data() + start[x + 1]};
    }
    std::span<const Entry> operator[](std::size_t x) const {
        assert(x < size());
        return {entries.data() + start[x], entries.data() + start[x + 1]};
    }
};

// Makes g hold n lists. walk(emit) calls emit(x, entry) for every entry of
// every list, each list's entries in their order; it is called twice, to
// count and then to place, and must emit the same both times. Each list
// keeps the order of its entries. O(n + entries).
template <class Entry, class Walk>
void fill(lists<Entry>& g, std::size_t n, Walk&& walk) {
    g.start.assign(n + 2, 0);
    walk([&](std::size_t x, const Entry&) { ++g.start[x + 2]; });
    std::partial_sum(g.start.begin(), g.start.end(), g.start.begin());
    // start[x + 1] is where list x begins; placing moves it to where it ends.
    g.entries.resize(g.start[n + 1]);
    walk([&](std::size_t x, const Entry& e) { g.entries[g.start[x + 1]++] = e; });
    g.start.pop_back();
}

// Makes g hold the lists of n vertices joined by undirected edges (fields
// u, v, w): for every edge in order, (v, w) joins u's list, then (u, w)
// joins v's. O(n + m).
template <class Entry, class Edges>
void fill_both_ways(lists<Entry>& g, std::size_t n, const Edges& edges) {
    fill(g, n, [&](auto emit) {
        for (const auto& e : edges) {
            emit(e.u, {e.v, e.w});
            emit(e.v, {e.u, e.w});
        }
    });
}

}  // namespace graph_jumps
