// The letter walk, exact, written as a stack of the characters kept so
// far, after sleeping a millisecond: a program whose every run costs at
// least 1 ms, to time a hunt of a slow contestant by.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    static char word[200200];
    int t = 0;
    if (std::scanf("%d", &t) != 1) return 1;
    while (t-- > 0) {
        int n = 0;
        if (std::scanf("%d %200199s", &n, word) != 2) return 1;
        std::string kept;
        for (const char* c = word; *c; ++c) {
            // Of two neighbours the larger goes: the one coming in, or the
            // kept one before it, which may meet another below it then.
            char x = *c;
            while (!kept.empty() && static_cast<signed char>(kept.back()) == static_cast<signed char>(x) + 1)
                kept.pop_back();
            if (!kept.empty() && static_cast<signed char>(kept.back()) + 1 == static_cast<signed char>(x)) continue;
            kept.push_back(x);
        }
        std::printf("%s\n", kept.c_str());
    }
}
