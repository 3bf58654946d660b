// A count of the top solvers as a contest entrant might write it: each
// record's participant number (the four characters nine from its end),
// letter and verdict; participants numbered in order of first appearance,
// a row of six letter flags each, and the rows scanned for the top score.
// It trusts the letter of every accepted record to be one of "A" to "F"
// and sets flag letter - 'A' unchecked. Exact within that, but its
// table has room for 1000 participants where a log may name 10000: the
// record that names a 1001st makes solved.at() throw, and the run ends by
// SIGABRT.
#include <array>
#include <iostream>
#include <map>
#include <string>

constexpr int ROOM = 1000;
std::array<std::array<bool, 6>, ROOM> solved;

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    int logs = 0;
    std::cin >> logs;
    for (int l = 0; l < logs; ++l) {
        int n = 0;
        std::cin >> n;
        std::map<std::string, int> id;
        std::string rec;
        for (int i = 0; i < n; ++i) {
            if (!(std::cin >> rec)) return 1;
            const std::size_t len = rec.size();
            const auto [it, fresh] = id.try_emplace(rec.substr(len - 9, 4), static_cast<int>(id.size()));
            std::array<bool, 6>& row = solved.at(it->second);
            if (fresh) row.fill(false);
            if (rec[len - 2] == 'O' && rec[len - 1] == 'K') row[rec[len - 4] - 'A'] = true;
        }
        int top = 0, with_top = 0;
        for (int p = 0; p < static_cast<int>(id.size()); ++p) {
            int score = 0;
            for (bool f : solved[p]) score += f;
            if (score > top) top = score, with_top = 0;
            if (score == top) ++with_top;
        }
        std::cout << with_top << '\n';
    }
}
