// The top-solver problem: the two counts side by side, and where they
// differ, which of the two readings of a record accounts for it.
#include "top_solvers.hpp"

#include <bitset>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "answer_reader.hpp"
#include "contestants.hpp"
#include "workbench.hpp"

namespace workbench {
namespace top_solvers {

i64 top_count(const std::vector<std::string_view>& records, identity id, letters ls) {
    // A participant's accepted letters as a set of byte values.
    std::unordered_map<std::string_view, std::bitset<256>> solved;
    solved.reserve(records.size());
    for (std::string_view r : records) {
        const std::string_view key = id == by_text ? r.substr(0, r.size() - 5) : r.substr(r.size() - 9, 4);
        auto& mine = solved[key];
        const char letter = r[r.size() - 4];
        if (r.ends_with("OK") && (ls == any_letter || (letter >= 'A' && letter <= 'F'))) mine.set(static_cast<unsigned char>(letter));
    }
    std::size_t top = 0;
    i64 with_top = 0;
    for (const auto& [key, set] : solved) {
        const std::size_t score = set.count();
        if (score > top) {
            top = score;
            with_top = 0;
        }
        with_top += score == top;
    }
    return with_top;
}

counts count_all(const std::vector<std::string_view>& records) {
    counts c;
    for (identity id : {by_text, by_number})
        for (letters ls : {a_to_f, any_letter}) c.count[id][ls] = top_count(records, id, ls);
    return c;
}

identity identity_of(std::string_view program) { return program == "topsolvers_map" ? by_text : by_number; }

std::string text_reading_reason(const counts& c, i64 got) {
    const auto& n = c.count;
    // The map reading is taken with whichever letters rule gives its count.
    letters lm = a_to_f;
    if (got != n[by_text][a_to_f]) lm = any_letter;
    if (got != n[by_text][lm]) return {};
    std::string why;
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
        return std::vector<std::string>(records.begin(), records.end());
    });
}

std::string text(const std::vector<std::string>& records) {
    std::string s = std::to_string(records.size()) + "\n";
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
        if (contestants_.any())
            contestants_.judge(outs, k_, [&](std::string_view line) { return check_answer(c_.exact(), line); });
        if (mi_ == outs.size() || ti_ == outs.size()) return;
        const bool has_m = outs[mi_].line(m_), has_t = outs[ti_].line(t_);
        lines_[mi_] += has_m;
        lines_[ti_] += has_t;
        if (!has_m && !has_t) return;
        std::string why;
        if (has_m && has_t) {
            ++both_;
            if (m_ != t_) {
                ++differ_;
                why = reasons(c_, m_, t_);
            }
        }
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
