// The top-solver problem for the hunt: the exact count is the tool's own,
// with a participant its four-character number as the format defines it;
// a program that tells participants apart by the record's text may differ
// for that reason, any other difference is a fault. A test case shrinks by
// its records, the text before their last nine characters and their
// participant numbers.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "bench/regimes.hpp"
#include "kind.hpp"
#include "top_solvers.hpp"

namespace hunt {
namespace {

using namespace workbench::top_solvers;
using workbench::outcome;

// The sizes stop growing here.
constexpr int top_level = 200;
// Every this many logs one of thousands of participants.
constexpr std::size_t crowd_every = 1000;

using log = std::vector<std::string>;

using cases = form<log, read, text>;
// parse reads a whole input into one log per test case; parse_one reads the text of a single case,
// as the shrinking, size and check methods receive it.
constexpr auto parse = &cases::parse;
constexpr auto parse_one = &cases::parse_one;

// The views handed to count_all point into the strings of `records`, so no record text is copied
// for the count.
counts counts_of(const log& records) { return count_all(std::vector<std::string_view>(records.begin(), records.end())); }

// Every method that needs the true count gets it from counts_of, so measuring, checking and the
// printed exact answers cannot disagree about it. The class adds no state of its own.
class top_solvers_hunt : public kind {
public:
    using kind::kind;

    // The program that reads participants by their number alone reads
    // them as the format defines them: nothing is known to part it from
    // the exact count.
    bool exact(std::string_view program) const override { return identity_of(program) == by_number; }

    // Empty because counts_of works out the exact count in this process; no other program has to
    // run for comparison.
    std::vector<std::string> references(std::string_view) const override { return {}; }

    // Indices 999, 1999 and so on get the crowd log, the others an ordinary one. The level is
    // capped first, so level 350 makes a case of the same level as 200.
    std::string generate(workloads::draw& g, std::size_t index, int level) const override {
        workloads::text t;
        (index % crowd_every == crowd_every - 1 ? workloads::crowd_log : workloads::log_case)(t, g, std::min(level, top_level));
        return std::move(t.s);
    }

    std::size_t batch() const override { return 500; }

    // found[k][i] belongs to test case k and run i. An entry left untouched means there is nothing
    // to report, which is how a right answer and a skipped run both end.
    std::vector<std::vector<finding>> measure(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<log> logs = parse(input);
        const std::size_t t = logs.size();
        std::vector<std::vector<finding>> found(t, std::vector<finding>(runs.size()));
        const auto lines = workbench::answer_lines(runs, t);
        std::vector<i64> got;
        std::vector<counts> all;
        // Counted once per log, before any run is looked at, since the contestant check and the
        // loop below both index these by test case.
        for (const log& l : logs) all.push_back(counts_of(l));
        contestant_findings(found, runs,
                            [&](std::size_t k, std::string_view line) { return check_answer(all[k].exact(), line); });
        for (std::size_t k = 0; k < t; ++k) {
            const counts& c = all[k];
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (runs[i].how != outcome::state::ran || runs[i].contestant) continue;
                finding& f = found[k][i];
                // Only the first case without a line is marked: with 3 lines for 5 cases, case 3
                // (from 0) gets the finding and case 4 stays empty, as one early end explains
                // both.
                if (k == lines[i].size()) f = unanswered(runs[i]);
                if (k >= lines[i].size()) continue;
                if (!workbench::numbers(lines[i][k], got) || got.size() != 1) {
                    f = {"the line is not one number", true};
                    continue;
                }
                if (got[0] == c.exact()) continue;
                // Only a program that reads by text can be given a reason here, and one with a
                // reason is not marked as a fault. For any other program the reason stays empty,
                // so a wrong count always becomes a fault below.
                f.reason = identity_of(runs[i].program) == by_text ? text_reading_reason(c, got[0]) : "";
                if (f.reason.empty()) f = {"not explained by either reading", true};
            }
        }
        return found;
    }

    // Offers smaller variants of one case, each changed from the original records and not from the
    // variant before it. The coarse pass tries large cuts; the fine pass tries single records,
    // single characters and lower participant numbers, and stops once the step list is done.
    std::vector<std::string> steps_part(std::string_view one, bool coarse, std::size_t first, std::size_t bytes,
                                        bool& more) const override {
        const log records = parse_one(one);
        step_list out(first, bytes);
        auto drop = [&](std::size_t from, std::size_t to) {
            out.add([&] {
                log l = records;
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(from), l.begin() + static_cast<std::ptrdiff_t>(to));
                return text(l);
            });
        };
        // Text before the last nine characters, cut from record r at
        // [from, to).
        auto cut = [&](std::size_t r, std::size_t from, std::size_t to) {
            // erase takes a length, not an end, hence to - from.
            out.add([&] {
                log l = records;
                l[r].erase(from, to - from);
                return text(l);
            });
        };
        if (coarse) {
            chunks(records.size(), drop);
            if (std::any_of(records.begin(), records.end(), [](const std::string& r) { return r.size() > record_len; }))
                out.add([&] {
                    // All the leading texts go at once: a record of 14 characters loses its first
                    // 5. The subtraction relies on each record having at least record_len
                    // characters.
                    log bare = records;
                    for (std::string& r : bare) r.erase(0, r.size() - record_len);
                    return text(bare);
                });
            // A leading text of a single character is left to the fine pass, which cuts it as its
            // only step for that record.
            for (std::size_t r = 0; r < records.size(); ++r)
                if (records[r].size() > record_len + 1) cut(r, 0, records[r].size() - record_len);
            return out.take(more);
        }
        for (std::size_t r = 0; r < records.size() && !out.done(); ++r) drop(r, r + 1);
        // The bound keeps the last record_len characters whole: a record of 12 gives cuts at 0, 1
        // and 2. Adding on the left avoids an unsigned subtraction that could wrap.
        for (std::size_t r = 0; r < records.size() && !out.done(); ++r)
            for (std::size_t c = 0; c + record_len < records[r].size(); ++c) cut(r, c, c + 1);
        // A participant number toward 0000.
        for (std::size_t r = 0; r < records.size() && !out.done(); ++r) {
            const std::size_t at = records[r].size() - record_len;
            const char* digits = records[r].data() + at;
            std::int64_t id = 0;
            // A number that is not four digits has no value to lower, so the record is passed
            // over.
            if (!std::all_of(digits, digits + 4, [](char c) { return c >= '0' && c <= '9'; })) continue;
            std::from_chars(digits, digits + 4, id);
            for (std::int64_t y : lower(id))
                out.add([&] {
                    log l = records;
                    // Adding 10000 and dropping the leading 1 pads with zeros: 42 becomes 10042,
                    // then 0042. The field keeps its four characters, so the rest of the record
                    // does not shift.
                    l[r].replace(at, 4, std::to_string(10000 + y).substr(1));
                    return text(l);
                });
        }
        return out.take(more);
    }

    std::vector<std::string> split(std::string_view input) const override { return cases::split(input); }

    std::string size(std::string_view one) const override {
        const log records = parse_one(one);
        std::size_t chars = 0;
        for (const std::string& r : records) chars += r.size();
        return std::to_string(records.size()) + (records.size() == 1 ? " record" : " records") + ", " +
               std::to_string(chars) + " characters";
    }

    // Counts records and not characters, so cutting leading text or lowering a number leaves the
    // scale as it was.
    std::int64_t scale(std::string_view one) const override { return static_cast<std::int64_t>(parse_one(one).size()); }
    std::string_view scale_name() const override { return "records"; }

    std::vector<std::string> answers(std::string_view, std::vector<outcome>& runs) const override {
        return first_answers(runs, [](std::string_view line) { return std::string(line); });
    }

    // Reads only the first log of the input, which must therefore hold at least one.
    std::string exact_answer(std::string_view input, std::vector<outcome>&) const override {
        return std::to_string(counts_of(parse(input)[0]).exact()) + " (participants told apart by their number)";
    }

    // One line per log, in input order, each ended by a newline, the last included.
    std::string exact_answers(std::string_view input, std::vector<outcome>&) const override {
        std::string s;
        for (const log& l : parse(input)) s += std::to_string(counts_of(l).exact()) + "\n";
        return s;
    }

    // Uses the same check_answer against the same exact count as measure does for contestants, so
    // a line gets the same verdict in both places.
    workbench::check check(std::string_view one, std::string_view line) const override {
        return check_answer(counts_of(parse_one(one)).exact(), line);
    }
};

}  // namespace

std::unique_ptr<kind> top_solvers_kind(const workbench::problem& pb) { return std::make_unique<top_solvers_hunt>(pb); }

}  // namespace hunt
