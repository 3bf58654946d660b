// topsolvers_table: how many participants share the highest number of
// distinct accepted problem letters, with participants told apart by their
// four-digit number and their accepted letters kept in a fixed table with a
// row per possible number.
#include <algorithm>
#include <array>
#include <cstddef>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>

#include "frame/frame.hpp"
#include "top_solvers/block_array.hpp"
#include "top_solvers/record.hpp"

using i32 = std::int32_t;
using i64 = std::int64_t;

// Rows 0 to 9999 are the participant numbers the count looks at, the rest
// spare; columns 1 to 6 are the letters "A" to "F".
constexpr std::size_t rows = 10007;
constexpr std::size_t counted_rows = 10000;
constexpr std::size_t columns = 13;
constexpr std::size_t first_letter = 1, last_letter = 6;
// Zeroed at the start of every test case, so nothing of one log reaches the
// next; kept for the whole run rather than allocated per log. Stored by
// column: solved[c][v] is the cell of row v and column c, so that the letter
// columns lie together (480 KB) and the count reads them straight through.
using table_column = std::array<i64, rows>;
std::array<table_column, columns> solved;

// The four per-record arrays and the number list: entry i of each belongs
// to record i. Their contents are made anew for each log, their blocks are
// kept for the next; they grow as records arrive, never ahead of them, so
// a log that declares many records and holds few takes little memory, and
// growing moves no entry already there.
// `record` keeps every record as read although nothing reads it back: the
// method holds the log whole beside its fields, kept on purpose.
top_solvers::block_array<std::string> record, number_text, letter, verdict;
top_solvers::block_array<i32> number_list;

// Fails unless `t` is a participant number: four decimal digits, no sign.
void check_number(std::string_view t) {
    if (std::any_of(t.begin(), t.end(), [](char c) { return c < '0' || c > '9'; }))
        frame::fail("participant number ", frame::quoted{t}, " is not four decimal digits");
}

// The checked participant number `t` as an integer of type T.
template <class T>
T number(std::string_view t) {
    T v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);  // four digits always fit
    return v;
}

// Sum of the letter columns of row v.
i64 row_sum(std::size_t v) {
    return solved[1][v] + solved[2][v] + solved[3][v] + solved[4][v] + solved[5][v] + solved[6][v];
}

// Zeroes every cell of the table, the letter columns last, so that they are
// the part still in cache when the log fills them and the count reads them.
void zero_table() {
    std::memset(&solved[0], 0, sizeof(table_column) * first_letter);
    std::memset(&solved[last_letter + 1], 0, sizeof(table_column) * (columns - last_letter - 1));
    std::memset(&solved[first_letter], 0, sizeof(table_column) * (last_letter - first_letter + 1));
}

// What --help says.
constexpr frame::about about{
    "Top-solver count: how many participants share the highest number of "
    "distinct accepted problem letters, counted in a fixed table with a row "
    "per participant number.",
    top_solvers::help_reads, top_solvers::help_writes, "top_solvers.md"};

int main(int argc, char** argv) {
    // Per test case: read every record and split it into its fields, count
    // the distinct numbers, fill the table and take the top row sum, then
    // count the rows at the top. O(b + n log p) for b bytes of records and
    // p distinct numbers, plus the fixed table of about 1 MB zeroed and
    // scanned once, however short the log: a log of no record costs that.
    return frame::run("topsolvers_table", frame::F, {argc, argv, about}, [] {
        const i64 n = frame::in.i64();
        for (auto* a : {&record, &number_text, &letter, &verdict}) a->clear();
        number_list.clear();
        // Nothing is erased from the set before the log ends: its nodes come
        // from one arena, released whole.
        std::array<std::byte, 4096> first_nodes;
        std::pmr::monotonic_buffer_resource arena(first_nodes.data(), first_nodes.size());
        std::pmr::set<i32> number_set(&arena);
        zero_table();

        for (i64 i = 0; i < n; ++i) {
            const std::string_view rec = top_solvers::next_record();
            record.emplace_back(rec);
            const std::size_t len = rec.size();
            verdict.emplace_back(rec.substr(len - 2));
            letter.emplace_back(rec.substr(len - 4, 1));
            number_text.emplace_back(rec.substr(len - 9, 4));
            check_number(number_text.back());
            number_list.emplace_back(number<i32>(number_text.back()));
        }
        for (std::size_t i = 0; i < number_list.size(); ++i) number_set.insert(number_list[i]);

        i64 top_sum = std::numeric_limits<i32>::min();
        for (std::size_t i = 0; i < number_list.size(); ++i) {
            // The number is converted again, to 64 bits for the table row,
            // rather than taken from the list: the method converts it once
            // per use, kept on purpose although both give the same number.
            const i64 v = number<i64>(number_text[i]);
            const char c = letter[i][0];
            if (std::string_view(verdict[i]) == "OK" && c >= 'A' && c <= 'F') solved[c - 'A' + first_letter][v] = 1;
            top_sum = std::max(top_sum, row_sum(v));
        }

        // A row counts when its sum equals the top sum and is not 0; with a
        // top sum of 0 no row can, so the scan then looks for a sum no row
        // has. A sum is at most 6 (each letter cell is 0 or 1), so it is
        // compared as a 32-bit number: one comparison per row, on vectors.
        const i32 wanted = top_sum != 0 ? static_cast<i32>(top_sum) : -1;
        i32 count = 0;
        for (std::size_t v = 0; v < counted_rows; ++v) count += static_cast<i32>(row_sum(v)) == wanted;
        if (count != 0) {
            frame::out.num(count);
        } else {
            frame::out.num(static_cast<std::uint64_t>(number_set.size()));
        }
        frame::out.put('\n');
        frame::out.flush();
    });
}
