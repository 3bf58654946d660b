// permfix_dequepair: a class-respecting permutation in linear time by
// pairing double-ended queues. A left-to-right scan keeps every position
// whose value has its class and queues the mismatched positions and the
// displaced values of each class; then the positions, from the last one
// back, take the values from the first one on. Fixed points are not looked
// at, so the answer may keep or make some.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "frame/frame.hpp"
#include "permutation/format.hpp"

using i32 = std::int32_t;

// Every array holds one entry per position, so n and k are bounded by it.
constexpr i32 cap = 100100;

i32 n, m;                          // n and k of the current test case
std::array<i32, cap> prr;          // p as read; 0-based after build()
std::array<i32, cap> brr;          // bad positions as read; 0-based after build()
std::array<unsigned char, cap> bad;  // 1 for a bad position
std::array<i32, cap> res;          // the answer, 0-based; -1 until given
std::array<unsigned char, cap> seen;  // values of p read so far in this test case

struct queues {
    std::deque<i32> badto;   // bad positions holding a good value, ascending
    std::deque<i32> goodin;  // good values at bad positions, by position
    std::deque<i32> goodto;  // good positions holding a bad value, ascending
    std::deque<i32> badin;   // bad values at good positions, by position
};

// The queues, made at their first use in the first test case: a deque
// allocates as it is made, and as a global it would be made before main,
// where running out of memory ends the program without a word.
queues& the_queues() {
    static queues q;
    return q;
}

// Reads one test case into the globals; fails unless p is a permutation of
// 1..n and every bad position lies in 1..n. O(n + k).
void read_test_case() {
    n = frame::in.i32(0, cap, "n");
    std::fill(seen.begin(), seen.begin() + n, 0);
    for (i32 i = 0; i < n; ++i) {
        const i32 v = frame::in.i32(1, n, "p value");
        if (seen[v - 1])
            frame::fail("p value ", v, " occurs twice; p must be a permutation of 1..", n);
        seen[v - 1] = 1;
        prr[i] = v;
    }
    m = frame::in.i32(0, cap, "k");
    for (i32 j = 0; j < m; ++j) brr[j] = frame::in.i32(1, n, "bad position");
}

// Resets the first n entries and the queues for the test case just read. O(n + k).
void build() {
    for (i32 i = 0; i < n; ++i) --prr[i];
    std::fill(bad.begin(), bad.begin() + n, 0);
    std::fill(res.begin(), res.begin() + n, -1);
    for (i32 j = 0; j < m; ++j) bad[--brr[j]] = 1;
    auto& [badto, goodin, goodto, badin] = the_queues();
    badto.clear();
    goodin.clear();
    badin.clear();
    goodto.clear();
}

// Gives the last of `positions` the first of `values`, and so on, until
// both are empty. O(length); they are equally long for every permutation.
void go(std::deque<i32>& positions, std::deque<i32>& values) {
    while (!positions.empty() || !values.empty()) {
        if (positions.empty() || values.empty()) frame::fail("internal error: unequal queues of positions and values");
        res[positions.back()] = values.front();
        positions.pop_back();
        values.pop_front();
    }
}

// Scans the positions once, keeping or queueing each, then pairs the
// queues of each class. O(n).
void solve() {
    auto& [badto, goodin, goodto, badin] = the_queues();
    for (i32 i = 0; i < n; ++i) {
        const i32 v = prr[i];
        if (bad[i] && !bad[v]) {
            badto.push_back(i);
            goodin.push_back(v);
        } else if (!bad[i] && bad[v]) {
            goodto.push_back(i);
            badin.push_back(v);
        } else {
            res[i] = v;
        }
    }
    go(badto, badin);
    go(goodto, goodin);
}

// What --help says.
constexpr frame::about about{
    "Permutation with marked positions: a permutation q whose every position "
    "holds a value of its own class, changed from p in few positions, by a "
    "linear pairing of four double-ended queues; fixed points are not looked at.",
    permutation::help_reads, "per test case q on one line, each number followed by a blank", "permutation.md"};

int main(int argc, char** argv) {
    return frame::run("permfix_dequepair", frame::E, {argc, argv, about}, [] {
        read_test_case();
        build();
        solve();
        for (i32 i = 0; i < n; ++i) {
            frame::out.num(res[i] + 1);
            frame::out.put(' ');
        }
        frame::out.put('\n');
    });
}
