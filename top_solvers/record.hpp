#pragma once
// The submission record both top-solver programs read: one token whose last
// nine characters are the participant number (four), a separator, the
// problem letter, a separator and the two-character verdict.
#include <cstddef>
#include <string>
#include <string_view>

#include "frame/frame.hpp"

namespace top_solvers {

// What both programs' --help says of a test case and its answer.
inline constexpr std::string_view help_reads =
    "per test case n and n submission records, "
    "each ending in a four-character participant number, a separator, the "
    "problem letter, a separator and the verdict, as in 0001-A-OK";
inline constexpr std::string_view help_writes =
    "per test case one line, the number of participants at the top score "
    "(distinct letters A to F accepted), or of all participants when nobody "
    "is accepted";

constexpr std::size_t record_len = 9;

// Next record, valid until the next read; fails at the end of input and on a
// record too short to hold the nine fields.
inline std::string_view next_record() {
    const std::string_view r = frame::in.token();
    if (r.empty()) frame::fail("input ends inside the test case");
    if (r.size() < record_len) frame::fail("record ", frame::quoted{r}, " is shorter than nine characters");
    return r;
}

// True when the record's verdict is "OK": its last character is 'K' and the
// one before it 'O'.
inline bool accepted(std::string_view r) { return r[r.size() - 1] == 'K' && r[r.size() - 2] == 'O'; }

}  // namespace top_solvers
