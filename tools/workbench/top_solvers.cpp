// The top-solver problem: the two counts side by side, and where they
// differ, which of the two readings of a record accounts for it.
#include "top_solvers.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "answer_reader.hpp"
#include "contestants.hpp"
#include "workbench.hpp"

namespace workbench {
namespace top_solvers {

namespace {

// The counts under both letters rules, [a_to_f] and [any_letter], taken
// one participant at a time.
struct tops {
    std::array<std::size_t, 2> top{};
    std::array<i64, 2> with_top{};

    // A participant with the accepted letters `any`, as byte values.
    void add(const std::bitset<256>& any) {
        static const std::bitset<256> a_to_f_only = [] {
            std::bitset<256> m;
            for (char c = 'A'; c <= 'F'; ++c) m.set(static_cast<unsigned char>(c));
            return m;
        }();
        for (const letters ls : {a_to_f, any_letter}) {
            const std::size_t score = ls == a_to_f ? (any & a_to_f_only).count() : any.count();
            if (score > top[ls]) {
                top[ls] = score;
                with_top[ls] = 0;
            }
            with_top[ls] += score == top[ls];
        }
    }
};

// The accepted letter's byte of a record, or -1.
int accepted(std::string_view r) { return r.ends_with("OK") ? static_cast<unsigned char>(r[r.size() - 4]) : -1; }

// Of entries sorted so that each participant's are adjacent (`same(a, b)`
// when two are one participant's), the counts. O(n).
template <class Entry, class Same, class Letter>
std::array<i64, 2> tally(const std::vector<Entry>& es, Same same, Letter letter) {
    tops t;
    for (std::size_t i = 0, j = 0; i < es.size(); i = j) {
        std::bitset<256> any;
        for (j = i; j < es.size() && same(es[j], es[i]); ++j)
            if (const int l = letter(es[j]); l >= 0) any.set(static_cast<std::size_t>(l));
        t.add(any);
    }
    return t.with_top;
}

// By the participant number. Four digits, as the format has them: a set
// of letters per number in a table kept from log to log on each thread
// (only the numbers a log names are touched, and cleared after it), O(n).
// Four bytes of anything else: each record as one integer, the number's
// bytes above the letter, sorted, O(n log n).
std::array<i64, 2> by_number_counts(const std::vector<std::string_view>& records) {
    auto number_of = [](std::string_view r) { return r.substr(r.size() - 9, 4); };
    const bool digits = std::all_of(records.begin(), records.end(), [&](std::string_view r) {
        const std::string_view n = number_of(r);
        return std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
    if (digits) {
        constexpr std::size_t numbers = 10000;
        thread_local std::vector<std::bitset<256>> letters_of(numbers);
        thread_local std::vector<char> named(numbers, 0);
        thread_local std::vector<std::uint32_t> touched;
        touched.clear();
        for (std::string_view r : records) {
            std::uint32_t id = 0;
            for (const char c : number_of(r)) id = id * 10 + static_cast<std::uint32_t>(c - '0');
            if (!named[id]) touched.push_back(id);
            named[id] = 1;
            if (const int l = accepted(r); l >= 0) letters_of[id].set(static_cast<std::size_t>(l));
        }
        tops t;
        for (const std::uint32_t id : touched) {
            t.add(letters_of[id]);
            letters_of[id].reset();
            named[id] = 0;
        }
        return t.with_top;
    }
    std::vector<std::uint64_t> es;
    es.reserve(records.size());
    for (std::string_view r : records) {
        std::uint32_t number = 0;
        for (const char c : number_of(r)) number = number << 8 | static_cast<unsigned char>(c);
        es.push_back(std::uint64_t{number} << 32 | static_cast<std::uint32_t>(accepted(r) + 1));
    }
    std::sort(es.begin(), es.end());
    return tally(es, [](std::uint64_t a, std::uint64_t b) { return a >> 32 == b >> 32; },
                 [](std::uint64_t e) { return static_cast<int>(e & 0xffffffffu) - 1; });
}

// By the record's text less its last five characters: sorted by the hash
// of that key, then by the key, so that a crafted log of keys of one hash
// costs string comparisons, never a crowded bucket. O(n log n) comparisons.
std::array<i64, 2> by_text_counts(const std::vector<std::string_view>& records) {
    struct entry {
        std::size_t hash;
        std::string_view key;
        int letter;
    };
    std::vector<entry> es;
    es.reserve(records.size());
    for (std::string_view r : records) {
        const std::string_view key = r.substr(0, r.size() - 5);
        es.push_back({std::hash<std::string_view>{}(key), key, accepted(r)});
    }
    std::sort(es.begin(), es.end(), [](const entry& a, const entry& b) { return a.hash != b.hash ? a.hash < b.hash : a.key < b.key; });
    return tally(es, [](const entry& a, const entry& b) { return a.hash == b.hash && a.key == b.key; },
                 [](const entry& e) { return e.letter; });
}

// Records of nine characters have no text before the number: both
// readings tell participants apart alike.
bool all_nine(const std::vector<std::string_view>& records) {
    return std::all_of(records.begin(), records.end(), [](std::string_view r) { return r.size() == record_len; });
}

}  // namespace

i64 top_count(const std::vector<std::string_view>& records, identity id, letters ls) {
    return (id == by_text && !all_nine(records) ? by_text_counts(records) : by_number_counts(records))[ls];
}

counts count_all(const std::vector<std::string_view>& records) {
    counts c;
    c.count[by_number] = by_number_counts(records);
    c.count[by_text] = all_nine(records) ? c.count[by_number] : by_text_counts(records);
    return c;
}

identity identity_of(std::string_view program) { return program == "topsolvers_map" ? by_text : by_number; }

// Empty when got is not a count of the by_text reading, and also when it is one but equals the
// by_number count for "A" to "F".
std::string text_reading_reason(const counts& c, i64 got) {
    const auto& n = c.count;
    // The map reading is taken with whichever letters rule gives its count.
    letters lm = a_to_f;
    // "A" to "F" is tried first, so the letters are not blamed when both rules give the same
    // count.
    if (got != n[by_text][a_to_f]) lm = any_letter;
    if (got != n[by_text][lm]) return {};
    std::string why;
    // The way from got to the by_number, a_to_f count is taken in two steps, identity first and
    // letters second, and each step that changes the count is named. With 5 by text and any
    // letter, 4 by number and any letter, and 3 by number and "A" to "F", both reasons appear.
    if (n[by_text][lm] != n[by_number][lm]) why = "characters before the last nine";
    if (n[by_number][lm] != n[by_number][a_to_f])
        why += std::string(why.empty() ? "" : "; ") + "accepted letters outside \"A\" to \"F\"";
    return why;
}

check check_answer(i64 exact, std::string_view line) {
    std::vector<i64> got;
    if (!numbers(line, got) || got.size() != 1) return {check::not_an_answer, "not one integer"};
    if (got[0] != exact) return {check::wrong, std::to_string(got[0]) + ", exact " + std::to_string(exact)};
    return {};
}

void read_log(scan& in, std::vector<std::string_view>& records) {
    const i64 n = frame::reader::parse<std::int32_t>(in.word());
    // The vector is refilled for each test case. It holds views, so the text behind in.word() must
    // outlast their use.
    records.clear();
    for (i64 i = 0; i < n; ++i) {
        const std::string_view r = in.word();
        if (r.size() < record_len) frame::fail("record ", frame::quoted{r}, " is shorter than nine characters");
        records.push_back(r);
    }
}

std::vector<std::vector<std::string>> read(scan& in) {
    std::vector<std::string_view> records;
    return each_case(in, [&](scan& in) {
        read_log(in, records);
        // Copied into strings because the next test case overwrites the shared views.
        return std::vector<std::string>(records.begin(), records.end());
    });
}

std::string text(const std::vector<std::string>& records) {
    std::string s = std::to_string(records.size()) + "\n";
    // Blanks go only between records; an empty log becomes "0" and an empty line.
    for (std::size_t i = 0; i < records.size(); ++i) s += records[i] + (i + 1 < records.size() ? " " : "");
    return s + "\n";
}

}  // namespace top_solvers

namespace {

using namespace top_solvers;

// The two counts side by side, test case by test case; the first 20 rows
// worth listing are kept for the report.
class top_solvers_judge : public measure {
public:
    // A program that is not among the runs gets the index runs.size(), which judge and finish test
    // before using it.
    top_solvers_judge(std::size_t cases, const std::vector<outcome>& runs)
        : cases_(cases), mi_(find(runs, "topsolvers_map")), ti_(find(runs, "topsolvers_table")), lines_(runs.size()),
          contestants_(cases, runs) {}

    // The counts only where there are runs to judge: reading alone checks
    // the log.
    void read(scan& in) override {
        read_log(in, records_);
        if (!lines_.empty()) c_ = count_all(records_);
    }

    void judge(std::vector<answer_reader>& outs) override {
        ++k_;
        // Done before the early return below, so contestants are judged even when one of the two
        // programs is absent.
        if (contestants_.any())
            contestants_.judge(outs, k_, [&](std::string_view line) { return check_answer(c_.exact(), line); });
        if (mi_ == outs.size() || ti_ == outs.size()) return;
        // Both lines are read whatever the other gives, which keeps the two outputs on the same
        // test case.
        const bool has_m = outs[mi_].line(m_), has_t = outs[ti_].line(t_);
        lines_[mi_] += has_m;
        lines_[ti_] += has_t;
        if (!has_m && !has_t) return;
        std::string why;
        if (has_m && has_t) {
            ++both_;
            // Compared as text, so "3" and "03" count as different.
            if (m_ != t_) {
                ++differ_;
                why = reasons(c_, m_, t_);
            }
        }
        // reasons never returns an empty text, so in a batch of more than 20 this drops the test
        // cases where the lines agree or one is missing, and unlisted_ counts only differing ones.
        if (cases_ > 20 && why.empty()) return;
        if (listed_ == 20) {
            ++unlisted_;
            return;
        }
        ++listed_;
        rows_ += cell(std::to_string(k_), wk) + cell(has_m ? m_ : "-", wm_) + cell(has_t ? t_ : "-", wt_) +
                 (why.empty() ? "" : "  " + why) + "\n";
    }

    std::string finish(std::vector<outcome>& runs) override {
        for (std::size_t i = 0; i < runs.size(); ++i) runs[i].answered = lines_[i];
        const std::string theirs = contestants_.finish(runs, "the count by the format, a participant its number");
        if (mi_ == runs.size() || ti_ == runs.size()) return theirs;
        // Without a test case answered by both, the differ fields are left as they were.
        if (both_ > 0) runs[mi_].differ = runs[ti_].differ = std::to_string(differ_);
        std::string s;
        if (!rows_.empty())
            s = cell("test case", wk) + cell(runs[mi_].program, wm_) + cell(runs[ti_].program, wt_) + "\n" + rows_;
        if (unlisted_) s += "and " + std::to_string(unlisted_) + " more test cases that differ\n";
        s += "The counts differ in " + std::to_string(differ_) + " of " + std::to_string(both_) +
             (both_ == 1 ? " test case answered by both.\n" : " test cases answered by both.\n");
        return theirs.empty() ? s : s + "\n" + theirs;
    }

private:
    static constexpr std::size_t wk = 11, wm_ = std::string_view("topsolvers_map").size() + 2,
                                 wt_ = std::string_view("topsolvers_table").size() + 2;

    // Pads on the left to width w; a longer text is kept whole, since w - s.size() would wrap.
    static std::string cell(const std::string& s, std::size_t w) {
        return std::string(w > s.size() ? w - s.size() : 0, ' ') + s;
    }

    // Why the map count and the table count of a log differ, or that
    // neither reading gives what was printed.
    static std::string reasons(const counts& c, std::string_view map_line, std::string_view table_line) {
        std::vector<i64> mv, tv;
        if (!numbers(map_line, mv) || !numbers(table_line, tv) || mv.size() != 1 || tv.size() != 1)
            return "not explained: a line is not one number";
        // The table reading keeps "A" to "F".
        const std::string why = tv[0] == c.exact() ? text_reading_reason(c, mv[0]) : "";
        // Reached with an empty reason when the table count is not the exact one, or when no
        // by_text count explains the map's.
        return why.empty() ? "not explained by either reading" : why;
    }

    std::size_t cases_, mi_, ti_;
    std::vector<std::size_t> lines_;
    contestant_rows contestants_;
    std::vector<std::string_view> records_;
    counts c_;
    std::string m_, t_, rows_;
    std::size_t k_ = 0, both_ = 0, differ_ = 0, listed_ = 0, unlisted_ = 0;
};

}  // namespace

std::unique_ptr<measure> top_solvers_measure(std::size_t cases, const std::vector<outcome>& runs) {
    return std::make_unique<top_solvers_judge>(cases, runs);
}

}  // namespace workbench
