// The permutation problem: its constraints, the regimes where its methods
// part, the writer that draws a permutation through a record, its
// validator, and the least change count of the workbench's model. Every
// answer must be valid with that many changes, or invalid the way its
// method allows; the exhaustive search runs only on the small n it
// searches in a fraction of a millisecond.
#include <algorithm>
#include <charconv>
#include <numeric>
#include <vector>

#include "permutation.hpp"
#include "permutation_exact.hpp"
#include "problems.hpp"

namespace hunt {
namespace {

using namespace workbench::permutation;
using workloads::draw;
using workloads::text;

// The format's capacity.
constexpr i64 most_positions = 100100;
// The exhaustive search runs on n up to here: it takes a fraction of a
// millisecond there and ten times longer for each n beyond.
constexpr i64 exhaustive_reach = 9;
// The search's own bound, above which it refuses n.
constexpr i64 exhaustive_bound = 12;

constexpr label position_kind = labels::first_kind, swap_kind = labels::first_kind + 1;

// A test case as the regimes write it: p 1-based, the bad positions in the
// order listed, repeats kept.
struct listing {
    std::vector<i64> p, bad;
};

std::string listing_text(const listing& c) {
    text t;
    t.num(static_cast<i64>(c.p.size())).put('\n');
    for (std::size_t i = 0; i < c.p.size(); ++i) t.num(c.p[i]).put(i + 1 < c.p.size() ? ' ' : '\n');
    if (c.p.empty()) t.put('\n');
    t.num(static_cast<i64>(c.bad.size())).put('\n');
    for (std::size_t i = 0; i < c.bad.size(); ++i) t.num(c.bad[i]).put(i + 1 < c.bad.size() ? ' ' : '\n');
    if (c.bad.empty()) t.put('\n');
    return std::move(t.s);
}

listing read_listing(workbench::scan& in) {
    listing c;
    const i64 n = in.i64(0, INT32_MAX, "n");
    for (i64 i = 0; i < n; ++i) c.p.push_back(in.i64(1, n, "p value"));
    const i64 k = in.i64(0, INT32_MAX, "k");
    for (i64 j = 0; j < k; ++j) c.bad.push_back(in.i64(1, n, "bad position"));
    return c;
}

// --- The regimes -----------------------------------------------------------

std::vector<i64> shuffled(draw& g, i64 n) {
    std::vector<i64> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), i64{1});
    for (std::size_t i = p.size(); i > 1; --i) std::swap(p[i - 1], p[g.below(i)]);
    return p;
}

// The bad positions in random order, one of them now and then listed twice.
std::string with_bad(draw& g, std::vector<i64> p, std::vector<i64> bad) {
    for (std::size_t i = bad.size(); i > 1; --i) std::swap(bad[i - 1], bad[g.below(i)]);
    if (!bad.empty() && g.below(4) == 0) bad.push_back(bad[g.below(bad.size())]);
    return listing_text({std::move(p), std::move(bad)});
}

// Each position bad with probability 1/2, or now and then one class of a
// single position.
std::vector<i64> bad_positions(draw& g, i64 n) {
    std::vector<i64> bad;
    const bool lone = n >= 1 && g.below(5) == 0;
    const i64 one = lone ? g.between(1, n) : 0;
    const bool lone_is_bad = g.below(2);
    for (i64 i = 1; i <= n; ++i)
        if (lone ? (i == one) == lone_is_bad : g.below(2) == 1) bad.push_back(i);
    return bad;
}

// A random permutation of n positions with fixed points.
std::string fixed_points_of(draw& g, i64 n) {
    std::vector<i64> p = shuffled(g, n);
    std::vector<i64> at(static_cast<std::size_t>(n + 1));
    for (i64 i = 0; i < n; ++i) at[p[i]] = i;
    const std::uint64_t chance = g.between(1, 4);
    for (i64 v = 1; v <= n; ++v) {
        if (g.below(chance) != 0) continue;
        const i64 i = at[v], j = v - 1;  // value v moves to position v
        std::swap(p[i], p[j]);
        at[p[i]] = i;
        at[p[j]] = j;
    }
    return with_bad(g, p, bad_positions(g, n));
}

// Positions whose value has their own class, but for one bad and one good
// position that hold each other's index: each class has one mismatched
// position, and its only displaced value is its own index. n >= 2.
std::string lone_mismatch_of(draw& g, i64 n) {
    const i64 x = g.between(1, n);
    i64 y = g.between(1, n - 1);
    y += y >= x;
    std::vector<i64> bad{x}, rest[2];
    for (i64 i = 1; i <= n; ++i)
        if (i != x && i != y) {
            const bool b = g.below(2);
            if (b) bad.push_back(i);
            rest[b].push_back(i);
        }
    std::vector<i64> p(static_cast<std::size_t>(n));
    for (auto& cls : rest) {
        std::vector<i64> vals = cls;
        for (std::size_t i = vals.size(); i > 1; --i) std::swap(vals[i - 1], vals[g.below(i)]);
        for (std::size_t i = 0; i < cls.size(); ++i) p[cls[i] - 1] = vals[i];
    }
    p[x - 1] = y;
    p[y - 1] = x;
    return with_bad(g, p, bad);
}

std::string any_permutation_of(draw& g, i64 n) { return with_bad(g, shuffled(g, n), bad_positions(g, n)); }

i64 small_n(int level) { return std::min<i64>(exhaustive_reach, 2 + level); }

std::string fixed_points(draw& g, int level, const bounds&) { return fixed_points_of(g, g.between(0, small_n(level))); }
std::string lone_mismatch(draw& g, int level, const bounds&) {
    return lone_mismatch_of(g, g.between(2, std::max<i64>(2, small_n(level))));
}
std::string any_permutation(draw& g, int level, const bounds&) { return any_permutation_of(g, g.between(0, small_n(level))); }

// One of the three shapes at n.
std::string shape_at(draw& g, i64 n) {
    switch (g.below(3)) {
        case 0: return fixed_points_of(g, n);
        case 1: return lone_mismatch_of(g, std::max<i64>(2, n));
        default: return any_permutation_of(g, n);
    }
}

// Beyond the exhaustive search's bound: n from one above it to 20 per level
// more, at most 2000 more.
std::string beyond_exhaustive(draw& g, int level, const bounds&) {
    return shape_at(g, g.between(exhaustive_bound + 1, exhaustive_bound + 1 + 20 * std::min(level, 100)));
}

// At the format's capacity: n at or near the most positions in force.
std::string at_capacity(draw& g, int, const bounds& b) {
    return shape_at(g, std::max<i64>(2, b.hi("n") - (g.below(2) ? 0 : g.between(0, 16))));
}

// --- The problem -----------------------------------------------------------

struct permutation_solved : problem::solved {
    test_case g;
    std::optional<least_answer> best;
};

std::string numbers_line(const std::vector<i64>& q) {
    std::string s;
    for (i64 x : q) s += std::to_string(x) + " ";
    return s;
}

class permutation_problem : public problem {
public:
    permutation_problem()
        : problem("permutation",
                  {{"n", "positions", 1, most_positions, 0, most_positions, true},
                   {"k", "bad positions listed", 0, most_positions, 0, most_positions, true}},
                  {{"fixed-points", fixed_points},
                   {"lone-mismatch", lone_mismatch},
                   {"any-permutation", any_permutation},
                   {"beyond-exhaustive", beyond_exhaustive, 8},
                   {"capacity-permutation", at_capacity, 0, 32}},
                  // Large enough that a run is more than its start.
                  400) {}

    // p is drawn as the swaps that build it from the identity one position
    // at a time (position i trades with one of 0..i, its draw the distance
    // back), so every record gives a permutation, all zeros the identity,
    // and cutting the last positions leaves a permutation of the rest. The
    // bad positions as listed, each within 1..n.
    void write(source& s, const bounds& b, std::string_view wanted, std::string& out) const override {
        const listing w = s.fresh() ? detail::parse_one(wanted, read_listing) : listing{};
        std::vector<i64> back;  // the distance back of each position's swap, wanted
        if (s.fresh()) {
            std::vector<i64> p = w.p, pos(p.size() + 1);
            for (std::size_t i = 0; i < p.size(); ++i) pos[static_cast<std::size_t>(p[i] - 1)] = static_cast<i64>(i);
            back.resize(p.size());
            for (std::size_t i = p.size(); i-- > 0;) {
                const std::size_t j = static_cast<std::size_t>(pos[i]);
                back[i] = static_cast<i64>(i - j);
                std::swap(p[i], p[j]);
                pos[static_cast<std::size_t>(p[j] - 1)] = static_cast<i64>(j);
            }
        }
        listing c;
        // Bad positions need a position: with k from 1, n is 1 at least.
        const std::size_t n = s.length(std::max<i64>(b.lo("n"), b.lo("k") > 0), b.hi("n"), static_cast<i64>(w.p.size()));
        for (std::size_t i = 0; i < n; ++i) {
            s.begin_item();
            const auto d = static_cast<std::size_t>(s.pick(0, static_cast<i64>(i), i < back.size() ? back[i] : 0, swap_kind));
            c.p.push_back(static_cast<i64>(i) + 1);
            std::swap(c.p[i], c.p[i - d]);
            s.end_item();
        }
        s.end_list();
        const std::size_t k = s.length(b.lo("k"), n == 0 ? 0 : b.hi("k"), static_cast<i64>(w.bad.size()));
        for (std::size_t j = 0; j < k; ++j) {
            s.begin_item();
            c.bad.push_back(s.pick(1, static_cast<i64>(n), j < w.bad.size() ? w.bad[j] : 1, position_kind));
            s.end_item();
        }
        s.end_list();
        out = listing_text(c);
    }

    std::vector<std::string> split(std::string_view input) const override {
        return detail::split_each(input, [](workbench::scan& in) { return workbench::each_case(in, read_listing); }, listing_text);
    }

    std::string validate(std::string_view input, const bounds& b) const override {
        return detail::validate_each(input, [&](workbench::scan& in) {
            const i64 n = in.i64(b.lo("n"), b.hi("n"), "n");
            std::vector<char> seen(static_cast<std::size_t>(n));
            for (i64 i = 0; i < n; ++i) {
                const i64 v = in.i64(1, n, "p value");
                if (seen[static_cast<std::size_t>(v - 1)]++) frame::fail("p value ", v, " occurs twice; p must be a permutation of 1..", n);
            }
            const i64 k = in.i64(b.lo("k"), b.hi("k"), "k");
            for (i64 j = 0; j < k; ++j) in.i64(1, n, "bad position");
        });
    }

    std::unique_ptr<solved> solve(std::string_view one) const override {
        auto t = std::make_unique<permutation_solved>();
        t->g = detail::parse_one(one, read_one);
        t->best = least(t->g);
        t->sizes = {static_cast<i64>(t->g.p.size()), t->g.k};
        return t;
    }

    // A valid answer with the least change count; an empty line where no
    // valid answer exists.
    std::string exact(const solved& t) const override { return of(t).best ? numbers_line(of(t).best->q) : ""; }

    workbench::check check(const solved& t, std::string_view line) const override { return check_answer(of(t).g, line); }

    bool within(std::string_view program, const solved& t) const override {
        return program != exhaustive || static_cast<i64>(of(t).g.p.size()) <= exhaustive_reach;
    }

    bool exact_program(std::string_view program) const override { return program == exhaustive; }

    // permfix_exhaustive's numbers run on without newlines: its answers are
    // cut by the test cases' sizes.
    std::vector<std::string> answers(const workbench::outcome& o, const std::vector<const solved*>& tests) const override {
        std::vector<test_case> gs;
        for (const solved* t : tests) gs.push_back(of(*t).g);
        std::vector<std::string> out;
        for (const answer& a : workbench::permutation::answers(gs, o)) {
            if (!a.present) break;
            out.push_back(numbers_line(a.q));
        }
        // A line that holds something other than numbers stays what it was.
        if (o.program != exhaustive) {
            const auto lines = workbench::answer_lines(o, out.size());
            for (std::size_t k = 0; k < lines.size() && k < out.size(); ++k) out[k] = std::string(lines[k]);
        }
        return out;
    }

    finding judge(std::string_view program, const solved& t, std::string_view line) const override {
        const test_case& g = of(t).g;
        const std::optional<least_answer>& best = of(t).best;
        answer a{true, {}};
        if (!workbench::numbers(line, a.q)) a.q.assign(1, 0);  // not numbers: judged not a permutation
        const verdict v = workbench::permutation::judge(g, a);
        if (v.valid) {
            if (!best) return {"a valid answer where none exists", true};
            if (v.changes != best->changes)
                return {v.changes > best->changes ? "more changes than the least" : "fewer changes than the least", true};
            return {};
        }
        if (v.fits) return {};  // no answer where none exists
        if (program == exhaustive) return {g.answerable ? "no valid answer, though one exists" : "an answer where none exists", true};
        if (const std::string_view r = reason(program, g, a, v); !r.empty()) return {std::string(r)};
        return {a.q.empty()                ? "no answer, though one exists"
                : a.q.size() != g.p.size() ? "not n numbers"
                : !v.kept_classes          ? "not a permutation with values of their positions' classes"
                                           : "fixed points its method does not account for",
                true};
    }

private:
    static const permutation_solved& of(const solved& t) { return static_cast<const permutation_solved&>(t); }
};

}  // namespace

problem& permutation() {
    static permutation_problem p;
    return p;
}

}  // namespace hunt
