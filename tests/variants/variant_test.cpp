// Each program under the driver variant its design names, seen from
// outside: the three programs of variant A end every good run with the run
// report on standard error, and the other nine write nothing there.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "runner.hpp"
#include "support/report.hpp"
#include "support/terminal.hpp"

namespace {

struct program {
    const char* name;
    bool report;
    const char* input;  // two good test cases of its format
    const char* manual; // its problem's page
};

const char* const graph = "2\n3 1\n1 1 5\n1 3 100\n2 1\n4 4\n1 2 3\n";
const char* const perm = "2\n4\n2 1 4 3\n2\n1 3\n3\n2 3 1\n0\n";
const char* const words = "2\n3 abc\n5 xyzyx\n";
const char* const logs = "2\n4\n0001-A-OK 0001-B-OK 0002-C-OK 0002-C-WA\n1\n0007-A-WA\n";

const char* const g = "graph_jumps.md";
const char* const p = "permutation.md";
const program programs[] = {
    {"jumpdist_setsweep", false, graph, g},  {"jumpdist_fullscan", false, graph, g},
    {"jumpdist_top50", true, graph, g},      {"jumpdist_matrix", true, graph, g},
    {"jumpdist_edgeonly", true, graph, g},   {"jumpdist_sortedsweep", false, graph, g},
    {"permfix_classmatch", false, perm, p},  {"permfix_dequepair", false, perm, p},
    {"permfix_exhaustive", false, perm, p},  {"lettercollapse", false, words, "letter_collapse.md"},
    {"topsolvers_map", false, logs, "top_solvers.md"}, {"topsolvers_table", false, logs, "top_solvers.md"},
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

// The command line: --help and --version answered on standard output,
// anything else refused; either way nothing of standard input is read
// (its offset stays at the start) and nothing is answered. The working
// directory is a scratch one: jumpdist_sortedsweep opens its two idle
// files at start-up, before it looks at its arguments.
TEST(Variants, Arguments) {
    char dir[] = "/tmp/arguments-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    char path[] = "/tmp/arguments-input-XXXXXX";
    const int in = ::mkstemp(path);
    ASSERT_GE(in, 0);
    ::unlink(path);
    for (const program& p : programs) {
        const std::string name = p.name;
        ASSERT_EQ(::pwrite(in, p.input, std::string_view(p.input).size(), 0), static_cast<ssize_t>(std::string_view(p.input).size()));
        const std::string refusal =
            name + ": takes no arguments; it reads the test cases from standard input (" + name + " --help)\n";
        const struct {
            std::vector<std::string> args;
            int status;
            std::string out;  // its first line for --help
            std::string err;
        } calls[] = {
            {{"--help"}, 0, "usage: " + name + " < input > output\n", ""},
            {{"--version"}, 0, name + " " SUITE_VERSION "\n", ""},
            {{"input.txt"}, 2, "", refusal},
            {{"-"}, 2, "", refusal},
            {{""}, 2, "", refusal},
            {{"-h"}, 2, "", refusal},
            {{"--help", "--version"}, 2, "", refusal},
            {{"--bogus"}, 2, "", refusal},
        };
        for (const auto& c : calls) {
            SCOPED_TRACE(name + " " + (c.args.empty() ? "" : c.args[0]));
            ASSERT_EQ(::lseek(in, 0, SEEK_SET), 0);
            runner::options opt;
            opt.args = c.args;
            opt.stdin_fd = in;
            opt.cwd = dir;
            const auto r = runner::run(runner::program(name), "", opt);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.err, c.err);
            EXPECT_EQ(::lseek(in, 0, SEEK_CUR), 0) << "standard input was read";
            if (c.args != std::vector<std::string>{"--help"}) {
                EXPECT_EQ(r.out, c.out);
                continue;
            }
            EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
            // Run from the build tree: the source tree's manual, the line
            // wrapped at blanks.
            EXPECT_TRUE(std::regex_search(r.out, std::regex("\nManual: " + std::string(p.manual) +
                                                            "[ \n]and[ \n]programs\\.md[ \n]in[ \n]" SUITE_SOURCE_DIR
                                                            "/docs\\.\n$")))
                << r.out;
        }
        // --help into a file under a size limit shorter than it (the limit
        // binds standard error's pipe as well, which the message fits): the
        // failed write named, as an answer's would be, with no death by
        // SIGXFSZ.
        {
            runner::options opt;
            opt.args = {"--help"};
            opt.cwd = dir;
            opt.stdout_file = std::string(dir) + "/out";
            opt.output_limit = 80;
            const auto r = runner::run(runner::program(name), "", opt);
            EXPECT_EQ(r.signal, 0) << name;
            EXPECT_EQ(r.status, 1) << name;
            EXPECT_EQ(r.err, name + ": cannot write standard output: File too large\n");
        }
    }
    ::close(in);
    std::filesystem::remove_all(dir);
}

// Standard input on a terminal: the hint on standard error first, then the
// run as before on what was typed, up to Ctrl-D.
TEST(Variants, TerminalHint) {
    for (const program& p : programs) {
        SCOPED_TRACE(p.name);
        terminal::pty keyboard;
        keyboard.type(p.input);
        keyboard.type("\n\x04");
        runner::options opt;
        opt.stdin_fd = keyboard.program_end();
        const auto typed = runner::run(runner::program(p.name), "", opt);
        const auto piped = runner::run(runner::program(p.name), p.input);
        EXPECT_EQ(typed.status, 0);
        EXPECT_EQ(typed.out, piped.out);
        const std::string hint = std::string(p.name) + ": reading test cases from the terminal; end with Ctrl-D\n";
        EXPECT_TRUE(typed.err.starts_with(hint)) << typed.err;
        EXPECT_EQ(typed.err.substr(hint.size()).empty(), piped.err.empty());
    }
}

}  // namespace
