#pragma once
// The collapse exactly as its rule reads: a cursor over one string, every
// removal erasing a character and shifting the rest. Quadratic, obviously
// right, for the tests only.
#include <string>

namespace letter_collapse {

inline std::string literal_walk(std::string w) {
    auto code = [](char c) { return static_cast<int>(static_cast<signed char>(c)); };
    std::size_t cursor = 0;
    while (cursor + 1 < w.size()) {
        const int a = code(w[cursor]), b = code(w[cursor + 1]);
        if (a + 1 == b) {
            w.erase(cursor + 1, 1);
        } else if (a == b + 1) {
            w.erase(cursor, 1);
            if (cursor > 0) --cursor;
        } else {
            ++cursor;
        }
    }
    return w;
}

}  // namespace letter_collapse
