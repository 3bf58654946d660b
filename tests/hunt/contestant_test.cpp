// Programs from outside the suite (tests/contestants), hunted by their
// paths: each one with a realistic fault is found for that fault alone,
// shrunk to a small test case that shows it on a run of its own and is a
// local minimum by the tests' own steps (own_steps.hpp), and fails the
// kill set; a graph finding's drawing matches its test case; the exact
// ones give nothing found.
#include <gtest/gtest.h>

#include <set>
#include <string>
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
    {"permfix_sloppy", "permutation", {}, ""},
    {"letters_sleepy", "letter_collapse", {}, ""},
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
    const std::vector<std::string> limit = c.more;
    const auto ms = limit.size() == 2 ? std::chrono::milliseconds(static_cast<long>(std::stod(limit[1]) * 1000))
                                      : workbench::contestant_limit;
    const workbench::entry who = workbench::contestant_entry("--program", path, ms, workbench::contestant_mib, {});
    const hunt::finding f = hunt::judge(*k, who, {t}, quiet)[0];
    EXPECT_EQ(f.reason, c.reason);
    const std::vector<std::string> steps = c.steps(t);
    const std::vector<hunt::finding> after = hunt::judge(*k, who, steps, quiet);
    for (std::size_t j = 0; j < steps.size(); ++j) EXPECT_NE(after[j], f) << "the step to\n" << steps[j] << "keeps it";
    if (std::string(c.problem) == "graph_jumps") drawing::check(hunt_run::slurp(dir.path + "/" + c.program + ".dot"), shrunk);
}

INSTANTIATE_TEST_SUITE_P(Programs, Contestant, testing::ValuesIn(contestants),
                         [](const testing::TestParamInfo<contestant_case>& i) { return std::string(i.param.program); });

}  // namespace
