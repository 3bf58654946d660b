#pragma once
// The four problems, and what their files share.
#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "frame/frame.hpp"
#include "problem.hpp"
#include "scan.hpp"

namespace hunt {

problem& graph_jumps();
problem& permutation();
problem& letter_collapse();
problem& top_solvers();

namespace detail {

// The first constraint that `input` breaks, as the programs word a bad
// input ("test case K: WHAT (line L)"): its count, then each test case read
// by `one(in)`, which checks every value as it reads it (in.i64, or
// frame::fail); nothing may follow the last test case. Empty when valid.
template <class F>
std::string validate_each(std::string_view input, F one) {
    workbench::scan in(input);
    try {
        const std::string_view first = in.token();
        const std::int64_t t = first.empty() ? 0 : frame::check<std::int64_t>(frame::reader::parse<std::int64_t>(first), 0, INT32_MAX, "count");
        for (std::int64_t k = 1; k <= t; ++k) {
            in.begin(k);
            one(in);
        }
        if (!in.token().empty()) frame::fail("more input after the last test case");
    } catch (const frame::input_error& e) {
        return workbench::bad_input(in, e).what;
    }
    return "";
}

// A byte a token may hold: neither white space nor NUL.
inline bool word_byte(int c) { return c != 0 && !frame::is_space(static_cast<char>(c)); }

// The bytes a token may hold, the simplest first: lower-case letters,
// digits, capitals, the other printable characters, then the rest. Each
// run of neighbouring codes stays together, so that moving every character
// of a word down by one step keeps which of them are neighbours.
const std::vector<char>& alphabet();
// Where a byte stands in alphabet(); 0 for one that is not there.
std::size_t index_in_alphabet(char c);

// The largest value that `accepts` takes of 0..2^63 - 1, when it takes
// every value up to some bound and none above: `hint` first, borne out by
// a run on either side, else by halving the range; -1 when it takes none.
// How the hunt reads a program's bound from its refusals.
i64 largest_accepted(const std::function<bool(i64)>& accepts, i64 hint);

// Every test case of `input` read by `read` (a scan's whole input: the
// count, then its test cases) and each written back by `write`.
template <class Read, class Write>
std::vector<std::string> split_each(std::string_view input, Read read, Write write) {
    workbench::scan in(input);
    std::vector<std::string> out;
    for (const auto& t : read(in)) out.push_back(write(t));
    return out;
}

// The first test case of an input of one, parsed by `read` (which takes a
// scan), as a generator's writer reads the test case its regime chose.
template <class F>
auto parse_one(std::string_view one, F read) {
    workbench::scan in(one);
    return read(in);
}

}  // namespace detail
}  // namespace hunt
