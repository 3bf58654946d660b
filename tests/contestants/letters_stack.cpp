// The letter walk written as a stack of the characters kept so far: of two
// neighbours the larger goes, the one coming in or the kept one before it,
// which may meet another below it then. Exact as it stands; other builds:
//   -DSLEEPY    it first sleeps a millisecond: a program whose every run
//               costs at least that, to time a hunt of a slow one by
//   -DUNSIGNED  the fault: codes compared as unsigned bytes, so that 127
//               and 128 count as neighbours
//   -DMAPPED    the kept characters in a map from their place in the word,
//               some 50 bytes each: a word near the longest takes ten MB
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#ifdef UNSIGNED
using code = unsigned char;
#else
using code = signed char;
#endif

int main() {
#ifdef SLEEPY
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
    static char word[200200];
    int t = 0;
    if (std::scanf("%d", &t) != 1) return 1;
    while (t-- > 0) {
        int n = 0;
        if (std::scanf("%d %200199s", &n, word) != 2) return 1;
#ifdef MAPPED
        std::map<long, char> kept;
        auto back = [&] { return std::prev(kept.end())->second; };
        auto pop = [&] { kept.erase(std::prev(kept.end())); };
        auto push = [&](const char* c) { kept[c - word] = *c; };
#else
        std::string kept;
        auto back = [&] { return kept.back(); };
        auto pop = [&] { kept.pop_back(); };
        auto push = [&](const char* c) { kept.push_back(*c); };
#endif
        for (const char* c = word; *c; ++c) {
            const int x = static_cast<code>(*c);
            while (!kept.empty() && static_cast<code>(back()) == x + 1) pop();
            if (!kept.empty() && static_cast<code>(back()) + 1 == x) continue;
            push(c);
        }
#ifdef MAPPED
        for (const auto& [at, c] : kept) std::putchar(c);
        std::putchar('\n');
#else
        std::printf("%s\n", kept.c_str());
#endif
    }
}
