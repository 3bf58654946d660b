// permfix_exhaustive: the best answer by brute force. Every permutation of
// 1..n is scored in lexicographic order and the first one with the lowest
// score is printed; the score is the change count of a valid answer.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "frame/frame.hpp"

using i32 = std::int32_t;

// Score of a candidate that is not a valid answer; also the starting best.
constexpr i32 rejection = 1000000000;
// Largest n searched. All n! candidates are scored: n = 11 takes about a
// second, n = 12 about fifteen, and each n multiplies the work by n.
constexpr i32 max_n = 11;

std::vector<i32> orig_list;  // p of the current test case, 1-based values
std::vector<i32> is_bad;     // 1 for a bad position; index i is position i + 1

// Change count of q against orig_list if q is a valid answer, else the
// rejection score. O(n), stopping at the first position that breaks validity.
i32 scoreAns(const std::vector<i32>& q) {
    const std::size_t size = q.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (is_bad[q[i] - 1] != is_bad[i] || static_cast<std::size_t>(q[i] - 1) == i) return rejection;
    }
    i32 changes = 0;
    for (std::size_t j = 0; j < size; ++j) changes += q[j] != orig_list[j];
    return changes;
}

// One test case: read, score all n! permutations, print the first best one
// with no newline (nothing when no valid answer exists). O(n! * n).
void solve() {
    const i32 n = frame::in.i32(0, max_n, "n");
    orig_list = std::vector<i32>(n);
    std::vector<bool> seen(n);
    for (i32& v : orig_list) {
        v = frame::in.i32(1, n, "p value");
        if (seen[v - 1])
            frame::fail("p value " + std::to_string(v) + " occurs twice; p must be a permutation of 1.." +
                        std::to_string(n));
        seen[v - 1] = true;
    }
    const i32 k = frame::in.i32(0, INT32_MAX, "k");
    is_bad = std::vector<i32>(n, 0);
    for (i32 j = 0; j < k; ++j) is_bad[frame::in.i32(1, n, "bad position") - 1] = 1;

    std::vector<i32> candidate(n);
    std::iota(candidate.begin(), candidate.end(), 1);
    std::vector<i32> best;
    i32 best_score = rejection;
    // No early stop: only a strictly lower score replaces best, so the
    // first best candidate in lexicographic order is kept.
    do {
        const i32 s = scoreAns(candidate);
        if (s < best_score) {
            best = candidate;
            best_score = s;
        }
    } while (std::next_permutation(candidate.begin(), candidate.end()));
    for (i32 v : best) {
        frame::out.num(v);
        frame::out.put(' ');
    }
}

int main() { return frame::run("permfix_exhaustive", frame::E, solve); }
