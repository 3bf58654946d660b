// A count of the top solvers as someone might write it: each record's
// participant number, letter and verdict read from its last nine
// characters, once the text before them is skipped. The fault: the skipping
// passes over a '-' with a `continue` that never moves on, so a record with
// a '-' before its number keeps the program running until it is stopped.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

int main() {
    static char record[1 << 20];
    int t = 0;
    if (std::scanf("%d", &t) != 1) return 1;
    while (t-- > 0) {
        int n = 0;
        if (std::scanf("%d", &n) != 1) return 1;
        std::map<std::string, unsigned> solved;  // participant number: accepted letters, a bit each
        for (int i = 0; i < n; ++i) {
            if (std::scanf("%1048575s", record) != 1) return 1;
            const std::size_t len = std::strlen(record);
            std::size_t at = 0;
            while (len - at > 9) {
                if (record[at] == '-') continue;
                ++at;
            }
            unsigned& mine = solved[std::string(record + at, 4)];
            const char letter = record[at + 5];
            if (record[at + 7] == 'O' && record[at + 8] == 'K' && letter >= 'A' && letter <= 'F')
                mine |= 1u << (letter - 'A');
        }
        int top = 0, with_top = 0;
        for (const auto& [who, letters] : solved) {
            const int score = __builtin_popcount(letters);
            if (score > top) top = score, with_top = 0;
            with_top += score == top;
        }
        std::printf("%d\n", with_top);
    }
}
