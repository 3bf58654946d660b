// The permutation problem for the hunt: the least change count is the
// workbench's own, for any n; every answer, permfix_exhaustive's on the
// small n it searches included, must be valid with that many changes, or
// invalid the way its method allows.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "bench/regimes.hpp"
#include "kind.hpp"
#include "permutation.hpp"
#include "permutation_exact.hpp"

namespace hunt {
namespace {

using namespace workbench::permutation;
using workbench::outcome;

// The largest n of most test cases: the exhaustive search takes a fraction
// of a millisecond up to it and ten times longer for every n beyond.
// Lowered to the search's own bound when that is smaller.
constexpr i32 largest_n = 9;
// The last test cases of each batch lie beyond the search's bound: it
// refuses the first of them, so it loses no other.
constexpr std::size_t beyond_per_batch = 2;

using cases = form<test_case, read, text>;
constexpr auto parse = &cases::parse;
constexpr auto parse_one = &cases::parse_one;

// g without position i and value i: the position that held value i takes
// the value position i held, so the cycle through i closes without it, and
// the positions and values above i move down by one.
test_case without(const test_case& g, std::size_t i) {
    test_case h;
    std::vector<i32> p = g.p;
    const auto j = static_cast<std::size_t>(std::find(p.begin(), p.end(), static_cast<i32>(i)) - p.begin());
    p[j] = p[i];
    for (std::size_t q = 0; q < p.size(); ++q) {
        if (q == i) continue;
        h.p.push_back(p[q] > static_cast<i32>(i) ? p[q] - 1 : p[q]);
        h.bad.push_back(g.bad[q]);
    }
    return h;
}

std::string numbers_text(const std::vector<i64>& q) {
    std::string s;
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (i) s += ' ';
        s += std::to_string(q[i]);
    }
    return s;
}

// True when a is a valid answer with the least change count.
bool least_one(const test_case& g, const answer& a, const workbench::permutation::least_answer& best) {
    const verdict v = judge(g, a);
    return v.valid && v.changes == best.changes;
}

class permutation_hunt : public kind {
public:
    using kind::kind;

    bool exact(std::string_view program) const override { return program == exhaustive; }

    // The least change count is the workbench's own, so nothing else runs.
    std::vector<std::string> references(std::string_view) const override { return {}; }

    // The search's bound as its refusal of a larger n states it
    // ("n 1000000 is outside 0..12").
    void prepare(const runner::options& opt) override {
        const outcome o = workbench::run_one(std::string(exhaustive), "1\n1000000\n", opt);
        const std::string_view err = o.r.err;
        const std::size_t at = err.find("outside 0..");
        i32 bound = 0;
        if (at != std::string_view::npos &&
            std::from_chars(err.data() + at + 11, err.data() + err.size(), bound).ec == std::errc{}) {
            reach_ = bound;
            cap_ = std::min<std::int64_t>(cap_, bound);
        }
    }

    std::string generate(workloads::draw& g, std::size_t index, int level) const override {
        static constexpr void (*makers[])(workloads::text&, workloads::draw&, std::int64_t) = {
            workloads::fixed_points, workloads::lone_mismatch, workloads::any_permutation};
        workloads::text t;
        if (index % batch() >= batch() - beyond_per_batch)
            workloads::permutation_from(t, g, level, reach_ + 1);
        else
            makers[index % std::size(makers)](t, g, std::min<std::int64_t>(cap_, 2 + level));
        return std::move(t.s);
    }

    std::size_t batch() const override { return 100; }

    std::vector<std::vector<finding>> measure(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<test_case> tests = parse(input);
        const std::size_t t = tests.size();
        std::vector<std::vector<finding>> found(t, std::vector<finding>(runs.size()));
        std::vector<std::vector<answer>> as;
        for (const outcome& o : runs)
            as.push_back(o.contestant ? std::vector<answer>(t) : workbench::permutation::answers(tests, o));
        contestant_findings(found, runs,
                            [&](std::size_t k, std::string_view line) { return check_answer(tests[k], line); });
        for (std::size_t k = 0; k < t; ++k) {
            const test_case& g = tests[k];
            const auto best = workbench::permutation::least(g);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const answer& a = as[i][k];
                finding& f = found[k][i];
                if (runs[i].how != outcome::state::ran || runs[i].contestant) continue;
                const bool exact_one = runs[i].program == exhaustive;
                if (!a.present) {
                    // A refusal of an n beyond the search's bound is no finding.
                    const bool within = !exact_one || static_cast<std::int64_t>(g.p.size()) <= reach_;
                    if ((k == 0 || as[i][k - 1].present) && within)
                        f = unanswered(runs[i]);
                    continue;
                }
                const verdict v = judge(g, a);
                if (v.valid) {
                    if (best && v.changes != best->changes)
                        f = {v.changes > best->changes ? "more changes than the least" : "fewer changes than the least", true};
                    else if (!best)
                        f = {"a valid answer where none exists", true};
                    continue;
                }
                if (v.fits) continue;  // no answer where none exists
                if (exact_one) {
                    f = {g.answerable ? "no valid answer, though one exists" : "an answer where none exists", true};
                    continue;
                }
                if (const std::string_view r = reason(runs[i].program, g, a, v); !r.empty()) {
                    f.reason = r;
                } else {
                    f.fault = true;
                    f.reason = a.q.empty()                 ? "no answer, though one exists"
                               : a.q.size() != g.p.size()  ? "not n numbers"
                               : !v.kept_classes           ? "not a permutation with values of their positions' classes"
                                                           : "fixed points its method does not account for";
                }
            }
        }
        return found;
    }

    std::vector<std::string> steps_part(std::string_view one, bool coarse, std::size_t first, std::size_t bytes,
                                        bool& more) const override {
        const test_case g = parse_one(one);
        const std::size_t n = g.p.size();
        step_list out(first, bytes);
        std::vector<std::size_t> bad;
        for (std::size_t i = 0; i < n; ++i)
            if (g.bad[i]) bad.push_back(i);
        auto drop_positions = [&](std::size_t from, std::size_t to) {
            out.add([&] {
                test_case h = g;
                for (std::size_t i = to; i-- > from;) h = without(h, i);
                return text(h);
            });
        };
        auto drop_bad = [&](std::size_t from, std::size_t to) {
            out.add([&] {
                test_case h = g;
                for (std::size_t j = from; j < to; ++j) h.bad[bad[j]] = 0;
                return text(h);
            });
        };
        if (coarse) {
            chunks(n, drop_positions);
            if (bad.size() >= 2) drop_bad(0, bad.size());
            chunks(bad.size(), drop_bad);
            return out.take(more);
        }
        for (std::size_t i = 0; i < n && !out.done(); ++i) drop_positions(i, i + 1);
        for (std::size_t j = 0; j < bad.size() && !out.done(); ++j) drop_bad(j, j + 1);
        return out.take(more);
    }

    std::vector<std::string> split(std::string_view input) const override { return cases::split(input); }

    std::string size(std::string_view one) const override {
        const test_case g = parse_one(one);
        return "n = " + std::to_string(g.p.size()) + ", k = " + std::to_string(std::count(g.bad.begin(), g.bad.end(), 1));
    }

    std::int64_t scale(std::string_view one) const override { return static_cast<std::int64_t>(parse_one(one).p.size()); }

    std::vector<std::string> answers(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<test_case> tests = parse(input);
        std::vector<std::string> out;
        for (const outcome& o : runs) {
            const answer a = workbench::permutation::answers(tests, o)[0];
            if (!a.present) {
                out.push_back(ending(o));
                continue;
            }
            const verdict v = judge(tests[0], a);
            out.push_back((a.q.empty() ? "nothing" : numbers_text(a.q)) + "  (" + v.text + ")");
        }
        return out;
    }

    std::string exact_answer(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<test_case> tests = parse(input);
        const auto best = workbench::permutation::least(tests[0]);
        if (!best) return "none: no valid answer exists (a class of one position)";
        const std::size_t ei = workbench::find(runs, exhaustive);
        const answer a = ei < runs.size() ? workbench::permutation::answers(tests, runs[ei])[0] : answer{};
        if (a.present && least_one(tests[0], a, *best))
            return numbers_text(a.q) + " (" + std::string(exhaustive) + ", " + judge(tests[0], a).text + ")";
        return (best->q.empty() ? "an empty line" : numbers_text(best->q)) + " (the least change count, " +
               std::to_string(best->changes) + ")";
    }

    workbench::check check(std::string_view one, std::string_view line) const override {
        return check_answer(parse_one(one), line);
    }

    // The exact answers, a line each: every number followed by a blank, an
    // empty line where no valid answer exists; permfix_exhaustive's where
    // it gave a valid one with the least change count, else the workbench's.
    std::string exact_answers(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<test_case> tests = parse(input);
        const std::size_t ei = workbench::find(runs, exhaustive);
        const std::vector<answer> as = ei < runs.size() ? workbench::permutation::answers(tests, runs[ei])
                                                        : std::vector<answer>(tests.size());
        std::string s;
        for (std::size_t k = 0; k < tests.size(); ++k) {
            const auto best = workbench::permutation::least(tests[k]);
            if (best) {
                const bool theirs = as[k].present && least_one(tests[k], as[k], *best);
                for (i64 x : theirs ? as[k].q : best->q) s += std::to_string(x) + " ";
            }
            s += "\n";
        }
        return s;
    }

    // An answer passes when it is valid with the exact answer's change
    // count, or empty where the exact answer is.
    bool passes(std::string_view input, const outcome& got, std::string_view answers) const override {
        const std::vector<test_case> tests = parse(input);
        const std::vector<answer> as = workbench::permutation::answers(tests, got);
        for (std::size_t k = 0; k < tests.size(); ++k) {
            const std::size_t nl = answers.find('\n');
            if (nl == std::string_view::npos || !as[k].present) return false;
            answer want{true, {}};
            if (!workbench::numbers(answers.substr(0, nl), want.q)) return false;
            answers.remove_prefix(nl + 1);
            if (want.q.empty()) {
                if (!as[k].q.empty()) return false;
                continue;
            }
            const verdict v = judge(tests[k], as[k]);
            if (!v.valid || v.changes != judge(tests[k], want).changes) return false;
        }
        return true;
    }

private:
    std::int64_t cap_ = largest_n;
    // The search's own bound, and so where the test cases beyond it start.
    std::int64_t reach_ = workloads::exhaustive_reach;
};

}  // namespace

std::unique_ptr<kind> permutation_kind(const workbench::problem& pb) { return std::make_unique<permutation_hunt>(pb); }

}  // namespace hunt
