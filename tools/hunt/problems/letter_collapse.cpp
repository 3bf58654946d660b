// The letter-chain problem: its constraints, the regimes of neighbouring
// codes, the writer that draws a word through a record, its validator, and
// the letter walk as the exact answer. The one program's linear method must
// print just that: any difference is a fault.
#include <algorithm>
#include <limits>
#include <vector>

#include "letter_collapse.hpp"
#include "problems.hpp"

namespace hunt {
namespace {

using namespace workbench::letter_collapse;
using detail::alphabet;
using detail::index_in_alphabet;
using detail::word_byte;
using workloads::draw;
using workloads::text;

// The longest word the format allows.
constexpr i64 longest_word = 200199;
// The words of the regimes stop growing here.
constexpr int top_level = 200;

constexpr label character_kind = labels::first_kind;

// --- The regimes -----------------------------------------------------------

// The test case: the length the input gives, mostly the word's own, now and
// then another (which the writer keeps only for the suite's programs).
std::string word_text(draw& g, const std::string& w) {
    const i64 len = static_cast<i64>(w.size());
    text t;
    t.num(g.below(6) ? len : g.between(-3, len + 3)).put('\n').str(w).put('\n');
    return std::move(t.s);
}

// The first code of a few neighbouring ones: letters, digits, and where
// signed and unsigned bytes part (127 and 128 are neighbours only unsigned;
// 255 and 0 only as signed bytes, but NUL ends the word).
int chain_base(draw& g) {
    static constexpr int bases[] = {'a', 'x', '0', '8', 'A', 0x7d, 0x7e, 0x7f, 0xfc, 0xfe, 0x01, 0x0e, '!'};
    return bases[g.below(std::size(bases))];
}

// Words drawn from 2 to 5 neighbouring codes, so that removals chain and
// the cursor steps back often.
std::string letter_chain(draw& g, int level, const bounds&) {
    const int base = chain_base(g), span = static_cast<int>(g.between(2, 5));
    std::vector<char> codes;
    for (int c = base; c < base + span && c <= 0xff; ++c)
        if (word_byte(c)) codes.push_back(static_cast<char>(c));
    if (codes.empty()) codes.push_back('a');
    std::string w(static_cast<std::size_t>(g.between(1, 1 + std::min(level, top_level))), ' ');
    for (char& c : w) c = codes[g.below(codes.size())];
    return word_text(g, w);
}

// `len` characters of runs of neighbouring codes up and down ("abcd",
// "dcba", "aaa"), one after another.
std::string runs_of(draw& g, std::size_t len) {
    std::string w;
    const int base = chain_base(g);
    while (w.size() < len) {
        int c = base + static_cast<int>(g.below(4));
        const int step = static_cast<int>(g.below(3)) - 1;  // down, the same, up
        for (std::uint64_t r = g.between(1, 6); r > 0 && w.size() < len; --r, c += step)
            if (c >= 1 && c <= 0xff && word_byte(c)) w.push_back(static_cast<char>(c));
        if (w.empty()) w.push_back('a');
    }
    return w;
}

// Runs up and down one after another: a long descent makes the cursor walk
// back over it.
std::string letter_runs(draw& g, int level, const bounds&) {
    return word_text(g, runs_of(g, static_cast<std::size_t>(g.between(1, 1 + std::min(level, top_level)))));
}

// Any bytes a word may hold.
std::string any_word(draw& g, int level, const bounds&) {
    std::string w(static_cast<std::size_t>(g.between(1, 1 + std::min(level, top_level))), ' ');
    for (char& c : w) c = alphabet()[g.below(alphabet().size())];
    return word_text(g, w);
}

// A word at the longest in force, or near it: bytes of which no two are
// neighbours as signed bytes (127 and 128 among them, which only unsigned
// bytes make neighbours), so that the walk over it costs no more than its
// length, then 0 to 200 characters of runs that do collapse.
std::string at_capacity(draw& g, int, const bounds& b) {
    static constexpr std::string_view apart = "acegikmoqsuwy02468ACEGIKMOQSUWY\x7f\x80\x82\xc0\xf0";
    const i64 top = b.hi("length");
    const i64 len = std::max<i64>(1, top - (g.below(2) ? 0 : g.below(2) ? g.between(0, 16) : g.between(0, top / 16)));
    const i64 tail = std::min<i64>(len, g.between(0, 200));
    std::string w(static_cast<std::size_t>(len - tail), ' ');
    for (char& c : w) c = apart[g.below(apart.size())];
    if (tail > 0) w += runs_of(g, static_cast<std::size_t>(tail));
    return std::to_string(w.size()) + "\n" + w + "\n";
}

// --- The problem -----------------------------------------------------------

struct word_solved : problem::solved {
    test_case c;
    std::string walked;
};

class letter_problem : public problem {
public:
    letter_problem()
        : problem("letter_collapse", {{"length", "characters of a word", 1, longest_word, 1, longest_word, true}},
                  {{"letter-chain", letter_chain},
                   {"letter-runs", letter_runs},
                   {"any-word", any_word},
                   {"long-word", at_capacity, 0, 32}},
                  // Words are short and answered fast: a batch large enough
                  // that a run is not mostly its start.
                  2000) {}

    // The word as its length and a character each, an index into the
    // alphabet; the length before it the word's own, or for the suite's
    // programs, which ignore it, now and then another: a sign and a size.
    void write(source& s, const bounds& b, std::string_view wanted, std::string& out) const override {
        const test_case w = s.fresh() ? detail::parse_one(wanted, read_one) : test_case{};
        std::string word;
        const std::size_t len = s.length(b.lo("length"), b.hi("length"), static_cast<i64>(w.word.size()));
        for (std::size_t i = 0; i < len; ++i) {
            s.begin_item();
            word += alphabet()[s.choose(alphabet().size(), i < w.word.size() ? index_in_alphabet(w.word[i]) : 0, character_kind)];
            s.end_item();
        }
        s.end_list();
        i64 given = static_cast<i64>(len);
        if (b.wide() && s.choose(2, w.n != static_cast<i64>(w.word.size()))) {
            const bool minus = s.choose(2, w.n < 0);
            const i64 size = s.pick(0, std::numeric_limits<std::int32_t>::max(), w.n < 0 ? -i64{w.n} : w.n);
            given = minus ? -size : size;
        }
        out = std::to_string(given) + "\n" + word + "\n";
    }

    std::vector<std::string> split(std::string_view input) const override {
        return detail::split_each(input, [](workbench::scan& in) { return read(in); }, [](const test_case& c) { return std::to_string(c.n) + "\n" + c.word + "\n"; });
    }

    std::string validate(std::string_view input, const bounds& b) const override {
        return detail::validate_each(input, [&](workbench::scan& in) {
            constexpr i64 any = std::numeric_limits<std::int32_t>::max();
            const i64 given = b.wide() ? in.i64(-any - 1, any, "length") : in.i64(b.lo("length"), b.hi("length"), "length");
            const std::string_view w = in.word();
            if (w.find('\0') != std::string_view::npos) frame::fail("NUL byte inside the word ", frame::quoted{w});
            const i64 len = static_cast<i64>(w.size());
            if (len < b.lo("length") || len > b.hi("length"))
                frame::fail("a word of ", len, " characters is outside ", b.lo("length"), "..", b.hi("length"));
            if (!b.wide() && given != len) frame::fail("length ", given, " is not the word's own, ", len);
        });
    }

    std::unique_ptr<solved> solve(std::string_view one) const override {
        auto t = std::make_unique<word_solved>();
        t->c = detail::parse_one(one, read_one);
        t->walked = collapse(t->c.word);
        t->sizes = {static_cast<i64>(t->c.word.size())};
        return t;
    }

    std::string exact(const solved& t) const override { return of(t).walked; }

    workbench::check check(const solved& t, std::string_view line) const override { return check_answer(of(t).walked, line); }

    bool exact_program(std::string_view) const override { return true; }

    finding judge(std::string_view, const solved& t, std::string_view line) const override {
        if (line == of(t).walked) return {};
        return {"differs from the letter walk", true};
    }

private:
    static const word_solved& of(const solved& t) { return static_cast<const word_solved&>(t); }
};

}  // namespace

problem& letter_collapse() {
    static letter_problem p;
    return p;
}

}  // namespace hunt
