#pragma once
// Shrinking on records: passes that each make records one step simpler
// than the current one (shorter, or with lower values) and keep the first
// that still shows the finding, until no pass makes one that does. The
// passes know nothing of the problems: they cut items out of lists (a
// list's length lowered with them), lower a value, lower the equal values
// of a kind together, and shift or halve every value of a kind at once.
// Every candidate replays into a test case within the generator's ranges,
// so none is ever invalid.
//
// The candidates of a pass come in a fixed order, and the shrinker asks
// about them a window at a time (which the caller may run at once); the
// first in order that keeps the finding wins, so the result is the same
// for any window.
#include <cstddef>
#include <functional>
#include <vector>

#include "choices.hpp"

namespace hunt {

// Values below x, the largest drop first: 0, 1, half of x, then x less a
// quarter, an eighth, ... of it, down to x - 1; so a number near a limit
// comes down to the least value that keeps a finding in some log x steps,
// not x of them.
std::vector<u64> lower(u64 x);

// What the shrinker needs of what it shrinks.
class shrink_target {
public:
    virtual ~shrink_target() = default;
    // The record that `values` replays into, as the generator reads it.
    virtual record replay(const std::vector<u64>& values) = 0;
    // Of `window`, candidates in order, the index of the first that keeps
    // the finding; window.size() for none.
    virtual std::size_t first_keeping(const std::vector<std::vector<u64>>& window) = 0;
    // True once shrinking must end where it is (its time is up).
    virtual bool stop() { return false; }
    // Told of every step taken, with the record it led to.
    virtual void stepped(const record&) {}
};

struct shrink_count {
    std::size_t steps = 0;   // steps taken
    std::size_t tried = 0;   // candidates asked about
    bool complete = true;    // false when stop() cut it short
};

// Shrinks `r` until no pass's candidate keeps the finding, or until
// stop(); asks about `window` candidates at a time. A record of more than
// some thousands of draws skips the passes that make a candidate per draw
// until the coarse ones have made it smaller.
record shrink_record(record r, shrink_target& t, std::size_t window, shrink_count& count);

// Delta debugging over a list of `n` items whose order matters: the
// shortest sublist (in the same order) that `first_keeping` says keeps the
// finding, as the indices kept; from one that keeps it, no item can go.
// `first_keeping` gets a window of candidate sublists, as indices.
std::vector<std::size_t> shrink_list(std::size_t n,
                                     const std::function<std::size_t(const std::vector<std::vector<std::size_t>>&)>& first_keeping,
                                     std::size_t window, const std::function<bool()>& stop, shrink_count& count);

}  // namespace hunt
