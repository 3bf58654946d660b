// The workbench on inputs whose differences are known from the methods: it
// must report exactly those differences and no others, and refuse what it
// cannot read the way the programs do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <cctype>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graph_jumps/graph.hpp"
#include "answer_reader.hpp"
#include "runner.hpp"
#include "support/command_line.hpp"
#include "workbench.hpp"

namespace {

struct row {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;  // after steady()
    int status = 0;
    std::string err = "";
};

// Times and memory change from run to run, and so do the blanks that align
// the columns around them; the rest of the report does not. A time and a
// peak become "T M", or ">=T >=M" where they read as bounds.
std::string steady(const std::string& s) {
    std::string one;
    for (char c : s)
        if (c != ' ' || one.empty() || one.back() != ' ') one += c;

    auto digits = [&](std::size_t i) {
        while (i < one.size() && std::isdigit(static_cast<unsigned char>(one[i]))) ++i;
        return i;
    };
    std::string out;
    for (std::size_t i = 0; i < one.size();) {
        std::size_t j = digits(i);
        auto next = [&](std::string_view lit) {
            if (j == std::string::npos || one.compare(j, lit.size(), lit) != 0) return false;
            j += lit.size();
            return true;
        };
        auto number = [&](std::size_t places) {
            const std::size_t k = digits(j);
            if (j == std::string::npos || k == j || (places && k - j != places)) return false;
            j = k;
            return true;
        };
        // A bound's marker stands before the time's digits.
        const bool time_bound = one.compare(i, 3, ">= ") == 0;
        if (time_bound) j = digits(i + 3);
        const bool time = j > i + (time_bound ? 3 : 0) && next(".") && number(3) && next(" s ");
        const bool peak_bound = time && next(">= ");
        if (time && number(0) && next(".") && number(1) && next(" MiB")) {
            out += std::string(time_bound ? ">=T " : "T ") + (peak_bound ? ">=M" : "M");
            i = j;
        } else {
            out += one[i++];
        }
    }
    return out;
}

// A program from outside the suite, built for the tests.
std::string contestant(const std::string& name) { return std::string(CONTESTANTS_DIR) + "/" + name; }

runner::result compare(const std::vector<std::string>& args, const std::string& input) {
    runner::options opt;
    opt.args = args;
    return runner::run(runner::program("compare"), input, opt);
}

// Vertex 1 is dear, the 50 cheapest vertices are out of reach of the edges,
// and only vertex 52, the 51st cheapest, jumps to vertex 53 and to them.
std::string beyond_the_fifty() {
    std::string s = "1\n53 2\n1000 ";
    for (int i = 0; i < 50; ++i) s += "1 ";
    return s + "5 1000\n1 52 1\n1 53 100\n";
}

const row rows[] = {
    {"only a jump from beyond the 50 cheapest helps", {"graph_jumps"}, beyond_the_fifty(),
     "graph_jumps, 1 test case\n\n"
     "program status time memory answered differ\n"
     "jumpdist_setsweep exit 0 T M 1/1 -\n"
     "jumpdist_fullscan exit 0 T M 1/1 0\n"
     "jumpdist_top50 exit 0 T M 1/1 1\n"
     "jumpdist_matrix exit 0 T M 1/1 0\n"
     "jumpdist_edgeonly exit 0 T M 1/1 1\n"
     "jumpdist_sortedsweep exit 0 T M 1/1 0\n\n"
     "Exact answer: jumpdist_setsweep.\n"
     "jumpdist_fullscan: no difference in 1 test case\n"
     "jumpdist_top50: 1 of 1 test case differs\n"
     " test case 1: 51 of 53 vertices differ; vertex 2: 1000, exact 6; jumps only from 51 sources\n"
     "jumpdist_matrix: no difference in 1 test case\n"
     "jumpdist_edgeonly: 1 of 1 test case differs\n"
     " test case 1: 51 of 53 vertices differ; vertex 2: 10000000000000000 (no route), exact 6; no jump taken into account\n"
     "jumpdist_sortedsweep: no difference in 1 test case\n"},
    // Three edges join vertices 1 and 2: the cheapest is the middle one.
    // The second test case, a triangle, offers no jump and no choice.
    {"parallel edges of different weights", {"graph_jumps"},
     "2\n2 3\n100 100\n1 2 10\n1 2 1\n2 1 7\n3 3\n4 4 4\n1 2 5\n2 3 5\n1 3 20\n",
     "graph_jumps, 2 test cases\n\n"
     "program status time memory answered differ\n"
     "jumpdist_setsweep exit 0 T M 2/2 -\n"
     "jumpdist_fullscan exit 0 T M 2/2 0\n"
     "jumpdist_top50 exit 0 T M 2/2 0\n"
     "jumpdist_matrix exit 0 T M 2/2 1\n"
     "jumpdist_edgeonly exit 0 T M 2/2 0\n"
     "jumpdist_sortedsweep exit 0 T M 2/2 1\n\n"
     "Exact answer: jumpdist_setsweep.\n"
     "jumpdist_fullscan: no difference in 2 test cases\n"
     "jumpdist_top50: no difference in 2 test cases\n"
     "jumpdist_matrix: 1 of 2 test cases differs\n"
     " test case 1: 1 of 2 vertices differs; vertex 2: 7, exact 1; only the last of parallel edges counts\n"
     "jumpdist_edgeonly: no difference in 2 test cases\n"
     "jumpdist_sortedsweep: 1 of 2 test cases differs\n"
     " test case 1: 1 of 2 vertices differs; vertex 2: 10, exact 1; only the first of parallel edges counts\n"},
    // The pairing gives bad positions 1 and 3 their own values; then a test
    // case with no valid answer, where only the pairing prints one.
    {"the deque pairing leaves fixed points", {"permutation"}, "2\n4\n2 3 4 1\n2\n1 3\n2\n2 1\n1\n1\n",
     "permutation, 2 test cases\n\n"
     "program status time memory answered differ\n"
     "permfix_classmatch exit 0 T M 2/2 0\n"
     "permfix_dequepair exit 0 T M 2/2 2\n"
     "permfix_exhaustive exit 0 T M 2/2 0\n\n"
     "test case 1, n = 4: least change count 4 (permfix_exhaustive)\n"
     " permfix_classmatch valid, 4 changes\n"
     " permfix_dequepair not valid: fixed points at positions 1, 3; 4 changes\n"
     " permfix_exhaustive valid, 4 changes\n\n"
     "test case 2, n = 2: no valid answer exists (a class of one position)\n"
     " permfix_classmatch no answer\n"
     " permfix_dequepair not valid: fixed points at positions 1, 2; 2 changes\n"
     " permfix_exhaustive no answer\n"},
    {"beyond the exhaustive search only the lower bound stands", {"permutation"},
     "1\n13\n2 3 4 5 6 7 8 9 10 11 12 13 1\n0\n",
     "permutation, 1 test case\n\n"
     "program status time memory answered differ\n"
     "permfix_classmatch exit 0 T M 1/1 0\n"
     "permfix_dequepair exit 0 T M 1/1 0\n"
     "permfix_exhaustive exit 1 T M 0/1 -\n\n"
     " permfix_exhaustive: test case 1: n 13 is outside 0..12 (line 2)\n\n"
     "test case 1, n = 13: least change count at least 0 (mismatched positions)\n"
     " permfix_classmatch valid, 0 changes\n"
     " permfix_dequepair valid, 0 changes\n"
     " permfix_exhaustive not answered\n"},
    // x0001 and y0001 are two participants to one program and participant
    // 0001 to the other; a "G" is accepted by neither.
    {"a prefix before the last nine characters", {"top_solvers"},
     "3\n3\nx0001-A-OK y0001-B-OK 0002-A-OK\n2\n0001-A-OK 0002-B-WA\n2\n0001-G-OK 0002-A-WA\n",
     "top_solvers, 3 test cases\n\n"
     "program status time memory answered differ\n"
     "topsolvers_map exit 0 T M 3/3 1\n"
     "topsolvers_table exit 0 T M 3/3 1\n\n"
     " test case topsolvers_map topsolvers_table\n"
     " 1 3 1 characters before the last nine\n"
     " 2 1 1\n"
     " 3 2 2\n"
     "The counts differ in 1 of 3 test cases answered by both.\n"},
    {"an empty input has no test case", {"top_solvers"}, "",
     "top_solvers, 0 test cases\n\n"
     "program status time memory answered differ\n"
     "topsolvers_map exit 0 T M 0/0 -\n"
     "topsolvers_table exit 0 T M 0/0 -\n\n"
     "The counts differ in 0 of 0 test cases answered by both.\n"},

    // The words of the letter-chain format's own table, each once with a
    // length that is not its own.
    {"the letter walk", {"letter_collapse"},
     "14\n3 abc\n4 abcd\n3 cba\n4 dcba\n3 bca\n3 acb\n3 bab\n3 aab\n4 abab\n3 cab\n5 xyzyx\n2 az\n1 a\n-7 12\n",
     "letter_collapse, 14 test cases\n\n"
     "program status time memory answered differ\n"
     "lettercollapse exit 0 T M 14/14 0\n\n"
     "Exact answer: the letter walk, the workbench's own.\n"
     "lettercollapse: no difference in 14 test cases\n"},
    {"a word the program does not hold", {"letter_collapse"}, "2\n3 cba\n1 " + std::string(200200, 'b') + "\n",
     "letter_collapse, 2 test cases\n\n"
     "program status time memory answered differ\n"
     "lettercollapse exit 1 T M 1/2 0\n\n"
     " lettercollapse: test case 2: token longer than 200199 bytes (line 3)\n\n"
     "Exact answer: the letter walk, the workbench's own.\n"
     "lettercollapse: no difference in 1 test case\n"},
    // Programs from outside the suite, against the exact answer: one whose
    // distances stop at 2^31 - 1, twice (the second one named apart), one
    // that crashes where a class is one position, one exact, one that hangs.
    {"a program of one's own that keeps distances in int", {"graph_jumps", "--program", contestant("jumps_int"),
                                                              "--program", contestant("jumps_int")},
     "2\n2 0\n2147483648 0\n3 1\n1 1 5\n1 3 100\n",
     "graph_jumps, 2 test cases\n\n"
     "program status time memory answered differ\n"
     "jumpdist_setsweep exit 0 T M 2/2 -\n"
     "jumpdist_fullscan exit 0 T M 2/2 0\n"
     "jumpdist_top50 exit 1 T M 0/2 -\n"
     "jumpdist_matrix exit 1 T M 0/2 -\n"
     "jumpdist_edgeonly exit 1 T M 0/2 -\n"
     "jumpdist_sortedsweep exit 0 T M 2/2 0\n"
     "jumps_int exit 0 T M 2/2 1\n"
     "jumps_int-2 exit 0 T M 2/2 1\n\n"
     " jumpdist_top50: test case 1: \"2147483648\" is beyond the 32-bit range (line 3)\n"
     " jumpdist_matrix: test case 1: \"2147483648\" is beyond the 32-bit range (line 3)\n"
     " jumpdist_edgeonly: test case 1: \"2147483648\" is beyond the 32-bit range (line 3)\n\n"
     "Exact answer: jumpdist_setsweep.\n"
     "jumpdist_fullscan: no difference in 2 test cases\n"
     "jumpdist_top50: no test case to compare\n"
     "jumpdist_matrix: no test case to compare\n"
     "jumpdist_edgeonly: no test case to compare\n"
     "jumpdist_sortedsweep: no difference in 2 test cases\n\n"
     "Programs from outside the suite, against the workbench's exact distances:\n"
     "jumps_int: 1 of 2 test cases differs\n"
     " test case 1: wrong answer: vertex 2: 2147483647, exact 2147483648\n"
     "jumps_int-2: 1 of 2 test cases differs\n"
     " test case 1: wrong answer: vertex 2: 2147483647, exact 2147483648\n"},
    {"programs of one's own that crash and that are exact",
     {"permutation", "--program", contestant("permfix_no_spare"), "--program", contestant("permfix_sloppy")},
     "2\n3\n1 2 3\n0\n1\n1\n1\n1\n",
     "permutation, 2 test cases\n\n"
     "program status time memory answered differ\n"
     "permfix_classmatch exit 0 T M 2/2 2\n"
     "permfix_dequepair exit 0 T M 2/2 2\n"
     "permfix_exhaustive exit 0 T M 2/2 0\n"
     "permfix_no_spare killed by SIGABRT T M 0/2 -\n"
     "permfix_sloppy exit 0 T M 2/2 0\n\n"
     " permfix_no_spare: terminate called after throwing an instance of 'std::out_of_range'\n\n"
     "test case 1, n = 3: least change count 3 (permfix_exhaustive)\n"
     " permfix_classmatch not valid: fixed points at positions 1, 2, 3; 0 changes\n"
     " permfix_dequepair not valid: fixed points at positions 1, 2, 3; 0 changes\n"
     " permfix_exhaustive valid, 3 changes\n\n"
     "test case 2, n = 1: no valid answer exists (a class of one position)\n"
     " permfix_classmatch not valid: a fixed point at position 1; 0 changes\n"
     " permfix_dequepair not valid: a fixed point at position 1; 0 changes\n"
     " permfix_exhaustive no answer\n\n"
     "Programs from outside the suite, against a valid answer with the least change count, the workbench's own:\n"
     "permfix_no_spare: killed by SIGABRT, no test case answered\n"
     "permfix_sloppy: no difference in 2 test cases\n"},
    {"a program of one's own stopped at the limit", {"top_solvers", "--limit", "0.3", "--program", contestant("topsolvers_skip")},
     "2\n2\n0001-A-OK 0002-A-OK\n1\n-0003-B-OK\n",
     "top_solvers, 2 test cases\n\n"
     "program status time memory answered differ\n"
     "topsolvers_map exit 0 T M 2/2 0\n"
     "topsolvers_table exit 0 T M 2/2 0\n"
     "topsolvers_skip over the time limit >=T >=M 0/2 -\n\n"
     " topsolvers_skip: stopped after 0.300 s (--limit)\n\n"
     " test case topsolvers_map topsolvers_table\n"
     " 1 2 2\n"
     " 2 1 1\n"
     "The counts differ in 0 of 2 test cases answered by both.\n\n"
     "Programs from outside the suite, against the count by the format, a participant its number:\n"
     "topsolvers_skip: over the time limit, no test case answered\n"},
    // A program that writes without end is stopped at its output's bound.
    {"a program of one's own that writes without end", {"top_solvers", "--program", "/usr/bin/yes"},
     "1\n1\n0001-A-OK\n",
     "top_solvers, 1 test case\n\n"
     "program status time memory answered differ\n"
     "topsolvers_map exit 0 T M 1/1 0\n"
     "topsolvers_table exit 0 T M 1/1 0\n"
     "yes output over the bound T M 1/1 1\n\n"
     " yes: stopped where its output passed 1.0 MB (16 times the input and a MiB)\n\n"
     " test case topsolvers_map topsolvers_table\n"
     " 1 1 1\n"
     "The counts differ in 0 of 1 test case answered by both.\n\n"
     "Programs from outside the suite, against the count by the format, a participant its number:\n"
     "yes: output over the bound\n"
     "yes: 1 of 1 test case differs\n"
     " test case 1: not an answer: not one integer\n"
     " and its output goes on after the last answer\n"},
    {"a NUL byte inside a word", {"letter_collapse"}, std::string("1\n3 a\0b\n", 8), "", 1,
     "compare: test case 1: NUL byte inside the word \"a\\x00b\" (line 2)\n"},
    {"an endpoint outside the graph", {"graph_jumps"}, "1\n2 1\n5 5\n1 3 4\n", "", 1,
     "compare: test case 1: edge endpoint 3 is outside 1..2 (line 4)\n"},
    {"input that ends before a test case", {"graph_jumps"}, "2\n1 0\n7\n", "", 1,
     "compare: test case 2: input ends before the test case (line 3)\n"},
    {"input that ends inside a test case", {"permutation"}, "1\n3\n2 3 1\n", "", 1,
     "compare: test case 1: input ends inside the test case (line 3)\n"},
    {"a p that is no permutation", {"permutation"}, "1\n3\n1 1 2\n0\n", "", 1,
     "compare: test case 1: p value 1 occurs twice; p must be a permutation of 1..3 (line 3)\n"},
    {"a record too short", {"top_solvers"}, "1\n1\n0001-A\n", "", 1,
     "compare: test case 1: record \"0001-A\" is shorter than nine characters (line 3)\n"},
    {"a count that is no integer of 64 bits", {"permutation"}, "99999999999999999999\n", "", 1,
     "compare: count of test cases: \"99999999999999999999\" is beyond the 64-bit range (line 1)\n"},
    {"a token longer than the programs read", {"permutation"}, "1\n" + std::string((1 << 20) + 1, '7') + "\n", "", 1,
     "compare: test case 1: token longer than 1048576 bytes (line 2)\n"},
};

TEST(Compare, ReportsExactlyTheKnownDifferences) {
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto got = compare(r.args, r.input);
        EXPECT_EQ(steady(got.out), r.out);
        EXPECT_EQ(got.status, r.status);
        EXPECT_EQ(got.err, r.err);
    }
}

// The command line: help, each kind of mistake, options in another order.
TEST(Compare, CommandLine) {
    using command_line::mistake;
    auto wrong = [](const std::string& what) { return mistake("compare", what); };
    const std::string help = "usage: compare PROBLEM [--limit SECONDS] [--program PATH]... [--memory MIB] < input\n";
    const std::string log = "1\n1\n0001-A-OK\n";
    const std::string table = runner::program("topsolvers_table");  // a path: a program from outside the suite
    command_line::check(runner::program("compare"), {
        {{"--help"}, 0, "", help, true},
        {{"-h"}, 0, "", help, true},
        {{"graph_jumps", "--bogus", "-h"}, 0, "", help, true},
        {{"--version"}, 0, "", "compare " SUITE_VERSION "\n"},
        {{}, 2, wrong("PROBLEM is missing")},
        {{"--bogus", "graph_jumps"}, 2, wrong("unknown option \"--bogus\"")},
        {{"-x", "graph_jumps"}, 2, wrong("unknown option \"-x\"")},
        {{"graph_jumps", "--limit"}, 2, wrong("--limit wants a value")},
        {{"graph_jumps", "--limit", "--programs"}, 2, wrong("--limit wants a value")},
        {{"graph_jumps", "--limit", "1", "--limit=2"}, 2, wrong("--limit given twice")},
        {{"graph_jumps", "top_solvers"}, 2, wrong("unexpected argument \"top_solvers\"")},
        {{"letters"}, 2,
         wrong("unknown problem \"letters\"; the problems are graph_jumps, permutation, letter_collapse, top_solvers")},
        {{"--", "--programs"}, 2,
         wrong("unknown problem \"--programs\"; the problems are graph_jumps, permutation, letter_collapse, top_solvers")},
        {{"graph_jumps", "--limit", "0"}, 2,
         wrong("--limit wants a number of seconds above 0 and at most 2000000, found \"0\"")},
        {{"graph_jumps", "--limit=1s"}, 2,
         wrong("--limit wants a number of seconds above 0 and at most 2000000, found \"1s\"")},
        {{"--programs=yes", "graph_jumps"}, 2, wrong("--programs takes no value")},
        {{"--programs", "top_solvers"}, 0, "", "topsolvers_map\ntopsolvers_table\n"},
        {{"top_solvers", "--programs"}, 0, "", "topsolvers_map\ntopsolvers_table\n"},
        {{"--limit", "5", "top_solvers"}, 0, "", "top_solvers, 1 test case\n\n", true, log},
        {{"--limit=5", "top_solvers"}, 0, "", "top_solvers, 1 test case\n\n", true, log},
        {{"top_solvers", "--program", "topsolvers_table"}, 2,
         wrong("--program wants the path of a program from outside the suite (with a slash), found \"topsolvers_table\"")},
        {{"top_solvers", "--program", "./no-such-program"}, 2,
         wrong("--program \"./no-such-program\": No such file or directory")},
        {{"top_solvers", "--program", "/"}, 2, wrong("--program \"/\" is a directory")},
        {{"top_solvers", "--program", "/dev/null"}, 2, wrong("--program \"/dev/null\" is not an executable file")},
        {{"top_solvers", "--program"}, 2, wrong("--program wants a value")},
        {{"top_solvers", "--memory", "64"}, 2, wrong("--memory is for a program given by its path (--program PATH)")},
        {{"top_solvers", "--program", table, "--memory", "0"}, 2,
         wrong("--memory wants a whole number from 1 to 1048576, found \"0\"")},
        {{"top_solvers", "--program", table, "--memory", "64", "--memory", "64"}, 2, wrong("--memory given twice")},
    });
}

// The text a problem's measure gives of `runs`, whose outputs are in
// memory, on `input`, fed test case by test case as compare feeds it.
std::string measured(const workbench::problem& pb, const std::string& input, std::vector<workbench::outcome>& runs) {
    workbench::scan in(input);
    const auto cases = static_cast<std::size_t>(in.count());
    const auto m = pb.make(cases, runs);
    std::vector<workbench::answer_reader> outs;
    outs.reserve(runs.size());
    for (const workbench::outcome& o : runs) outs.emplace_back(o, cases);
    for (std::size_t k = 1; k <= cases; ++k) {
        in.begin(static_cast<std::int64_t>(k));
        m->read(in);
        m->judge(outs);
    }
    return m->finish(runs);
}

// The letter walk's measure on made-up outputs, since the one program
// prints what the walk leaves: every line that differs is counted and
// shown, and a line printed beyond the test cases is not looked at.
TEST(Compare, LetterWalkShowsEveryDifference) {
    std::vector<workbench::outcome> runs;
    for (const auto& [program, out] : {std::pair{"one_wrong", "ac\nb\n1\nzzz\n"}, {"all_wrong", "abc\ncba\n12\n"},
                                       {"right", "ac\na\n1\n"}}) {
        workbench::outcome& o = runs.emplace_back();
        o.program = program;
        o.how = workbench::outcome::state::ran;
        o.r.status = 0;
        o.r.out = out;
    }
    EXPECT_EQ(measured(workbench::find_problem("letter_collapse"), "3\n3 abc\n3 cba\n2 12\n", runs),
              "Exact answer: the letter walk, the workbench's own.\n"
              "one_wrong: 1 of 3 test cases differs\n"
              "  test case 2: \"b\", the walk leaves \"a\"\n"
              "all_wrong: 3 of 3 test cases differ\n"
              "  test case 1: \"abc\", the walk leaves \"ac\"\n"
              "  test case 2: \"cba\", the walk leaves \"a\"\n"
              "  test case 3: \"12\", the walk leaves \"1\"\n"
              "right: no difference in 3 test cases\n");
    EXPECT_EQ(runs[0].differ, "1");
    EXPECT_EQ(runs[1].differ, "3");
    EXPECT_EQ(runs[2].differ, "0");
}

// Every test case of n = 12 makes the exhaustive search score all 12!
// candidates, about half a second's work on the machine these tests were
// written on; ten thousand of them would take over an hour there, and still
// over a second on a machine three thousand times faster. So the limit has
// to stop it, whatever the machine's speed, while the linear programs answer
// all of them at once, even slowed down by sanitizers.
TEST(Compare, LimitStopsALongRun) {
    constexpr int cases = 10000;
    std::string input = std::to_string(cases) + "\n";
    for (int i = 0; i < cases; ++i) input += "12\n2 3 4 5 6 7 8 9 10 11 12 1\n2\n1 2\n";
    const auto got = compare({"permutation", "--limit", "1"}, input);
    EXPECT_EQ(got.status, 0) << got.err;
    const std::string out = steady(got.out);
    std::string of_all = "/";  // built in steps: g++ 12 warns falsely (-Wrestrict) on "/" + a string
    of_all += std::to_string(cases);
    const std::string all = " T M " + std::to_string(cases) + of_all + " ";
    EXPECT_NE(out.find("\npermfix_classmatch exit 0" + all + "0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\npermfix_dequepair exit 0" + all), std::string::npos) << out;
    // A stopped program's figures are what it took until then: bounds.
    const std::string stopped = "\npermfix_exhaustive stopped >=T >=M ";
    const std::size_t at = out.find(stopped);
    ASSERT_NE(at, std::string::npos) << out;
    const std::string answered = out.substr(at + stopped.size(), out.find(' ', at + stopped.size()) - at - stopped.size());
    EXPECT_TRUE(answered.ends_with(of_all) && std::stoi(answered) < cases) << out;
    EXPECT_NE(out.find("\n permfix_exhaustive: stopped after 1.000 s (--limit)\n"), std::string::npos) << out;
}

// The table's rows, header first, each cut into its cells at runs of two
// blanks or more (a cell holds single blanks only: "exit 0", "0.012 s").
std::vector<std::vector<std::string>> table_cells(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = out.find("\n\nprogram ");
    if (at == std::string::npos) return rows;
    for (at += 2; at < out.size() && out[at] != '\n';) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < line.size();) {
            std::size_t j = line.find("  ", i);
            if (j == std::string::npos) j = line.size();
            if (j > i) cells.push_back(line.substr(i, j - i));
            i = line.find_first_not_of(' ', j);
            if (i == std::string::npos) break;
        }
        rows.push_back(cells);
        at = end + 1;
    }
    return rows;
}

// A million empty test cases make the answered column wider than any fixed
// width it had: the columns still stand apart, six cells to every row.
TEST(Compare, ColumnsNeverRunTogether) {
    constexpr int cases = 1000000;
    std::string input = std::to_string(cases) + "\n";
    for (int i = 0; i < cases; ++i) input += "0 0\n";
    const auto got = compare({"permutation"}, input);
    ASSERT_EQ(got.status, 0) << got.err;
    const auto rows = table_cells(got.out);
    ASSERT_EQ(rows.size(), 4u) << got.out;
    for (const auto& row : rows) EXPECT_EQ(row.size(), 6u) << got.out;
    EXPECT_EQ(rows[1][4], "1000000/1000000") << got.out;
}

// Each row's peak is the program's own: what the runner measures for the
// same program on the same input, within 1 MiB, on a graph whose peaks
// stand apart from start-up memory and from each other (the matrix's n²).
TEST(Compare, PeaksAreThePrograms) {
    runner::options gen;
    gen.args = {"graph", "3000", "60000", "5"};
    const runner::result input = runner::run(runner::program("bench_gen"), "", gen);
    ASSERT_EQ(input.status, 0) << input.err;
    const auto got = compare({"graph_jumps"}, input.out);
    ASSERT_EQ(got.status, 0) << got.err;
    const auto rows = table_cells(got.out);
    ASSERT_EQ(rows.size(), 7u) << got.out;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][0]);
        ASSERT_EQ(rows[i].size(), 6u);
        ASSERT_TRUE(rows[i][3].ends_with(" MiB")) << rows[i][3];
        const double shown = std::stod(rows[i][3]);
        const runner::result alone = runner::run(runner::program(rows[i][0]), input.out);
        EXPECT_NEAR(shown * 1024, static_cast<double>(alone.peak_kib), 1024) << got.out;
    }
}

// More than 50 vertices of price 0 to 2, few of them reachable by edges, and
// the rest dearer: the cheapest sources, with ties at the 50th price, are
// seldom the best ones.
graph_jumps::graph cheap_and_cut_off(std::mt19937_64& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    graph_jumps::graph g;
    g.n = pick(56, 80);
    const int cheap = pick(51, 54);  // vertices 2 .. cheap + 1
    g.a.push_back(pick(3, 20));
    for (int v = 2; v <= g.n; ++v) g.a.push_back(v <= cheap + 1 ? pick(0, 2) : pick(3, 20));
    for (int i = 0; i < 2 * (g.n - cheap); ++i) {
        const int u = pick(cheap + 2, g.n), v = pick(cheap + 2, g.n);
        g.edges.push_back({i % 3 == 0 ? 1 : u, v, pick(0, 20)});
    }
    for (int i = 0; i < 4; ++i) g.edges.push_back({pick(cheap + 2, g.n), pick(2, cheap + 1), pick(0, 20)});
    return g;
}

// Random graphs with parallel edges, self-loops, zero costs and many equal
// prices, and graphs whose cheapest vertices are cut off: every
// difference the workbench finds is one its reasons account for, so its
// models of the methods and the programs agree. Ten test cases a run, as
// many as it lists per program.
TEST(Compare, EveryDifferenceOnRandomGraphsHasItsReason) {
    std::mt19937_64 rng(8);
    std::map<std::string, int> reasons;
    for (int run = 0; run < 40; ++run) {
        std::string input = "10\n";
        for (int k = 0; k < 10; ++k)
            input += graph_jumps::text(k % 2 ? cheap_and_cut_off(rng) : graph_jumps::random_graph(rng, 80, 20));
        const auto got = compare({"graph_jumps"}, input);
        ASSERT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out.find("not explained"), std::string::npos) << input << got.out;
        // Each difference line ends with "; REASON".
        for (std::size_t at = got.out.find("; "); at != std::string::npos; at = got.out.find("; ", at + 2)) {
            const std::size_t end = got.out.find('\n', at);
            const std::string r = got.out.substr(at + 2, end - at - 2);
            if (!r.empty() && r.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789 ") == std::string::npos) ++reasons[r];
        }
    }
    for (const char* r : {"no jump taken into account", "jumps only from 51 sources", "only the last of parallel edges counts",
                          "only the first of parallel edges counts"})
        EXPECT_GT(reasons[r], 0) << "no difference for " << r << " in the batch";
    std::cout << "differences by reason:";
    for (const auto& [r, count] : reasons) std::cout << " " << r << " " << count << ";";
    std::cout << "\n";
}

}  // namespace

namespace {

// What a report says of one program's differences, "PROGRAM: K of N test
// cases differ": K, the differences listed under it, and the M of "and M
// more" after them.
struct tally {
    long said = -1, listed = 0, more = 0;
};

tally tally_of(const std::string& report, const std::string& program) {
    tally t;
    const std::string head = "\n" + program + ": ";
    std::size_t at = report.find(head);
    if (at == std::string::npos) return t;
    at += head.size();
    t.said = std::atol(report.c_str() + at);
    for (at = report.find('\n', at) + 1; report.compare(at, 12, "  test case ") == 0; at = report.find('\n', at) + 1)
        ++t.listed;
    if (report.compare(at, 6, "  and ") == 0 && report.compare(report.find('\n', at) - 5, 5, " more") == 0)
        t.more = std::atol(report.c_str() + at + 6);
    return t;
}

// The lines of `report` that begin with `head`, and the N of a line "and N
// more test cases" among them.
std::pair<long, long> blocks_and_more(const std::string& report, const std::string& head) {
    long blocks = 0, more = 0;
    for (std::size_t at = 0; at < report.size(); at = report.find('\n', at) + 1) {
        if (report.compare(at, head.size(), head) == 0) ++blocks;
        if (report.compare(at, 4, "and ") == 0) more = std::atol(report.c_str() + at + 4);
        if (report.find('\n', at) == std::string::npos) break;
    }
    return {blocks, more};
}

std::string repeated(int count, const std::string& test_case) {
    std::string s = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) s += test_case;
    return s;
}

// Beyond the differences a report lists, "and N more" counts the rest: what
// is listed and what is left add up to the count it gives, at most ten
// listed per program, at most twenty test cases shown in the permutation
// and top-solver reports.
TEST(Compare, ListedDifferencesAddUpToTheCount) {
    // A program that answers "no" to every test case, a line each.
    const std::string says_no = testing::TempDir() + "says_no";
    {
        std::ofstream f(says_no);
        f << "#!/bin/sh\nread n\ncat >/dev/null\ni=0\nwhile [ $i -lt $n ]; do echo no; i=$((i+1)); done\n";
    }
    std::filesystem::permissions(says_no, std::filesystem::perms::owner_all);
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string test_case;
        std::string program;
    } lists[] = {
        {"a method's differences", {"graph_jumps"}, "2 0\n5 5\n", "jumpdist_edgeonly"},
        {"a contestant's wrong answers", {"graph_jumps", "--program", contestant("jumps_int")}, "2 0\n2147483648 0\n",
         "jumps_int"},
        {"a contestant's lines that are no answers", {"top_solvers", "--program", says_no}, "1\n0001-A-OK\n", "says_no"},
    };
    for (const auto& l : lists)
        for (const int count : {10, 11, 14}) {
            SCOPED_TRACE(std::string(l.name) + ", " + std::to_string(count) + " test cases");
            const auto got = compare(l.args, repeated(count, l.test_case));
            ASSERT_EQ(got.status, 0) << got.err;
            const tally t = tally_of(got.out, l.program);
            EXPECT_EQ(t.said, count) << got.out;
            EXPECT_EQ(t.listed, std::min(count, 10)) << got.out;
            EXPECT_EQ(t.listed + t.more, t.said) << got.out;
        }

    // The letter walk's own, on made-up outputs (its one program is exact).
    std::vector<workbench::outcome> runs(1);
    runs[0].program = "all_wrong";
    runs[0].how = workbench::outcome::state::ran;
    runs[0].r.status = 0;
    runs[0].r.out = std::string(2 * 13, 'x');
    for (std::size_t i = 1; i < runs[0].r.out.size(); i += 2) runs[0].r.out[i] = '\n';
    const std::string walk = measured(workbench::find_problem("letter_collapse"), repeated(13, "2 ab\n"), runs);
    const tally t = tally_of(walk, "all_wrong");
    EXPECT_EQ(t.said, 13) << walk;
    EXPECT_EQ(t.listed, 10) << walk;
    EXPECT_EQ(t.more, 3) << walk;

    // The permutation blocks and the top-solver rows: twenty, and the rest.
    const auto perm = compare({"permutation"}, repeated(25, "3\n1 2 3\n0\n"));
    ASSERT_EQ(perm.status, 0) << perm.err;
    EXPECT_EQ(table_cells(perm.out).at(2).at(5), "25") << perm.out;
    EXPECT_EQ(blocks_and_more(perm.out, "test case "), std::make_pair(20L, 5L)) << perm.out;
    const auto logs = compare({"top_solvers"}, repeated(25, "3\nx0001-A-OK y0001-B-OK 0002-A-OK\n"));
    ASSERT_EQ(logs.status, 0) << logs.err;
    EXPECT_NE(logs.out.find("\nThe counts differ in 25 of 25 test cases answered by both.\n"), std::string::npos) << logs.out;
    EXPECT_EQ(blocks_and_more(logs.out, "         "), std::make_pair(20L, 5L)) << logs.out;

    // Positions: the first five, and how many more.
    const auto fixed = compare({"permutation"}, "1\n7\n1 2 3 4 5 6 7\n0\n");
    EXPECT_NE(fixed.out.find("\n  permfix_classmatch    not valid: fixed points at positions 1, 2, 3, 4, 5 and 2 more; 0 changes\n"),
              std::string::npos)
        << fixed.out;
}

}  // namespace
