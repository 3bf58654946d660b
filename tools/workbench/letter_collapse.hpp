#pragma once
// The letter-chain problem as the tools know it: a test case, its text, and
// the exact model of the letter walk, the tools' own, written from the
// format: a cursor over the word; of a pair whose codes, as signed bytes,
// differ by exactly 1, the larger character is removed; after the left one
// goes, the cursor steps back one place, except at the start.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "scan.hpp"

namespace workbench::letter_collapse {

struct test_case {
    std::int32_t n = 0;  // the length the input gives, which the rule ignores
    std::string word;
};

// What the walk leaves of `word`. Every removal shifts the rest of the word
// as the format tells it: quadratic, a model and no method.
std::string walk(std::string word);

// The same as walk(word), in linear time: the characters left of the
// cursor and the one under it as a stack, the rest of the word unread;
// each character is pushed once and taken off at most once. For words
// near the longest, whose walk is quadratic; the tests hold it to walk().
std::string collapse(std::string_view word);

// A contestant's line against `walked`, what the walk leaves of the word:
// that one word.
check check_answer(std::string_view walked, std::string_view line);

// A word as a message shows it: quoted, and cut after a few dozen
// characters with its length.
std::string shown(std::string_view word);

// Reads one test case; throws frame::input_error.
test_case read_one(scan& in);

// Reads every test case of the input; throws frame::input_error.
std::vector<test_case> read(scan& in);

// The test case as input text (without the count).
std::string text(const test_case& t);

}  // namespace workbench::letter_collapse
