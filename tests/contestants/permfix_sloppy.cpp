// A permutation solver as someone might write it. Class by class, every
// position whose value is of its class and not its own index keeps it; the
// others take the values left, shifted along until none holds its own
// index; where one position alone changes and the one value left is its
// own index, the last kept position of the class changes too. Exact as it
// stands; each faulty build plants one slip:
//   -DNO_SPARE       a class of one position has no kept position to spare:
//                    keep.at() throws, and the run ends by SIGABRT
//   -DSKIPS_EMPTY    n = 0: no line at all, where the answer is an empty one
#include <algorithm>
#include <cstdio>
#include <vector>

int main() {
    int t = 0;
    if (std::scanf("%d", &t) != 1) return 1;
    while (t-- > 0) {
        int n = 0, k = 0;
        if (std::scanf("%d", &n) != 1) return 1;
        std::vector<int> p(n);
        for (int& x : p) {
            if (std::scanf("%d", &x) != 1) return 1;
            --x;
        }
        if (std::scanf("%d", &k) != 1) return 1;
        std::vector<char> bad(n);
        for (int j = 0; j < k; ++j) {
            int b = 0;
            if (std::scanf("%d", &b) != 1) return 1;
            bad[b - 1] = 1;
        }
#ifdef SKIPS_EMPTY
        if (n == 0) continue;
#endif
        std::vector<int> q(p);
        bool possible = true;
        for (const char cls : {0, 1}) {
            std::vector<int> keep, change, left;
            std::vector<char> held(n);
            for (int i = 0; i < n; ++i) {
                if (bad[i] != cls) continue;
                if (bad[p[i]] == cls && p[i] != i) {
                    keep.push_back(i);
                    held[p[i]] = 1;
                } else {
                    change.push_back(i);
                }
            }
            for (int v = 0; v < n; ++v)
                if (bad[v] == cls && !held[v]) left.push_back(v);
            if (change.size() == 1 && left[0] == change[0]) {
#ifdef NO_SPARE
                const int spare = keep.at(keep.size() - 1);
#else
                if (keep.empty()) {
                    possible = false;  // the class is one position
                    continue;
                }
                const int spare = keep.back();
#endif
                keep.pop_back();
                change.push_back(spare);
                left.push_back(p[spare]);
                std::sort(change.begin(), change.end());
                std::sort(left.begin(), left.end());
            }
            const std::size_t c = change.size();
            for (std::size_t s = 0; s < c; ++s) {
                bool clear = true;
                for (std::size_t j = 0; j < c && clear; ++j) clear = left[(j + s) % c] != change[j];
                if (!clear) continue;
                for (std::size_t j = 0; j < c; ++j) q[change[j]] = left[(j + s) % c];
                break;
            }
        }
        if (possible)
            for (int x : q) std::printf("%d ", x + 1);
        std::printf("\n");  // where no valid answer exists, any line does
    }
}
