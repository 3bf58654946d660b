// topsolvers_map and topsolvers_table: the logs that matter, exact bytes, and
// their bad inputs; shared rows where the two read the format alike.
#include <chrono>
#include <string>

#include "support/tables.hpp"

namespace {

// The programs that must agree byte for byte: a loop over this array runs the same rows or
// dialogue against both. An expectation that holds for one program alone belongs in a
// tables::check call naming that program, as a row added to a shared loop would fail for the
// other.
const char* const both[] = {"topsolvers_map", "topsolvers_table"};

// The expected value is how many participants reach the largest set of distinct accepted letters.
// In "A and B against C", 0001 holds two letters and 0002 one, so one participant is at the top
// and the answer is 1. When no letter is accepted the largest size is zero and every distinct
// participant ties, so 0001, 0002, 0001, 0003 give 3, and a log without records gives 0.
TEST(TopSolvers, Cases) {
    // A hexadecimal escape in a literal swallows every hex digit after it, so a row may follow
    // \x01 with "OK" but not directly with a letter from A to F.
    const std::vector<tables::row> rows = {
        {"no records", "1\n0\n", "0\n"},
        {"negative n reads no record", "2\n-3\n1 0001-A-OK\n", "0\n1\n"},
        {"nobody accepted: distinct participants", "1\n4 0001-A-WA 0002-B-TL 0001-C-RE 0003-A-CE\n", "3\n"},
        {"one letter accepted twice counts once", "1\n3 0001-A-OK 0001-A-OK 0002-B-OK\n", "2\n"},
        {"a participant with no accepted letter does not count", "1\n3 0001-A-OK 0002-A-WA 0002-B-WA\n", "1\n"},
        {"A and B against C", "1\n3 0001-A-OK 0001-B-OK 0002-C-OK\n", "1\n"},
        {"three with two letters, one with one",
         "1\n7 0001-A-OK 0001-B-OK 0002-C-OK 0002-D-OK 0003-E-OK 0003-A-OK 0004-F-OK\n", "3\n"},
        {"the verdict is compared exactly", "1\n5 0001-A-ok 0002-A-Ok 0003-A-oK 0004-A-KO 0005-A-O\xcb\n", "5\n"},
        {"one exact verdict among near misses", "1\n3 0001-A-Ok 0002-B-OK 0003-C-ok\n", "1\n"},
        {"numbers 0000 and 9999 count", "1\n3 0000-A-OK 9999-B-OK 5000-C-WA\n", "2\n"},
        {"separators are never examined", "1\n2 0001xAyOK 0001?B\x01OK\n", "1\n"},
        {"accepted letter outside A to F adds nothing", "1\n3 0001-G-OK 0002-a-OK 0003-A-WA\n", "3\n"},
        {"accepted letter outside A to F beside a real one", "1\n2 0001-G-OK 0002-A-OK\n", "1\n"},
        {"one participant accepted for all six letters",
         "1\n8 0001-A-OK 0001-B-OK 0001-C-OK 0001-D-OK 0001-E-OK 0001-F-OK 0002-A-OK 0002-B-OK\n", "1\n"},
        {"two participants accepted for all six letters",
         "1\n12 0001-A-OK 0001-B-OK 0001-C-OK 0001-D-OK 0001-E-OK 0001-F-OK "
         "0002-F-OK 0002-E-OK 0002-D-OK 0002-C-OK 0002-B-OK 0002-A-OK\n",
         "2\n"},
        {"all at five letters",
         "1\n10 0001-A-OK 0001-B-OK 0001-C-OK 0001-D-OK 0001-E-OK 0002-B-OK 0002-C-OK 0002-D-OK 0002-E-OK 0002-F-OK\n",
         "2\n"},
        {"test cases are independent", "3\n2 0001-A-OK 0002-A-OK\n2 0003-B-WA 0004-B-WA\n1 0001-C-OK\n", "2\n2\n1\n"},
        {"records of the same prefix are read alike by both", "1\n2 x0001-A-OK x0001-B-OK\n", "1\n"},
        {"line breaks carry no meaning", "1 2\n0001-A-OK\n\n\t0002-A-OK", "2\n"},
        {"count 0", "0\n1 0001-A-OK\n", ""},
    };
    for (const char* prog : both) {
        SCOPED_TRACE(prog);
        tables::check(prog, rows);
    }
}

// Where the two differ: the map tells participants apart by all but the last
// five characters of a record, the table by the participant number alone.
TEST(TopSolvers, LongerRecords) {
    // Dropping the last five characters leaves x0001 and y0001, two participants with one letter
    // each, so 2. The number alone is 0001 for both, one participant with A and B, so 1.
    const std::string log = "1\n2 x0001-A-OK y0001-B-OK\n";
    tables::check("topsolvers_map", {
        {"text before the number makes another participant", log, "2\n"},
        {"the key is all but the last five characters", "1\n2 0001-A-OK 0001+B+OK\n", "1\n"},
        {"a sign is part of the text", "1\n2 +001-A-OK -001-B-OK\n", "2\n"},
    });
    // The number is found from the record's end, so prefixes of different lengths still give 0001
    // twice. With nothing accepted, the two distinct numbers are the answer.
    tables::check("topsolvers_table", {
        {"text before the number is ignored", log, "1\n"},
        {"distinct numbers whatever comes first", "1\n3 a0001-A-WA bb0001-B-WA 0002-C-WA\n", "2\n"},
    });
}

TEST(TopSolvers, BadInput) {
    const std::string before = "2\n1 0001-A-OK\n";  // one good test case first
    for (const char* prog : both) {
        SCOPED_TRACE(prog);
        const std::string p = prog;
        // Each row gives the name, input, standard output, exit status and standard error, in that
        // order.
        tables::check(prog, {
            {"record of eight characters", before + "2 0001-A-OK 001-A-OK\n", "1\n", 1,
             p + ": test case 2: record \"001-A-OK\" is shorter than nine characters (line 3)\n"},
            {"input ends inside the log", before + "3 0001-A-OK\n0002-A-OK\n", "1\n", 1,
             p + ": test case 2: input ends inside the test case (line 4)\n"},
            {"input ends before the test case", before, "1\n", 1,
             p + ": test case 2: input ends before the test case (line 2)\n"},
            {"n not a number", before + "two 0001-A-OK\n", "1\n", 1,
             p + ": test case 2: expected an integer, found \"two\" (line 3)\n"},
        });
    }
    // 2147483648 is one more than the largest signed 32-bit value. In the count it fails before
    // any test case, so nothing is printed and the message names no test case.
    tables::check("topsolvers_map", {
        {"n beyond 32 bits", before + "2147483648 0001-A-OK\n", "1\n", 1,
         "topsolvers_map: test case 2: \"2147483648\" is beyond the 32-bit range (line 3)\n"},
        {"count beyond 32 bits", "2147483648\n", "", 1,
         "topsolvers_map: count of test cases: \"2147483648\" is beyond the 32-bit range (line 1)\n"},
    });
    // The same n passes here and the failure comes only when the records run out. The signed rows
    // carry the verdict WA, so the number is checked even where no letter is accepted.
    tables::check("topsolvers_table", {
        {"n beyond 32 bits is read, then the log is short", before + "2147483648 0001-A-OK\n", "1\n", 1,
         "topsolvers_table: test case 2: input ends inside the test case (line 3)\n"},
        {"letter in the number", before + "2 0001-A-OK 00x1-A-OK\n", "1\n", 1,
         "topsolvers_table: test case 2: participant number \"00x1\" is not four decimal digits (line 3)\n"},
        {"signed number", before + "1 +001-A-WA\n", "1\n", 1,
         "topsolvers_table: test case 2: participant number \"+001\" is not four decimal digits (line 3)\n"},
        {"negative number", before + "1 -001-A-WA\n", "1\n", 1,
         "topsolvers_table: test case 2: participant number \"-001\" is not four decimal digits (line 3)\n"},
        {"hexadecimal number behind a prefix", before + "2 0001-A-OK ab0x1F-A-OK\n", "1\n", 1,
         "topsolvers_table: test case 2: participant number \"0x1F\" is not four decimal digits (line 3)\n"},
    });
}

// Both flush each answer before they wait for more input, so a peer that
// sends one test case at a time gets each answer in turn.
TEST(TopSolvers, AnswersBeforeTheNextTestCase) {
    for (const char* prog : both) {
        SCOPED_TRACE(prog);
        runner::process p(runner::program(prog));
        // The count promises two test cases but only the first is sent, so a program that held its
        // answer back until more input came would leave the read below without it.
        p.write("2\n2 0001-A-OK 0002-A-OK\n");
        EXPECT_EQ(p.read_stdout(2, std::chrono::seconds(10)), "2\n");
        p.write("1 0003-B-WA\n");
        // The length and the expected text cover the output from the start, both answers together,
        // not just the new one.
        EXPECT_EQ(p.read_stdout(4, std::chrono::seconds(10)), "2\n1\n");
        auto r = p.finish();
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

}  // namespace
