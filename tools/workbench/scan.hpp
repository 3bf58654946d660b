#pragma once
// Tokens of an input held in memory, read with the frame's rules: white
// space separates them, a token is at most frame::max_token bytes, an
// integer is an optional sign and decimal digits within its width, and a
// bad token ends the reading with the frame's message text and the line it
// stands on.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"

namespace workbench {

class scan {
public:
    explicit scan(std::string_view text) : text_(text) {}
    // A piece of a larger input that starts on line `first_line` of it, so
    // that messages name the larger input's lines.
    scan(std::string_view text, long first_line) : text_(text), line_(first_line), token_line_(first_line) {}

    // Next token, empty at the end of the input.
    std::string_view token() {
        skip();
        if (pos_ == text_.size()) {
            // Past the last token a message names the last line of the input.
            token_line_ = line_ - (text_.ends_with('\n') ? 1 : 0);
            return {};
        }
        token_line_ = line_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !frame::is_space(text_[pos_])) ++pos_;
        if (pos_ - start > frame::max_token) frame::fail("token longer than ", frame::max_token, " bytes");
        return text_.substr(start, pos_ - start);
    }

    // True when nothing but white space is left.
    bool at_end() {
        skip();
        return pos_ == text_.size();
    }

    // Starts test case k; fails when the input ends before it.
    void begin(std::int64_t k) {
        current = k;
        if (at_end()) frame::fail("input ends before the test case");
    }

    // A token that must be there.
    std::string_view word() {
        std::string_view t = token();
        if (t.empty()) frame::fail("input ends inside the test case");
        return t;
    }

    std::int64_t i64(std::int64_t lo, std::int64_t hi, std::string_view what) {
        return frame::check(frame::reader::parse<std::int64_t>(word()), lo, hi, what);
    }

    // The count of test cases as the programs read it: no test case for an
    // empty input or a count below 1; a first token that is not an integer
    // is an error.
    std::int64_t count() {
        std::string_view t = token();
        if (t.empty()) return 0;
        return std::max<std::int64_t>(0, frame::reader::parse<std::int64_t>(t));
    }

    // Line of the last token read (1-based), or where the input ended, as
    // the programs count it.
    long line() const { return token_line_; }

    // The test case being read, for messages; 0 while the count is read.
    std::int64_t current = 0;

private:
    void skip() {
        while (pos_ < text_.size() && frame::is_space(text_[pos_])) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    long line_ = 1, token_line_ = 1;
};

// Reads the count of test cases, then each test case by `one(in)`, which
// returns it; the list grows as test cases are read, not with the count.
template <class F>
auto each_case(scan& in, F one) {
    std::vector<decltype(one(in))> tests;
    const std::int64_t t = in.count();
    for (std::int64_t k = 1; k <= t; ++k) {
        in.begin(k);
        tests.push_back(one(in));
    }
    return tests;
}

}  // namespace workbench
