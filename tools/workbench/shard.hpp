#pragma once
// A batch cut at test-case boundaries into parts that are complete inputs
// of their own, to be run on several cores or machines and joined back:
// DIR/part-0001.in, DIR/part-0002.in, … and DIR/index, which says where
// each part's test cases and lines stand in the whole input.
//
// A part is its count, padded with blanks to a fixed width and with no line
// break after it, then its test cases' bytes exactly as they stand in the
// whole input, from right after the last token before them. So the part's
// first line is the rest of the whole input's line where the part begins,
// and line L of the part is line L + lines of the whole input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats.hpp"

namespace workbench {

struct part {
    std::string name;       // part-0001; its files are NAME.in, NAME.out, NAME.err, NAME.status
    std::int64_t before = 0;  // test cases of the whole input before the part's first
    std::int64_t lines = 0;   // line breaks of the whole input before the part's first byte
};

struct shard_index {
    std::string problem;
    std::vector<part> parts;
};

inline constexpr std::size_t max_parts = 9999;

// Blanks reserved for a part's count: the digits of the largest count that
// is cut, 2^31 - 1.
inline constexpr std::size_t count_width = 10;
inline constexpr std::int64_t max_count = 2147483647;

// A part's count as it heads the part: its digits, then blanks to
// count_width, no line break.
std::string count_field(std::int64_t count);

// Cuts the input on `fd` into `n` parts (1 to max_parts) of consecutive
// test cases and about equal bytes, in directory `dir` (made if missing),
// and writes DIR/index last. Always n parts; those past the end of the test
// cases hold none. One pass over the input when it is a regular file; from
// a pipe it is first copied into a file in DIR (its size decides the cuts).
// Memory is one chunk whatever the input's size.
//
// A test case that `f` cannot read, and everything after it, go to the
// part under way, whose count is the whole count less the test cases
// before it, so that the program reports what a single run would. When the
// count is not a 32-bit integer above 0 (or there is none), part 1 is the
// input as it is. Each part file is written under a temporary name and
// renamed when complete, so a symbolic link of its name is replaced, never
// written through. Results of an earlier run in DIR (NAME.out, .err,
// .status of these parts), and every file of parts beyond n that an
// earlier shard left, are removed.
shard_index shard(const format& f, int fd, std::size_t n, const std::string& dir);

// The index that shard wrote in `dir`; a refusal when there is none or it
// is not one.
shard_index read_index(const std::string& dir);

// DIR/NAME.EXT of a part.
std::string part_file(const std::string& dir, const part& p, std::string_view ext);

}  // namespace workbench
