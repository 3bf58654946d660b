// topsolvers_map: how many participants share the highest number of distinct
// accepted problem letters, with participants told apart by the text of
// their records and kept in two ordered maps keyed by that text.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>

#include "frame/frame.hpp"
#include "top_solvers/record.hpp"

using i32 = std::int32_t;

// Problem letters "A" to "F": one flag each, and scores 0 to 6.
constexpr int letters = 6;

// Four bytes from p as one number whose order is theirs as unsigned
// characters, the first the most significant.
inline std::uint32_t word(const char* p) {
    return std::uint32_t{static_cast<unsigned char>(p[0])} << 24 | std::uint32_t{static_cast<unsigned char>(p[1])} << 16 |
           std::uint32_t{static_cast<unsigned char>(p[2])} << 8 | std::uint32_t{static_cast<unsigned char>(p[3])};
}

// The standard string order (byte by byte as unsigned characters, a prefix
// first) compared in place, four bytes a step: keys are a few bytes long,
// and a call of the library comparison costs more than comparing them.
struct text_less {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        const std::size_t common = std::min(a.size(), b.size());
        std::size_t i = 0;
        for (; i + 4 <= common; i += 4) {
            const std::uint32_t x = word(a.data() + i), y = word(b.data() + i);
            if (x != y) return x < y;
        }
        for (; i < common; ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        return a.size() < b.size();
    }
};

template <class T>
using by_key = std::pmr::map<std::pmr::string, T, text_less>;

// One test case: the answer for its log. O(n log p) string comparisons for
// p distinct participants, each at most as long as the record's own key, so
// O(b log p) for b bytes of records (keys that share a long prefix cost
// that much), then O(p) for the tally. Memory O(b): each participant's key
// is kept twice.
i32 solve() {
    const std::bitset<letters> flag_template;
    const i32 n = frame::in.i32();
    // Nothing is erased before the test case ends: one pool per map,
    // released whole, each map's nodes together, the first ones on the
    // stack (a small log allocates nothing).
    std::array<std::byte, 8192> solved_first, score_first;
    std::pmr::monotonic_buffer_resource solved_pool(solved_first.data(), solved_first.size());
    std::pmr::monotonic_buffer_resource score_pool(score_first.data(), score_first.size());
    by_key<std::bitset<letters>> solved(&solved_pool);
    by_key<i32> score(&score_pool);
    for (i32 i = 0; i < n; ++i) {
        const std::string_view rec = top_solvers::next_record();
        // The participant is the record without its letter and verdict.
        const std::string_view key = rec.substr(0, rec.size() - 5);
        auto it = solved.lower_bound(key);
        if (it == solved.end() || solved.key_comp()(key, it->first)) {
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

// What --help says.
constexpr frame::about about{
    "Top-solver count: how many participants share the highest number of "
    "distinct accepted problem letters, participants told apart by an ordered "
    "map keyed by the record's text less its last five characters.",
    top_solvers::help_reads, top_solvers::help_writes, "top_solvers.md"};

int main(int argc, char** argv) {
    return frame::run("topsolvers_map", frame::E, {argc, argv, about}, [] {
        frame::out.num(solve());
        frame::out.put('\n');
    });
}
