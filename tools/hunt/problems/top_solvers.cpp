// The top-solver problem: its constraints, the regimes of logs, the writer
// that draws a log through a record, its validator, and the exact count
// with a participant its four-digit number, as the format defines it. A
// program that tells participants apart by the record's text may differ
// for that reason; any other difference is a fault.
#include <algorithm>
#include <array>
#include <optional>
#include <numeric>
#include <vector>

#include "problems.hpp"
#include "top_solvers.hpp"

namespace hunt {
namespace {

using namespace workbench::top_solvers;
using workloads::draw;
using workloads::text;
using log = std::vector<std::string>;

constexpr i64 most_records = 200000, participants = 10000;
// The longest record: the programs' longest token.
constexpr i64 longest_record = static_cast<i64>(frame::max_token);
// The sizes of the regimes stop growing here.
constexpr int top_level = 200;

constexpr label participant_kind = labels::first_kind, separator_kind = labels::first_kind + 1,
                character_kind = labels::first_kind + 2, verdict_kind = labels::first_kind + 3, letter_kind = labels::first_kind + 4;

// The verdicts a record is drawn with, the accepted one first; letters, the
// format's six first; separators, '-' first.
constexpr std::string_view verdicts[] = {"OK", "WA", "TL", "RE", "ok", "Ok", "oK", "KO", "OO", "KK"};
constexpr std::string_view letters = "ABCDEFGZaf0@";
constexpr std::string_view accepted_letters = "ABCDEF";
const std::string& separators() {
    static const std::string s = [] {
        std::string out = "-";
        for (char c : detail::alphabet())
            if (c != '-') out += c;
        return out;
    }();
    return s;
}

// A participant's number as a record writes it, four digits.
std::array<char, 4> digits_of(i64 id) {
    return {char('0' + id / 1000), char('0' + id / 100 % 10), char('0' + id / 10 % 10), char('0' + id % 10)};
}

// The participant number at the start of a record's last nine characters:
// its value when it is four digits, else none.
std::optional<i64> number_in(std::string_view tail) {
    if (!std::all_of(tail.begin(), tail.begin() + 4, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return (tail[0] - '0') * 1000 + (tail[1] - '0') * 100 + (tail[2] - '0') * 10 + (tail[3] - '0');
}

// --- The regimes -----------------------------------------------------------

void record_prefix(text& t, draw& g) {
    static constexpr std::string_view prefix_chars = "xy0-_A9";
    for (std::uint64_t c = g.between(1, 3); c > 0; --c) t.put(prefix_chars[g.below(prefix_chars.size())]);
}

// The last nine characters of a record of participant `id`: letters within
// "A" to "F", or now and then outside when `strange`; verdicts of every
// kind, "OK" the most frequent.
void record_tail(text& t, draw& g, i64 id, bool strange) {
    static constexpr std::string_view kinds[] = {"OK", "OK", "OK", "WA", "TL", "RE", "ok", "Ok", "oK", "KO", "OO", "KK"};
    static constexpr std::string_view others = "GZaf0@";
    const std::array<char, 4> digits = digits_of(id);
    t.str({digits.data(), 4}).put(g.below(2) ? '-' : '#');
    t.put(strange && g.below(3) == 0 ? others[g.below(others.size())] : accepted_letters[g.below(accepted_letters.size())]);
    t.put(g.below(2) ? '-' : ':').str(kinds[g.below(std::size(kinds))]);
}

// A log of a few participant numbers: text before the number now and then,
// letters within "A" to "F" and now and then outside, verdicts of every kind.
std::string log_case(draw& g, int level, const bounds&) {
    const i64 records = g.between(0, 2 + std::min(level, top_level)), people = g.between(1, 4);
    i64 ids[4];
    for (i64& id : ids) id = g.between(0, participants - 1);
    const bool prefixes = g.below(2), strange = g.below(3) == 0;
    text t;
    t.num(records).put('\n');
    for (i64 r = 0; r < records; ++r) {
        if (prefixes && g.below(2)) record_prefix(t, g);
        record_tail(t, g, ids[g.below(static_cast<std::uint64_t>(people))], strange);
        t.put(r + 1 < records ? ' ' : '\n');
    }
    if (records == 0) t.put('\n');
    return std::move(t.s);
}

// A log of `people` distinct numbers, `each` records each at most, in
// random order.
std::string crowd_of(draw& g, i64 people, i64 each) {
    std::vector<i64> ids(participants);
    std::iota(ids.begin(), ids.end(), i64{0});
    std::vector<i64> who;
    for (std::size_t i = 0; i < static_cast<std::size_t>(people); ++i) {
        std::swap(ids[i], ids[i + g.below(ids.size() - i)]);
        for (i64 r = g.between(1, each); r > 0; --r) who.push_back(ids[i]);
    }
    for (std::size_t i = who.size(); i > 1; --i) std::swap(who[i - 1], who[g.below(i)]);
    const bool prefixes = g.below(2), strange = g.below(3) == 0;
    text t;
    t.num(static_cast<i64>(who.size())).put('\n');
    for (std::size_t r = 0; r < who.size(); ++r) {
        if (prefixes && g.below(8) == 0) record_prefix(t, g);
        record_tail(t, g, who[r], strange);
        t.put(r + 1 < who.size() ? ' ' : '\n');
    }
    if (who.empty()) t.put('\n');
    return std::move(t.s);
}

// A log of many participants, 100 to 100 + 100 per level, one to three
// records each.
std::string crowd_log(draw& g, int level, const bounds&) {
    return crowd_of(g, g.between(100, std::min<i64>(participants, 100 + 100 * std::min(level, top_level))), 3);
}

// At the format's capacity: a log that names every participant number, its
// records at or near the most in force.
std::string at_capacity(draw& g, int, const bounds& b) {
    const i64 records = b.hi("records") - (g.below(2) ? 0 : g.between(0, 16));
    return crowd_of(g, participants, std::max<i64>(1, 2 * records / participants));
}

// --- The problem -----------------------------------------------------------

struct log_solved : problem::solved {
    std::string one;
    std::vector<std::string_view> records;
    i64 exact = 0;
};

std::size_t index_of(std::string_view all, char c) {
    const std::size_t at = all.find(c);
    return at == all.npos ? 0 : at;
}

class top_solvers_problem : public problem {
public:
    top_solvers_problem()
        : problem("top_solvers",
                  {{"records", "records of a log", 0, most_records, 0, most_records, true},
                   {"record", "characters of a record", static_cast<i64>(record_len), longest_record, static_cast<i64>(record_len),
                    longest_record},
                   {"participant", "a participant's number", 0, participants - 1, 0, participants - 1}},
                  {{"log", log_case}, {"crowd-log", crowd_log, 0, 2}, {"capacity-log", at_capacity, 0, 32}}, 500) {}

    // Each record as the text before its last nine characters (a list of
    // characters), its participant number, its separators, its verdict and
    // then its letter, which an accepted record draws from "A" to "F"
    // alone, as the format promises, unless the suite's programs, which
    // take any, are hunted alone.
    void write(source& s, const bounds& b, std::string_view wanted, std::string& out) const override {
        log w;
        if (s.fresh()) {
            const std::string input = one_case(wanted);
            workbench::scan in(input);
            w = read(in).at(0);
        }
        const std::size_t records = s.length(b.lo("records"), b.hi("records"), static_cast<i64>(w.size()));
        const i64 fixed = static_cast<i64>(record_len);
        const i64 shortest = b.lo("record"), longest = b.hi("record"), first_id = b.lo("participant"), last_id = b.hi("participant");
        std::string t = std::to_string(records) + "\n";
        for (std::size_t r = 0; r < records; ++r) {
            const std::string_view wr = r < w.size() ? std::string_view(w[r]) : std::string_view("0000-A-WA");
            const std::string_view head = wr.substr(0, wr.size() - record_len), tail = wr.substr(wr.size() - record_len);
            s.begin_item();
            const std::size_t before = s.length(shortest - fixed, longest - fixed, static_cast<i64>(head.size()));
            for (std::size_t i = 0; i < before; ++i) {
                s.begin_item();
                t += detail::alphabet()[s.choose(detail::alphabet().size(), i < head.size() ? detail::index_in_alphabet(head[i]) : 0, character_kind)];
                s.end_item();
            }
            s.end_list();
            const i64 id = s.pick(first_id, last_id, number_in(tail).value_or(0), participant_kind);
            const char sep1 = separators()[s.choose(separators().size(), index_of(separators(), tail[4]), separator_kind)];
            const std::string_view verdict =
                verdicts[s.choose(std::size(verdicts),
                                  static_cast<std::size_t>(std::find(std::begin(verdicts), std::end(verdicts), tail.substr(7)) - std::begin(verdicts)) %
                                      std::size(verdicts),
                                  verdict_kind)];
            const std::string_view from = verdict == "OK" && !b.wide() ? accepted_letters : letters;
            const char letter = from[s.choose(from.size(), index_of(from, tail[5]), letter_kind)];
            const char sep2 = separators()[s.choose(separators().size(), index_of(separators(), tail[6]), separator_kind)];
            s.end_item();
            const std::array<char, 4> digits = digits_of(id);
            t.append(digits.data(), 4).append(1, sep1).append(1, letter).append(1, sep2).append(verdict);
            t += r + 1 < records ? ' ' : '\n';
        }
        s.end_list();
        if (records == 0) t += '\n';
        out = std::move(t);
    }

    std::vector<std::string> split(std::string_view input) const override {
        return detail::split_each(input, [](workbench::scan& in) { return read(in); }, [](const log& l) { return workbench::top_solvers::text(l); });
    }

    std::string validate(std::string_view input, const bounds& b) const override {
        return detail::validate_each(input, [&](workbench::scan& in) {
            const i64 n = in.i64(b.lo("records"), b.hi("records"), "records");
            const i64 shortest = b.lo("record"), longest = b.hi("record"), first_id = b.lo("participant"), last_id = b.hi("participant");
            for (i64 r = 0; r < n; ++r) {
                const std::string_view rec = in.word();
                const i64 len = static_cast<i64>(rec.size());
                if (rec.find('\0') != rec.npos) frame::fail("NUL byte inside the record ", frame::quoted{rec});
                if (len < shortest || len > longest)
                    frame::fail("record ", frame::quoted{rec}, " of ", len, " characters is outside ", shortest, "..", longest);
                const std::string_view tail = rec.substr(rec.size() - record_len);
                const std::optional<i64> id = number_in(tail);
                if (!id)
                    frame::fail("record ", frame::quoted{rec}, ": the participant number ", frame::quoted{tail.substr(0, 4)}, " is not four digits");
                if (*id < first_id || *id > last_id)
                    frame::fail("record ", frame::quoted{rec}, ": participant ", *id, " is outside ", first_id, "..", last_id);
                if (!b.wide() && tail.ends_with("OK") && accepted_letters.find(tail[5]) == accepted_letters.npos)
                    frame::fail("record ", frame::quoted{rec}, ": an accepted record's letter is outside \"A\" to \"F\"");
            }
        });
    }

    std::unique_ptr<solved> solve(std::string_view one) const override {
        auto t = std::make_unique<log_solved>();
        t->one = one;
        workbench::scan in(t->one);
        read_log(in, t->records);
        t->exact = top_count(t->records, by_number, a_to_f);
        t->sizes = {static_cast<i64>(t->records.size())};
        return t;
    }

    std::string exact(const solved& t) const override { return std::to_string(of(t).exact); }

    workbench::check check(const solved& t, std::string_view line) const override { return check_answer(of(t).exact, line); }

    bool exact_program(std::string_view program) const override { return identity_of(program) == by_number; }

    finding judge(std::string_view program, const solved& t, std::string_view line) const override {
        std::vector<i64> got;
        if (!workbench::numbers(line, got) || got.size() != 1) return {"the line is not one number", true};
        if (got[0] == of(t).exact) return {};
        // Which reading gives the count it printed: taken only where it differs.
        std::string why = identity_of(program) == by_text ? text_reading_reason(count_all(of(t).records), got[0]) : "";
        if (why.empty()) return {"not explained by either reading", true};
        return {why};
    }

private:
    static const log_solved& of(const solved& t) { return static_cast<const log_solved&>(t); }
};

}  // namespace

problem& top_solvers() {
    static top_solvers_problem p;
    return p;
}

}  // namespace hunt
