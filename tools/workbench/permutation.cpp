// The permutation problem: each answer's validity (a permutation, no fixed
// point, every value in its position's class) and change count, against the
// least change count: permfix_exhaustive's where it answered, else the
// number of mismatched positions, which every valid answer must change.
#include "permutation.hpp"

#include <algorithm>
#include <string>
#include <vector>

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

// permfix_exhaustive's numbers run on without newlines and a test case
// without a valid answer prints none, so its answers are cut by count.
std::vector<answer> stream_answers(const std::vector<test_case>& tests, const outcome& o) {
    std::vector<answer> out(tests.size());
    std::vector<i64> all;
    if (o.how != outcome::state::ran || !numbers(o.r.out, all)) return out;
    const std::size_t failed = failed_case(o);
    const bool finished = !o.r.timed_out && o.r.status == 0;
    std::size_t at = 0;
    for (std::size_t k = 0; k < tests.size(); ++k) {
        if (failed != 0 && k + 1 >= failed) break;
        const std::size_t need = tests[k].answerable ? tests[k].p.size() : 0;
        if (all.size() - at < need) break;
        // An empty answer shows only by what comes after it.
        if (need == 0 && at == all.size() && !finished && failed == 0) break;
        out[k].present = true;
        out[k].q.assign(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + need));
        at += need;
    }
    return out;
}

std::vector<answer> line_answers(const std::vector<test_case>& tests, const outcome& o) {
    std::vector<answer> out(tests.size());
    const auto lines = answer_lines(o, tests.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        out[k].present = true;
        if (!numbers(lines[k], out[k].q)) out[k].q.assign(1, 0);  // not numbers: judged not a permutation
    }
    return out;
}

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
    return o.program == exhaustive ? stream_answers(tests, o) : line_answers(tests, o);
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

std::vector<test_case> read(scan& in) {
    return each_case(in, [](scan& in) {
        test_case g;
        const auto n = static_cast<i32>(in.i64(0, INT32_MAX, "n"));
        g.p.reserve(std::min<i32>(n, 1 << 16));
        for (i32 i = 0; i < n; ++i) g.p.push_back(static_cast<i32>(in.i64(1, n, "p value") - 1));
        std::vector<char> seen(static_cast<std::size_t>(n));
        for (i32 v : g.p) {
            if (seen[v])
                frame::fail("p value ", v + 1, " occurs twice; p must be a permutation of 1..", n);
            seen[v] = 1;
        }
        const i64 bad_count = in.i64(0, INT32_MAX, "k");
        g.bad.assign(static_cast<std::size_t>(n), 0);
        for (i64 j = 0; j < bad_count; ++j) g.bad[in.i64(1, n, "bad position") - 1] = 1;
        const auto bad = std::count(g.bad.begin(), g.bad.end(), 1);
        g.answerable = bad != 1 && n - bad != 1;
        for (i32 i = 0; i < n; ++i) g.mismatched += g.bad[i] != g.bad[g.p[i]];
        return g;
    });
}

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

class permutation_bench : public cases_of<test_case> {
public:
    std::string measure(std::vector<outcome>& runs) const override {
        const std::size_t t = tests.size();
        std::vector<std::vector<answer>> answers;
        std::size_t ei = runs.size();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            answers.push_back(permutation::answers(tests, runs[i]));
            if (runs[i].program == exhaustive) ei = i;
            runs[i].answered = static_cast<std::size_t>(
                std::count_if(answers[i].begin(), answers[i].end(), [](const answer& a) { return a.present; }));
        }
        std::vector<std::size_t> differ(runs.size());
        std::vector<std::string> blocks;
        std::size_t listed_out = 0;
        for (std::size_t k = 0; k < t; ++k) {
            const test_case& g = tests[k];
            std::vector<verdict> vs;
            for (std::size_t i = 0; i < runs.size(); ++i) vs.push_back(judge(g, answers[i][k]));
            std::string head = "test case " + std::to_string(k + 1) + ", n = " + std::to_string(g.p.size()) + ": ";
            bool exact = false;
            i64 least = g.mismatched;
            if (!g.answerable) {
                head += "no valid answer exists (a class of one position)";
            } else if (ei < runs.size() && vs[ei].valid) {
                exact = true;
                least = vs[ei].changes;
                head += "least change count " + std::to_string(least) + " (" + std::string(exhaustive) + ")";
            } else {
                head += "least change count at least " + std::to_string(least) + " (mismatched positions)";
            }
            bool notable = false;
            std::string body;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (runs[i].how != outcome::state::ran) continue;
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
                if (answers[i][k].present && !v.fits) {
                    ++differ[i];
                    notable = true;
                }
                body += "  " + runs[i].program + std::string(22 - std::min<std::size_t>(20, runs[i].program.size()), ' ') +
                        v.text + "\n";
            }
            if (t > 20 && !notable) continue;
            if (blocks.size() == 20) {
                ++listed_out;
                continue;
            }
            blocks.push_back(head + "\n" + body);
        }
        for (std::size_t i = 0; i < runs.size(); ++i) runs[i].differ = std::to_string(differ[i]);
        std::string s;
        if (t > 20) s += "Test cases where an answer differs or lies above the lower bound, the first 20:\n";
        for (std::size_t j = 0; j < blocks.size(); ++j) s += (j ? "\n" : "") + blocks[j];
        if (listed_out) s += "and " + std::to_string(listed_out) + " more test cases\n";
        if (t > 20 && blocks.empty()) s += "none\n";
        return s;
    }
};

}  // namespace

std::unique_ptr<cases_read> read_permutation(scan& in) {
    auto wb = std::make_unique<permutation_bench>();
    wb->tests = permutation::read(in);
    return wb;
}

}  // namespace workbench
