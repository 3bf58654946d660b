#pragma once
// The exhaustive search's largest n: the program reads no larger one, and
// the worst-case inputs built for it sit at this n.
#include <cstdint>

namespace permfix_exhaustive {

// Largest n searched. All n! candidates are scored, whatever the input, so
// each n multiplies the work by n: in a release build of commit 51b64b4 with
// this bound, one test case of n = 12 took 0.38-0.65 s over every k from 0
// to 12 (five runs each, a shared 15-core machine under load), n = 11 about
// 0.05 s; n = 13 would take 5-8 s.
inline constexpr std::int32_t max_n = 12;

}  // namespace permfix_exhaustive
