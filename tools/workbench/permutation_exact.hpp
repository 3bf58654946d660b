#pragma once
// The least change count of a permutation test case for any n, and a valid
// answer with it, from the format alone: the classes are independent, and
// in each class every mismatched position and every fixed point of p must
// change while every other position may keep its value. The positions that
// change take the values that are left, each other than its own index;
// that fails only when exactly one position changes and the one value left
// is its own index, and then one kept position of the class must change
// too (a class of one position has none: no valid answer). O(n).
#include <cstdint>
#include <optional>
#include <vector>

#include "permutation.hpp"

namespace workbench::permutation {

struct least_answer {
    i64 changes = 0;
    std::vector<i64> q;  // 1-based values
};

inline std::optional<least_answer> least(const test_case& g) {
    const std::size_t n = g.p.size();
    least_answer best;
    best.q.assign(n, 0);
    for (const char cls : {char{0}, char{1}}) {
        std::vector<std::size_t> change, keep;  // positions of the class
        std::vector<char> left(n);              // values of the class no kept position holds
        for (std::size_t i = 0; i < n; ++i) {
            if (g.bad[i] != cls) continue;
            left[i] = 1;
            const std::size_t v = static_cast<std::size_t>(g.p[i]);
            (g.bad[v] != cls || v == i ? change : keep).push_back(i);
        }
        for (const std::size_t i : keep) left[static_cast<std::size_t>(g.p[i])] = 0;
        std::vector<std::size_t> values;
        for (std::size_t v = 0; v < n; ++v)
            if (left[v]) values.push_back(v);
        if (change.size() == 1 && values[0] == change[0]) {
            if (keep.empty()) return std::nullopt;  // the class is one position
            change.push_back(keep.back());
            keep.pop_back();
            values.push_back(static_cast<std::size_t>(g.p[change.back()]));
        }
        for (const std::size_t i : keep) best.q[i] = g.p[i] + 1;
        // In order, and where a position would take its own index, it trades
        // with the next (the last with the one before): values are distinct,
        // so neither ends on its own index.
        for (std::size_t j = 0; j < change.size(); ++j)
            if (values[j] == change[j]) std::swap(values[j], values[j + 1 < change.size() ? j + 1 : j - 1]);
        for (std::size_t j = 0; j < change.size(); ++j) best.q[change[j]] = static_cast<i64>(values[j]) + 1;
        best.changes += static_cast<i64>(change.size());
    }
    return best;
}

}  // namespace workbench::permutation
