// The writer on its own: number formatting, buffering, failed writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "frame/output.hpp"

namespace {

// Drives a frame::writer against in-memory files and /dev/full and compares what arrives with what
// was inserted. The helper reads the whole file with pread, which leaves the file offset alone,
// and its lseek leaves that offset at the end, so a look between writes does not make later output
// overwrite earlier bytes.
std::string contents(int fd) {
    std::string s(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
    EXPECT_EQ(pread(fd, s.data(), s.size(), 0), static_cast<ssize_t>(s.size()));
    return s;
}

TEST(Writer, FormatsLikeDefaultInsertionAndKeepsOrderAcrossFlushes) {
    int fd = memfd_create("output", 0);
    std::string expected;
    {
        frame::writer w(fd, 64);  // small buffer: many flushes on the way
        for (int round = 0; round < 50; ++round) {
            // INT64_MIN has no positive counterpart in 64 bits, so formatting by plain negation
            // would overflow. One round is 49 bytes, so the second already crosses the 64-byte
            // buffer in mid-line.
            w.num(INT64_MIN);
            w.put(' ');
            w.num(INT64_MAX);
            w.put(' ');
            w.num(std::int32_t{-7});
            w.str(" ok ");
            w.num(0);
            w.put('\n');
            expected += "-9223372036854775808 9223372036854775807 -7 ok 0\n";
        }
        w.str(std::string(200, 'x'));  // larger than the buffer
        expected += std::string(200, 'x');
        EXPECT_GT(w.pending() + contents(fd).size(), 0u);
        w.flush();
        EXPECT_EQ(w.pending(), 0u);
    }
    EXPECT_EQ(contents(fd), expected);
    close(fd);
}

TEST(Writer, NothingReachesTheDescriptorBeforeTheBufferFillsOrAFlush) {
    int fd = memfd_create("output", 0);
    frame::writer w(fd, 1 << 16);
    w.str("answer\n");
    EXPECT_EQ(contents(fd), "");
    w.flush();
    EXPECT_EQ(contents(fd), "answer\n");
    close(fd);
}

TEST(Writer, AFailedWriteThrowsOnceAndLaterOutputIsDropped) {
    int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    frame::writer w(fd, 64);
    // Five bytes fit the buffer, so the failure surfaces at the flush.
    w.str("lost\n");
    EXPECT_THROW(w.flush(), frame::output_error);
    w.str("more");
    EXPECT_NO_THROW(w.flush());
    close(fd);
}

}  // namespace
