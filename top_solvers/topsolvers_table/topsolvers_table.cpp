// topsolvers_table: how many participants share the highest number of
// distinct accepted problem letters, with participants told apart by their
// four-digit number and their accepted letters kept in a fixed table with a
// row per possible number.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"
#include "top_solvers/record.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Rows 0 to 9999 are the participant numbers the count looks at, the rest
// spare; columns 1 to 6 are the letters "A" to "F".
constexpr std::size_t rows = 10007;
constexpr std::size_t counted_rows = 10000;
constexpr std::size_t columns = 13;
using table_row = std::array<i64, columns>;
// Zeroed at the start of every test case, so nothing of one log reaches the
// next; kept for the whole run rather than allocated per log.
std::array<table_row, rows> solved;

// The participant number of the four characters at `t` as an integer of
// type T; anything but four decimal digits is outside the format.
template <class T>
T number(std::string_view t) {
    if (std::any_of(t.begin(), t.end(), [](char c) { return c < '0' || c > '9'; }))
        frame::fail("participant number " + frame::quote(t) + " is not four decimal digits");
    T v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);  // four digits always fit
    return v;
}

// Sum of the letter columns of one row.
i64 row_sum(const table_row& r) { return r[1] + r[2] + r[3] + r[4] + r[5] + r[6]; }

int main() {
    // Per test case: read every record and split it into its fields, count
    // the distinct numbers, fill the table and take the top row sum, then
    // count the rows at the top. O(n log p) for p distinct numbers, plus the
    // fixed table of about 1 MB zeroed and scanned once.
    return frame::run("topsolvers_table", frame::F, [] {
        const i64 n = frame::in.i64();
        // Entry i of each array belongs to record i; they grow with the
        // records actually present.
        std::vector<std::string> record, number_text, letter, verdict;
        std::vector<i32> number_list;
        std::set<i32> number_set;
        solved.fill({});

        for (i64 i = 0; i < n; ++i) {
            const std::string_view rec = top_solvers::next_record();
            record.emplace_back(rec);
            const std::size_t len = rec.size();
            verdict.emplace_back(rec.substr(len - 2));
            letter.emplace_back(rec.substr(len - 4, 1));
            number_text.emplace_back(rec.substr(len - 9, 4));
            number_list.push_back(number<i32>(number_text.back()));
        }
        for (i32 v : number_list) number_set.insert(v);

        i64 top_sum = std::numeric_limits<i32>::min();
        for (std::size_t i = 0; i < number_list.size(); ++i) {
            const i64 v = number<i64>(number_text[i]);
            const char c = letter[i][0];
            if (verdict[i] == "OK" && c >= 'A' && c <= 'F') solved[v][c - 'A' + 1] = 1;
            top_sum = std::max(top_sum, row_sum(solved[v]));
        }

        i32 count = 0;
        for (std::size_t v = 0; v < counted_rows; ++v) {
            const i64 sum = row_sum(solved[v]);
            if (sum == top_sum && sum != 0) ++count;
        }
        if (count != 0) {
            frame::out.num(count);
        } else {
            frame::out.num(static_cast<std::uint64_t>(number_set.size()));
        }
        frame::out.put('\n');
        frame::out.flush();
    });
}
