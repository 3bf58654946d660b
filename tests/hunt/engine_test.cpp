// The hunt's engine on a toy generator of its own: records replay into
// what they drew, edited records stay within the ranges asked for, and
// shrinking reaches the least record that keeps a finding, the same one
// whatever the window of candidates asked about at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/choices.hpp"
#include "engine/shrinker.hpp"

namespace {

using hunt::i64;
using hunt::record;
using hunt::source;
using hunt::u64;

constexpr hunt::label item_kind = hunt::labels::first_kind;

// A list of 0 to 50 numbers, each in 0..1000, and a word of 1 to 20
// letters 'a' .. 'z'; fresh ones chosen at random.
struct toy {
    std::vector<i64> xs;
    std::string word;
};

toy draw_toy(source& s) {
    toy t;
    const std::size_t n = s.length(0, 50, s.fresh() ? s.rng().between(0, 50) : 0);
    for (std::size_t i = 0; i < n; ++i) {
        s.begin_item();
        t.xs.push_back(s.between(0, 1000, item_kind));
        s.end_item();
    }
    s.end_list();
    const std::size_t len = s.length(1, 20, s.fresh() ? s.rng().between(1, 20) : 1);
    for (std::size_t i = 0; i < len; ++i) {
        s.begin_item();
        t.word += static_cast<char>('a' + s.between(0, 25, item_kind + 1));
        s.end_item();
    }
    s.end_list();
    return t;
}

toy replayed(const std::vector<u64>& values, record* rec = nullptr) {
    source s(values);
    toy t = draw_toy(s);
    if (rec) *rec = s.take();
    return t;
}

TEST(Engine, LowerGoesDownInFewSteps) {
    EXPECT_EQ(hunt::lower(0), std::vector<u64>{});
    EXPECT_EQ(hunt::lower(1), std::vector<u64>{0});
    EXPECT_EQ(hunt::lower(2), (std::vector<u64>{0, 1}));
    const std::vector<u64> big = hunt::lower(1000000);
    EXPECT_EQ(big.front(), 0u);
    EXPECT_EQ(big.back(), 999999u);
    EXPECT_LE(big.size(), 25u);
    for (u64 v : big) EXPECT_LT(v, 1000000u);
}

TEST(Engine, ARecordReplaysWhatItDrewAndAnEditedOneStaysInRange) {
    workloads::draw g(7);
    for (int k = 0; k < 500; ++k) {
        source s(g);
        const toy fresh = draw_toy(s);
        const record r = s.take();
        const toy again = replayed(r.values);
        ASSERT_EQ(again.xs, fresh.xs);
        ASSERT_EQ(again.word, fresh.word);
        // Anything at all as a record: values far out of range, cut short.
        std::vector<u64> wild = r.values;
        for (u64& v : wild) v = g.next();
        wild.resize(wild.size() / 2);
        const toy w = replayed(wild);
        ASSERT_LE(w.xs.size(), 50u);
        for (i64 x : w.xs) ASSERT_TRUE(x >= 0 && x <= 1000);
        ASSERT_TRUE(!w.word.empty() && w.word.size() <= 20);
        for (char c : w.word) ASSERT_TRUE(c >= 'a' && c <= 'z');
    }
    // Past the end of a record every draw is the low end of its range.
    const toy empty = replayed({});
    EXPECT_TRUE(empty.xs.empty());
    EXPECT_EQ(empty.word, "a");
}

// A target whose finding is a predicate of the toy, asked about a window
// at a time.
class toy_target : public hunt::shrink_target {
public:
    explicit toy_target(bool (*keeps)(const toy&)) : keeps_(keeps) {}
    record replay(const std::vector<u64>& values) override {
        record r;
        replayed(values, &r);
        return r;
    }
    std::size_t first_keeping(const std::vector<std::vector<u64>>& window) override {
        ++asked;
        for (std::size_t k = 0; k < window.size(); ++k)
            if (keeps_(replayed(window[k]))) return k;
        return window.size();
    }
    std::size_t asked = 0;

private:
    bool (*keeps_)(const toy&);
};

record fresh_record(std::uint64_t seed, bool (*keeps)(const toy&)) {
    workloads::draw g(seed);
    for (;;) {
        source s(g);
        if (keeps(draw_toy(s))) return s.take();
    }
}

TEST(Engine, ShrinkingReachesTheLeastRecordForAnyWindow) {
    struct row {
        const char* name;
        bool (*keeps)(const toy&);
        std::vector<i64> xs;  // what it shrinks to
        std::string word;
    };
    const row rows[] = {
        {"a sum of 100 or more", [](const toy& t) { return std::accumulate(t.xs.begin(), t.xs.end(), i64{0}) >= 100; }, {100}, "a"},
        {"three numbers, one at least 40",
         [](const toy& t) { return t.xs.size() >= 3 && *std::max_element(t.xs.begin(), t.xs.end()) >= 40; }, {0, 0, 40}, "a"},
        // Two neighbouring letters, however high: every letter moves down
        // together, and "ab" is what is left.
        {"two letters in a row", [](const toy& t) {
             for (std::size_t i = 0; i + 1 < t.word.size(); ++i)
                 if (t.word[i] + 1 == t.word[i + 1]) return true;
             return false;
         }, {}, "ab"},
        // Two equal numbers above 500: lowered together.
        {"a number twice, above 500", [](const toy& t) {
             std::set<i64> seen;
             for (i64 x : t.xs)
                 if (x > 500 && !seen.insert(x).second) return true;
             return false;
         }, {501, 501}, "a"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (std::uint64_t seed : {1, 2, 3}) {
            const record start = fresh_record(seed, r.keeps);
            std::vector<toy> results;
            for (std::size_t window : {1, 4, 64}) {
                toy_target t(r.keeps);
                hunt::shrink_count count;
                const record end = hunt::shrink_record(start, t, window, count);
                EXPECT_TRUE(count.complete);
                results.push_back(replayed(end.values));
            }
            // Where in the list the numbers that matter stand is free.
            std::vector<i64> sorted = results[0].xs;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, r.xs);
            EXPECT_EQ(results[0].word, r.word);
            for (const toy& x : results) {
                EXPECT_EQ(x.xs, results[0].xs);
                EXPECT_EQ(x.word, results[0].word);
            }
        }
    }
}

TEST(Engine, ShrinkingStopsWhenAsked) {
    struct stopping : toy_target {
        using toy_target::toy_target;
        bool stop() override { return asked >= 3; }
    };
    stopping t([](const toy& x) { return !x.xs.empty(); });
    hunt::shrink_count count;
    hunt::shrink_record(fresh_record(5, [](const toy& x) { return x.xs.size() > 10; }), t, 1, count);
    EXPECT_FALSE(count.complete);
    EXPECT_EQ(t.asked, 3u);
}

TEST(Engine, DeltaDebuggingKeepsTheItemsThatMatterInOrder) {
    // Items 3 and 7 of 20 are needed together; their order is kept.
    auto keeps = [](const std::vector<std::size_t>& idx) {
        const auto a = std::find(idx.begin(), idx.end(), 3), b = std::find(idx.begin(), idx.end(), 7);
        return a != idx.end() && b != idx.end() && a < b;
    };
    for (std::size_t window : {1, 3, 8}) {
        hunt::shrink_count count;
        const std::vector<std::size_t> kept = hunt::shrink_list(
            20,
            [&](const std::vector<std::vector<std::size_t>>& w) {
                for (std::size_t k = 0; k < w.size(); ++k)
                    if (keeps(w[k])) return k;
                return w.size();
            },
            window, [] { return false; }, count);
        EXPECT_EQ(kept, (std::vector<std::size_t>{3, 7})) << "window " << window;
    }
}

}  // namespace
