// hunt's shrunk test cases against steps this test defines itself, not the
// hunt's own list (own_steps.hpp): from each test case a hunt writes,
// dropping any vertex, edge, record, position, bad position or character
// of a word, dropping a character before a record's last nine, or lowering
// any weight, price, participant number or word length to 0, 1, half of it
// or one less must lose the program's finding. And each program is
// reported once for each reason it was found for. The one letter-chain
// program is exact: there a program of the tests' own with a fault is
// hunted, given by its path.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/regimes.hpp"
#include "hunt.hpp"
#include "hunt_run.hpp"
#include "own_steps.hpp"

namespace {

using namespace own_steps;

struct problem_case {
    const char* problem;
    std::vector<std::string> (*steps)(const std::string&);
    const char* program = nullptr;  // a program from outside the suite, hunted alone
    const char* cases = "1000";
};

void PrintTo(const problem_case& c, std::ostream* os) { *os << c.problem; }

const problem_case problems[] = {
    {"graph_jumps", graph_steps},
    {"permutation", permutation_steps},
    // Words of two characters come from the fifth batch on.
    {"letter_collapse", word_steps, CONTESTANTS_DIR "/letters_unsigned", "6000"},
    {"top_solvers", log_steps},
};

class HuntMinimal : public testing::TestWithParam<problem_case> {};

TEST_P(HuntMinimal, EveryStepOfItsOwnLosesTheFindingAndEachIsReportedOnce) {
    const problem_case& c = GetParam();
    const auto k = hunt::kind_of(c.problem);
    std::vector<workbench::entry> programs;
    if (c.program)
        programs.push_back(workbench::contestant_entry("--program", c.program, workbench::contestant_limit,
                                                       workbench::contestant_mib, {}));
    else
        for (const std::string& p : k->pb.programs) programs.push_back(workbench::suite_entry(p));
    std::vector<std::string> names;
    for (const workbench::entry& e : programs) names.push_back(e.name);
    for (const char* seed : {"5", "6"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        hunt_run::temp_dir dir;
        ASSERT_FALSE(dir.path.empty());
        const auto r = hunt_run::hunt(c.problem, HUNT_SECONDS, c.cases, seed, dir.path,
                                      c.program ? std::vector<std::string>{"--program", c.program} : std::vector<std::string>{});
        ASSERT_EQ(r.status, 0) << r.err;

        std::map<std::pair<std::string, std::string>, int> reported;
        for (const hunt_run::head& h : hunt_run::block_heads(r.out, names)) ++reported[{h.program, h.reason}];
        ASSERT_FALSE(reported.empty()) << r.out;
        for (const auto& [kind, times] : reported) EXPECT_EQ(times, 1) << kind.first << ": " << kind.second;

        runner::options quiet;
        quiet.cwd = dir.path;
        std::size_t checked = 0;
        for (const workbench::entry& p : programs) {
            const std::string path = dir.path + "/" + p.name + ".in";
            if (!std::filesystem::exists(path)) continue;
            for (const std::string& t : k->split(hunt_run::slurp(path))) {
                SCOPED_TRACE(p.name + " on\n" + t);
                const hunt::finding f = hunt::judge(*k, p, {t}, quiet)[0];
                ASSERT_TRUE(f.found()) << "the shrunk test case shows nothing";
                const std::vector<std::string> steps = c.steps(t);
                const std::vector<hunt::finding> after = hunt::judge(*k, p, steps, quiet);
                for (std::size_t j = 0; j < steps.size(); ++j)
                    EXPECT_NE(after[j], f) << "the step to\n" << steps[j] << "keeps " << f.reason;
                ++checked;
            }
        }
        EXPECT_GT(checked, 0u) << r.out;
    }
}

// A graph of thousands of vertices on which jumpdist_top50 differs shrinks,
// its steps judged a part at a time, to a local minimum by the test's own
// steps.
TEST(HuntMinimal, AGraphOfThousandsOfVerticesShrinks) {
    const auto k = hunt::kind_of("graph_jumps");
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    runner::options quiet;
    quiet.cwd = dir.path;
    workloads::draw d(7);
    std::string big;
    hunt::finding f;
    for (int tries = 0; tries < 20 && !f.found(); ++tries) {
        workloads::text t;
        workloads::big_graph(t, d, 100);
        big = std::move(t.s);
        f = hunt::judge(*k, "jumpdist_top50", {big}, quiet)[0];
        if (f.chance || f.fault) f = {};
    }
    ASSERT_TRUE(f.found()) << "no graph of the regime on which jumpdist_top50 differs";
    std::size_t steps = 0, candidates = 0;
    const std::string small = hunt::shrink(*k, "jumpdist_top50", f, big, quiet, steps, candidates);
    SCOPED_TRACE("shrunk from " + k->size(big) + " to\n" + small);
    EXPECT_LT(k->scale(small), 60);
    const std::vector<std::string> own = graph_steps(small);
    const std::vector<hunt::finding> after = hunt::judge(*k, "jumpdist_top50", own, quiet);
    for (std::size_t j = 0; j < own.size(); ++j) EXPECT_NE(after[j], f) << "the step to\n" << own[j] << "keeps it";
}

INSTANTIATE_TEST_SUITE_P(Problems, HuntMinimal, testing::ValuesIn(problems),
                         [](const testing::TestParamInfo<problem_case>& i) { return std::string(i.param.problem); });

}  // namespace
