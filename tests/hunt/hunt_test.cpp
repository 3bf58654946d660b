// The hunt of the suite's own programs at a fixed seed and count: it finds
// every known kind of difference of each problem and no fault, each
// finding's input is valid, small and shows the finding on a run of its
// own (and, for graphs, is drawn as it is), and the kill set's answers are
// the exact ones, passed by the exact programs and failed by every program
// found to differ. Then the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drawing.hpp"
#include "graph_jumps/graph.hpp"
#include "hunt.hpp"
#include "hunt_run.hpp"
#include "runner.hpp"
#include "support/command_line.hpp"

namespace {

using hunt_run::heads;
using hunt_run::kinds;
using hunt_run::slurp;

struct problem_case {
    const char* problem;
    kinds known;                  // every kind of difference its methods show
    std::set<std::string> exact;  // the programs that must pass the kill set
    std::int64_t most;            // the largest first size a shrunk test case may have
};

void PrintTo(const problem_case& c, std::ostream* os) { *os << c.problem; }

const problem_case problems[] = {
    {"graph_jumps",
     {{"jumpdist_setsweep", "routes of 2500000000000000000 or more print the no-route value"},
      {"jumpdist_top50", "jumps only from 51 sources"},
      {"jumpdist_matrix", "only the last of parallel edges counts"},
      {"jumpdist_edgeonly", "no jump taken into account"},
      {"jumpdist_sortedsweep", "only the first of parallel edges counts"},
      {"jumpdist_sortedsweep", "routes of 10000000000000000 or more print the no-route value"}},
     {"jumpdist_fullscan"},
     // jumpdist_top50's needs 51 sources and one more vertex.
     52},
    {"permutation",
     {{"permfix_classmatch", "an answer where no valid one exists"},
      {"permfix_classmatch", "fixed points of p are kept"},
      {"permfix_dequepair", "an answer where no valid one exists"},
      {"permfix_dequepair", "fixed points of p are kept"},
      {"permfix_dequepair", "the pairing gives a position its own index"}},
     {"permfix_exhaustive"},
     5},
    // Its one program is exact: nothing to find, and an empty kill set.
    {"letter_collapse", {}, {"lettercollapse"}, 0},
    {"top_solvers", {{"topsolvers_map", "characters before the last nine"}}, {"topsolvers_table"}, 2},
};

class Hunt : public testing::TestWithParam<problem_case> {};

TEST_P(Hunt, FindsShrinksAndKills) {
    const problem_case& c = GetParam();
    hunt_run::temp_dir dir;
    ASSERT_FALSE(dir.path.empty());
    const auto r = hunt_run::hunt(c.problem, "0.01", "1000", "1", dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const hunt::problem& pb = hunt::find_problem(c.problem);
    // Only programs of the suite: the wider inputs they take too.
    const hunt::bounds b(pb.table, true);
    EXPECT_NE(r.out.find("\nWithin: " + b.text() + " (and the wider inputs"), std::string::npos) << r.out;

    const auto [found, faults] = heads(r.out, pb.programs);
    EXPECT_EQ(found, c.known) << r.out;
    EXPECT_TRUE(faults.empty()) << r.out;

    for (const std::string& p : pb.programs) {
        const bool differs = std::any_of(c.known.begin(), c.known.end(), [&](const auto& kr) { return kr.first == p; });
        const std::string path = dir.path + "/" + p + ".in";
        if (!differs) {
            EXPECT_FALSE(std::filesystem::exists(path)) << path;
            continue;
        }
        const std::string in = slurp(path);
        EXPECT_EQ(pb.validate(in, b), "") << in;
        const std::vector<std::string> shrunk = pb.split(in);
        if (pb.name == "graph_jumps") {
            SCOPED_TRACE(p + ".dot");
            drawing::check(slurp(dir.path + "/" + p + ".dot"), shrunk);
        }
        // Each one shows its finding on a run of its own.
        for (const std::string& one : shrunk) {
            SCOPED_TRACE(p + " on\n" + one);
            const hunt::test t{{}, one, pb.solve(one)};
            EXPECT_LE(t.solved->sizes[0], c.most);
            const hunt::finding f = hunt::judge(pb, workbench::suite_entry(p), {t})[0];
            EXPECT_TRUE(f.found() && !f.fault && !f.chance) << f.reason;
            EXPECT_TRUE(c.known.count({p, f.reason})) << f.reason;
        }
    }

    // The kill set: its answers are the exact ones, by the tests' own
    // oracle where there is one; the exact programs pass it, every program
    // found fails it.
    const std::string in = slurp(dir.path + "/kill-set.in"), ans = slurp(dir.path + "/kill-set.ans");
    ASSERT_FALSE(in.empty());
    if (pb.name == "graph_jumps") {
        std::string want;
        for (const graph_jumps::graph& g : graph_jumps::parse(in)) want += graph_jumps::line(graph_jumps::exact(g, INT64_MAX));
        EXPECT_EQ(ans, want);
    }
    std::vector<std::string> fail, pass;
    for (const std::string& p : pb.programs)
        (std::any_of(c.known.begin(), c.known.end(), [&](const auto& kr) { return kr.first == p; }) ? fail : pass).push_back(p);
    auto listed = [](const std::vector<std::string>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) s += (i == 0 ? "" : i + 1 == v.size() ? " and " : ", ") + v[i];
        return s;
    };
    if (!fail.empty()) {
        EXPECT_NE(r.out.find("\n  fail it: " + listed(fail) + "\n"), std::string::npos) << r.out;
    }
    EXPECT_NE(r.out.find("\n  pass it: " + listed(pass) + "\n"), std::string::npos) << r.out;
    for (const std::string& p : c.exact) EXPECT_NE(std::find(pass.begin(), pass.end(), p), pass.end()) << p;
}

INSTANTIATE_TEST_SUITE_P(Problems, Hunt, testing::ValuesIn(problems),
                         [](const testing::TestParamInfo<problem_case>& i) { return std::string(i.param.problem); });

// The files hunt writes and its report, the figures of time aside, are the
// same for any number of jobs: the batches come from the seed and their
// index alone, a finding is the first in batch order, and of the
// candidates of a shrink step the first in order that keeps it wins.
TEST(Hunt, SameFilesForAnyNumberOfJobs) {
    const struct {
        const char* problem;
        const char* contestant;  // in tests/contestants; null for the suite's programs alone
        const char* cases;
    } rows[] = {
        {"graph_jumps", nullptr, "2000"},       {"graph_jumps", "jumps_int", "2000"},
        {"permutation", nullptr, "3000"},       {"permutation", "permfix_no_spare", "3000"},
        {"letter_collapse", nullptr, "3000"},   {"letter_collapse", "letters_unsigned", "6000"},
        // The suite's exact program by its path: from outside the suite.
        {"top_solvers", nullptr, "3000"},       {"top_solvers", "/topsolvers_table", "3000"},
    };
    // The report less its head line and the kill set's directory.
    auto steady = [](std::string report, const std::string& dir) {
        report.erase(0, report.find('\n'));
        for (std::size_t at; (at = report.find(dir)) != std::string::npos;) report.replace(at, dir.size(), "DIR");
        return report;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.problem) + (row.contestant ? std::string(" with ") + row.contestant : ""));
        std::vector<std::string> more;
        if (row.contestant)
            more = {"--program", row.contestant[0] == '/' ? runner::program(row.contestant + 1) : std::string(CONTESTANTS_DIR) + "/" + row.contestant};
        std::string report[2];
        std::map<std::string, std::string> files[2];
        for (int k = 0; k < 2; ++k) {
            hunt_run::temp_dir dir;
            std::vector<std::string> args = more;
            // Shrinking runs to its end however slowly: a shrink cut short by
            // its time is cut at a point that depends on the speed.
            args.insert(args.end(), {"--jobs", k == 0 ? "1" : "3", "--shrink-seconds", "600"});
            const auto r = hunt_run::hunt(row.problem, "0.001", row.cases, "3", dir.path, args);
            ASSERT_EQ(r.status, 0) << r.err;
            report[k] = steady(r.out, dir.path);
            for (const auto& f : std::filesystem::directory_iterator(dir.path))
                if (f.path().filename() != "hunt.txt") files[k][f.path().filename().string()] = slurp(f.path().string());
        }
        EXPECT_EQ(report[0], report[1]);
        EXPECT_EQ(files[0], files[1]);
        EXPECT_TRUE(files[0].count("kill-set.in") && files[0].count("kill-set.ans"));
    }
}

// A finding is kept in the store, replayed first by the next hunt of the
// same program, and told to fail or pass by --replay; a stored input that
// cannot be read costs a warning, one outside the bounds in force is
// skipped and counted.
TEST(Hunt, StoreKeepsReplaysAndTells) {
    hunt_run::temp_dir dir, store, fixed;
    const std::string program = std::string(CONTESTANTS_DIR) + "/jumps_int";
    const std::vector<std::string> with_store = {"--program", program, "--store", store.path};
    auto hunt = [&](const std::string& cases, std::vector<std::string> more = {}) {
        std::vector<std::string> args = with_store;
        args.insert(args.end(), more.begin(), more.end());
        return hunt_run::hunt("graph_jumps", "0.001", cases, "1", dir.path, args);
    };
    const auto first = hunt("1000");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string kept_dir = store.path + "/graph_jumps/jumps_int";
    std::vector<std::string> kept;
    for (const auto& f : std::filesystem::directory_iterator(kept_dir)) kept.push_back(f.path().filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_TRUE(kept[0].ends_with(".in") && kept[1] == kept[0].substr(0, kept[0].size() - 3) + ".txt");
    const std::string stored = kept_dir + "/" + kept[0];
    EXPECT_EQ(slurp(stored), slurp(dir.path + "/jumps_int.in"));
    EXPECT_NE(slurp(kept_dir + "/" + kept[1]).find("finding: wrong answer\n"), std::string::npos);

    // The next hunt finds it before any search.
    const auto again = hunt("0");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Store " + store.path + ": 1 input replayed, 1 still fails\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("  found in the store, " + stored + " (n = 2, m = 0)"), std::string::npos) << again.out;

    const auto replay = hunt("0", {"--replay"});
    EXPECT_EQ(replay.status, 1) << replay.err;
    EXPECT_NE(replay.out.find("  jumps_int: " + stored + ": still fails: wrong answer\n"), std::string::npos) << replay.out;
    // Mended (an exact solver under the same name), it passes what it failed.
    std::filesystem::copy_file(std::string(CONTESTANTS_DIR) + "/jumps_matrix", fixed.path + "/jumps_int");
    runner::options opt;
    opt.args = {"graph_jumps", "--program", fixed.path + "/jumps_int", "--store", store.path, "--replay"};
    const auto mended = runner::run(runner::program("hunt"), "", opt);
    EXPECT_EQ(mended.status, 0) << mended.err;
    EXPECT_NE(mended.out.find("  jumps_int: " + stored + ": now passes\n"), std::string::npos) << mended.out;
    EXPECT_EQ(mended.err, "");

    // Damaged and foreign files: a warning each, and the hunt goes on; an
    // input outside the bounds in force is skipped and counted.
    std::ofstream(kept_dir + "/damaged.in") << "1\n3 1\n0 0\n";
    std::filesystem::create_symlink(stored, kept_dir + "/linked.in");
    const auto damaged = hunt("0", {"--replay"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("hunt: store file " + kept_dir + "/damaged.in skipped: test case 1: input ends inside the test case (line 3)\n"),
              std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("hunt: store file " + kept_dir + "/linked.in skipped: Too many levels of symbolic links\n"), std::string::npos)
        << damaged.err;
    EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 2) << damaged.err;
    const auto narrow = hunt("0", {"--replay", "--bound", "price=0..1000"});
    EXPECT_EQ(narrow.status, 0) << narrow.out;
    EXPECT_NE(narrow.out.find("replayed: 0 inputs, 0 still fail, 1 skipped\n"), std::string::npos) << narrow.out;
    // The bounds in force, as a hunt states them: the suite's programs
    // alone take its wider inputs too.
    opt.args = {"graph_jumps", "--program", "jumpdist_setsweep", "--store", store.path, "--replay"};
    const auto suite = runner::run(runner::program("hunt"), "", opt);
    EXPECT_EQ(suite.status, 0) << suite.err;
    EXPECT_NE(suite.out.find("\nWithin: " + hunt::bounds(hunt::find_problem("graph_jumps").table, true).stated() + "\n  nothing stored for jumpdist_setsweep\n"),
              std::string::npos)
        << suite.out;
}

// --cases keeps the search going past --seconds until that many test
// cases were tried (a batch of logs is 500, far more than 0.01 s allows
// ten of).
TEST(Hunt, CasesOutlastTheSeconds) {
    runner::options opt;
    opt.args = {"top_solvers", "--seconds", "0.01", "--cases", "5000", "--no-store"};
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
        {{"graph_jumps", "--jobs", "0"}, 2, wrong("--jobs wants a whole number from 1 to 1024, found \"0\"")},
        {{"graph_jumps", "--shrink-seconds", "x"}, 2,
         wrong("--shrink-seconds wants a number of seconds above 0 and at most 86400, found \"x\"")},
        {{"graph_jumps", "--bound", "price=0..10", "--bound", "cost=1..2"}, 2,
         wrong("--bound \"cost=1..2\": no quantity \"cost\"; the quantities are n, m, price, weight")},
        {{"graph_jumps", "--bound", "n=0..5"}, 2, wrong("--bound \"n=0..5\" is outside the format's range of n, 1..200010")},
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
        {{"--seconds", "0.01", "--seed=7", "top_solvers", "--no-store"}, 0, "", head, true},
        {{"--seed", "7", "--seconds=0.01", "--no-store", "--", "top_solvers"}, 0, "", head, true},
        {{"top_solvers", "--store", "x", "--no-store"}, 2, wrong("--store and --no-store cannot both be given")},
        {{"top_solvers", "--replay", "--no-store"}, 2, wrong("--replay wants a store, and --no-store says there is none")},
        {{"top_solvers", "--seconds", "0.01", "--out", "/dev/null"}, 1, "hunt: --out /dev/null is not a directory\n"},
    });
    // With a problem, --help names its quantities.
    runner::options opt;
    opt.args = {"--help", "graph_jumps"};
    const auto r = runner::run(runner::program("hunt"), "", opt);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\nThe quantities of graph_jumps (--bound NAME=MIN..MAX within its range):\n"
                         "  n            vertices, 1..200010\n"
                         "  m            edges, 0..400020\n"
                         "  price        a vertex's jump price, 0..6723372036854775807\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
