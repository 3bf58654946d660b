#pragma once
// The process-wide generator and the uniform draw of the cheapest-source
// program.
#include <cassert>
#include <chrono>
#include <cstdint>
#include <random>

namespace frame {

// Low 32 bits of the wall clock in nanoseconds since its epoch.
inline std::uint32_t clock_seed() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ns.count());
}

// Seeded during static initialisation, so every run draws differently; its
// state carries over from one test case to the next.
inline std::mt19937 rng{clock_seed()};

// Uniform integer in [0, n) by Lemire's multiply-and-reject: an output times
// n, high 32 bits kept, drawn again while the low 32 bits fall below
// 2^32 mod n. Expected draws < 2. Requires n >= 1.
inline std::uint32_t uniform(std::mt19937& g, std::uint32_t n) {
    assert(n >= 1);
    std::uint64_t m = std::uint64_t{static_cast<std::uint32_t>(g())} * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
        const std::uint32_t threshold = (0u - n) % n;  // 2^32 mod n
        while (low < threshold) {
            m = std::uint64_t{static_cast<std::uint32_t>(g())} * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace frame
