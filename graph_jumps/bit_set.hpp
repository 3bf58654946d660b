#pragma once
// An ordered set of integers in 0..n-1 as bits: one bit per value, and on
// each level above one bit per word of the level below that is not zero,
// up to a single word. It visits its members in ascending order, erases
// and tells emptiness like an ordered set, in n/8 bytes (1/63 more for the
// levels above) where a tree spends a node of 40 bytes per member. Finding
// the next member reads at most one word per level on the way up and one
// on the way down: 5 levels for n up to 2^30.
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace graph_jumps {

class bit_set {
public:
    static constexpr std::size_t none = SIZE_MAX;

    // The set {first, ..., n - 1}. O(n / 64).
    bit_set(std::size_t n, std::size_t first, std::pmr::memory_resource* mem) : words_(mem) {
        std::size_t count = (n + 63) / 64 + (n == 0);
        base_[0] = 0;
        for (levels_ = 1;; ++levels_) {
            assert(levels_ < max_levels);
            base_[levels_] = base_[levels_ - 1] + count;
            if (count == 1) break;
            count = (count + 63) / 64;
        }
        words_.assign(base_[levels_], 0);
        for (std::size_t x = first; x < n;) {  // whole words where they fit
            if (x % 64 == 0 && n - x >= 64) {
                words_[x / 64] = ~std::uint64_t{0};
                x += 64;
            } else {
                words_[x / 64] |= std::uint64_t{1} << (x % 64);
                ++x;
            }
        }
        for (int k = 1; k < levels_; ++k)
            for (std::size_t i = 0; i < size(k - 1); ++i)
                if (word(k - 1, i) != 0) word(k, i / 64) |= std::uint64_t{1} << (i % 64);
    }

    bool empty() const { return word(levels_ - 1, 0) == 0; }

    // Removes x, a member or not. O(levels).
    void erase(std::size_t x) {
        for (int k = 0; k < levels_; ++k, x /= 64) {
            std::uint64_t& w = word(k, x / 64);
            w &= ~(std::uint64_t{1} << (x % 64));
            if (w != 0) return;
        }
    }

    // The smallest member not below x, or `none`. x need not be a member,
    // so a walk by next(at + 1) may erase `at` as it goes. O(levels).
    std::size_t next(std::size_t x) const {
        int k = 0;
        for (;; ++k) {
            if (k == levels_ || x / 64 >= size(k)) return none;
            const std::uint64_t w = word(k, x / 64) & (~std::uint64_t{0} << (x % 64));
            if (w != 0) {
                x = x / 64 * 64 + static_cast<std::size_t>(std::countr_zero(w));
                break;
            }
            x = x / 64 + 1;  // the next word of this level, as a bit of the level above
        }
        for (; k > 0; --k) x = x * 64 + static_cast<std::size_t>(std::countr_zero(word(k - 1, x)));
        return x;
    }

private:
    static constexpr int max_levels = 12;  // enough for any n of 64 bits
    std::size_t size(int k) const { return base_[k + 1] - base_[k]; }
    std::uint64_t& word(int k, std::size_t i) { return words_[base_[k] + i]; }
    const std::uint64_t& word(int k, std::size_t i) const { return words_[base_[k] + i]; }

    std::pmr::vector<std::uint64_t> words_;  // level 0 first, the single top word last
    std::size_t base_[max_levels + 1];
    int levels_ = 0;
};

}  // namespace graph_jumps
