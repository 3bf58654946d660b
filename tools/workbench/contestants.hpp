#pragma once
// The contestants among the runs a measure judges: programs from outside
// the suite, with no method of their own. Each one's line for the test case
// read last is judged by the problem's check against the exact answer, and
// the first few lines that are not right are kept for the report.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "answer_reader.hpp"
#include "check.hpp"
#include "workbench.hpp"

namespace workbench {

class contestant_rows {
public:
    contestant_rows(std::size_t cases, const std::vector<outcome>& runs);

    // True when run `i` is a contestant's, which the problem's own measure
    // leaves alone.
    bool has(std::size_t i) const { return i < rows_.size() && rows_[i].contestant; }
    bool any() const { return any_; }

    // Reads every contestant's line for test case `k` (1-based) and judges
    // it by `check`.
    void judge(std::vector<answer_reader>& outs, std::size_t k, const std::function<check(std::string_view)>& check);

    // Sets `answered` and `differ` of the contestants' runs; their part of
    // the report, headed by what the exact answer is (`exact`).
    std::string finish(std::vector<outcome>& runs, std::string_view exact) const;

private:
    static constexpr std::size_t shown = 10;
    struct row {
        bool contestant = false, ran = false, beyond = false;
        std::size_t answered = 0, differ = 0;
        std::vector<std::string> found;
    };
    std::size_t cases_;
    std::vector<row> rows_;
    bool any_ = false;
    std::string line_;
};

// What a check found, as the reports name it: "wrong answer: WHY".
std::string check_text(const check& c);

}  // namespace workbench
