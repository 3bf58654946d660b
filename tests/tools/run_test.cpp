// ./run's own command line: its usage, and the names it refuses before
// anything is configured, built or removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "runner.hpp"
#include "support/command_line.hpp"

namespace {

// Runs ./run once for its --help text, checks that text's opening, names, line count and line
// width, then holds it as the expected output for the rows that follow. Those rows pair arguments
// with an exit status and exact text, so help and refusals are both pinned to the byte.
const std::string run = std::string(SUITE_SOURCE_DIR) + "/run";

TEST(Run, CommandLine) {
    // The options are filled in by a lambda called on the spot, which lets help stay const.
    const runner::result help = runner::run(run, "", [] {
        runner::options o;
        o.args = {"--help"};
        return o;
    }());
    ASSERT_EQ(help.status, 0) << help.err;
    // A few lines, and every program and tool among them.
    EXPECT_TRUE(help.out.starts_with("usage: ./run PROGRAM < input > output")) << help.out;
    // The names hold only letters, digits and underscores, so they can go into the pattern
    // unescaped. The search accepts a whole word anywhere in the text, even after a longer word
    // with the same beginning.
    for (const char* name : {"jumpdist_setsweep", "jumpdist_fullscan", "jumpdist_top50", "jumpdist_matrix",
                             "jumpdist_edgeonly", "jumpdist_sortedsweep", "permfix_classmatch", "permfix_dequepair",
                             "permfix_exhaustive", "lettercollapse", "topsolvers_map", "topsolvers_table", "compare",
                             "hunt", "shard", "batch"})
        EXPECT_TRUE(std::regex_search(help.out, std::regex(std::string(" ") + name + "[ \n]"))) << name;
    EXPECT_LT(std::count(help.out.begin(), help.out.end(), '\n'), 20);
    // Text after the last line break is not measured, as the loop ends when no further one is
    // found.
    for (std::size_t at = 0, nl; (nl = help.out.find('\n', at)) != std::string::npos; at = nl + 1)
        EXPECT_LE(nl - at, 80u) << help.out.substr(at, nl - at);

    // For "all" the row's message becomes "run: no such program or tool: all", followed by the
    // hint on a line of its own.
    auto wrong = [](const std::string& what) { return "run: " + what + "\nTry './run --help'.\n"; };
    command_line::check(run, {
        {{"-h"}, 0, "", help.out},
        {{}, 2, help.out},
        {{"clean"}, 2,
         wrong("clean is no program or tool; to clean the build: cmake --build build/release --target clean (or rm -rf "
               "build/release)")},
        {{"all"}, 2, wrong("no such program or tool: all")},
        {{"frame_test"}, 2, wrong("no such program or tool: frame_test")},
        {{"../build/release/bin/jumpdist_setsweep"}, 2, wrong("no such program or tool: ../build/release/bin/jumpdist_setsweep")},
        {{""}, 2, wrong("no such program or tool: (empty)")},
        {{"--bogus"}, 2, wrong("unknown option \"--bogus\"")},
    });
}

}  // namespace
