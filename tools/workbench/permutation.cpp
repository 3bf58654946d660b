// The permutation problem: each answer's validity (a permutation, no fixed
// point, every value in its position's class) and change count, against the
// least change count: permfix_exhaustive's where it answered, else the
// number of mismatched positions, which every valid answer must change.
#include "permutation.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "answer_reader.hpp"
#include "contestants.hpp"
#include "permutation_exact.hpp"
#include "workbench.hpp"

namespace workbench {
namespace permutation {

verdict judge(const test_case& g, const answer& a) {
    verdict v;
    const std::size_t n = g.p.size();
    if (!a.present) {
        v.text = "not answered";
        return v;
    }
    if (a.q.empty() && n > 0) {
        v.fits = !g.answerable;
        v.text = g.answerable ? "no answer, though one exists" : "no answer";
        return v;
    }
    if (a.q.size() != n) {
        v.text = std::to_string(a.q.size()) + " numbers for n = " + std::to_string(n);
        return v;
    }
    std::vector<char> seen(n);
    std::vector<i64> wrong_class;
    const std::vector<i64>& fixed = v.fixed;
    for (std::size_t i = 0; i < n; ++i) {
        const i64 x = a.q[i] - 1;
        if (x < 0 || x >= static_cast<i64>(n) || seen[x]) {
            v.text = "not a permutation of 1.." + std::to_string(n);
            return v;
        }
        seen[x] = 1;
        if (x == static_cast<i64>(i)) v.fixed.push_back(static_cast<i64>(i) + 1);
        if (g.bad[x] != g.bad[i]) wrong_class.push_back(static_cast<i64>(i) + 1);
        v.changes += x != g.p[i];
    }
    const std::string changes = std::to_string(v.changes) + (v.changes == 1 ? " change" : " changes");
    v.kept_classes = wrong_class.empty();
    v.valid = fixed.empty() && wrong_class.empty();
    if (v.valid) {
        v.fits = true;
        v.text = "valid, " + changes;
        return v;
    }
    v.text = "not valid:";
    auto at = [](const std::vector<i64>& where) {
        return std::string(where.size() == 1 ? " at position " : " at positions ") + some(where) + ";";
    };
    if (!fixed.empty()) v.text += (fixed.size() == 1 ? " a fixed point" : " fixed points") + at(fixed);
    if (!wrong_class.empty())
        v.text += (wrong_class.size() == 1 ? " a value of the other class" : " values of the other class") + at(wrong_class);
    v.text += " " + changes;
    return v;
}

namespace {

// The next answer of a run from its output `src`, to test case g.
// permfix_exhaustive's numbers run on without newlines (`by_count`) and a
// test case without a valid answer prints none, so its answers are cut by
// count; an empty one shows only by what comes after it, or by a run that
// ended well or named the test case where it stopped (`ended`).
answer next_answer(const test_case& g, answer_reader& src, bool by_count, bool ended) {
    answer a;
    if (by_count) {
        const std::size_t need = g.answerable ? g.p.size() : 0;
        if (need == 0 && !ended && src.at_end()) {
            src.stop();
            return a;
        }
        a.present = src.numbers(need, a.q);
        return a;
    }
    std::string line;
    if (!src.line(line)) return a;
    a.present = true;
    if (!numbers(line, a.q)) a.q.assign(1, 0);  // not numbers: judged not a permutation
    return a;
}

// True when the run ended well or named the test case it stopped at.
bool ended_clearly(const outcome& o) { return (!o.r.timed_out && o.r.status == 0) || failed_case(o) != 0; }

// True when q keeps the value of every position that is not mismatched.
bool keeps_matched(const test_case& g, const answer& a) {
    for (std::size_t i = 0; i < g.p.size(); ++i)
        if (g.bad[i] == g.bad[g.p[i]] && a.q[i] != g.p[i] + 1) return false;
    return true;
}

// Whether the answer's fixed points were fixed points of p already, and
// whether some were not.
struct fixed_points {
    bool kept = false, made = false;
};

fixed_points origin(const test_case& g, const verdict& v) {
    fixed_points f;
    for (i64 i : v.fixed) (g.p[i - 1] == i - 1 ? f.kept : f.made) = true;
    return f;
}

constexpr std::string_view kept_reason = "fixed points of p are kept";

// Both linear methods give every position a value of its class. The
// class-by-class hand-out keeps every position whose value is of its
// class, p's fixed points among them, and gives no position its own index;
// the pairing keeps them too and does not look at the indices it gives.
std::string_view classmatch_reason(const test_case& g, const answer&, const verdict& v) {
    const fixed_points f = origin(g, v);
    return f.kept && !f.made ? kept_reason : "";
}

std::string_view dequepair_reason(const test_case& g, const answer& a, const verdict& v) {
    if (!keeps_matched(g, a)) return {};
    return origin(g, v).made ? "the pairing gives a position its own index" : kept_reason;
}

struct method {
    std::string_view program;
    std::string_view (*reason)(const test_case&, const answer&, const verdict&);
};

const method methods[] = {
    {"permfix_classmatch", classmatch_reason},
    {"permfix_dequepair", dequepair_reason},
};

}  // namespace

std::vector<answer> answers(const std::vector<test_case>& tests, const outcome& o) {
    workbench::answer_reader src(o, tests.size());
    std::vector<answer> out;
    for (const test_case& g : tests) out.push_back(next_answer(g, src, o.program == exhaustive, ended_clearly(o)));
    return out;
}

std::string_view reason(std::string_view program, const test_case& g, const answer& a, const verdict& v) {
    if (!a.present || !v.kept_classes || v.fixed.empty()) return {};
    for (const method& m : methods) {
        if (m.program != program) continue;
        const std::string_view r = m.reason(g, a, v);
        return r.empty() || g.answerable ? r : "an answer where no valid one exists";
    }
    return {};
}

check check_answer(const test_case& g, std::string_view line) {
    const auto best = least(g);
    if (!best) return {};
    answer a{true, {}};
    if (!numbers(line, a.q)) return {check::not_an_answer, "a token that is not an integer"};
    if (a.q.size() != g.p.size())
        return {check::not_an_answer, std::to_string(a.q.size()) + " numbers for n = " + std::to_string(g.p.size())};
    const verdict v = judge(g, a);
    if (!v.valid) return {check::wrong, v.text};
    if (v.changes != best->changes) return {check::wrong, v.text + ", the least is " + std::to_string(best->changes)};
    return {};
}

test_case read_one(scan& in) {
    test_case g;
    const auto n = static_cast<i32>(in.i64(0, INT32_MAX, "n"));
    g.p.reserve(std::min<i32>(n, 1 << 16));
    for (i32 i = 0; i < n; ++i) g.p.push_back(static_cast<i32>(in.i64(1, n, "p value") - 1));
    std::vector<char> seen(static_cast<std::size_t>(n));
    for (i32 v : g.p) {
        if (seen[v]) frame::fail("p value ", v + 1, " occurs twice; p must be a permutation of 1..", n);
        seen[v] = 1;
    }
    const i64 bad_count = g.k = in.i64(0, INT32_MAX, "k");
    g.bad.assign(static_cast<std::size_t>(n), 0);
    for (i64 j = 0; j < bad_count; ++j) g.bad[in.i64(1, n, "bad position") - 1] = 1;
    const auto bad = std::count(g.bad.begin(), g.bad.end(), 1);
    g.answerable = bad != 1 && n - bad != 1;
    for (i32 i = 0; i < n; ++i) g.mismatched += g.bad[i] != g.bad[g.p[i]];
    return g;
}

std::vector<test_case> read(scan& in) { return each_case(in, read_one); }

std::string text(const test_case& g) {
    const std::size_t n = g.p.size();
    std::string s = std::to_string(n) + "\n", bad;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += std::to_string(g.p[i] + 1);
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!g.bad[i]) continue;
        if (k++) bad += ' ';
        bad += std::to_string(i + 1);
    }
    return s + "\n" + std::to_string(k) + "\n" + (k ? bad + "\n" : "");
}

}  // namespace permutation

namespace {

using namespace permutation;

// Every answer judged, test case by test case, against the least change
// count or its lower bound; the blocks of the first 20 test cases with
// something to note are kept for the report.
class permutation_judge : public measure {
public:
    permutation_judge(std::size_t cases, const std::vector<outcome>& runs)
        : cases_(cases), ei_(find(runs, exhaustive)), answered_(runs.size()), differ_(runs.size()),
          contestants_(cases, runs) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            programs_.push_back(runs[i].program);
            ran_.push_back(runs[i].how == outcome::state::ran && !contestants_.has(i));
            ended_.push_back(ended_clearly(runs[i]));
        }
    }

    void read(scan& in) override { g_ = read_one(in); }

    void judge(std::vector<answer_reader>& outs) override {
        ++k_;
        if (contestants_.any()) contestants_.judge(outs, k_, [&](std::string_view line) { return check_answer(g_, line); });
        std::vector<verdict> vs;
        std::vector<char> present;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            if (contestants_.has(i)) {
                vs.emplace_back();
                present.push_back(0);
                continue;
            }
            const answer a = next_answer(g_, outs[i], programs_[i] == exhaustive, ended_[i]);
            answered_[i] += a.present;
            present.push_back(a.present);
            vs.push_back(judge_answer(g_, a));
        }
        std::string head = "test case " + std::to_string(k_) + ", n = " + std::to_string(g_.p.size()) + ": ";
        bool exact = false;
        i64 least = g_.mismatched;
        if (!g_.answerable) {
            head += "no valid answer exists (a class of one position)";
        } else if (ei_ < vs.size() && vs[ei_].valid) {
            exact = true;
            least = vs[ei_].changes;
            head += "least change count " + std::to_string(least) + " (" + std::string(exhaustive) + ")";
        } else {
            head += "least change count at least " + std::to_string(least) + " (mismatched positions)";
        }
        bool notable = false;
        std::string body;
        for (std::size_t i = 0; i < vs.size(); ++i) {
            if (!ran_[i]) continue;
            verdict& v = vs[i];
            if (v.valid && v.changes > least) {
                if (exact) {
                    v.fits = false;
                    v.text += ", " + std::to_string(v.changes - least) + " above the least";
                } else {
                    v.text += ", above the bound";
                    notable = true;
                }
            }
            if (present[i] && !v.fits) {
                ++differ_[i];
                notable = true;
            }
            body += "  " + programs_[i] + std::string(22 - std::min<std::size_t>(20, programs_[i].size()), ' ') + v.text + "\n";
        }
        if (cases_ > 20 && !notable) return;
        if (blocks_.size() == 20) {
            ++listed_out_;
            return;
        }
        blocks_.push_back(head + "\n" + body);
    }

    std::string finish(std::vector<outcome>& runs) override {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            runs[i].answered = answered_[i];
            runs[i].differ = std::to_string(differ_[i]);
        }
        std::string s;
        if (cases_ > 20) s += "Test cases where an answer differs or lies above the lower bound, the first 20:\n";
        for (std::size_t j = 0; j < blocks_.size(); ++j) s += (j ? "\n" : "") + blocks_[j];
        if (listed_out_) s += "and " + std::to_string(listed_out_) + " more test cases\n";
        if (cases_ > 20 && blocks_.empty()) s += "none\n";
        const std::string theirs = contestants_.finish(runs, "a valid answer with the least change count, the workbench's own");
        return theirs.empty() || s.empty() ? s + theirs : s + "\n" + theirs;
    }

private:
    static verdict judge_answer(const test_case& g, const answer& a) { return permutation::judge(g, a); }

    std::size_t cases_, ei_;
    std::vector<std::string> programs_;
    std::vector<char> ran_, ended_;
    std::vector<std::size_t> answered_, differ_;
    contestant_rows contestants_;
    std::vector<std::string> blocks_;
    std::size_t listed_out_ = 0, k_ = 0;
    test_case g_;
};

}  // namespace

std::unique_ptr<measure> permutation_measure(std::size_t cases, const std::vector<outcome>& runs) {
    return std::make_unique<permutation_judge>(cases, runs);
}

}  // namespace workbench
