#pragma once
// The top-solver problem as the tools know it: a log's count under the
// readings of a record the programs take, and which reading accounts for a
// printed count. One program tells participants apart by the whole record
// less its last five characters, the other by the four-digit participant
// number alone, which is what the format defines.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "scan.hpp"

namespace workbench::top_solvers {

using i64 = std::int64_t;

inline constexpr std::size_t record_len = 9;

// The count under one reading: participants by the record's text or by its
// number, letters "A" to "F" only or any letter.
enum identity { by_text, by_number };
enum letters { a_to_f, any_letter };

// How many participants share the top score, or when nobody is accepted
// how many participants there are; every record at least nine characters.
// O(n) when every participant number is four digits, else O(n log n)
// comparisons of records.
i64 top_count(const std::vector<std::string_view>& records, identity id, letters ls);

// A log's count under every reading; [by_number][a_to_f] is the exact one.
struct counts {
    std::array<std::array<i64, 2>, 2> count{};  // [identity][letters]
    i64 exact() const { return count[by_number][a_to_f]; }
};

counts count_all(const std::vector<std::string_view>& records);

// How participants are told apart by `program`.
identity identity_of(std::string_view program);

// Why `got`, a count taken by the record's text, differs from the exact
// count: the readings that give it, or empty when neither does.
std::string text_reading_reason(const counts& c, i64 got);

// A contestant's line against the exact count: that one integer.
check check_answer(i64 exact, std::string_view line);

// Reads every log of the input, each record a copy; throws
// frame::input_error.
std::vector<std::vector<std::string>> read(scan& in);

// Reads the next log, its length and its records of at least nine
// characters each, into `records`; throws frame::input_error.
void read_log(scan& in, std::vector<std::string_view>& records);

// The log as input text (without the count).
std::string text(const std::vector<std::string>& records);

}  // namespace workbench::top_solvers
