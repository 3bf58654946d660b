// The three permutation programs on thousands of random small test cases,
// sent as one batch per run, each judged against what its method promises;
// the best answer comes from the test's own depth-first search.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/worst.hpp"
#include "permutation/cases.hpp"
#include "runner.hpp"

namespace {

using namespace permutation;

// Every number followed by a blank.
std::string numbers(const perm& q) {
    std::string s;
    for (int v : q) s += std::to_string(v) + " ";
    return s;
}

// The class of each position, index i for position i + 1.
std::vector<bool> classes(const test_case& t) {
    std::vector<bool> bad(t.n, false);
    for (int b : t.bad_list) bad[b - 1] = true;
    return bad;
}

bool mismatched(const test_case& t, const std::vector<bool>& bad, int i) { return bad[i] != bad[t.p[i] - 1]; }

// The lexicographically first valid answer of least change count, by a
// depth-first search that tries values in ascending order, so complete
// answers are met in lexicographic order; a branch is cut once it cannot
// beat the best change count found so far. Empty when none exists.
std::optional<perm> best_answer(const test_case& t) {
    const auto bad = classes(t);
    std::vector<int> rest(t.n + 1, 0);  // mismatched positions from index i on: each must change
    for (int i = t.n - 1; i >= 0; --i) rest[i] = rest[i + 1] + mismatched(t, bad, i);
    perm q(t.n), best;
    std::vector<bool> taken(t.n + 1, false);
    int best_count = INT_MAX;
    std::function<void(int, int)> place = [&](int i, int changes) {
        if (changes + rest[i] >= best_count) return;
        if (i == t.n) {
            best = q;
            best_count = changes;
            return;
        }
        for (int v = 1; v <= t.n; ++v) {
            if (taken[v] || v == i + 1 || bad[v - 1] != bad[i]) continue;
            taken[v] = true;
            q[i] = v;
            place(i + 1, changes + (v != t.p[i]));
            taken[v] = false;
        }
    };
    place(0, 0);
    if (best_count == INT_MAX) return std::nullopt;
    return best;
}

int change_count(const test_case& t, const perm& q) {
    int c = 0;
    for (int i = 0; i < t.n; ++i) c += q[i] != t.p[i];
    return c;
}

// Parses a line of numbers each followed by one blank; nothing on a bad form.
std::optional<perm> parse(const std::string& line) {
    std::istringstream s(line);
    perm q;
    for (int v; s >> v;) q.push_back(v);
    if (!s.eof() || numbers(q) != line) return std::nullopt;
    return q;
}

// Why `q` is not a class-respecting permutation of 1..n; empty when it is.
std::string not_class_respecting(const test_case& t, const std::vector<bool>& bad, const perm& q) {
    if (static_cast<int>(q.size()) != t.n) return "wrong number of values";
    std::vector<bool> seen(t.n + 1, false);
    for (int i = 0; i < t.n; ++i) {
        if (q[i] < 1 || q[i] > t.n || seen[q[i]]) return "not a permutation";
        seen[q[i]] = true;
        if (bad[q[i] - 1] != bad[i]) return "position " + std::to_string(i + 1) + " holds a value of the other class";
    }
    return "";
}

// permfix_classmatch: positions that are not mismatched keep their value,
// except the last settled position of a class whose only mismatched
// position x has only x itself to take; every changed position avoids its
// own index; without fixed points in p the answer is a best one. A class
// that is one mismatched position alone prints an empty line.
std::string judge_classmatch(const test_case& t, const std::string& got) {
    const auto bad = classes(t);
    for (bool c : {false, true}) {
        std::vector<int> members;
        for (int i = 0; i < t.n; ++i)
            if (bad[i] == c) members.push_back(i);
        if (members.size() == 1 && mismatched(t, bad, members[0])) return got == "" ? "" : "expected an empty line";
    }
    const auto q = parse(got);
    if (!q) return "not an answer line";
    if (auto why = not_class_respecting(t, bad, *q); !why.empty()) return why;
    for (bool c : {false, true}) {
        std::vector<int> wrong, displaced, kept_changed;
        int last = -1;
        for (int i = 0; i < t.n; ++i) {
            if (bad[i] == c && mismatched(t, bad, i)) wrong.push_back(i);
            if (bad[i] == c && !mismatched(t, bad, i)) last = i;  // settled, in a class the rule applies to
            if (bad[t.p[i] - 1] == c && mismatched(t, bad, i)) displaced.push_back(t.p[i] - 1);
            if (bad[i] == c && !mismatched(t, bad, i) && (*q)[i] != t.p[i]) kept_changed.push_back(i);
        }
        const bool rule = wrong.size() == 1 && displaced.size() == 1 && displaced[0] == wrong[0];
        if (!rule && !kept_changed.empty()) return "position " + std::to_string(kept_changed[0] + 1) + " changed";
        if (rule && (kept_changed.size() != 1 || kept_changed[0] != last))
            return "the last settled position of the class should change, and no other";
    }
    for (int i = 0; i < t.n; ++i)
        if ((*q)[i] != t.p[i] && (*q)[i] == i + 1) return "position " + std::to_string(i + 1) + " made a fixed point";
    bool fixed = false;
    for (int i = 0; i < t.n; ++i) fixed |= t.p[i] == i + 1;
    if (!fixed) {
        if (const auto best = best_answer(t); best && change_count(t, *q) != change_count(t, *best))
            return "change count " + std::to_string(change_count(t, *q)) + ", best " + std::to_string(change_count(t, *best));
    }
    return "";
}

// permfix_dequepair: positions that are not mismatched keep their value;
// in each class the mismatched positions, from the last one back, take
// the displaced values in the order of the positions that hold them.
std::string judge_dequepair(const test_case& t, const std::string& got) {
    const auto bad = classes(t);
    const auto q = parse(got);
    if (!q) return "not an answer line";
    if (auto why = not_class_respecting(t, bad, *q); !why.empty()) return why;
    for (bool c : {false, true}) {
        std::vector<int> wrong, displaced;
        for (int i = 0; i < t.n; ++i) {
            if (bad[i] == c && mismatched(t, bad, i)) wrong.push_back(i);
            if (bad[t.p[i] - 1] == c && mismatched(t, bad, i)) displaced.push_back(t.p[i]);
        }
        const std::size_t r = wrong.size();
        for (std::size_t j = 0; j < r; ++j)
            if ((*q)[wrong[r - 1 - j]] != displaced[j])
                return "position " + std::to_string(wrong[r - 1 - j] + 1) + " should take " + std::to_string(displaced[j]);
    }
    for (int i = 0; i < t.n; ++i)
        if (!mismatched(t, bad, i) && (*q)[i] != t.p[i]) return "position " + std::to_string(i + 1) + " changed";
    return "";
}

// permfix_exhaustive: exactly the search's answer, or nothing.
std::string judge_exhaustive(const test_case& t, const std::string& got) {
    const auto best = best_answer(t);
    const std::string want = best ? numbers(*best) : "";
    return got == want ? "" : "expected \"" + want + "\"";
}

struct subject {
    const char* program;
    bool lines;  // one line per test case; else the numbers run together
    std::function<std::string(const test_case&, const std::string&)> judge;
};

// A random test case: n up to max_n; p with fixed points, without, or the
// identity; no bad position, all, one, all but one, or a random set, in
// any order and with repeats.
test_case random_case(std::mt19937_64& rng, int max_n) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    test_case t;
    t.n = pick(0, max_n);
    t.p.resize(t.n);
    std::iota(t.p.begin(), t.p.end(), 1);
    const int shape = pick(0, 5);
    if (shape > 0) std::shuffle(t.p.begin(), t.p.end(), rng);
    if (shape >= 3 && t.n >= 2) {  // no fixed point
        for (;;) {
            bool fixed = false;
            for (int i = 0; i < t.n; ++i) fixed |= t.p[i] == i + 1;
            if (!fixed) break;
            std::shuffle(t.p.begin(), t.p.end(), rng);
        }
    }
    std::vector<int> all(t.n);
    std::iota(all.begin(), all.end(), 1);
    std::shuffle(all.begin(), all.end(), rng);
    int k = 0;
    switch (pick(0, 5)) {
        case 0: k = 0; break;
        case 1: k = t.n; break;
        case 2: k = std::min(1, t.n); break;
        case 3: k = std::max(0, t.n - 1); break;
        default: k = pick(0, t.n); break;
    }
    t.bad_list.assign(all.begin(), all.begin() + k);
    if (t.n > 0 && pick(0, 3) == 0) {  // some positions listed again
        for (int r = pick(1, 3); r > 0; --r) t.bad_list.push_back(t.bad_list.empty() ? pick(1, t.n) : t.bad_list[pick(0, static_cast<int>(t.bad_list.size()) - 1)]);
        std::shuffle(t.bad_list.begin(), t.bad_list.end(), rng);
    }
    return t;
}

// The program's output cut into test cases, by line or by the count of
// numbers the search says each test case prints, and what is left after
// the last one.
std::vector<std::string> pieces(const subject& s, const std::vector<test_case>& ts, const std::string& out) {
    std::vector<std::string> got;
    std::size_t pos = 0;
    for (const test_case& t : ts) {
        if (s.lines) {
            const std::size_t end = out.find('\n', pos);
            if (end == std::string::npos) {  // a line without its newline is no answer line
                got.push_back(out.substr(pos) + "(no newline)");
                pos = out.size();
            } else {
                got.push_back(out.substr(pos, end - pos));
                pos = end + 1;
            }
            continue;
        }
        std::size_t end = pos;
        for (int i = best_answer(t) ? t.n : 0; i > 0 && end < out.size(); --i) {
            const std::size_t blank = out.find(' ', end);
            end = blank == std::string::npos ? out.size() : blank + 1;
        }
        got.push_back(out.substr(pos, end - pos));
        pos = end;
    }
    got.push_back(out.substr(pos));
    return got;
}

// Why the output of a run over `ts` is wrong for test case i; empty when right.
std::string verdict(const subject& s, const std::vector<test_case>& ts, const std::vector<std::string>& got,
                    std::size_t i) {
    std::string why = s.judge(ts[i], got[i]);
    if (why.empty() && i + 1 == ts.size() && !got.back().empty()) why = "output after the last test case";
    return why;
}

// Runs `cases` random test cases through the program as one batch; on a
// mismatch reports the seed and the smallest failing test case, run alone
// so that a fault which shifts the output of every later test case is not
// blamed on them.
void stress(const subject& s, std::uint64_t seed, int cases, int max_n) {
    std::mt19937_64 rng(seed);
    std::vector<test_case> ts;
    std::string input = std::to_string(cases) + "\n";
    for (int i = 0; i < cases; ++i) {
        ts.push_back(random_case(rng, max_n));
        input += text(ts.back());
    }
    const auto r = runner::run(runner::program(s.program), input);
    ASSERT_EQ(r.status, 0) << s.program << " seed " << seed << ": " << r.err;
    const auto got = pieces(s, ts, r.out);
    std::vector<std::size_t> failing;
    for (std::size_t i = 0; i < ts.size(); ++i)
        if (!verdict(s, ts, got, i).empty()) failing.push_back(i);
    if (failing.empty()) return;
    // Where a fault shifts the output of every later test case, the first
    // failure in batch order, or the test case just before it whose surplus
    // output is the shift, is the real one; the smallest make the report.
    std::vector<std::size_t> suspects = failing;
    std::stable_sort(suspects.begin(), suspects.end(),
                     [&](std::size_t a, std::size_t b) { return ts[a].n + ts[a].bad_list.size() < ts[b].n + ts[b].bad_list.size(); });
    suspects.resize(std::min<std::size_t>(suspects.size(), 50));
    suspects.push_back(failing[0]);
    if (failing[0] > 0) suspects.push_back(failing[0] - 1);
    std::string report;
    std::size_t smallest = SIZE_MAX;
    for (std::size_t i : suspects) {
        const std::vector<test_case> one{ts[i]};
        const auto alone = runner::run(runner::program(s.program), "1\n" + text(one[0]));
        const std::string why = alone.status != 0 ? alone.err : verdict(s, one, pieces(s, one, alone.out), 0);
        const std::size_t size = one[0].n + one[0].bad_list.size();
        if (!why.empty() && size < smallest) {
            smallest = size;
            report = "smallest failing test case:\n" + text(one[0]) + "printed \"" + alone.out + "\": " + why;
        }
    }
    if (report.empty()) report = "it fails only inside the batch, first at:\n" + text(ts[failing[0]]) + verdict(s, ts, got, failing[0]);
    ADD_FAILURE() << s.program << " seed " << seed << ": " << failing.size() << " of " << cases
                  << " test cases fail; " << report;
}

const subject subjects[] = {
    {"permfix_classmatch", true, judge_classmatch},
    {"permfix_dequepair", true, judge_dequepair},
    {"permfix_exhaustive", false, judge_exhaustive},
};

TEST(PermutationStress, EveryProgramAgainstWhatItPromises) {
    for (const subject& s : subjects) {
        SCOPED_TRACE(s.program);
        stress(s, 20261220, 4000, 8);
        stress(s, 7, 2000, 8);
    }
}

// The inputs built to defeat each program's cost, at small sizes (the
// exhaustive search's at small n): every answer still keeps its promise.
TEST(PermutationWorstCases, AnswersKeepWhatTheyPromise) {
    std::set<std::string> attacked;
    for (const workloads::family& f : workloads::families) {
        const auto s = std::find_if(std::begin(subjects), std::end(subjects),
                                    [&](const subject& x) { return x.program == f.program; });
        if (s == std::end(subjects)) continue;  // not a permutation program
        attacked.insert(s->program);
        std::vector<std::string> inputs;
        if (f.make_at)
            inputs = {f.make_at(3, 6), f.make_at(2, 9)};
        else
            inputs = {f.make(1), f.make(2), f.make(5)};
        for (const std::string& input : inputs) {
            const std::vector<test_case> ts = parse_batch(input);
            SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(ts.size()) + " test cases of n = " +
                         std::to_string(ts.at(0).n));
            const auto r = runner::run(runner::program(s->program), input);
            ASSERT_EQ(r.status, 0) << r.err;
            const auto got = pieces(*s, ts, r.out);
            for (std::size_t i = 0; i < ts.size(); ++i) EXPECT_EQ(verdict(*s, ts, got, i), "") << "test case " << i + 1;
        }
    }
    for (const subject& s : subjects) EXPECT_TRUE(attacked.contains(s.program)) << s.program << " has no worst-case family";
}

// The exhaustive search as the literal walk: std::next_permutation from the
// identity, each candidate scored in full (class and fixed-point check first,
// then the change count), only a strictly lower score taken. Nothing printed
// when no candidate is valid.
std::string literal_walk(const test_case& t) {
    constexpr int rejection = 1000000000;
    const auto bad = classes(t);
    auto score = [&](const perm& q) {
        for (int i = 0; i < t.n; ++i)
            if (bad[q[i] - 1] != bad[i] || q[i] == i + 1) return rejection;
        return change_count(t, q);
    };
    perm q(t.n), best;
    std::iota(q.begin(), q.end(), 1);
    int best_score = rejection;
    do {
        if (const int s = score(q); s < best_score) {
            best = q;
            best_score = s;
        }
    } while (std::next_permutation(q.begin(), q.end()));
    return numbers(best);
}

// permfix_exhaustive scores the candidates incrementally from cost tables and
// reorders the last entries by unrolled steps; its output is the literal
// walk's, for each test case of a batch and up to n = 10.
TEST(PermutationStress, ExhaustiveMatchesTheLiteralWalk) {
    constexpr std::uint64_t seed = 20261221;
    std::mt19937_64 rng(seed);
    std::vector<test_case> ts;
    for (int i = 0; i < 400; ++i) ts.push_back(random_case(rng, 9));
    for (int i = 0; i < 2; ++i) {
        test_case t;
        do t = random_case(rng, 10);
        while (t.n != 10);
        ts.push_back(t);
    }
    std::string input = std::to_string(ts.size()) + "\n", want;
    for (const test_case& t : ts) {
        input += text(t);
        want += literal_walk(t);
    }
    const auto r = runner::run(runner::program("permfix_exhaustive"), input);
    ASSERT_EQ(r.status, 0) << r.err;
    if (r.out == want) return;
    for (const test_case& t : ts) {  // the first test case that differs, alone
        const auto alone = runner::run(runner::program("permfix_exhaustive"), "1\n" + text(t));
        if (alone.out != literal_walk(t))
            FAIL() << "seed " << seed << ":\n" << text(t) << "printed \"" << alone.out << "\", the walk gives \""
                   << literal_walk(t) << "\"";
    }
    FAIL() << "seed " << seed << ": the batch differs from the walk, each test case alone agrees";
}

}  // namespace
