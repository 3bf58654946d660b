// The permutation programs: each one's cases with exact bytes, then the bad
// inputs all three share and each one's own limits.
#include "support/tables.hpp"

#include <string>

namespace {

// Two test cases of n = 4, p = (2, 1, 4, 3): bad positions {1, 3}, then {1, 2}.
const std::string two_cases = "2\n4\n2 1 4 3\n2\n1 3\n4\n2 1 4 3\n2\n1 2\n";

// A class whose one mismatched position could only take its own index borrows from its last
// settled position. With p = (4 3 2 1 6 5) and bad {1, 2, 3}, position 1 can only get value 1, so
// position 3 gives it 2 and takes 1; positions 4 and 6 trade likewise, giving 2 3 1 5 6 4.
TEST(PermfixClassmatch, Cases) {
    // A test case without an answer still prints its newline, so the output line of the next one
    // stays in step.
    tables::check("permfix_classmatch", {
        {"two test cases", two_cases, "3 4 1 2 \n2 1 4 3 \n"},
        {"both classes lone, two positions each", "1\n4\n2 3 4 1\n2\n1 3\n", "3 4 1 2 \n"},
        {"fill-only and give-only, then a lone class", "1\n6\n2 3 1 5 6 4\n2\n1 4\n", "4 3 2 1 6 5 \n"},
        {"fill-and-give targets come after fill-only ones", "1\n7\n2 1 4 3 6 7 5\n3\n1 3 5\n", "3 4 5 6 1 7 2 \n"},
        {"single-position rule in both classes", "1\n6\n4 3 2 1 6 5\n3\n1 2 3\n", "2 3 1 5 6 4 \n"},
        {"a settled fixed point is kept", "1\n3\n1 3 2\n0\n", "1 3 2 \n"},
        {"already a valid answer", "1\n5\n3 5 1 2 4\n2\n1 3\n", "3 5 1 2 4 \n"},
        {"a position listed twice is simply bad", "1\n4\n2 1 4 3\n3\n3 1 3\n", "3 4 1 2 \n"},
        {"a class of one mismatched position has no answer", "2\n2\n2 1\n1\n1\n3\n2 3 1\n0\n", "\n2 3 1 \n"},
        {"a class of one settled position keeps it", "1\n1\n1\n1\n1\n", "1 \n"},
        {"empty permutation", "1\n0\n0\n", "\n"},
    });
}

// In each class the mismatched positions, from the last one back, take the displaced values in the
// order of the positions holding them. With p = (2 3 1 5 6 4) and bad {1, 4}, the bad class has
// values 1 and 4 displaced, so position 4 takes 1 and position 1 takes 4. Nothing avoids a fixed
// point here.
TEST(PermfixDequepair, Cases) {
    std::string big_p, all_bad, big_out;  // n and k at the capacity, every position bad
    for (int i = 1; i <= 100100; ++i) {
        // The modulo wraps only the last value: 2, 3, ..., 100100, 1.
        big_p += std::to_string(i % 100100 + 1) + " ";
        all_bad += std::to_string(i) + " ";
    }
    // With every position bad there is a single class and no mismatch, so the capacity row expects
    // p back unchanged.
    tables::check("permfix_dequepair", {
        {"two test cases", two_cases, "3 4 1 2 \n2 1 4 3 \n"},
        {"pairing makes fixed points", "1\n4\n2 3 4 1\n2\n1 3\n", "1 4 3 2 \n"},
        {"last position takes the first value", "1\n6\n2 3 1 5 6 4\n2\n1 4\n", "4 3 5 1 6 2 \n"},
        {"no valid answer: the pairing still runs", "1\n2\n2 1\n1\n1\n", "1 2 \n"},
        {"already a valid answer", "1\n5\n3 5 1 2 4\n2\n1 3\n", "3 5 1 2 4 \n"},
        {"a position listed twice is simply bad", "1\n4\n2 1 4 3\n3\n3 1 3\n", "3 4 1 2 \n"},
        {"a smaller test case after a larger one", "2\n6\n2 3 1 5 6 4\n2\n1 4\n3\n3 1 2\n1\n2\n", "4 3 5 1 6 2 \n3 2 1 \n"},
        {"empty permutation", "1\n0\n0\n", "\n"},
        {"n and k at the capacity", "1\n100100\n" + big_p + "\n100100\n" + all_bad + "\n", big_p + "\n"},
    });
}

// Answers carry no newline, so a test case without one leaves no trace in the output. In the
// least-change row six positions are mismatched and position 6 keeps its 7; 3 4 5 6 1 7 2 also
// makes six changes but comes later in order.
TEST(PermfixExhaustive, Cases) {
    tables::check("permfix_exhaustive", {
        {"two test cases run together", two_cases, "3 4 1 2 2 1 4 3 "},
        {"least change count, lexicographically first", "1\n7\n2 1 4 3 6 7 5\n3\n1 3 5\n", "3 4 5 2 1 7 6 "},
        {"a settled position has to change", "1\n6\n4 3 2 1 6 5\n3\n1 2 3\n", "2 3 1 5 6 4 "},
        {"already a valid answer", "1\n5\n3 5 1 2 4\n2\n1 3\n", "3 5 1 2 4 "},
        {"fixed points must go", "1\n3\n1 2 3\n0\n", "2 3 1 "},
        {"a position listed twice is simply bad", "1\n4\n2 1 4 3\n3\n3 1 3\n", "3 4 1 2 "},
        {"no valid answer prints nothing", "3\n1\n1\n0\n2\n2 1\n1\n1\n2\n1 2\n0\n", "2 1 "},
        {"empty permutation prints nothing", "2\n0\n0\n2\n1 2\n2\n1 2\n", "2 1 "},
    });
}

// Bad inputs, the same for every program; each one's bounds of n and k
// and its output for the good test case in front.
struct contract {
    const char* program;
    // Includes the program's own ending: a newline for the first two, only the blank for the
    // search.
    const char* before_out;  // answer to the good test case in front
    // Kept as text because the limits are only spliced into the expected messages.
    const char* max_n;
    const char* max_k;
};

const contract programs[] = {
    {"permfix_classmatch", "2 3 1 \n", "2147483647", "2147483647"},
    {"permfix_dequepair", "2 3 1 \n", "100100", "100100"},
    {"permfix_exhaustive", "2 3 1 ", "12", "2147483647"},
};

TEST(Permfix, BadInput) {
    const std::string before = "2\n3\n2 3 1\n0\n";  // one good test case first, lines 1 to 4
    for (const contract& c : programs) {
        SCOPED_TRACE(c.program);
        const std::string msg = std::string(c.program) + ": test case 2: ";
        const std::string out = c.before_out;
        tables::check(c.program, {
            {"negative n", before + "-1\n", out, 1, msg + "n -1 is outside 0.." + c.max_n + " (line 5)\n"},
            {"p value 0", before + "3\n1 0 2\n0\n", out, 1, msg + "p value 0 is outside 1..3 (line 6)\n"},
            {"p value above n", before + "3\n1 4 2\n0\n", out, 1, msg + "p value 4 is outside 1..3 (line 6)\n"},
            {"p value twice", before + "3\n2 3 2\n0\n", out, 1,
             msg + "p value 2 occurs twice; p must be a permutation of 1..3 (line 6)\n"},
            {"negative k", before + "3\n2 3 1\n-2\n", out, 1, msg + "k -2 is outside 0.." + c.max_k + " (line 7)\n"},
            {"bad position 0", before + "3\n2 3 1\n2\n1 0\n", out, 1, msg + "bad position 0 is outside 1..3 (line 8)\n"},
            {"bad position above n", before + "3\n2 3 1\n1\n4\n", out, 1,
             msg + "bad position 4 is outside 1..3 (line 8)\n"},
            {"bad position with n = 0", before + "0\n1\n1\n", out, 1, msg + "bad position 1 is outside 1..0 (line 7)\n"},
            {"input ends inside p", before + "3\n2 3\n", out, 1, msg + "input ends inside the test case (line 6)\n"},
            {"input ends inside the bad positions", before + "3\n2 3 1\n2\n1\n", out, 1,
             msg + "input ends inside the test case (line 8)\n"},
            {"not a number", before + "3\n2 x 1\n0\n", out, 1, msg + "expected an integer, found \"x\" (line 6)\n"},
            {"beyond 32 bits", before + "3\n2 3 1\n1\n4294967297\n", out, 1,
             msg + "\"4294967297\" is beyond the 32-bit range (line 8)\n"},
        });
    }
}

TEST(Permfix, OwnLimits) {
    const std::string before = "2\n3\n2 3 1\n0\n";
    // This n is within the program's limit, so the error has to come from the input running out
    // after three values.
    tables::check("permfix_classmatch", {
        {"huge n with p missing", before + "2000000000\n1 2 3\n", "2 3 1 \n", 1,
         "permfix_classmatch: test case 2: input ends inside the test case (line 6)\n"},
    });
    // k is held to the capacity and not to n, since positions may repeat: with n = 1 the message
    // still says 0..100100.
    tables::check("permfix_dequepair", {
        {"n above the capacity", before + "100101\n", "2 3 1 \n", 1,
         "permfix_dequepair: test case 2: n 100101 is outside 0..100100 (line 5)\n"},
        {"k above the capacity", before + "1\n1\n100101\n", "2 3 1 \n", 1,
         "permfix_dequepair: test case 2: k 100101 is outside 0..100100 (line 7)\n"},
    });
    tables::check("permfix_exhaustive", {
        // every derangement changes all 12 positions: the first in order wins
        {"n at the search bound", "1\n12\n1 2 3 4 5 6 7 8 9 10 11 12\n0\n", "2 1 4 3 6 5 8 7 10 9 12 11 ", 0, ""},
        {"n above the search bound", before + "13\n", "2 3 1 ", 1,
         "permfix_exhaustive: test case 2: n 13 is outside 0..12 (line 5)\n"},
    });
}

}  // namespace
