#include "choices.hpp"

#include <algorithm>
#include <string>

namespace hunt {

i64 source::pick(i64 lo, i64 hi, i64 wanted, label l) {
    if (lo > hi) throw empty_range("a draw from " + std::to_string(lo) + ".." + std::to_string(hi));
    // In unsigned arithmetic: a range may span more than half of 64 bits.
    const u64 span = static_cast<u64>(hi) - static_cast<u64>(lo);
    u64 off = 0;
    if (rng_) {
        off = wanted <= lo ? 0 : wanted >= hi ? span : static_cast<u64>(wanted) - static_cast<u64>(lo);
    } else if (const std::size_t i = out_.values.size(); i < replay_->size()) {
        off = std::min((*replay_)[i], span);
    }
    out_.values.push_back(off);
    out_.labels.push_back(l);
    return static_cast<i64>(static_cast<u64>(lo) + off);
}

}  // namespace hunt
