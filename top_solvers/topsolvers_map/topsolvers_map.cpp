// topsolvers_map: how many participants share the highest number of distinct
// accepted problem letters, with participants told apart by the text of
// their records and kept in two ordered maps keyed by that text.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>

#include "frame/frame.hpp"
#include "top_solvers/record.hpp"

using i32 = std::int32_t;

// Problem letters "A" to "F": one flag each, and scores 0 to 6.
constexpr int letters = 6;

template <class T>
using by_key = std::pmr::map<std::pmr::string, T, std::less<>>;

// One test case: the answer for its log. O(n log p) string comparisons for
// p distinct participants, then O(p) for the tally.
i32 solve() {
    const std::bitset<letters> flag_template;
    const i32 n = frame::in.i32();
    // Nothing is erased before the test case ends: one pool, released whole.
    std::pmr::monotonic_buffer_resource pool;
    by_key<std::bitset<letters>> solved(&pool);
    by_key<i32> score(&pool);
    for (i32 i = 0; i < n; ++i) {
        const std::string_view rec = top_solvers::next_record();
        // The participant is the record without its letter and verdict.
        const std::string_view key = rec.substr(0, rec.size() - 5);
        auto it = solved.lower_bound(key);
        if (it == solved.end() || it->first != key) {
            it = solved.emplace_hint(it, key, flag_template);
            score.emplace(key, 0);
        }
        if (!top_solvers::accepted(rec)) continue;
        // A letter outside "A" to "F" has no flag and adds nothing.
        const int k = rec[rec.size() - 4] - 'A';
        if (k < 0 || k >= letters || it->second[k]) continue;
        ++score.find(key)->second;
        it->second[k] = true;
    }
    std::array<i32, letters + 1> tally{};
    for (const auto& [key, sc] : score) ++tally[sc];
    for (int k = letters; k >= 0; --k)
        if (tally[k] != 0) return tally[k];
    return 0;
}

int main() {
    return frame::run("topsolvers_map", frame::E, [] {
        frame::out.num(solve());
        frame::out.put('\n');
    });
}
