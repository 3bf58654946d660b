#pragma once
// The four input formats as the streaming tools see them: where one test
// case ends, found by reading only the fields that decide its length.
#include <string>
#include <string_view>
#include <vector>

#include "stream.hpp"

namespace workbench {

// Reads one test case from `in`; false when the input ends inside it or a
// field that decides its length is not one every program of the format
// reads alike (then the rest of the input is no longer cut, and the
// program itself says what is wrong). A value that only some program
// rejects (a weight above its bound, an n above its capacity) is read
// over: the program reports it inside the test case's own tokens.
using case_reader = bool (*)(stream& in);

struct format {
    std::string_view problem;
    std::vector<std::string> programs;
    case_reader next;
};

const std::vector<format>& formats();

// The format of problem `name`; a refusal naming the problems otherwise.
const format& find_format(std::string_view name);

// The format `program` reads; a refusal naming the programs otherwise.
const format& format_of(std::string_view program);

}  // namespace workbench
