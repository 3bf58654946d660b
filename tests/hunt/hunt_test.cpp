// The hunt at a fixed seed, a few seconds and at least 1000 test cases
// (the last known kind first shows at test case 198 of the graphs, so a
// slow machine reaches it too): it finds every known kind of
// difference of each problem and no fault, each test case it shrank is a
// local minimum (every single shrink step loses the difference) and, for
// graphs, drawn as it is, and the kill set's answers are the exact
// program's, failed by every other one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drawing.hpp"
#include "hunt.hpp"
#include "hunt_run.hpp"
#include "permutation/cases.hpp"
#include "runner.hpp"
#include "support/command_line.hpp"

namespace {

using hunt_run::heads;
using hunt_run::kinds;
using hunt_run::slurp;

struct problem_case {
    const char* problem;
    kinds known;                     // every kind of difference its methods show
    std::set<std::string> exact;     // the programs that must pass the kill set
    const char* answers_of;          // the program whose output the kill set's answers are
};

void PrintTo(const problem_case& c, std::ostream* os) { *os << c.problem; }

const problem_case problems[] = {
    {"graph_jumps",
     {{"jumpdist_top50", "jumps only from 51 sources"},
      {"jumpdist_matrix", "only the last of parallel edges counts"},
      {"jumpdist_edgeonly", "no jump taken into account"},
      {"jumpdist_sortedsweep", "only the first of parallel edges counts"},
      {"jumpdist_sortedsweep", "routes of 10000000000000000 or more print the no-route value"}},
     {"jumpdist_setsweep", "jumpdist_fullscan"},
     "jumpdist_setsweep"},
    {"permutation",
     {{"permfix_classmatch", "an answer where no valid one exists"},
      {"permfix_classmatch", "fixed points of p are kept"},
      {"permfix_dequepair", "an answer where no valid one exists"},
      {"permfix_dequepair", "fixed points of p are kept"},
      {"permfix_dequepair", "the pairing gives a position its own index"}},
     {"permfix_exhaustive"},
     "permfix_exhaustive"},
    // Its one program is exact: nothing to find, and an empty kill set.
    {"letter_collapse", {}, {"lettercollapse"}, "lettercollapse"},
    {"top_solvers", {{"topsolvers_map", "characters before the last nine"}}, {"topsolvers_table"}, "topsolvers_table"},
};

// The numbers of a text.
std::vector<long long> numbers(const std::string& s) {
    std::istringstream in(s);
    std::vector<long long> v;
    for (long long x; in >> x;) v.push_back(x);
    return v;
}

// Permutation answers judged on their own: per test case of `input`, the
// change count of a valid answer, -1 for an empty one, -2 for anything
// else. `stream` for output without newlines, cut by the sizes in `want`.
std::vector<long long> permutation_scores(const std::string& input, const std::string& output, bool stream,
                                          const std::vector<long long>* want) {
    const std::vector<permutation::test_case> ts = permutation::parse_batch(input);
    const std::vector<long long> all = numbers(output);
    std::istringstream lines(output);
    std::size_t at = 0;
    std::vector<long long> scores;
    for (std::size_t c = 0; c < ts.size(); ++c) {
        const std::size_t n = static_cast<std::size_t>(ts[c].n);
        const std::vector<int>& p = ts[c].p;
        std::vector<bool> bad(n + 1);
        for (int b : ts[c].bad_list) bad[static_cast<std::size_t>(b)] = true;
        std::vector<long long> q;
        if (stream) {
            const std::size_t size = (*want)[c] == -1 ? 0 : n;
            for (std::size_t j = 0; j < size && at < all.size(); ++j) q.push_back(all[at++]);
        } else {
            std::string line;
            std::getline(lines, line);
            q = numbers(line);
        }
        if (q.empty()) {
            scores.push_back(-1);
            continue;
        }
        std::vector<bool> seen(n + 1);
        long long changes = 0;
        bool valid = q.size() == n;
        for (std::size_t i = 0; valid && i < n; ++i) {
            const long long v = q[i];
            valid = v >= 1 && v <= static_cast<long long>(n) && !seen[v] && v != static_cast<long long>(i + 1) &&
                    bad[v] == bad[i + 1];
            if (valid) seen[v] = true;
            changes += v != p[i];
        }
        scores.push_back(valid ? changes : -2);
    }
    return scores;
}

class Hunt : public testing::TestWithParam<problem_case> {};

TEST_P(Hunt, FindsShrinksAndKills) {
    const problem_case& c = GetParam();
    char dir_template[] = "/tmp/hunt-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string dir = dir_template;
    runner::options opt;
    opt.args = {c.problem, "--seconds", HUNT_SECONDS, "--cases", "1000", "--seed", "1", "--out", dir};
    opt.limit = std::chrono::minutes(5);
    const auto r = runner::run(runner::program("hunt"), "", opt);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto k = hunt::kind_of(c.problem);
    const std::vector<std::string>& programs = k->pb.programs;

    const auto [found, faults] = heads(r.out, programs);
    EXPECT_EQ(found, c.known) << r.out;
    EXPECT_TRUE(faults.empty()) << r.out;

    // Every single step from a shrunk test case loses its difference.
    runner::options quiet;
    quiet.cwd = dir;
    for (const std::string& p : programs) {
        const bool differs = std::any_of(c.known.begin(), c.known.end(), [&](const auto& kr) { return kr.first == p; });
        if (!differs) {
            ASSERT_TRUE(c.exact.count(p)) << p << " is neither exact nor known to differ";
            continue;
        }
        const std::string path = dir + "/" + p + ".in";
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // A graph's shrunk test cases are drawn beside them.
        if (k->draws()) {
            SCOPED_TRACE(p + ".dot");
            drawing::check(slurp(dir + "/" + p + ".dot"), k->split(slurp(path)));
        }
        for (const std::string& t : k->split(slurp(path))) {
            SCOPED_TRACE(p + " on\n" + t);
            const hunt::finding f = hunt::judge(*k, p, {t}, quiet)[0];
            ASSERT_TRUE(f.found() && !f.fault && !f.chance) << f.reason;
            EXPECT_TRUE(c.known.count({p, f.reason})) << f.reason;
            const std::vector<std::string> steps = k->steps(t, false);
            const std::vector<hunt::finding> after = hunt::judge(*k, p, steps, quiet);
            for (std::size_t j = 0; j < steps.size(); ++j) EXPECT_NE(after[j], f) << "the step to\n" << steps[j] << "keeps it";
        }
    }

    // The kill set: the answers are those of the exact program; the exact
    // programs pass it, every other one fails it, on every run. A program
    // that is not exact may refuse a cost beyond what it reads.
    const std::string in = slurp(dir + "/kill-set.in"), ans = slurp(dir + "/kill-set.ans");
    ASSERT_FALSE(in.empty());
    const bool perm = std::string(c.problem) == "permutation";
    const std::vector<long long> want = perm ? permutation_scores(in, ans, false, nullptr) : std::vector<long long>{};
    for (const std::string& p : programs) {
        for (int run = 0; run < (p == "jumpdist_top50" ? 5 : 1); ++run) {
            const auto got = runner::run(runner::program(p), in, quiet);
            const bool beyond = got.err.find("beyond the 32-bit range") != std::string::npos;
            ASSERT_TRUE(got.status == 0 || (got.status == 1 && beyond && !c.exact.count(p))) << p << ": " << got.err;
            if (p == c.answers_of) {
                if (perm) {
                    EXPECT_EQ(numbers(got.out), numbers(ans)) << p;
                } else {
                    EXPECT_EQ(got.out, ans) << p;
                }
            }
            const bool passes = perm ? permutation_scores(in, got.out, p == "permfix_exhaustive", &want) == want : got.out == ans;
            EXPECT_EQ(passes, c.exact.count(p) == 1) << p << " on\n" << in << "printed\n" << got.out << "against\n" << ans;
        }
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Problems, Hunt, testing::ValuesIn(problems),
                         [](const testing::TestParamInfo<problem_case>& i) { return std::string(i.param.problem); });

// Outputs made up to show each kind of fault: the measure must tell a
// difference a method accounts for from one no method does, and from one
// between exact programs.
struct made_up {
    const char* name;
    const char* problem;
    std::string input;
    std::vector<std::pair<std::string, std::string>> outputs;  // program, what it printed
    std::string reason;  // what the last program shows
    bool fault = false;
    std::string err = "";  // its standard error; exit 1 when set
};

TEST(Hunt, MeasureTellsReasonsFromFaults) {
    const std::string two = "1\n2 0\n0 0\n";  // m = 0: the exact line is 0 0
    const std::string swap = "1\n2\n2 1\n0\n", valid4 = "1\n4\n2 1 4 3\n0\n";
    const std::string prefixed = "1\n2\nx0001-A-OK 0001-B-OK\n";
    const std::string words = "2\n3 abc\n0 12\n";  // the second one's length is not its own  // one participant by its number, two by text
    const made_up rows[] = {
        {"an exact program apart from the other", "graph_jumps", two,
         {{"jumpdist_setsweep", "0 0 \n"}, {"jumpdist_fullscan", "0 1 \n"}}, "differs from jumpdist_setsweep", true},
        {"a line the method's model does not print", "graph_jumps", two,
         {{"jumpdist_setsweep", "0 0 \n"}, {"jumpdist_matrix", "0 5 \n"}}, "not explained by its method", true},
        {"a line the method's model prints", "graph_jumps", two,
         {{"jumpdist_setsweep", "0 0 \n"}, {"jumpdist_edgeonly", "0 10000000000000000 \n"}}, "no jump taken into account"},
        {"the exact program refusing a test case", "graph_jumps", two, {{"jumpdist_setsweep", ""}},
         "ended without answering: exit 1: n 2 is outside 0..1", true,
         "jumpdist_setsweep: test case 1: n 2 is outside 0..1 (line 2)\n"},
        {"fixed points that p does not have", "permutation", swap,
         {{"permfix_exhaustive", "2 1 "}, {"permfix_classmatch", "1 2 \n"}},
         "fixed points its method does not account for", true},
        {"the exhaustive search missing a valid answer", "permutation", swap, {{"permfix_exhaustive", "1 2 "}},
         "no valid answer, though one exists", true},
        {"a valid answer with more changes than the least", "permutation", valid4,
         {{"permfix_exhaustive", "2 1 4 3 "}, {"permfix_classmatch", "3 4 1 2 \n"}}, "more changes than the least", true},
        {"the map count by the record's text", "top_solvers", prefixed, {{"topsolvers_map", "2\n"}},
         "characters before the last nine"},
        {"the table count by the record's text", "top_solvers", prefixed, {{"topsolvers_table", "2\n"}},
         "not explained by either reading", true},
        {"a map count no reading gives", "top_solvers", prefixed, {{"topsolvers_map", "3\n"}},
         "not explained by either reading", true},
        {"what the walk leaves", "letter_collapse", words, {{"lettercollapse", "ac\n1\n"}}, ""},
        {"a word the walk does not leave", "letter_collapse", words, {{"lettercollapse", "a\n1\n"}},
         "differs from the letter walk", true},
        {"the program refusing a word", "letter_collapse", words, {{"lettercollapse", ""}},
         "ended without answering: exit 1: token longer than 200199 bytes", true,
         "lettercollapse: test case 1: token longer than 200199 bytes (line 2)\n"},
    };
    for (const made_up& m : rows) {
        SCOPED_TRACE(m.name);
        const auto k = hunt::kind_of(m.problem);
        std::vector<workbench::outcome> runs;
        for (const auto& [program, out] : m.outputs) {
            workbench::outcome& o = runs.emplace_back();
            o.program = program;
            o.how = workbench::outcome::state::ran;
            o.r.out = out;
            o.r.status = 0;
        }
        if (!m.err.empty()) {
            runs.back().r.err = m.err;
            runs.back().r.status = 1;
        }
        const hunt::finding f = k->measure(m.input, runs)[0].back();
        EXPECT_EQ(f.reason, m.reason);
        EXPECT_EQ(f.fault, m.fault);
    }
}

// --cases keeps the search going past --seconds until that many test
// cases were tried (a batch of logs is 500, far more than 0.01 s allows
// ten of).
TEST(Hunt, CasesOutlastTheSeconds) {
    runner::options opt;
    opt.args = {"top_solvers", "--seconds", "0.01", "--cases", "5000"};
    opt.limit = std::chrono::minutes(5);
    const auto r = runner::run(runner::program("hunt"), "", opt);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string head = "hunt top_solvers, seed 1: ";
    ASSERT_TRUE(r.out.starts_with(head)) << r.out;
    EXPECT_GE(std::stoll(r.out.substr(head.size())), 5000) << r.out;
}

// The command line: help, each kind of mistake, options in another order.
// A mistake is refused before any search; a directory that cannot be made
// is a failure, not a mistake.
TEST(Hunt, CommandLine) {
    using command_line::mistake;
    auto wrong = [](const std::string& what) { return mistake("hunt", what); };
    const std::string help = "usage: hunt PROBLEM [--program P]... [--seconds T] [--cases N] [--seed S] [--out DIR]\n";
    const std::string table = runner::program("topsolvers_table");  // a path: a program from outside the suite
    const std::string head = "hunt top_solvers, seed 7: ";
    command_line::check(runner::program("hunt"), {
        {{"--help"}, 0, "", help, true},
        {{"-h"}, 0, "", help, true},
        {{"--seed", "-h", "top_solvers"}, 0, "", help, true},
        {{"--version"}, 0, "", "hunt " SUITE_VERSION "\n"},
        {{}, 2, wrong("PROBLEM is missing")},
        {{"letters"}, 2,
         wrong("unknown problem \"letters\"; the problems are graph_jumps, permutation, letter_collapse, top_solvers")},
        {{"permutation", "graph_jumps"}, 2, wrong("unexpected argument \"graph_jumps\"")},
        {{"permutation", "--bogus", "3"}, 2, wrong("unknown option \"--bogus\"")},
        {{"permutation", "--seed"}, 2, wrong("--seed wants a value")},
        {{"permutation", "--out", "--seed", "1"}, 2, wrong("--out wants a value")},
        {{"--seed", "1", "permutation", "--seed", "2"}, 2, wrong("--seed given twice")},
        {{"graph_jumps", "--seconds", "0"}, 2,
         wrong("--seconds wants a number of seconds above 0 and at most 86400, found \"0\"")},
        {{"graph_jumps", "--cases", "-5"}, 2, wrong("--cases wants a whole number from 0 to 1000000000, found \"-5\"")},
        {{"graph_jumps", "--cases", "1000000001"}, 2,
         wrong("--cases wants a whole number from 0 to 1000000000, found \"1000000001\"")},
        {{"graph_jumps", "--seed", "-1"}, 2, wrong("--seed wants an integer from 0 to 18446744073709551615, found \"-1\"")},
        {{"top_solvers", "--program", "jumpdist_matrix"}, 2,
         wrong("--program wants a program of top_solvers (topsolvers_map, topsolvers_table) or a path with a slash, "
               "found \"jumpdist_matrix\"")},
        {{"top_solvers", "--program", "topsolvers_map", "--program=topsolvers_map"}, 2,
         wrong("--program \"topsolvers_map\" given twice")},
        {{"top_solvers", "--program", "./no-such-program"}, 2,
         wrong("--program \"./no-such-program\": No such file or directory")},
        {{"top_solvers", "--program", "/dev/null"}, 2, wrong("--program \"/dev/null\" is not an executable file")},
        {{"top_solvers", "--program", "topsolvers_map", "--limit", "3"}, 2,
         wrong("--limit is for a program given by its path (--program PATH)")},
        {{"top_solvers", "--memory", "64"}, 2, wrong("--memory is for a program given by its path (--program PATH)")},
        {{"top_solvers", "--program", table, "--limit", "0"}, 2,
         wrong("--limit wants a number of seconds above 0 and at most 2000000, found \"0\"")},
        {{"top_solvers", "--program", table, "--memory", "lots"}, 2,
         wrong("--memory wants a whole number from 1 to 1048576, found \"lots\"")},
        {{"top_solvers", "--out="}, 2, wrong("--out wants a directory")},
        {{"--programs", "letter_collapse"}, 0, "", "lettercollapse\n"},
        {{"--seconds", "0.01", "--seed=7", "top_solvers"}, 0, "", head, true},
        {{"--seed", "7", "--seconds=0.01", "--", "top_solvers"}, 0, "", head, true},
        {{"top_solvers", "--seconds", "0.01", "--out", "/dev/null"}, 1, "hunt: --out /dev/null is not a directory\n"},
    });
}

// A letter-chain program that compares the codes as unsigned bytes, and so
// parts from the walk only where 127 and 128 meet: the hunt finds it, as a
// fault, and shrinks it to those two characters, the length before them,
// which no program uses, lowered to 0.
TEST(Hunt, FindsAFaultInTheLetterWalk) {
    const workbench::problem faulty{"letter_collapse", {FAULTY_LETTERCOLLAPSE}, workbench::letter_collapse_measure};
    const auto k = hunt::letter_collapse_kind(faulty);
    hunt::options o;
    // By the count alone, however fast the machine: the sizes grow with the
    // batches, and words of two characters come from the fifth batch on.
    o.seconds = 0.001;
    o.cases = 6000;
    const hunt::summary s = hunt::run(*k, o);
    EXPECT_TRUE(s.catches.empty());
    ASSERT_EQ(s.faults.size(), 1u) << hunt::report(*k, o, s);
    const hunt::catch_of& c = s.faults[0];
    EXPECT_EQ(c.f.reason, "differs from the letter walk");
    const std::string shrunk = k->split(hunt::one_case(c.shrunk)).at(0);
    EXPECT_TRUE(shrunk == "0 \x7f\x80\n" || shrunk == "0 \x80\x7f\n") << shrunk;
    EXPECT_EQ(c.exact, shrunk.substr(2, 2) + " (the letter walk)");
}

}  // namespace
