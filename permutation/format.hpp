#pragma once
// What the three permutation programs say of their input under --help.
// Each reads it with its own code: they share the format, not the reading.
#include <string_view>

namespace permutation {

inline constexpr std::string_view help_reads =
    "per test case n, the permutation p of "
    "1..n, k and the k bad positions; value v has the class of position v";

}  // namespace permutation
