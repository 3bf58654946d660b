#pragma once
// The record of the draws that made one test case, and the source that
// makes them. A problem's generator asks the source for every value it
// writes; the source either draws it (a fresh test case, whose draws it
// records) or reads it back from a record (replay). Each draw is stored as
// its offset above the low end of its range and clamped into the range on
// replay, and a replay that reads past the end of its record reads 0, the
// low end: so any edited record (values lowered, spans cut out) replays
// into a test case within the ranges the generator asked for, which is
// what makes shrinking on records safe.
//
// A generator must keep one rule: how many draws it makes, and their
// ranges, follow from the values drawn before them and from nothing else.
// How a fresh value is chosen (the regime's distribution) is free: the
// generator computes a wanted value from rng(), and only what is recorded
// counts.
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/workloads.hpp"

namespace hunt {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// What kind of value a draw is, so that the shrinker can move the values
// of one kind together (every price, every character of a word): the
// problems name their own kinds from `first_kind` on.
using label = std::uint8_t;
namespace labels {
inline constexpr label other = 0;  // moved alone
inline constexpr label count = 1;  // a list's length, which cutting items lowers
inline constexpr label first_kind = 2;
}  // namespace labels

// A draw from an empty range: the bounds in force admit no such value (a
// contradiction of --bound values), and no test case.
struct empty_range : std::logic_error {
    using std::logic_error::logic_error;
};

struct record {
    std::vector<u64> values;  // each draw's offset above its range's low end
    std::vector<label> labels;
    // An item of a list: its draws [begin, end) and the draw that holds
    // its list's length, so that cutting items out of a list lowers that
    // length with them.
    struct item {
        std::uint32_t begin, end, count;
    };
    std::vector<item> items;
    std::size_t size() const { return values.size(); }
    bool operator==(const record& o) const { return values == o.values; }
};

class source {
public:
    // A fresh test case drawn from `rng`.
    explicit source(workloads::draw& rng) : rng_(&rng) {}
    // The test case that `values` records.
    explicit source(const std::vector<u64>& values) : replay_(&values) {}

    bool fresh() const { return rng_ != nullptr; }

    // The randomness a fresh test case chooses its values by; replay never
    // needs it, but a generator may call it either way.
    workloads::draw& rng() { return rng_ ? *rng_ : idle_; }

    // A value in [lo, hi]: `wanted`, clamped, when fresh; empty_range when
    // lo > hi.
    i64 pick(i64 lo, i64 hi, i64 wanted, label l = labels::other);
    // A value uniform in [lo, hi] when fresh.
    i64 between(i64 lo, i64 hi, label l = labels::other) { return pick(lo, hi, fresh() ? rng().between(lo, hi) : lo, l); }
    // An index into `n` choices (n >= 1), the first the simplest.
    std::size_t choose(std::size_t n, std::size_t wanted, label l = labels::other) {
        return static_cast<std::size_t>(pick(0, static_cast<i64>(n) - 1, static_cast<i64>(wanted), l));
    }

    // The length of a list in [lo, hi]; its items follow, each between
    // begin_item() and end_item(), with the list's length its id.
    std::size_t length(i64 lo, i64 hi, i64 wanted) {
        counts_.push_back(static_cast<std::uint32_t>(out_.values.size()));
        return static_cast<std::size_t>(pick(lo, hi, wanted, labels::count));
    }
    // Starts and ends an item of the list whose length() came last of those
    // still open; lists nest (an item may hold a list of its own).
    void begin_item() { open_.push_back(static_cast<std::uint32_t>(out_.values.size())); }
    void end_item() {
        assert(!open_.empty() && !counts_.empty());
        out_.items.push_back({open_.back(), static_cast<std::uint32_t>(out_.values.size()), counts_.back()});
        open_.pop_back();
    }
    // Ends the list whose length came last.
    void end_list() {
        assert(!counts_.empty());
        counts_.pop_back();
    }

    // The draws made: a fresh test case's, or as many of the replayed
    // record's as the generator read, each clamped into its range.
    record take() { return std::move(out_); }

private:
    workloads::draw* rng_ = nullptr;
    const std::vector<u64>* replay_ = nullptr;
    workloads::draw idle_{0};
    record out_;
    std::vector<std::uint32_t> counts_, open_;
};

}  // namespace hunt
