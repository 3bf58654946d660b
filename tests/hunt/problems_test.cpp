// Each problem's four pieces, without running a program: every test case
// its generator draws, and every shrink candidate of them, passes its
// validator within the bounds in force; the validator names the first
// broken constraint; the regimes reach each quantity's maximum in force;
// the exact models hold to the tests' own; the suite's methods and a
// contestant's runs are judged as each reason says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/shrinker.hpp"
#include "graph.hpp"
#include "hunt.hpp"
#include "judge.hpp"
#include "letter_collapse.hpp"
#include "problems/problems.hpp"

namespace {

using hunt::bounds;
using hunt::i64;
using hunt::problem;
using hunt::test;

// The bounds a test draws within: strict, wide, and narrowed.
struct bounds_case {
    const char* name;
    bool wide;
    std::vector<std::string> narrow;
};

const std::vector<bounds_case>& bounds_cases(std::string_view problem) {
    static const std::vector<bounds_case> graph = {
        {"strict", false, {}},
        {"wide", true, {}},
        {"small costs", false, {"price=0..1000000000", "weight=0..10"}},
        {"32-bit weights", false, {"weight=0..2147483647"}},
        {"few vertices", false, {"n=1..5", "m=0..3"}}};
    static const std::vector<bounds_case> perm = {{"strict", false, {}}, {"wide", true, {}}, {"n up to 4", false, {"n=2..4", "k=0..2"}},
                                                     {"wide, k from 1", true, {"k=1..3"}}};
    static const std::vector<bounds_case> letters = {{"strict", false, {}}, {"wide", true, {}}, {"short", false, {"length=1..3"}}};
    static const std::vector<bounds_case> logs = {
        {"strict", false, {}}, {"wide", true, {}}, {"bare records, few numbers", false, {"record=9..9", "participant=10..12", "records=1..4"}}};
    if (problem == "graph_jumps") return graph;
    if (problem == "permutation") return perm;
    if (problem == "letter_collapse") return letters;
    return logs;
}

bounds bounds_of(const problem& pb, const bounds_case& c) {
    bounds b(pb.table, c.wide);
    for (const std::string& n : c.narrow) b.narrow(n);
    return b;
}

// Asks about every candidate of a shrink and keeps none, so that one round
// of every pass is made; each candidate is validated.
class validating : public hunt::shrink_target {
public:
    validating(const problem& pb, const bounds& b) : pb_(pb), b_(b) {}
    hunt::record replay(const std::vector<hunt::u64>& v) override { return hunt::replay(pb_, b_, v).rec; }
    std::size_t first_keeping(const std::vector<std::vector<hunt::u64>>& window) override {
        for (const auto& v : window) {
            const test t = hunt::replay(pb_, b_, v);
            const std::string why = pb_.validate(hunt::one_case(t.text), b_);
            if (!why.empty()) {
                ADD_FAILURE() << why << " in the candidate\n" << t.text;
                ++bad;
            }
            ++tried;
        }
        return window.size();
    }
    std::size_t tried = 0, bad = 0;

private:
    const problem& pb_;
    const bounds& b_;
};

class Problems : public testing::TestWithParam<problem*> {};

TEST_P(Problems, EveryDrawAndEveryShrinkCandidateIsValid) {
    const problem& pb = *GetParam();
    for (const bounds_case& c : bounds_cases(pb.name)) {
        SCOPED_TRACE(c.name);
        const bounds b = bounds_of(pb, c);
        std::size_t drawn = 0, candidates = 0;
        for (std::size_t batch = 0; batch < 40; ++batch) {
            workloads::draw g(1000 + batch);
            for (std::size_t at = 0; at < pb.batch; ++at) {
                if (at % std::max<std::size_t>(1, pb.batch / 40) != 0 && at + 5 < pb.batch) continue;
                const std::size_t r = pb.regime_of(batch, at);
                const test t = hunt::fresh(pb, b, r, static_cast<int>(batch / 4), g);
                const std::string why = pb.validate(hunt::one_case(t.text), b);
                ASSERT_EQ(why, "") << pb.regimes[r].name << ":\n" << t.text.substr(0, 2000);
                // Its record replays into the same test case.
                ASSERT_EQ(hunt::replay(pb, b, t.rec.values).text, t.text);
                ++drawn;
                if (t.rec.size() < 400 && batch % 8 == 0) {
                    validating v(pb, b);
                    hunt::shrink_count count;
                    hunt::shrink_record(t.rec, v, 16, count);
                    ASSERT_EQ(v.bad, 0u);
                    candidates += v.tried;
                }
            }
        }
        EXPECT_GE(drawn, 1000u);
        EXPECT_GE(candidates, 1000u);
    }
}

// The regimes reach the largest size in force of every quantity that
// counts (vertices, positions, characters, records), and the graph's
// costs each their own largest.
TEST_P(Problems, RegimesReachEachMaximumInForce) {
    const problem& pb = *GetParam();
    for (const bounds_case& c : bounds_cases(pb.name)) {
        SCOPED_TRACE(c.name);
        const bounds b = bounds_of(pb, c);
        std::vector<i64> most(b.rows().size(), std::numeric_limits<i64>::min());
        workloads::draw g(3);
        for (std::size_t r = 0; r < pb.regimes.size(); ++r)
            // The rare regimes are the large ones: a few of each.
            for (int k = 0; k < (pb.regimes[r].every ? 6 : 40); ++k) {
                const test t = hunt::fresh(pb, b, r, 30, g);
                std::size_t at = 0;
                for (std::size_t q = 0; q < b.rows().size(); ++q)
                    if (b.rows()[q].counts) most[q] = std::max(most[q], t.solved->sizes.at(at++));
                if (pb.name == "graph_jumps") {
                    workbench::scan in(t.text);
                    const workbench::graph::test_case gr = workbench::graph::read_one(in);
                    for (i64 a : gr.a) most[2] = std::max(most[2], a);
                    for (const auto& e : gr.edges) most[3] = std::max(most[3], e.w);
                }
            }
        // The widest costs reach each cost's own largest in force, not the
        // other's: prices far above what 32-bit weights allow.
        if (pb.name == "graph_jumps") {
            const std::size_t r = static_cast<std::size_t>(
                std::find_if(pb.regimes.begin(), pb.regimes.end(), [](const hunt::regime& x) { return x.name == "wide-costs"; }) -
                pb.regimes.begin());
            ASSERT_LT(r, pb.regimes.size());
            i64 price = 0, weight = 0;
            for (int k = 0; k < 400; ++k) {
                const test t = hunt::fresh(pb, b, r, 30, g);
                workbench::scan in(t.text);
                const workbench::graph::test_case gr = workbench::graph::read_one(in);
                for (i64 a : gr.a) price = std::max(price, a);
                for (const auto& e : gr.edges) weight = std::max(weight, e.w);
            }
            EXPECT_EQ(price, b.hi("price"));
            EXPECT_EQ(weight, b.hi("weight"));
        }
        for (std::size_t q = 0; q < b.rows().size(); ++q) {
            const hunt::quantity& row = b.rows()[q];
            // How many bad positions are listed follows from n: its top is a
            // bound, no size of its own.
            if ((row.counts && row.name != "k") || pb.name == "graph_jumps") {
                EXPECT_EQ(most[q], row.hi) << row.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, Problems, testing::ValuesIn(hunt::problems()),
                         [](const testing::TestParamInfo<problem*>& i) { return std::string(i.param->name); });

TEST(Validator, NamesTheFirstBrokenConstraint) {
    struct row {
        const char* problem;
        std::string input;
        std::string why;  // empty: valid
        bool wide = false;
    };
    const row rows[] = {
        {"graph_jumps", "1\n2 1\n0 5\n1 2 3\n", ""},
        {"graph_jumps", "1\n0 0\n", "test case 1: n 0 is outside 1..200010 (line 2)"},
        {"graph_jumps", "2\n1 0\n0\n2 1\n0 0\n1 3 1\n", "test case 2: edge endpoint 3 is outside 1..2 (line 6)"},
        {"graph_jumps", "1\n1 0\n6723372036854775808\n", "test case 1: jump price 6723372036854775808 is outside 0..6723372036854775807 (line 3)"},
        {"graph_jumps", "1\n1 0\n0\n7\n", "test case 1: more input after the last test case (line 4)"},
        {"graph_jumps", "2\n1 0\n0\n", "test case 2: input ends before the test case (line 3)"},
        {"permutation", "1\n3\n2 3 1\n1\n3\n", ""},
        {"permutation", "1\n3\n2 2 1\n0\n", "test case 1: p value 2 occurs twice; p must be a permutation of 1..3 (line 3)"},
        {"permutation", "1\n2\n2 1\n1\n3\n", "test case 1: bad position 3 is outside 1..2 (line 5)"},
        {"permutation", "1\n0\n0\n", "test case 1: n 0 is outside 1..100100 (line 2)"},
        {"permutation", "1\n0\n0\n", "", true},
        {"letter_collapse", "1\n3 abc\n", ""},
        {"letter_collapse", "1\n2 abc\n", "test case 1: length 2 is not the word's own, 3 (line 2)"},
        {"letter_collapse", "1\n2 abc\n", "", true},
        {"letter_collapse", std::string("1\n3 a\0c\n", 8), "test case 1: NUL byte inside the word \"a\\x00c\" (line 2)"},
        {"top_solvers", "1\n2\n0001-A-OK x0002-B-WA\n", ""},
        {"top_solvers", "1\n1\n0001-A-O\n", "test case 1: record \"0001-A-O\" of 8 characters is outside 9..1048576 (line 3)"},
        {"top_solvers", "1\n1\n00a1-A-OK\n", "test case 1: record \"00a1-A-OK\": the participant number \"00a1\" is not four digits (line 3)"},
        {"top_solvers", "1\n1\n0001-G-OK\n", "test case 1: record \"0001-G-OK\": an accepted record's letter is outside \"A\" to \"F\" (line 3)"},
        {"top_solvers", "1\n1\n0001-G-OK\n", "", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.input);
        const problem& pb = hunt::find_problem(r.problem);
        EXPECT_EQ(pb.validate(r.input, bounds(pb.table, r.wide)), r.why);
    }
}

TEST(Bounds, NarrowOnlyWithinTheFormatAndSayWhatIsWrong) {
    const problem& pb = hunt::find_problem("graph_jumps");
    struct row {
        const char* bound;
        std::string why;  // empty: taken
    };
    const row rows[] = {
        {"price=0..1000000000", ""},
        {"n=1..200010", ""},
        {"n=5..5", ""},
        {"price", "--bound wants NAME=MIN..MAX, found \"price\""},
        {"price=0-10", "--bound wants NAME=MIN..MAX, found \"price=0-10\""},
        {"price=a..10", "--bound wants NAME=MIN..MAX with MIN and MAX integers, found \"price=a..10\""},
        {"price=0..", "--bound wants NAME=MIN..MAX with MIN and MAX integers, found \"price=0..\""},
        {"cost=0..10", "--bound \"cost=0..10\": no quantity \"cost\"; the quantities are n, m, price, weight"},
        {"n=0..10", "--bound \"n=0..10\" is outside the format's range of n, 1..200010"},
        {"m=0..400021", "--bound \"m=0..400021\" is outside the format's range of m, 0..400020"},
        {"n=10..5", "--bound \"n=10..5\" is empty: 10 > 5"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bound);
        bounds b(pb.table, false);
        try {
            b.narrow(r.bound);
            EXPECT_EQ(r.why, "");
        } catch (const workbench::usage_error& e) {
            EXPECT_EQ(e.what, r.why);
        }
    }
    bounds b(pb.table, false);
    b.narrow("price=0..1000000000");
    b.narrow("n=2..9");
    EXPECT_EQ(b.text(), "n 2..9, m 0..400020, price 0..1000000000, weight 0..6723372036854775807");
}

// Bounds each within its range may still contradict each other: then no
// test case is drawn, and the hunt is told why before it starts.
TEST(Bounds, ThoseThatContradictEachOtherAdmitNoTestCase) {
    for (const problem* pb : hunt::problems())
        for (const bounds_case& c : bounds_cases(pb->name)) EXPECT_EQ(hunt::why_no_test_case(*pb, bounds_of(*pb, c)), "") << c.name;
    const problem& pb = hunt::find_problem("permutation");
    bounds b(pb.table, true);
    b.narrow("n=0..0");
    b.narrow("k=1..5");
    EXPECT_EQ(hunt::why_no_test_case(pb, b), "they contradict each other");
}

// A graph finding is drawn up to the largest graph a drawing shows, and
// beyond it not at all: its exact route alone would cost n^2.
TEST(Drawing, OnlyGraphsSmallEnoughToSee) {
    const problem& pb = hunt::find_problem("graph_jumps");
    for (const hunt::i64 n : {hunt::drawn_vertices, hunt::drawn_vertices + 1, hunt::i64{200000}}) {
        // A path 1 - 2 - ... - n of weight 1 and prices 1: the exact distance of vertex v is v - 1.
        std::string text = std::to_string(n) + " " + std::to_string(n - 1) + "\n";
        std::string line;
        for (hunt::i64 v = 1; v <= n; ++v) {
            text += (v > 1 ? " 1" : "1");
            line += (v > 1 ? " " : "") + std::to_string(v == n ? 0 : v - 1);  // the last one wrong
        }
        text += "\n";
        for (hunt::i64 v = 1; v < n; ++v) text += std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
        const auto t = pb.solve(text);
        const std::string dot = pb.picture(*t, "c1", "a path", &line);
        EXPECT_EQ(dot.empty(), n > hunt::drawn_vertices) << n;
        if (!dot.empty()) {
            EXPECT_NE(dot.find("color=red"), std::string::npos);
        }
    }
}

// The letter walk in linear time, as the exact answer of words near the
// longest, against the quadratic walk the format describes.
TEST(ExactModels, LinearLetterWalkIsTheWalk) {
    workloads::draw g(11);
    for (int k = 0; k < 20000; ++k) {
        std::string w(static_cast<std::size_t>(g.between(1, 40)), ' ');
        const int base = static_cast<int>(g.between(1, 250));
        for (char& c : w) c = static_cast<char>(std::clamp<int>(base + static_cast<int>(g.between(0, 5)), 1, 255));
        ASSERT_EQ(workbench::letter_collapse::collapse(w), workbench::letter_collapse::walk(w)) << workbench::quoted_path(w);
    }
}

// How the hunt reads a program's largest accepted value: the hint when a
// run on either side bears it out, else by halving, whatever the bound.
TEST(ExactModels, LargestAcceptedValueIsFoundEitherWay) {
    constexpr i64 top = std::numeric_limits<i64>::max();
    for (const i64 bound : {i64{-1}, i64{0}, i64{1}, i64{2147483647}, i64{36170086419038336}, top - 1, top}) {
        for (const i64 hint : {i64{-1}, i64{5}, bound}) {
            std::size_t runs = 0;
            const i64 got = hunt::detail::largest_accepted(
                [&](i64 x) {
                    ++runs;
                    return x <= bound;
                },
                hint);
            EXPECT_EQ(got, bound) << "bound " << bound << ", hint " << hint;
            EXPECT_LE(runs, 66u);
        }
    }
}

// Made-up answers of the suite's programs: each method's reason told from a
// fault, and from a difference between exact programs.
TEST(Judging, SuiteMethodsReasonsAndFaults) {
    struct row {
        const char* name;
        const char* problem;
        std::string one;  // a test case without the count
        const char* program;
        std::string line;
        std::string reason;
        bool fault = false;
    };
    const std::string two = "2 0\n0 0\n";  // the exact line is 0 0
    const row rows[] = {
        {"the exact line", "graph_jumps", two, "jumpdist_fullscan", "0 0 ", ""},
        {"an exact program apart from the exact distances", "graph_jumps", two, "jumpdist_fullscan", "0 1 ", "differs from the exact distances", true},
        {"a line the method's model does not print", "graph_jumps", two, "jumpdist_matrix", "0 5 ", "not explained by its method", true},
        {"a line the method's model prints", "graph_jumps", two, "jumpdist_edgeonly", "0 10000000000000000 ", "no jump taken into account"},
        {"a route at the exact program's no-route value", "graph_jumps", "2 0\n2500000000000000001 0\n", "jumpdist_setsweep",
         "0 2500000000000000000 ", "routes of 2500000000000000000 or more print the no-route value"},
        {"not numbers", "graph_jumps", two, "jumpdist_top50", "0 x ", "the line is not n numbers", true},
        {"fixed points that p does not have", "permutation", "2\n2 1\n0\n", "permfix_classmatch", "1 2 ",
         "fixed points its method does not account for", true},
        {"the exhaustive search missing a valid answer", "permutation", "2\n2 1\n0\n", "permfix_exhaustive", "1 2 ",
         "no valid answer, though one exists", true},
        {"a valid answer with more changes than the least", "permutation", "4\n2 1 4 3\n0\n", "permfix_classmatch", "3 4 1 2 ",
         "more changes than the least", true},
        {"the map count by the record's text", "top_solvers", "2\nx0001-A-OK 0001-B-OK\n", "topsolvers_map", "2", "characters before the last nine"},
        {"the table count by the record's text", "top_solvers", "2\nx0001-A-OK 0001-B-OK\n", "topsolvers_table", "2",
         "not explained by either reading", true},
        {"two numbers on a count's line", "top_solvers", "2\nx0001-A-OK 0001-B-OK\n", "topsolvers_table", "1 1", "the line is not one number", true},
        {"what the walk leaves", "letter_collapse", "3 abc\n", "lettercollapse", "ac", ""},
        {"a word the walk does not leave", "letter_collapse", "3 abc\n", "lettercollapse", "a", "differs from the letter walk", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const problem& pb = hunt::find_problem(r.problem);
        const auto t = pb.solve(r.one);
        const hunt::finding f = pb.judge(r.program, *t, r.line);
        EXPECT_EQ(f.reason, r.reason);
        EXPECT_EQ(f.fault, r.fault);
    }
}

// A contestant's run as the checker reads it: each line against the exact
// answer, or the fault of the whole run.
TEST(Judging, EachKindOfContestantFaultHasItsName) {
    struct row {
        const char* name;
        const char* problem;
        std::vector<std::string> tests;  // without the count
        std::string out;
        std::string reason;  // what the first test case shows, or the whole run
        bool whole = false;
        int status = 0, signal = 0;
        bool timed_out = false, cut = false;
    };
    const std::vector<std::string> graph = {"2 0\n5 0\n", "1 0\n0\n"};  // exact: "0 5", "0"
    const std::vector<std::string> logs = {"2\n0001-A-OK 0002-B-OK\n"};  // exact: 2
    const row rows[] = {
        {"the exact answers, other blanks, the last line without its newline", "graph_jumps", graph, "  0\t5\n0", ""},
        {"a number off", "graph_jumps", graph, "0 6 \n0 \n", "wrong answer"},
        {"too few numbers", "graph_jumps", graph, "0\n0\n", "a line that is not an answer"},
        {"a word", "top_solvers", logs, "two\n", "a line that is not an answer"},
        {"two integers", "top_solvers", logs, "2 2\n", "a line that is not an answer"},
        {"a line short", "graph_jumps", graph, "0 5\n", "answers missing", true},
        {"a line more", "top_solvers", logs, "2\n2\n", "extra answers", true},
        {"blank lines after the last answer", "top_solvers", logs, "2\n\n \n", ""},
        {"a non-zero exit", "top_solvers", logs, "2\n", "exit status 3", true, 3},
        {"a signal", "top_solvers", logs, "", "killed by SIGSEGV", true, -1, 11},
        {"the time limit", "top_solvers", logs, "", "over the time limit", true, -1, 9, true},
        {"the output's bound", "top_solvers", logs, "2\n", "output over the bound", true, -1, 9, false, true},
        {"a valid answer with more changes than the least", "permutation", {"4\n2 1 4 3\n0\n"}, "3 4 1 2\n", "wrong answer"},
        {"a fixed point", "permutation", {"2\n2 1\n0\n"}, "1 2\n", "wrong answer"},
        {"a repeated value", "permutation", {"3\n2 3 1\n0\n"}, "2 2 1\n", "wrong answer"},
        {"a value of the other class", "permutation", {"4\n2 1 4 3\n2\n1 2\n"}, "3 4 1 2\n", "wrong answer"},
        {"any line where no valid answer exists", "permutation", {"1\n1\n0\n"}, "nothing at all\n", ""},
        {"two words", "letter_collapse", {"3 abc\n"}, "a c\n", "a line that is not an answer"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const problem& pb = hunt::find_problem(r.problem);
        std::vector<test> tests;
        for (const std::string& one : r.tests) tests.push_back({{}, one, pb.solve(one)});
        std::vector<const test*> ptrs;
        for (const test& t : tests) ptrs.push_back(&t);
        workbench::outcome o;
        o.program = "mine";
        o.contestant = true;
        o.how = workbench::outcome::state::ran;
        o.r.out = r.out;
        o.r.status = r.status;
        o.r.signal = r.signal;
        o.r.timed_out = r.timed_out;
        o.r.output_cut = r.cut;
        workbench::entry who{"mine", "/nowhere", true};
        const hunt::shown s = hunt::judge_run(pb, who, ptrs, o);
        EXPECT_EQ(s.whole.has_value(), r.whole);
        EXPECT_EQ(s.whole ? s.whole->reason : s.per.at(0).reason, r.reason);
    }
}

}  // namespace
