// Where a test case of each format ends. Only the counts that give a test
// case's length are parsed; every other token is stepped over unread.
#include "formats.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "workbench.hpp"

namespace workbench {
namespace {

constexpr i64 i32_min = std::numeric_limits<std::int32_t>::min(), i32_max = std::numeric_limits<std::int32_t>::max();

// A length field (n, m, k): every program reads one from 0 to 2^31 - 1
// alike, or rejects it at that token.
std::optional<i64> length(stream& in) {
    const auto v = in.integer();
    if (!v || *v < 0 || *v > i32_max) return std::nullopt;
    return v;
}

// n m, n jump prices, m edges of three numbers.
bool graph_case(stream& in) {
    const auto n = length(in);
    if (!n) return false;
    const auto m = length(in);
    return m && in.skip(static_cast<std::uint64_t>(*n) + 3 * static_cast<std::uint64_t>(*m));
}

// n, n values, k, k positions.
bool permutation_case(stream& in) {
    const auto n = length(in);
    if (!n || !in.skip(static_cast<std::uint64_t>(*n))) return false;
    const auto k = length(in);
    return k && in.skip(static_cast<std::uint64_t>(*k));
}

// A length the program reads as a 32-bit integer and never uses, then the
// word.
bool word_case(stream& in) {
    const auto n = in.integer();
    return n && *n >= i32_min && *n <= i32_max && in.skip(1);
}

// n, then n records; a negative n means no record to both programs.
bool log_case(stream& in) {
    const auto n = in.integer();
    if (!n || *n < i32_min || *n > i32_max) return false;
    return in.skip(static_cast<std::uint64_t>(std::max<i64>(*n, 0)));
}

const std::vector<std::string>& programs_of(std::string_view problem) { return find_problem(problem).programs; }

}  // namespace

const std::vector<format>& formats() {
    static const std::vector<format> all = {
        {"graph_jumps", programs_of("graph_jumps"), graph_case},
        {"permutation", programs_of("permutation"), permutation_case},
        {"letter_collapse", {"lettercollapse"}, word_case},
        {"top_solvers", programs_of("top_solvers"), log_case},
    };
    return all;
}

const format& find_format(std::string_view name) {
    return find_named(formats(), name, [](const format& f) { return f.problem; }, "problem");
}

const format& format_of(std::string_view program) {
    std::vector<std::string_view> names;
    for (const format& f : formats())
        for (const std::string& p : f.programs) {
            if (p == program) return f;
            names.push_back(p);
        }
    throw unknown("program", program, names);
}

}  // namespace workbench
