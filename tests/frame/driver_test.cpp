// The six driver variants seen from outside, through the probe programs:
// the count, the loop, the run report, the error contract, flushing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "runner.hpp"
#include "support/report.hpp"

namespace {

using namespace std::chrono_literals;
using report::is_report;

std::string probe(char v) { return std::string(PROBE_DIR) + "/probe_" + v; }
bool wide(char v) { return v == 'D' || v == 'F'; }
bool reports(char v) { return v == 'A'; }
bool tied(char v) { return v == 'E' || v == 'F'; }

class Variant : public testing::TestWithParam<char> {};

TEST_P(Variant, CountsThatRunNoTestCase) {
    const char v = GetParam();
    for (const char* input : {"", " \n\t ", "\r\n\v\f", "0", "0\n1 5\n", "-3\n1 5\n", "-2147483648", "+0 garbage"}) {
        SCOPED_TRACE(input);
        auto r = runner::run(probe(v), input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        if (reports(v))
            EXPECT_TRUE(is_report(r.err)) << r.err;
        else
            EXPECT_EQ(r.err, "");
    }
}

// A first token that is not an integer is damage, not an empty batch:
// nothing on standard output, no run report, the token quoted.
TEST_P(Variant, DamagedCountIsAnError) {
    const char v = GetParam();
    const struct {
        std::string input;
        std::string err;
    } rows[] = {
        {"hello world", "probe: count of test cases: expected an integer, found \"hello\" (line 1)\n"},
        {"12abc\n1 5\n", "probe: count of test cases: expected an integer, found \"12abc\" (line 1)\n"},
        {"1,\n1 5\n", "probe: count of test cases: expected an integer, found \"1,\" (line 1)\n"},
        {"\xef\xbb\xbf" "1\n1 5\n", "probe: count of test cases: expected an integer, found \"\\xef\\xbb\\xbf1\" (line 1)\n"},
        {"\n\n  -\n", "probe: count of test cases: expected an integer, found \"-\" (line 3)\n"},
        // DEL is no printable byte: quoted, so the line stays plain text.
        {"1\x7f\n1 5\n", "probe: count of test cases: expected an integer, found \"1\\x7f\" (line 1)\n"},
    };
    for (const auto& x : rows) {
        SCOPED_TRACE(x.input);
        auto r = runner::run(probe(v), x.input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, x.err);
    }
}

TEST_P(Variant, AnswersEveryTestCaseAndIgnoresWhatFollows) {
    const char v = GetParam();
    auto r = runner::run(probe(v), "3\r\n2 1 2\n0\n\n1\n-5 trailing words 1 2 3");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3\n0\n-5\n");
    EXPECT_EQ(reports(v), is_report(r.err)) << r.err;
}

TEST_P(Variant, BadInputEndsWithOneMessageAfterTheEarlierAnswers) {
    const char v = GetParam();
    struct row {
        const char* input;
        const char* out;
        const char* err;
    };
    const row rows[] = {
        {"3\n1 5\n2 7 x\n1 1\n", "5\n", "probe: test case 2: expected an integer, found \"x\" (line 3)\n"},
        {"2\n1 5\n2 7", "5\n", "probe: test case 2: input ends inside the test case (line 3)\n"},
        {"3\n1 5\n", "5\n", "probe: test case 2: input ends before the test case (line 2)\n"},
        // At the end of input the message names the last line, not the
        // line of the last token.
        {"2\n1 5\n2 7\n\n\n", "5\n", "probe: test case 2: input ends inside the test case (line 5)\n"},
        {"3\n1 5\n \n\t", "5\n", "probe: test case 2: input ends before the test case (line 4)\n"},
        {"1\n1 2147483648", "", "probe: test case 1: \"2147483648\" is beyond the 32-bit range (line 2)\n"},
        {"1\n-1", "", "probe: test case 1: k -1 is outside 0..1000000 (line 2)\n"},
        {"99999999999999999999 1 1", "", "probe: count of test cases: \"99999999999999999999\" is beyond the 64-bit range (line 1)\n"},
    };
    for (const row& x : rows) {
        SCOPED_TRACE(x.input);
        auto r = runner::run(probe(v), x.input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, x.out);
        const std::string err = x.err;
        if (!wide(v) && err.find("64-bit") != std::string::npos)
            EXPECT_EQ(r.err, "probe: count of test cases: \"99999999999999999999\" is beyond the 32-bit range (line 1)\n");
        else
            EXPECT_EQ(r.err, err);  // no run report after an error
    }
}

TEST_P(Variant, CountWidth) {
    const char v = GetParam();
    auto r = runner::run(probe(v), "2147483648\n1 4\n");
    if (wide(v)) {
        EXPECT_EQ(r.out, "4\n");
        EXPECT_EQ(r.err, "probe: test case 2: input ends before the test case (line 2)\n");
    } else {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "probe: count of test cases: \"2147483648\" is beyond the 32-bit range (line 1)\n");
    }
    EXPECT_EQ(r.status, 1);
}

TEST_P(Variant, TiedVariantsAnswerAPeerThatWaits) {
    const char v = GetParam();
    runner::process p(probe(v));
    p.write("2\n1 7\n");
    // A tied variant flushes before it blocks on the second test case; the
    // others keep their answer buffered until the run ends.
    const std::string early = p.read_stdout(2, tied(v) ? 10000ms : 300ms);
    EXPECT_EQ(early, tied(v) ? "7\n" : "");
    p.write("1 8\n");
    auto r = p.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "7\n8\n");  // the early answer, then the rest
}

TEST_P(Variant, LostOutputIsAnError) {
    const char v = GetParam();
    for (bool closed : {false, true}) {
        runner::options o;
        o.stdout_file = "/dev/full";
        o.close_stdout = closed;
        auto r = runner::run(probe(v), "1\n1 5\n", o);
        EXPECT_EQ(r.status, 1) << closed;
        EXPECT_NE(r.err.find("probe: cannot write standard output: "), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Driver, Variant, testing::Values('A', 'B', 'C', 'D', 'E', 'F'),
                         [](const auto& info) { return std::string(1, info.param); });

TEST(VariantA, ReportFollowsEveryAnswerOnTheSameStream) {
    runner::options o;
    o.merge_stderr = true;
    std::string input = "2000\n";
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        input += "1 " + std::to_string(i) + "\n";
        expected += std::to_string(i) + "\n";
    }
    auto r = runner::run(probe('A'), input, o);
    EXPECT_EQ(r.status, 0);
    ASSERT_GT(r.out.size(), expected.size());
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_TRUE(is_report(r.out.substr(expected.size()))) << r.out.substr(expected.size());
}

// The report's milliseconds are the run's: no more than the wall time seen
// around it, and about the 300 ms it waited for its second test case at
// least (less its start-up, which may still run as the wait begins).
// Microseconds, or seconds, in their place fail one of the two.
TEST(VariantA, ReportedMillisecondsLieWithinTheRun) {
    const auto before = std::chrono::steady_clock::now();
    runner::process p(probe('A'));
    p.write("2\n1 7\n");
    std::this_thread::sleep_for(300ms);
    p.write("1 8\n");
    const runner::result r = p.finish();
    const auto around =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(is_report(r.err)) << r.err;
    const std::string_view time = "\nExecution time: ";
    const long long ms = std::stoll(r.err.substr(r.err.find(time) + time.size()));
    EXPECT_GE(ms, 200) << r.err;
    EXPECT_LE(ms, around) << r.err;
}

}  // namespace
