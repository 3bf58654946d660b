// The generator and the uniform draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "frame/random.hpp"

namespace {

TEST(Random, EngineIsTheStandardMersenneTwister) {
    std::mt19937 g;  // default seed 5489
    g.discard(9999);
    EXPECT_EQ(g(), 4123659995u);
    static_assert(std::is_same_v<decltype(frame::rng), std::mt19937>);
}

// The draw as the method states it, without the shortcut: reject while the
// low half falls below 2^32 mod n.
std::uint32_t reference(std::mt19937& g, std::uint32_t n) {
    const std::uint64_t threshold = (std::uint64_t{1} << 32) % n;
    for (;;) {
        const std::uint64_t m = std::uint64_t{g()} * n;
        if ((m & 0xffffffffu) >= threshold) return static_cast<std::uint32_t>(m >> 32);
    }
}

TEST(Random, LemireDrawMatchesTheRejectionRuleDrawForDraw) {
    for (std::uint32_t n : {1u, 2u, 3u, 7u, 50u, 200010u, 2147483649u, 4294967295u}) {
        std::mt19937 a(12345), b(12345);
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t x = frame::uniform(a, n);
            ASSERT_EQ(x, reference(b, n)) << "n=" << n << " draw " << i;
            ASSERT_LT(x, n);
        }
        EXPECT_EQ(a, b) << "same number of engine outputs consumed, n=" << n;
    }
}

TEST(Random, DrawIsUniformOnASmallRange) {
    std::mt19937 g(7);
    int hits[6] = {};
    for (int i = 0; i < 60000; ++i) ++hits[frame::uniform(g, 6)];
    for (int h : hits) EXPECT_NEAR(h, 10000, 500);
}

}  // namespace
