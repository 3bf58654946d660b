// The letter walk as a contest entrant might write it: a stack of the
// characters kept so far, codes as signed bytes; a character coming in
// removes the kept ones above it by one, then stays unless the one below
// it is one less. It takes the length given before the word as the word's
// length, as the format promises: the word goes into a buffer of n
// characters, and only those are walked. Exact when n is the word's own
// length; a shorter n walks the word cut short, a longer one walks NUL
// bytes after its end, and a negative one ends the run by SIGABRT when
// the buffer cannot be made.
#include <cstdio>
#include <iostream>
#include <string>

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    int t = 0;
    if (!(std::cin >> t)) return 1;
    std::string word, kept;
    while (t-- > 0) {
        int n = 0;
        if (!(std::cin >> n >> word)) return 1;
        std::string s(n, '\0');
        word.copy(s.data(), s.size());
        kept.clear();
        for (const char ch : s) {
            const int x = static_cast<signed char>(ch);
            while (!kept.empty() && static_cast<signed char>(kept.back()) == x + 1) kept.pop_back();
            if (!kept.empty() && static_cast<signed char>(kept.back()) + 1 == x) continue;
            kept.push_back(ch);
        }
        std::cout << kept << '\n';
    }
}
