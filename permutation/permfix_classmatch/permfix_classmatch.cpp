// permfix_classmatch: a class-respecting permutation in linear time.
// Positions whose value already has their class keep it, fixed points of p
// among them; within each class the displaced values are handed to the
// mismatched positions in one forward sweep that never gives a position its
// own index. When p has no fixed point, the answer is a valid one with the
// least change count.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame.hpp"
#include "permutation/format.hpp"

using i32 = std::int32_t;

// The arrays of a test case and the lists of a class pass. Their contents
// are made anew each time; their capacity is kept, so that a run of many
// test cases does not allocate them again and again.
std::vector<i32> p, bad, need_change, ans;
std::vector<bool> seen;
std::vector<i32> fill_only, give_only, fill_and_give, targets, candidates, used;

// Reads n values into p, 0-based; fails unless they are a permutation of
// 1..n. O(n); memory grows with the values actually read.
void read_permutation(i32 n) {
    p.clear();
    p.reserve(std::min<i32>(n, 1 << 16));
    for (i32 i = 0; i < n; ++i) p.push_back(frame::in.i32(1, n, "p value") - 1);
    seen.assign(n, false);
    for (i32 v : p) {
        if (seen[v])
            frame::fail("p value ", v + 1, " occurs twice; p must be a permutation of 1..", n);
        seen[v] = true;
    }
}

// Gives every mismatched position of class `flag` a displaced value of that
// class other than its own index. O(n): one walk over the positions, then
// one forward sweep (`point` never moves back). Returns false when the
// class is a single mismatched position: it can only hold its own value,
// so there is no answer.
bool class_pass(i32 flag) {
    const i32 n = static_cast<i32>(p.size());
    fill_only.clear();
    give_only.clear();
    fill_and_give.clear();
    i32 last_settled = -1;
    for (i32 i = 0; i < n; ++i) {
        if (bad[i] != flag) continue;
        switch (need_change[i]) {
            case 0: last_settled = i; break;
            case 1: give_only.push_back(i); break;
            case 2: fill_only.push_back(i); break;
            case 3: fill_and_give.push_back(i); break;
            default:
                frame::fail("internal error: need_change code ", need_change[i], " at position ", i + 1);
        }
    }
    // Without fill-only targets a fill-and-give position would meet its
    // own index first, so that list is shifted by one place instead.
    const bool lone = fill_only.empty() && give_only.empty();
    targets.assign(fill_only.begin(), fill_only.end());
    targets.insert(targets.end(), fill_and_give.begin(), fill_and_give.end());
    if (lone) {
        if (fill_and_give.size() == 1) {
            // The only free value is x's own index: x takes a settled
            // position's value and that position takes x.
            if (last_settled < 0) return false;
            const i32 x = fill_and_give[0];
            ans[x] = p[last_settled];
            ans[last_settled] = x;
            return true;
        }
        if (!fill_and_give.empty()) std::rotate(fill_and_give.begin(), fill_and_give.begin() + 1, fill_and_give.end());
    }
    candidates.assign(fill_and_give.begin(), fill_and_give.end());
    candidates.insert(candidates.end(), give_only.begin(), give_only.end());
    used.assign(candidates.size(), 0);
    std::size_t point = 0;
    for (i32 x : targets) {
        if (point >= candidates.size()) frame::fail("internal error: more targets than candidates");
        std::size_t offset = 0;
        while (used[point + offset] || candidates[point + offset] == x) {
            if (++offset == candidates.size() - point)
                frame::fail("internal error: no free candidate for position ", x + 1);
        }
        used[point + offset] = 1;
        ans[x] = candidates[point + offset];
        while (point < candidates.size() && used[point]) ++point;
    }
    return true;
}

// One test case: read, compute the codes, run both class passes, print.
// O(n + k).
void solve() {
    const i32 n = frame::in.i32(0, INT32_MAX, "n");
    read_permutation(n);
    const i32 k = frame::in.i32(0, INT32_MAX, "k");
    bad.assign(n, 0);
    for (i32 j = 0; j < k; ++j) bad[frame::in.i32(1, n, "bad position") - 1] = 1;

    // 2: position i needs a new value; 1: value i is free to hand out.
    need_change.assign(n, 0);
    for (i32 i = 0; i < n; ++i) {
        if (bad[i] != bad[p[i]]) {
            need_change[i] += 2;
            need_change[p[i]] += 1;
        }
    }
    ans = p;
    // The classes are disjoint, so the order of the passes does not matter.
    if (!class_pass(0) || !class_pass(1)) {
        frame::out.put('\n');  // no answer exists
        return;
    }
    for (i32 v : ans) {
        frame::out.num(v + 1);
        frame::out.put(' ');
    }
    frame::out.put('\n');
}

// What --help says.
constexpr frame::about about{
    "Permutation with marked positions: a permutation q whose every position "
    "holds a value of its own class and not its own index, changed from p in "
    "few positions, by a linear hand-out of displaced values class by class.",
    permutation::help_reads,
    "per test case q on one line, each number followed by a blank (an empty line where a class is one "
    "mismatched position alone)",
    "permutation.md"};

int main(int argc, char** argv) { return frame::run("permfix_classmatch", frame::E, {argc, argv, about}, solve); }
