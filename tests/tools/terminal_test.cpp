// The tools with a terminal: a hint when standard input is one, before
// they read as before; a progress line when standard error is one, redrawn
// in place and erased at the end; nothing of either otherwise.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch.hpp"
#include "runner.hpp"
#include "support/terminal.hpp"

namespace {

// Back to the start of the line, the rest of it erased: how the progress
// line is drawn, and how it goes.
const std::string erase = "\r\033[K";

runner::result tool(const std::string& name, const std::vector<std::string>& args, const std::string& input,
                    runner::options opt = {}) {
    opt.args = args;
    opt.limit = std::chrono::minutes(5);
    return runner::run(runner::program(name), input, opt);
}

// Permutations of n = 12, each some 0.4 s of the exhaustive search on the
// machine this was written on: work that outlasts the first progress line
// (a quarter of a second), whatever the machine.
std::string slow_permutations(int cases) {
    std::string s = std::to_string(cases) + "\n";
    for (int i = 0; i < cases; ++i) s += "12\n2 3 4 5 6 7 8 9 10 11 12 1\n2\n1 2\n";
    return s;
}

// Every progress line drawn on `screen`, in order, without the erasing.
std::vector<std::string> lines_drawn(const std::string& screen) {
    std::vector<std::string> lines;
    for (std::size_t at = screen.find(erase); at != std::string::npos;) {
        const std::size_t next = screen.find(erase, at + erase.size());
        lines.push_back(screen.substr(at + erase.size(), next == std::string::npos ? std::string::npos : next - at - erase.size()));
        at = next;
    }
    return lines;
}

// The progress of a run with standard error on a terminal: at least one
// line, each matching `form`, and the last thing on the screen is the
// erasing of the line.
void shows_progress(const std::string& screen, const std::string& form) {
    ASSERT_TRUE(screen.ends_with(erase)) << screen;
    const auto lines = lines_drawn(screen);
    ASSERT_GE(lines.size(), 2u) << screen;  // a line, and the empty one the erasing leaves
    EXPECT_EQ(lines.back(), "");
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(form))) << lines[i];
        EXPECT_LT(lines[i].size(), 80u) << lines[i];  // a terminal that gives no width is taken as 80 wide
    }
}

// The words of a line, each a regular expression, as the line may stand
// when it is cut after any of them: the first few, then optionally the
// next, and so on; a word's comma may go with the cut.
std::string cut_between_words(const std::vector<std::string>& words) {
    std::string form;
    for (std::size_t i = words.size(); i-- > 0;)
        form = (i ? "( " : "(") + words[i] + ",?" + form + ")" + (i ? "?" : "");
    return form;
}

TEST(Progress, CompareShowsTheProgramRunningAndItsBytes) {
    const std::string input = slow_permutations(10);
    terminal::pty screen;
    runner::options opt;
    opt.stderr_fd = screen.program_end();
    const auto shown = tool("compare", {"permutation", "--limit", "1"}, input, opt);
    ASSERT_EQ(shown.status, 0);
    shows_progress(screen.screen(),
                   "compare permutation: (reading the test cases, 363 bytes|permfix_[a-z]+ \\([1-3] of 3\\), [0-9]+ "
                   "bytes of 363 bytes|measuring the answers), [0-9]+ s");
    // Not on a terminal: nothing on standard error, the same report.
    const auto plain = tool("compare", {"permutation", "--limit", "1"}, input);
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(plain.out.substr(0, plain.out.find("\n\n")), shown.out.substr(0, shown.out.find("\n\n")));
}

TEST(Progress, HuntShowsCasesRateFindingsAndTime) {
    terminal::pty screen;
    runner::options opt;
    opt.stderr_fd = screen.program_end();
    const auto shown = tool("hunt", {"top_solvers", "--seconds", "1", "--no-store"}, "", opt);
    ASSERT_EQ(shown.status, 0);
    shows_progress(screen.screen(),
                   "hunt top_solvers: ([0-9]+ cases, [0-9]+/s, [0-9]+ jobs?, [01] found, [0-9]+ of 1 s|shrinking .*|confirming .*)");
    EXPECT_TRUE(shown.out.starts_with("hunt top_solvers, seed 1: ")) << shown.out;
    const auto plain = tool("hunt", {"top_solvers", "--seconds", "0.3", "--no-store"}, "");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
}

// The line is cut to the terminal's width (less one column, so that it
// never wraps) between words: on a terminal too narrow for its second word
// only the first shows, and none is ever cut inside.
TEST(Progress, CutToTheTerminalsWidthBetweenWords) {
    // Searching, or what is being shrunk (its words told only whole).
    const std::string form =
        cut_between_words({"hunt", "top_solvers:", "[0-9]+", "cases", "[0-9]+/s", "[0-9]+", "jobs?", "[01]", "found", "[0-9]+", "of", "1",
                           "s"}) +
        "|hunt top_solvers: (shrinking|confirming)( \\S+)*";
    for (const unsigned short width : {14, 30, 41, 200}) {
        SCOPED_TRACE(std::to_string(width) + " columns");
        terminal::pty screen;
        screen.set_width(width);
        runner::options opt;
        opt.stderr_fd = screen.program_end();
        ASSERT_EQ(tool("hunt", {"top_solvers", "--seconds", "1", "--no-store"}, "", opt).status, 0);
        const auto lines = lines_drawn(screen.screen());
        ASSERT_GE(lines.size(), 2u);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_LT(lines[i].size(), width) << lines[i];
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(form))) << lines[i];
            if (width == 14) {
                EXPECT_EQ(lines[i], "hunt");
            } else if (width == 200) {
                EXPECT_TRUE(std::regex_match(lines[i], std::regex(".* of 1 s|.*(shrinking|confirming).*"))) << lines[i];
            }
        }
    }
}

TEST(Progress, BatchShowsThePartsDone) {
    const std::string input = slow_permutations(2);
    const runner::result one = tool("permfix_exhaustive", {}, input);
    terminal::pty screen;
    runner::options opt;
    opt.stderr_fd = screen.program_end();
    const auto shown = tool("batch", {"permfix_exhaustive", "--jobs", "2"}, input, opt);
    ASSERT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, one.out);
    shows_progress(screen.screen(),
                   "batch permfix_exhaustive: [0-9]+ of [0-9]+ parts done, [0-9.]+ (bytes|kB) of [0-9.]+ (bytes|kB), [0-9]+ s");
    const auto plain = tool("batch", {"permfix_exhaustive", "--jobs", "2"}, input);
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(plain.out, one.out);
}

// What `screen` shows until `ready` holds of all it has shown, a minute at
// most.
std::string screen_until(terminal::pty& screen, const std::function<bool(const std::string&)>& ready) {
    std::string shown;
    for (int i = 0; i < 1200 && !ready(shown); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown += screen.screen();
    }
    return shown;
}

// A run report comes after the line is erased, never glued to it: the
// input pauses until a progress line stands, then ends.
TEST(Progress, BatchErasesItsLineBeforeTheRunReport) {
    const std::string graph = "2 1\n5 5\n1 2 3\n";
    terminal::pty screen;
    runner::options opt;
    opt.args = {"jumpdist_top50", "--jobs", "2"};
    opt.stderr_fd = screen.program_end();
    runner::process batch(runner::program("batch"), opt);
    batch.write("3\n" + graph);
    std::string shown = screen_until(screen, [](const std::string& s) { return s.find("parts done") != std::string::npos; });
    ASSERT_NE(shown.find("parts done"), std::string::npos) << "no progress line: " << shown;
    batch.write(graph + graph);
    const runner::result r = batch.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 3 \n0 3 \n0 3 \n");
    shown += screen.screen();
    const std::size_t last = shown.rfind(erase);
    ASSERT_NE(last, std::string::npos) << shown;
    const std::string after = shown.substr(last + erase.size());
    EXPECT_TRUE(std::regex_match(after, std::regex("Quenmarsh is the best\r\nExecution time: [0-9]+ ms\r\n"))) << shown;
    for (const std::string& l : lines_drawn(shown.substr(0, last + erase.size())))
        EXPECT_TRUE(l.empty() || l.starts_with("batch jumpdist_top50: ")) << shown;
}

// From a regular file the total is the file's size from the first line on,
// not the bytes cut so far: a slow first part holds the cutting back (2N +
// 2 parts ahead at most, 240 KiB for one job) in a file of over 1 MB.
TEST(Progress, BatchFromAFileCountsItsWholeSize) {
    std::string input = slow_permutations(3);
    const int fast = 130000;
    input.replace(0, 1, std::to_string(3 + fast));
    for (int i = 0; i < fast; ++i) input += "2\n2 1\n0\n";
    const int fd = ::memfd_create("input", MFD_CLOEXEC);
    ASSERT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::lseek(fd, 0, SEEK_SET);
    terminal::pty screen;
    runner::options opt;
    opt.stdin_fd = fd;
    opt.stderr_fd = screen.program_end();
    const auto shown = tool("batch", {"permfix_exhaustive", "--jobs", "1"}, "", opt);
    ::close(fd);
    ASSERT_EQ(shown.status, 0);
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(input.size()) / 1e6);
    shows_progress(screen.screen(), "batch permfix_exhaustive: [0-9]+ of [0-9]+ parts done, [0-9.]+ (bytes|kB|MB) of " +
                                        std::string(size) + ", [0-9]+ s");
}

// Standard input on a terminal: the hint, then the test cases as typed,
// up to Ctrl-D.
TEST(TerminalHint, ToolsSayHowToEndTheInput) {
    const std::string dir = batch_tests::fresh_dir("hint");
    const struct {
        const char* tool;
        std::vector<std::string> args;
        std::string out;
    } rows[] = {
        {"compare", {"letter_collapse"}, "letter_collapse, 2 test cases\n"},
        {"shard", {"letter_collapse", "--parts", "1", "--to", dir}, ""},
        {"batch", {"lettercollapse", "--jobs", "1"}, "ac\n1\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        terminal::pty keyboard;
        keyboard.type("2\n3 abc\n2 12\n\x04");
        runner::options opt;
        opt.stdin_fd = keyboard.program_end();
        const auto r = tool(row.tool, row.args, "", opt);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, std::string(row.tool) + ": reading test cases from the terminal; end with Ctrl-D\n");
        EXPECT_TRUE(r.out.starts_with(row.out)) << r.out;
    }
    EXPECT_EQ(batch_tests::read(dir + "/part-0001.in"), "2         \n3 abc\n2 12\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
