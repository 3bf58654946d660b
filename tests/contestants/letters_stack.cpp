// The letter walk written as a stack of the characters kept so far: of two
// neighbours the larger goes, the one coming in or the kept one before it,
// which may meet another below it then. Exact as it stands; other builds:
//   -DSLEEPY    it first sleeps a millisecond: a program whose every run
//               costs at least that, to time a hunt of a slow one by
//   -DUNSIGNED  the fault: codes compared as unsigned bytes, so that 127
//               and 128 count as neighbours
#include <chrono>
#include <cstdio>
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
        std::string kept;
        for (const char* c = word; *c; ++c) {
            const int x = static_cast<code>(*c);
            while (!kept.empty() && static_cast<code>(kept.back()) == x + 1) kept.pop_back();
            if (!kept.empty() && static_cast<code>(kept.back()) + 1 == x) continue;
            kept.push_back(*c);
        }
        std::printf("%s\n", kept.c_str());
    }
}
