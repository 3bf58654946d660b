// Each program under the driver variant its design names, seen from
// outside: the three programs of variant A end every good run with the run
// report on standard error, and the other nine write nothing there.
#include <gtest/gtest.h>

#include <string>

#include "runner.hpp"
#include "support/report.hpp"

namespace {

struct program {
    const char* name;
    bool report;
    const char* input;  // two good test cases of its format
};

const char* const graph = "2\n3 1\n1 1 5\n1 3 100\n2 1\n4 4\n1 2 3\n";
const char* const perm = "2\n4\n2 1 4 3\n2\n1 3\n3\n2 3 1\n0\n";
const char* const words = "2\n3 abc\n5 xyzyx\n";
const char* const logs = "2\n4\n0001-A-OK 0001-B-OK 0002-C-OK 0002-C-WA\n1\n0007-A-WA\n";

const program programs[] = {
    {"jumpdist_setsweep", false, graph},   {"jumpdist_fullscan", false, graph},  {"jumpdist_top50", true, graph},
    {"jumpdist_matrix", true, graph},      {"jumpdist_edgeonly", true, graph},   {"jumpdist_sortedsweep", false, graph},
    {"permfix_classmatch", false, perm},   {"permfix_dequepair", false, perm},   {"permfix_exhaustive", false, perm},
    {"lettercollapse", false, words},      {"topsolvers_map", false, logs},      {"topsolvers_table", false, logs},
};

// A batch of test cases, and batches of none (empty input, a count of 0,
// a negative count), are all good runs.
TEST(Variants, RunReportFromVariantAOnlyAndOnEveryGoodRun) {
    for (const program& p : programs) {
        const struct {
            std::string input;
            bool answers;
        } runs[] = {{p.input, true}, {"", false}, {"0\n", false}, {"-1\n", false}};
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(p.name) + " on \"" + run.input + "\"");
            const auto r = runner::run(runner::program(p.name), run.input);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out.empty(), !run.answers) << r.out;
            if (p.report) {
                EXPECT_TRUE(report::is_report(r.err)) << r.err;
                // The report's words as they stand, spelt out here alone.
                EXPECT_TRUE(r.err.starts_with("Quenmarsh is the best\nExecution time: ")) << r.err;
            } else {
                EXPECT_EQ(r.err, "");
            }
        }
    }
}

}  // namespace
