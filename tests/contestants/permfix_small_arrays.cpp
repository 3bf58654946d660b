// A permutation solver as a contest entrant might write it. Class by
// class, a position whose value is of its class and not its own index
// keeps it; the others (mismatched positions and fixed points) take the
// values nobody kept, both in increasing order, and the positions that so
// get their own index pass their values round among themselves, or when
// there is one such position it trades with the next. Where one position
// alone changes and the value left is its own index, a kept position of
// the class gives up its value too; a class of one position has no valid
// answer, and the line is left empty. O(n + k). Exact, but its arrays hold
// 50005 positions where the format allows 100100: for n >= 50006 reading
// value 50006 makes p.at() throw, and the run ends by SIGABRT.
#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

constexpr int N = 50005;
std::array<int, N> p, q;
std::array<char, N> bad, held;

int main() {
    int tests = 0;
    if (std::scanf("%d", &tests) != 1) return 1;
    for (int tc = 0; tc < tests; ++tc) {
        int n = 0, k = 0, b = 0;
        if (std::scanf("%d", &n) != 1) return 1;
        for (int i = 0; i < n; ++i) {
            if (std::scanf("%d", &p.at(i)) != 1) return 1;
            --p[i];
            bad[i] = held[i] = 0;
        }
        if (std::scanf("%d", &k) != 1) return 1;
        while (k-- > 0 && std::scanf("%d", &b) == 1) bad[b - 1] = 1;
        bool ok = true;
        for (int cls = 0; cls < 2 && ok; ++cls) {
            std::vector<int> pos, val;  // positions that change, values left
            int last_kept = -1;
            for (int i = 0; i < n; ++i) {
                if (bad[i] != cls) continue;
                if (bad[p[i]] == cls && p[i] != i) {
                    q[i] = p[i];
                    held[p[i]] = 1;
                    last_kept = i;
                } else {
                    pos.push_back(i);
                }
            }
            for (int v = 0; v < n; ++v)
                if (bad[v] == cls && !held[v]) val.push_back(v);
            if (pos.size() == 1 && val[0] == pos[0]) {
                if (last_kept < 0) {
                    ok = false;
                    break;
                }
                // It joins the changing ones; both lists stay sorted.
                const int lone = pos[0], other = p[last_kept];
                pos = {std::min(lone, last_kept), std::max(lone, last_kept)};
                val = {std::min(lone, other), std::max(lone, other)};
            }
            std::vector<int> own;  // indices j where val[j] == pos[j]
            for (std::size_t j = 0; j < pos.size(); ++j) {
                q[pos[j]] = val[j];
                if (val[j] == pos[j]) own.push_back(static_cast<int>(j));
            }
            if (own.size() == 1) {
                const std::size_t j = own[0], next = (j + 1) % pos.size();
                std::swap(q[pos[j]], q[pos[next]]);
            } else if (own.size() > 1) {
                for (std::size_t i = 0; i < own.size(); ++i) q[pos[own[i]]] = val[own[(i + 1) % own.size()]];
            }
        }
        if (ok)
            for (int i = 0; i < n; ++i) std::printf("%d ", q[i] + 1);
        std::printf("\n");
    }
}
