// Programs from outside the suite (tests/contestants), hunted by their
// paths as their authors would hunt them: each one with a realistic fault
// is found for that fault alone, on an input that the problem's validator
// accepts, that shows it on a run of its own, and that is shrunk small (the
// test cases it needs together, when it needs several); it fails the kill
// set. An exact one gives nothing found, also one that relies on a promise
// of the format; one exact only within a bound passes under it.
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

namespace {

struct contestant_case {
    const char* program;  // in tests/contestants
    const char* problem;
    std::vector<std::string> more;    // further arguments
    std::set<std::string> reasons;    // what it is found for, in the report's order; none: nothing
    std::int64_t most = 0;            // the largest first size of the shrunk test cases
    std::size_t needs = 1;            // the test cases each finding needs
    const char* cases = "1000";
};

void PrintTo(const contestant_case& c, std::ostream* os) { *os << c.program; }

const contestant_case contestants[] = {
    // Distances stop at 2^31 - 1: a price of 2^31 at vertex 1 and a vertex
    // that only its jump reaches.
    {"jumps_int", "graph_jumps", {}, {"wrong answer"}, 2},
    // A class of one position, n = 1.
    {"permfix_no_spare", "permutation", {}, {"killed by SIGABRT"}, 1},
    // No line for n = 0, which the format does not allow: nothing to find,
    // unless the wider inputs are asked for.
    {"permfix_skips_empty", "permutation", {}, {}},
    {"permfix_skips_empty", "permutation", {"--wider"}, {"answers missing"}, 0},
    // One record with a '-' before its number; each run that hangs takes
    // the limit, so it is short.
    {"topsolvers_skip", "top_solvers", {"--limit", "0.2"}, {"over the time limit"}, 1},
    // Codes as unsigned bytes: 127 and 128; words of two characters come
    // from the fifth batch on (test case 8001), as the sizes grow.
    {"letters_unsigned", "letter_collapse", {}, {"wrong answer"}, 2, 1, "10000"},
    // A map node for every character in 8 MiB of address space: the words
    // near the longest (the last of every 32nd batch) are beyond it.
    {"letters_mapped", "letter_collapse", {"--memory", "8"}, {"over the memory limit"}, 200199, 1, "64000"},
    {"permfix_sloppy", "permutation", {}, {}},
    {"letters_sleepy", "letter_collapse", {}, {}},
    // The same matrix in the default address space: exact on the graphs of
    // the first batches.
    {"jumps_matrix", "graph_jumps", {}, {}},
    // Room for fewer than the format's capacity: each crashes just beyond
    // it, at the first test case at the capacity (the last of batch 64 of
    // the graphs, of batch 32 of the others),
    // shrunk to the least size that shows it however slow the machine (the
    // shrinking of test cases that large has time enough).
    {"jumps_small_table", "graph_jumps", {"--shrink-seconds", "300"}, {"killed by SIGABRT"}, 100006, 1, "12800"},
    {"permfix_small_arrays", "permutation", {"--shrink-seconds", "300"}, {"killed by SIGABRT"}, 50006, 1, "12800"},
    {"topsolvers_room1000", "top_solvers", {"--shrink-seconds", "300"}, {"killed by SIGABRT"}, 1001, 1, "16000"},
    // Edges left over from the test case before: a wrong answer where they
    // join its vertices, a crash where they name a vertex beyond them.
    {"jumps_stale_edges", "graph_jumps", {}, {"killed by SIGABRT", "wrong answer"}, 3, 2},
    // Exact where the format promises the length before a word is its own.
    {"letters_first_n", "letter_collapse", {}, {}, 0, 1, "6000"},
    // An "infinity" of 2.5e18: found on costs the format allows, exact on
    // those its author solves.
    {"jumps_inf", "graph_jumps", {}, {"wrong answer"}, 2},
    {"jumps_inf", "graph_jumps", {"--bound", "price=0..1000000000", "--bound", "weight=0..1000000000"}, {}},
};

class Contestant : public testing::TestWithParam<contestant_case> {};

TEST_P(Contestant, FoundForItsFaultAloneValidAndShrunkSmall) {
    const contestant_case& c = GetParam();
    const std::string path = std::string(CONTESTANTS_DIR) + "/" + c.program;
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    std::vector<std::string> more = {"--program", path};
    more.insert(more.end(), c.more.begin(), c.more.end());
    const auto r = hunt_run::hunt(c.problem, "0.01", c.cases, "1", dir.path, more);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto heads = hunt_run::block_heads(r.out, {c.program});
    if (c.reasons.empty()) {
        EXPECT_TRUE(heads.empty()) << r.out;
        EXPECT_NE(r.out.find("\n  " + std::string(c.program) + ": no difference in "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" test cases from the exact answer\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n  pass it: " + std::string(c.program) + "\n"), std::string::npos) << r.out;
        return;
    }
    std::set<std::string> found;
    for (const auto& h : heads) {
        found.insert(h.reason);
        EXPECT_FALSE(h.fault) << r.out;
    }
    ASSERT_EQ(heads.size(), c.reasons.size()) << r.out;
    EXPECT_EQ(found, c.reasons) << r.out;
    EXPECT_NE(r.out.find("\n  fail it: " + std::string(c.program) + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("pass it: " + std::string(c.program)), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("not shrunk"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("not fully shrunk"), std::string::npos) << r.out;

    const hunt::problem& pb = hunt::find_problem(c.problem);
    hunt::bounds b(pb.table, std::find(c.more.begin(), c.more.end(), "--wider") != c.more.end());
    const std::string in = hunt_run::slurp(dir.path + "/" + c.program + ".in");
    EXPECT_EQ(pb.validate(in, b), "") << in;
    const std::vector<std::string> shrunk = pb.split(in);
    ASSERT_EQ(shrunk.size(), c.needs * c.reasons.size()) << in;
    // The program within the limits its hunt had shows each finding on its
    // own input alone; one that needs several test cases, on no fewer.
    auto given = [&](const std::string& option, double otherwise) {
        for (std::size_t a = 0; a + 1 < c.more.size(); a += 2)
            if (c.more[a] == option) return std::stod(c.more[a + 1]);
        return otherwise;
    };
    const workbench::entry who = workbench::contestant_entry(
        "--program", path, std::chrono::milliseconds(std::lround(1000 * given("--limit", 2))),
        std::llround(given("--memory", static_cast<double>(workbench::contestant_mib))), {});
    for (std::size_t from = 0; from < shrunk.size(); from += c.needs) {
        std::vector<hunt::test> tests;
        for (std::size_t k = from; k < from + c.needs; ++k) {
            tests.push_back({{}, shrunk[k], pb.solve(shrunk[k])});
            EXPECT_LE(tests.back().solved->sizes[0], c.most) << shrunk[k];
        }
        const std::vector<hunt::finding> f = hunt::judge(pb, who, tests);
        const bool shows = std::any_of(f.begin(), f.end(), [&](const hunt::finding& x) { return c.reasons.count(x.reason); }) ||
                           c.reasons.count("over the memory limit");  // told by a run with more room, not by one alone
        EXPECT_TRUE(shows) << in;
        if (c.needs == 1) continue;
        EXPECT_NE(r.out.find("it needs " + std::to_string(c.needs) + " test cases"), std::string::npos) << r.out;
        for (std::size_t k = 0; k < tests.size(); ++k) {
            std::vector<hunt::test> fewer = tests;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
            const std::vector<hunt::finding> g = hunt::judge(pb, who, fewer);
            EXPECT_TRUE(std::none_of(g.begin(), g.end(), [](const hunt::finding& x) { return x.found(); })) << "without test case " << k + 1;
        }
    }
    if (pb.name == "graph_jumps") drawing::check(hunt_run::slurp(dir.path + "/" + c.program + ".dot"), shrunk);
}

INSTANTIATE_TEST_SUITE_P(Programs, Contestant, testing::ValuesIn(contestants),
                         [](const testing::TestParamInfo<contestant_case>& i) {
                             std::string name = i.param.program;
                             for (std::size_t a = 0; a < i.param.more.size(); ++a) name += "_" + i.param.more[a];
                             std::string out;
                             for (char ch : name) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return out;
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
    // are exact, a line each: valid with the least change count, as the
    // exhaustive search's own answers are.
    const hunt::problem& pb = hunt::find_problem("permutation");
    const std::string kill = hunt_run::slurp(dir.path + "/kill-set.in");
    const std::vector<std::string> all = pb.split(kill);
    const std::set<std::string> in_kill(all.begin(), all.end());
    for (const char* own : {"kill-set-2.in", "_x.in", "permfix_dequepair.in"}) {
        const std::vector<std::string> shrunk = pb.split(hunt_run::slurp(dir.path + "/" + own));
        EXPECT_FALSE(shrunk.empty()) << own;
        for (const std::string& t : shrunk) EXPECT_TRUE(in_kill.count(t)) << own << ": " << t << "not in\n" << kill;
    }
    EXPECT_GT(all.size(), 1u) << kill;
    const std::string answers = hunt_run::slurp(dir.path + "/kill-set.ans");
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), static_cast<long>(all.size())) << answers;
    std::istringstream lines(answers);
    for (const std::string& one : all) {
        std::string line;
        std::getline(lines, line);
        const auto t = pb.solve(one);
        EXPECT_EQ(pb.check(*t, line).kind, workbench::check::right) << one << line;
        EXPECT_EQ(pb.check(*t, line).kind, pb.check(*t, pb.exact(*t)).kind);
    }
}

}  // namespace
