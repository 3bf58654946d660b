// Programs from outside the suite (tests/contestants), hunted by their
// paths: each one with a realistic fault is found for that fault alone,
// shrunk to a small test case that shows it on a run of its own and is a
// local minimum by the tests' own steps (own_steps.hpp), and fails the
// kill set; a graph finding's drawing matches its test case; the exact
// ones give nothing found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drawing.hpp"
#include "hunt.hpp"
#include "hunt_run.hpp"
#include "own_steps.hpp"

namespace {

struct contestant_case {
    const char* program;  // in tests/contestants
    const char* problem;
    std::vector<std::string> more;  // further arguments
    const char* reason;             // what it is found for; empty: nothing
    std::int64_t most = 0;          // the largest the shrunk test case may be, by the kind's scale
    std::vector<std::string> (*steps)(const std::string&) = nullptr;
};

void PrintTo(const contestant_case& c, std::ostream* os) { *os << c.program; }

const contestant_case contestants[] = {
    // Distances stop at 2^31 - 1: a price of 2^31 at vertex 1 and a vertex
    // that only its jump reaches.
    {"jumps_int", "graph_jumps", {}, "wrong answer", 2, own_steps::graph_steps},
    // A class of one position, n = 1.
    {"permfix_no_spare", "permutation", {}, "killed by SIGABRT", 1, own_steps::permutation_steps},
    // n = 0, which gets no line.
    {"permfix_skips_empty", "permutation", {}, "answers missing", 0, own_steps::permutation_steps},
    // One record with a '-' before its number; each run that hangs takes
    // the limit, so it is short.
    {"topsolvers_skip", "top_solvers", {"--limit", "0.2"}, "over the time limit", 1, own_steps::log_steps},
    // A map node for every character in 8 MiB of address space: words
    // near the longest are beyond it, and fit in four times as much. The
    // shrunk word is long (some 37000 characters), too long for a step per
    // character.
    {"letters_mapped", "letter_collapse", {"--memory", "8"}, "over the memory limit", 200199},
    {"permfix_sloppy", "permutation", {}, ""},
    {"letters_sleepy", "letter_collapse", {}, ""},
    // The same matrix in the default address space: exact.
    {"jumps_matrix", "graph_jumps", {}, ""},
};

class Contestant : public testing::TestWithParam<contestant_case> {};

TEST_P(Contestant, FoundForItsFaultAloneAndShrunkSmall) {
    const contestant_case& c = GetParam();
    const std::string path = std::string(CONTESTANTS_DIR) + "/" + c.program;
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    std::vector<std::string> more = {"--program", path};
    more.insert(more.end(), c.more.begin(), c.more.end());
    const auto r = hunt_run::hunt(c.problem, HUNT_SECONDS, "1000", "1", dir.path, more);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto heads = hunt_run::block_heads(r.out, {c.program});
    if (!*c.reason) {
        EXPECT_TRUE(heads.empty()) << r.out;
        EXPECT_NE(r.out.find("\n  " + std::string(c.program) + ": no difference in "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" test cases from the exact answer\n"), std::string::npos) << r.out;
        return;
    }
    ASSERT_EQ(heads.size(), 1u) << r.out;
    EXPECT_EQ(heads[0].reason, c.reason) << r.out;
    EXPECT_FALSE(heads[0].fault) << r.out;
    EXPECT_NE(r.out.find("\n  fail it: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("pass it: " + std::string(c.program)), std::string::npos) << r.out;

    const auto k = hunt::kind_of(c.problem);
    const std::vector<std::string> shrunk = k->split(hunt_run::slurp(dir.path + "/" + c.program + ".in"));
    ASSERT_EQ(shrunk.size(), 1u);
    const std::string& t = shrunk[0];
    SCOPED_TRACE("shrunk to\n" + t);
    EXPECT_LE(k->scale(t), c.most);
    runner::options quiet;
    quiet.cwd = dir.path;
    // The program within the limits its hunt had.
    auto given = [&](const std::string& option, double otherwise) {
        for (std::size_t a = 0; a + 1 < c.more.size(); a += 2)
            if (c.more[a] == option) return std::stod(c.more[a + 1]);
        return otherwise;
    };
    const workbench::entry who = workbench::contestant_entry(
        "--program", path, std::chrono::milliseconds(std::lround(1000 * given("--limit", 2))),
        std::llround(given("--memory", static_cast<double>(workbench::contestant_mib))), {});
    const hunt::finding f = hunt::judge(*k, who, {t}, quiet)[0];
    EXPECT_EQ(f.reason, c.reason);
    const std::vector<std::string> steps = c.steps ? c.steps(t) : std::vector<std::string>{};
    const std::vector<hunt::finding> after = hunt::judge(*k, who, steps, quiet);
    for (std::size_t j = 0; j < steps.size(); ++j) EXPECT_NE(after[j], f) << "the step to\n" << steps[j] << "keeps it";
    if (std::string(c.problem) == "graph_jumps") drawing::check(hunt_run::slurp(dir.path + "/" + c.program + ".dot"), shrunk);
}

INSTANTIATE_TEST_SUITE_P(Programs, Contestant, testing::ValuesIn(contestants),
                         [](const testing::TestParamInfo<contestant_case>& i) {
                             std::string name = i.param.program;
                             for (std::size_t a = 0; a + 1 < i.param.more.size(); a += 2)
                                 name += "_" + i.param.more[a].substr(2) + "_" + i.param.more[a + 1];
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

// A program file named like the kill set, or like a hidden file: each
// contestant's findings go to a file of its own, "kill-set-2.in" and
// "_x.in", and the kill set stays whole, its answers the exact program's.
TEST(Contestant, NamedLikeTheKillSetOrAHiddenFile) {
    hunt_run::temp_dir dir, programs;
    ASSERT_FALSE(dir.path.empty() || programs.path.empty());
    const std::string crashes = std::string(CONTESTANTS_DIR) + "/permfix_no_spare";
    for (const char* name : {"kill-set", ".x"})
        std::filesystem::create_symlink(crashes, programs.path + "/" + name);
    const auto r = hunt_run::hunt("permutation", "0.000001", "100", "1", dir.path,
                                  {"--program", programs.path + "/kill-set", "--program", programs.path + "/.x",
                                   "--program", "permfix_dequepair"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [name, path] : {std::pair{"kill-set-2", "/kill-set"}, {"_x", "/.x"}})
        EXPECT_NE(r.out.find("From outside the suite: " + std::string(name) + " (" + programs.path + path + ")"),
                  std::string::npos)
            << r.out;

    // hunt.txt names every file once; each is there, none of them hidden.
    const std::string manifest = hunt_run::slurp(dir.path + "/hunt.txt");
    const std::size_t at = manifest.find("\nfiles: ");
    ASSERT_NE(at, std::string::npos) << manifest;
    std::istringstream listed(manifest.substr(at + 8, manifest.find('\n', at + 1) - at - 8));
    std::set<std::string> files;
    for (std::string f; listed >> f;) EXPECT_TRUE(files.insert(f).second) << f << " listed twice: " << manifest;
    const std::set<std::string> expected = {"kill-set-2.in", "_x.in", "permfix_dequepair.in", "kill-set.in", "kill-set.ans"};
    EXPECT_EQ(files, expected) << manifest;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();

    // The kill set holds every program's shrunk test cases, and its answers
    // are the exact program's on it, a line each (the exhaustive search
    // runs them together).
    const auto k = hunt::kind_of("permutation");
    const std::string kill = hunt_run::slurp(dir.path + "/kill-set.in");
    const std::vector<std::string> all = k->split(kill);
    const std::set<std::string> in_kill(all.begin(), all.end());
    for (const char* own : {"kill-set-2.in", "_x.in", "permfix_dequepair.in"}) {
        const std::vector<std::string> shrunk = k->split(hunt_run::slurp(dir.path + "/" + own));
        EXPECT_FALSE(shrunk.empty()) << own;
        for (const std::string& t : shrunk) EXPECT_TRUE(in_kill.count(t)) << own << ": " << t << "not in\n" << kill;
    }
    EXPECT_GT(all.size(), 1u) << kill;
    const runner::result exact = runner::run(runner::program("permfix_exhaustive"), kill);
    EXPECT_EQ(exact.status, 0) << exact.err;
    auto numbers = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> v;
        for (std::string t; in >> t;) v.push_back(t);
        return v;
    };
    const std::string answers = hunt_run::slurp(dir.path + "/kill-set.ans");
    EXPECT_EQ(numbers(answers), numbers(exact.out)) << answers;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), static_cast<long>(all.size())) << answers;
}

// A contestant's run as the measure names it: each line judged by the
// checker's reading, or the fault of the whole run, not yet pinned on a
// test case.
TEST(Contestant, EachKindOfFaultHasItsName) {
    struct row {
        const char* name;
        const char* problem;
        std::string input, out;
        std::string reason;       // what the first test case shows
        bool unlocated = false;   // the run went wrong as a whole
        int status = 0, signal = 0;
        bool timed_out = false, cut = false;
    };
    const std::string graph = "2\n2 0\n5 0\n1 0\n0\n";  // exact: "0 5", "0"
    const std::string logs = "1\n2\n0001-A-OK 0002-B-OK\n";  // exact: 2
    const row rows[] = {
        {"the exact answers, other blanks, the last line without its newline", "graph_jumps", graph, "  0\t5\n0", ""},
        {"a number off", "graph_jumps", graph, "0 6 \n0 \n", "wrong answer"},
        {"too few numbers", "graph_jumps", graph, "0\n0\n", "a line that is not an answer"},
        {"a word", "top_solvers", logs, "two\n", "a line that is not an answer"},
        {"a line short", "graph_jumps", graph, "0 5\n", "answers missing", true},
        {"a line more", "top_solvers", logs, "2\n2\n", "extra answers", true},
        {"blank lines after the last answer", "top_solvers", logs, "2\n\n \n", ""},
        {"a non-zero exit", "top_solvers", logs, "2\n", "exit status 3", true, 3},
        {"a signal", "top_solvers", logs, "", "killed by SIGSEGV", true, -1, 11},
        {"the time limit", "top_solvers", logs, "", "over the time limit", true, -1, 9, true},
        {"the output's bound", "top_solvers", logs, "2\n", "output over the bound", true, -1, 9, false, true},
        {"a valid answer with more changes than the least", "permutation", "1\n4\n2 1 4 3\n0\n", "3 4 1 2\n",
         "wrong answer"},
        {"any line where no valid answer exists", "permutation", "1\n1\n1\n0\n", "nothing at all\n", ""},
        {"an empty line for n = 0", "permutation", "1\n0\n0\n", "\n", ""},
        {"two words", "letter_collapse", "1\n3 abc\n", "a c\n", "a line that is not an answer"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto k = hunt::kind_of(r.problem);
        std::vector<workbench::outcome> runs(1);
        workbench::outcome& o = runs[0];
        o.program = "mine";
        o.contestant = true;
        o.how = workbench::outcome::state::ran;
        o.r.out = r.out;
        o.r.status = r.status;
        o.r.signal = r.signal;
        o.r.timed_out = r.timed_out;
        o.r.output_cut = r.cut;
        const auto found = k->measure(r.input, runs);
        std::string reasons;
        for (const auto& c : found) reasons += c[0].reason + ";";
        EXPECT_EQ(found[0][0].reason, r.reason) << reasons;
        EXPECT_EQ(found[0][0].unlocated, r.unlocated);
        EXPECT_FALSE(found[0][0].fault);
    }
}

}  // namespace
