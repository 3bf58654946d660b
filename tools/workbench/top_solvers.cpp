// The top-solver problem: the two counts side by side, and where they
// differ, which of the two readings of a record accounts for it.
#include "top_solvers.hpp"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "workbench.hpp"

namespace workbench {
namespace top_solvers {

i64 top_count(const std::vector<std::string_view>& records, identity id, letters ls) {
    std::map<std::string_view, std::set<char>> solved;
    for (std::string_view r : records) {
        const std::string_view key = id == by_text ? r.substr(0, r.size() - 5) : r.substr(r.size() - 9, 4);
        auto& mine = solved[key];
        const char letter = r[r.size() - 4];
        if (r.ends_with("OK") && (ls == any_letter || (letter >= 'A' && letter <= 'F'))) mine.insert(letter);
    }
    std::size_t top = 0;
    i64 with_top = 0;
    for (const auto& [key, set] : solved) {
        if (set.size() > top) {
            top = set.size();
            with_top = 0;
        }
        with_top += set.size() == top;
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

void read_log(scan& in, std::vector<std::string_view>& records) {
    const i64 n = frame::reader::parse<i64>(in.word());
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

class top_solvers_bench : public cases_of<counts> {
public:
    std::string measure(std::vector<outcome>& runs) const override {
        const std::size_t t = tests.size();
        const auto lines = answer_lines(runs, t);
        const std::size_t mi = find(runs, "topsolvers_map"), ti = find(runs, "topsolvers_table");
        if (mi == runs.size() || ti == runs.size()) return "";
        const std::size_t both = std::min(lines[mi].size(), lines[ti].size());
        const std::size_t wk = 11, wm = runs[mi].program.size() + 2, wt = runs[ti].program.size() + 2;
        auto cell = [](std::string s, std::size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; };
        std::string rows;
        std::size_t differ = 0, listed = 0, unlisted = 0;
        for (std::size_t k = 0; k < std::max(lines[mi].size(), lines[ti].size()); ++k) {
            const std::string m = k < lines[mi].size() ? std::string(lines[mi][k]) : "-";
            const std::string tb = k < lines[ti].size() ? std::string(lines[ti][k]) : "-";
            std::string why;
            if (k < both && m != tb) {
                ++differ;
                why = reasons(tests[k], lines[mi][k], lines[ti][k]);
            }
            if (t > 20 && why.empty()) continue;
            if (listed == 20) {
                ++unlisted;
                continue;
            }
            ++listed;
            rows += cell(std::to_string(k + 1), wk) + cell(m, wm) + cell(tb, wt) + (why.empty() ? "" : "  " + why) + "\n";
        }
        if (both > 0) runs[mi].differ = runs[ti].differ = std::to_string(differ);
        std::string s;
        if (!rows.empty()) s = cell("test case", wk) + cell(runs[mi].program, wm) + cell(runs[ti].program, wt) + "\n" + rows;
        if (unlisted) s += "and " + std::to_string(unlisted) + " more test cases that differ\n";
        s += "The counts differ in " + std::to_string(differ) + " of " + std::to_string(both) +
             (both == 1 ? " test case answered by both.\n" : " test cases answered by both.\n");
        return s;
    }

private:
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
};

}  // namespace

std::unique_ptr<cases_read> read_top_solvers(scan& in) {
    auto wb = std::make_unique<top_solvers_bench>();
    std::vector<std::string_view> records;
    wb->tests = each_case(in, [&](scan& in) {
        read_log(in, records);
        return count_all(records);
    });
    return wb;
}

}  // namespace workbench
