// permfix_exhaustive: the best answer by brute force. Every permutation of
// 1..n is scored in lexicographic order and the first one with the lowest
// score is printed; the score is the change count of a valid answer.
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "frame/frame.hpp"
#include "permutation/format.hpp"
#include "permutation/permfix_exhaustive/bound.hpp"

using i32 = std::int32_t;
using permfix_exhaustive::max_n;  // the largest n searched

// Score of a candidate that is not a valid answer; also the starting best.
constexpr i32 rejection = 1000000000;

std::vector<i32> orig_list;  // p of the current test case, 1-based values
std::vector<i32> is_bad;     // 1 for a bad position; index i is position i + 1

// Scoring is a sum of table entries. cost[i][v] is what value v costs at
// index i: 1 if it differs from orig_list[i], else 0, and `broken` if v has
// the other class than position i + 1 or is i + 1 itself. So a candidate's
// summed cost is its change count when it is valid and at least `broken`
// when it is not. Built per test case from orig_list and is_bad.
constexpr i32 broken = 1 << 16;  // above any change count; max_n of them fit
using cost_row = std::array<i32, max_n + 1>;  // indexed by the 1-based value
std::array<cost_row, max_n> cost;
// pair[x][y]: the cost of x at index n - 2 plus that of y at index n - 1.
std::array<cost_row, max_n + 1> pair;
// prefix[i]: the summed cost of the candidate's first i entries. A step of
// the search leaves a prefix alone, so only the entries past it are summed.
std::array<i32, max_n + 1> prefix;

// Fills cost and pair from orig_list and is_bad. O(n^2).
void build_cost(i32 n) {
    for (i32 i = 0; i < n; ++i)
        for (i32 v = 1; v <= n; ++v)
            cost[i][v] = is_bad[v - 1] != is_bad[i] || v - 1 == i ? broken : i32{v != orig_list[i]};
    if (n < 2) return;
    for (i32 x = 1; x <= n; ++x)
        for (i32 y = 1; y <= n; ++y) pair[x][y] = cost[n - 2][x] + cost[n - 1][y];
}

// Sums the cost of q[from..to-1] onto prefix[from], which must still hold
// for q's first `from` entries; returns prefix[to]. O(to - from).
i32 prefix_sum(const std::vector<i32>& q, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) prefix[i + 1] = prefix[i] + cost[i][q[i]];
    return prefix[to];
}

// Change count of q against orig_list if q is a valid answer, else the
// rejection score; q's first `from` entries must be those of the last call.
// O(size - from).
i32 scoreAns(const std::vector<i32>& q, std::size_t from) {
    const i32 sum = prefix_sum(q, from, q.size());
    return sum >= broken ? rejection : sum;
}

// Advances q to its lexicographic successor in place: the last i with
// q[i] < q[i + 1], the last j > i with q[j] > q[i], swap them, reverse the
// part after i. Returns i, the first index that changed, or -1 when q was
// the last permutation (and is left as it was). Amortised O(1).
int next_candidate(std::vector<i32>& q) {
    const int size = static_cast<int>(q.size());
    int i = size - 2;
    while (i >= 0 && q[i] >= q[i + 1]) --i;
    if (i < 0) return -1;
    int j = size - 1;
    while (q[j] <= q[i]) --j;
    std::swap(q[i], q[j]);
    std::reverse(q.begin() + i + 1, q.end());
    return i;
}

// Scores the six orders of a < b < c as the candidate's last three entries
// in lexicographic order (abc, acb, bac, bca, cab, cba), `lead` being the
// summed cost of the entries before them and `third` the cost row of index
// n - 3. A sum below `bar` is a strictly lower score: it goes to `keep`
// with the order, and keep returns the new bar. Returns the bar. O(1).
template <class Keep>
inline i32 last_three(i32 a, i32 b, i32 c, i32 lead, const cost_row& third, i32 bar, Keep& keep) {
    const i32 pa = lead + third[a], pb = lead + third[b], pc = lead + third[c];
    const cost_row& ra = pair[a];
    const cost_row& rb = pair[b];
    const cost_row& rc = pair[c];
    auto judge = [&](i32 sum, i32 x, i32 y, i32 z) {
        if (sum < bar) [[unlikely]]
            bar = keep(sum, x, y, z);
    };
    judge(pa + rb[c], a, b, c);
    judge(pa + rc[b], a, c, b);
    judge(pb + ra[c], b, a, c);
    judge(pb + rc[a], b, c, a);
    judge(pc + ra[b], c, a, b);
    judge(pc + rb[a], c, b, a);
    return bar;
}

// The steps that reorder only the last `tail` entries of a candidate are
// unrolled: 5! = 120 candidates for each step of next_candidate.
constexpr std::size_t tail = 5;

// One test case: read, score all n! permutations, print the first best one
// with no newline (nothing when no valid answer exists). O(n!): a step
// changes a suffix of amortised constant length, and only that is scored.
void solve() {
    const i32 n = frame::in.i32(0, max_n, "n");
    orig_list = std::vector<i32>(n);
    std::vector<bool> seen(n);
    for (i32& v : orig_list) {
        v = frame::in.i32(1, n, "p value");
        if (seen[v - 1])
            frame::fail("p value ", v, " occurs twice; p must be a permutation of 1..", n);
        seen[v - 1] = true;
    }
    const i32 k = frame::in.i32(0, INT32_MAX, "k");
    is_bad = std::vector<i32>(n, 0);
    for (i32 j = 0; j < k; ++j) is_bad[frame::in.i32(1, n, "bad position") - 1] = 1;
    build_cost(n);

    std::vector<i32> candidate(n);
    std::iota(candidate.begin(), candidate.end(), 1);
    std::vector<i32> best;
    i32 best_score = rejection;
    prefix[0] = 0;
    // No early stop: only a strictly lower score replaces best, so the
    // first best candidate in lexicographic order is kept.
    if (static_cast<std::size_t>(n) < tail) {
        int from = 0;
        do {
            const i32 s = scoreAns(candidate, static_cast<std::size_t>(from));
            if (s < best_score) {
                best = candidate;
                best_score = s;
            }
            from = next_candidate(candidate);
        } while (from >= 0);
    } else {
        // After a step of next_candidate the last five entries stand
        // ascending, and the steps up to the next one only reorder them:
        // the entry at n - 5 takes each of the five values in turn, the four
        // after it ascending; of those the first takes each value in turn,
        // the three after it ascending; and those three run through their
        // six orders. Each order is scored from the summed cost of the
        // entries before it and written into the candidate only when it
        // becomes the best; the step then starts from the five descending.
        const std::size_t n5 = static_cast<std::size_t>(n) - tail;
        i32* const t = candidate.data() + n5;
        i32 bar = std::min(best_score, broken);  // a valid sum below it is a better score
        std::size_t from = 0;
        for (;;) {
            const i32 base = prefix_sum(candidate, from, n5);
            const std::array<i32, tail> s{t[0], t[1], t[2], t[3], t[4]};
            for (std::size_t l = 0; l < tail; ++l) {
                std::array<i32, tail - 1> r;  // the other four, ascending
                for (std::size_t j = 0; j < r.size(); ++j) r[j] = s[j + (j >= l)];
                const i32 lead = base + cost[n5][s[l]];
                auto three = [&](std::size_t m, i32 a, i32 b, i32 c) {
                    auto keep = [&](i32 sum, i32 x, i32 y, i32 z) {
                        t[0] = s[l], t[1] = r[m], t[2] = x, t[3] = y, t[4] = z;
                        best = candidate;
                        return best_score = sum;
                    };
                    bar = last_three(a, b, c, lead + cost[n5 + 1][r[m]], cost[n5 + 2], bar, keep);
                };
                three(0, r[1], r[2], r[3]);
                three(1, r[0], r[2], r[3]);
                three(2, r[0], r[1], r[3]);
                three(3, r[0], r[1], r[2]);
            }
            std::reverse_copy(s.begin(), s.end(), t);
            const int i = next_candidate(candidate);
            if (i < 0) break;
            from = static_cast<std::size_t>(i);
        }
    }
    for (i32 v : best) {
        frame::out.num(v);
        frame::out.put(' ');
    }
}

// What --help says.
constexpr frame::about about{
    "Permutation with marked positions: of the permutations q whose every "
    "position holds a value of its own class and not its own index, the first "
    "with the fewest changes from p, found by scoring every permutation; n <= 12.",
    permutation::help_reads,
    "per test case q, each number followed by a blank, all on one line with no "
    "newline (nothing where no valid answer exists)",
    "permutation.md"};

int main(int argc, char** argv) { return frame::run("permfix_exhaustive", frame::E, {argc, argv, about}, solve); }
