#pragma once
// The permutation problem as the tools know it: a test case, its text, the
// answers as each program prints them, an answer's validity and change
// count, and each method's reason for differing from the least.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "scan.hpp"

namespace workbench {
struct outcome;
}

namespace workbench::permutation {

using i32 = std::int32_t;
using i64 = std::int64_t;

// The program whose answer has the least change count, where it answers.
inline constexpr std::string_view exhaustive = "permfix_exhaustive";

struct test_case {
    std::vector<i32> p;     // 0-based values
    std::vector<char> bad;  // per position
    i64 mismatched = 0;     // positions whose value has the other class
    bool answerable = true; // a valid answer exists: neither class is one position
    i64 k = 0;              // bad positions as listed, a position listed twice twice
};

// An answer as printed: its numbers, or absent when the program did not
// reach the test case.
struct answer {
    bool present = false;
    std::vector<i64> q;
};

struct verdict {
    bool fits = false;   // agrees with the measure
    bool valid = false;  // a valid answer
    i64 changes = 0;
    std::vector<i64> fixed;  // 1-based positions that hold their own index
    bool kept_classes = false;  // a permutation with every value in its position's class
    std::string text;
};

// Validity and change count of a's answer for test case g.
verdict judge(const test_case& g, const answer& a);

// The answers of `o` to `tests`: permfix_exhaustive's numbers run on
// without newlines and cut by count, the others' a line each.
std::vector<answer> answers(const std::vector<test_case>& tests, const outcome& o);

// Why `program`'s answer a, judged v, is not a valid answer: the reason its
// method gives (or that no valid answer exists), or empty when the method
// does not account for it.
std::string_view reason(std::string_view program, const test_case& g, const answer& a, const verdict& v);

// A contestant's line for g: n integers, a valid answer with the least
// change count; any line where no valid answer exists.
check check_answer(const test_case& g, std::string_view line);

// Reads one test case; throws frame::input_error.
test_case read_one(scan& in);

// Reads every test case of the input; throws frame::input_error.
std::vector<test_case> read(scan& in);

// The test case as input text (without the count); the bad positions
// ascending, their line left out when there are none.
std::string text(const test_case& g);

}  // namespace workbench::permutation
