// The reader on its own: token boundaries at every chunk size, integer
// syntax and widths, line numbers, the end of input.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "frame/input.hpp"

namespace {

// A reader over `text`, refilled `chunk` bytes at a time.
struct source {
    // Declared before `r` because members are initialized in declaration order: the descriptor
    // must exist before the reader is built on it. The destructor closes it, so a `source` must
    // outlive every use of its reader.
    int fd;
    frame::reader r;
    source(const std::string& text, std::size_t chunk) : fd(make(text)), r(fd, chunk) {}
    ~source() { close(fd); }
    static int make(const std::string& text) {
        int fd = memfd_create("input", 0);
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
        // returning `int` does not allow.
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        // The write leaves the offset at the end of the file; without the rewind the reader would
        // meet the end of input at once.
        lseek(fd, 0, SEEK_SET);
        return fd;
    }
};

// Turns the outcome into a string to compare: the message of an input_error, or "no error" when
// `f` returns. Exceptions of other types pass through and fail the test.
std::string error_of(auto&& f) {
    try {
        f();
    } catch (const frame::input_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(Reader, TokensAcrossEveryKindOfWhiteSpaceAndChunkSize) {
    const std::string text = " \t12\n-3\v+4\f\r\n0005   x\ty\n\n  last";
    // A chunk of 1 puts a refill between any two bytes, while 65536 takes the whole text at once;
    // the answers must not depend on it.
    for (std::size_t chunk : {1, 2, 3, 5, 7, 64, 65536}) {
        source s(text, chunk);
        EXPECT_EQ(s.r.i32(), 12) << chunk;
        EXPECT_EQ(s.r.i64(), -3);
        EXPECT_EQ(s.r.i32(), 4);
        EXPECT_EQ(s.r.i32(), 5);
        // Only '\n' advances the count: two of them precede 0005, and the \v, \f and \r on the way
        // add nothing.
        EXPECT_EQ(s.r.line(), 3);
        EXPECT_EQ(s.r.token(), "x");
        EXPECT_EQ(s.r.token(), "y");
        EXPECT_EQ(s.r.token(), "last");
        EXPECT_EQ(s.r.line(), 5);
        // At the end of input a plain token() gives an empty string instead of throwing, and the
        // total below stays at the seven real tokens.
        EXPECT_EQ(s.r.token(), "");
        EXPECT_TRUE(s.r.exhausted());
        EXPECT_EQ(s.r.tokens(), 7u);
    }
}

// Every byte value at every place of an 8-byte word, beside bytes that
// are and are not white space: a token ends exactly at white space.
TEST(Reader, EveryByteEndsATokenOnlyIfItIsWhiteSpace) {
    for (int c = 0; c < 256; ++c)
        for (std::size_t at = 0; at < 17; ++at)
            for (char filler : {'x', '\x7f', '\x80', '\xff', '\x08', '\x0e', '\x1f', '!'}) {
                // Always 18 bytes, with `c` at offset `at`: 0 to 16 takes it through each place of
                // two 8-byte words and into a third.
                const std::string word = std::string(at, filler) + static_cast<char>(c) + std::string(17 - at, filler);
                source s(word + "\n", 65536);
                const std::string_view t = s.r.token();
                // White space at offset 5 leaves the five fillers before it as the token; at
                // offset 0 it is skipped as leading space, and the 17 fillers after it are the
                // token.
                if (frame::is_space(static_cast<char>(c)))
                    EXPECT_EQ(t, at ? word.substr(0, at) : word.substr(1)) << c << " at " << at;
                else
                    EXPECT_EQ(t, word) << c << " at " << at;
            }
}

TEST(Reader, IntegerSyntaxAndWidths) {
    struct row {
        const char* token;
        long long i32;  // expected value, or 0 with an error
        // Null where the parse must succeed; otherwise a fragment the message must contain, and
        // the value beside it is not looked at.
        const char* i32_error;
        long long i64;
        const char* i64_error;
    };
    const row rows[] = {
        {"0", 0, nullptr, 0, nullptr},
        {"+0", 0, nullptr, 0, nullptr},
        {"-0", 0, nullptr, 0, nullptr},
        {"000000000000000000000000000042", 42, nullptr, 42, nullptr},
        {"2147483647", 2147483647, nullptr, 2147483647, nullptr},
        {"-2147483648", -2147483648LL, nullptr, -2147483648LL, nullptr},
        {"2147483648", 0, "beyond the 32-bit range", 2147483648LL, nullptr},
        {"-2147483649", 0, "beyond the 32-bit range", -2147483649LL, nullptr},
        {"9223372036854775807", 0, "beyond", INT64_MAX, nullptr},
        {"-9223372036854775808", 0, "beyond", INT64_MIN, nullptr},
        {"9223372036854775808", 0, "beyond", 0, "beyond the 64-bit range"},
        {"99999999999999999999999", 0, "beyond", 0, "beyond the 64-bit range"},
        {"+", 0, "expected an integer", 0, "expected an integer"},
        {"-", 0, "expected an integer", 0, "expected an integer"},
        {"--1", 0, "expected an integer", 0, "expected an integer"},
        {"+-1", 0, "expected an integer", 0, "expected an integer"},
        {"12abc", 0, "expected an integer, found \"12abc\"", 0, "expected an integer"},
        {"1e5", 0, "expected an integer", 0, "expected an integer"},
        {"0x10", 0, "expected an integer", 0, "expected an integer"},
        {"3.0", 0, "expected an integer", 0, "expected an integer"},
        {"99999999999999999999x", 0, "expected an integer", 0, "expected an integer"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.token);
        if (r.i32_error) {
            // A parse that wrongly succeeds fails here too, since "no error" contains none of the
            // fragments.
            EXPECT_NE(error_of([&] { frame::reader::parse<std::int32_t>(r.token); }).find(r.i32_error), std::string::npos);
        } else {
            EXPECT_EQ(frame::reader::parse<std::int32_t>(r.token), r.i32);
        }
        if (r.i64_error) {
            EXPECT_NE(error_of([&] { frame::reader::parse<std::int64_t>(r.token); }).find(r.i64_error), std::string::npos);
        } else {
            EXPECT_EQ(frame::reader::parse<std::int64_t>(r.token), r.i64);
        }
    }
}

TEST(Reader, NonPrintableBytesAreQuotedOnOneLine) {
    // The explicit length keeps the zero byte and what follows; built from the bare literal, the
    // string would end after "a".
    std::string tok("a\0b\x80", 4);
    EXPECT_EQ(error_of([&] { frame::reader::parse<std::int32_t>(tok); }), "expected an integer, found \"a\\x00b\\x80\"");
    // Printable ASCII is 0x20 to 0x7e; its edges, DEL among them, and the
    // quote and backslash, which would make the quoting ambiguous.
    const struct {
        std::string token, quoted;
    } edges[] = {{"\x1f", "\"\\x1f\""}, {"!", "\"!\""},   {"~", "\"~\""},         {"\x7f", "\"\\x7f\""},
                 {"\xff", "\"\\xff\""}, {"\"", "\"\\x22\""}, {"\\", "\"\\x5c\""}, {"a\x7f" "b", "\"a\\x7fb\""}};
    for (const auto& e : edges) EXPECT_EQ(frame::quote(e.token), e.quoted) << e.token;
    // 100 digits and a letter make 101 bytes: a long token is cut in the message, which gives its
    // full length instead.
    std::string big(100, '7');
    big += 'z';
    EXPECT_NE(error_of([&] { frame::reader::parse<std::int32_t>(big); }).find("... (101 bytes)"), std::string::npos);
}

TEST(Reader, EndOfInputInsideATestCase) {
    source s("5\n", 3);
    EXPECT_EQ(s.r.i32(), 5);
    EXPECT_EQ(error_of([&] { s.r.i32(); }), "input ends inside the test case");
    EXPECT_EQ(s.r.line(), 1);
}

TEST(Reader, LongTokensSpanChunksAndRespectTheirBound) {
    // Leading zeros count neither towards the range nor against a length limit: 100002 characters,
    // read 7 bytes at a time, still give 17.
    std::string zeros(100000, '0');
    source s(zeros + "17 " + std::string(20, 'w') + " " + std::string(21, 'w'), 7);
    EXPECT_EQ(s.r.i64(), 17);
    // The bound is inclusive: 20 bytes pass, 21 throw.
    EXPECT_EQ(s.r.token(20), std::string(20, 'w'));
    EXPECT_EQ(error_of([&] { s.r.token(20); }), "token longer than 20 bytes");
}

TEST(Reader, RangeChecksNameTheField) {
    source s("7 -1", 64);
    EXPECT_EQ(error_of([&] { s.r.i32(1, 5, "edge endpoint"); }), "edge endpoint 7 is outside 1..5");
    // The rejected 7 was consumed, so this call reads -1, which equals the lower bound and is
    // accepted.
    EXPECT_EQ(s.r.i64(-1, 0, "x"), -1);
}

}  // namespace
