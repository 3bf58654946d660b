// Each format's case reader over the stream, on the same input read in
// chunks of several sizes: the stream must stop at the same byte and line
// after every test case, wherever the chunks end, in a token, in a run of
// separators or in a length field.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "formats.hpp"
#include "frame/frame.hpp"
#include "stream.hpp"

namespace {

// The stream's own floor is 64 bytes; 65 and 71 put the chunk ends at
// every place of an eight-byte step.
constexpr std::size_t chunks[] = {64, 65, 71, 4096, 1 << 20};

// Where the reading stands after a test case: whether it was read, the
// bytes consumed and the line breaks among them.
using stop = std::tuple<bool, std::uint64_t, std::uint64_t>;

// An input built token by token, with the byte after each test case's last
// token noted: there the reader must stop.
struct input {
    std::mt19937_64 g;
    std::string text;
    std::vector<stop> want;

    explicit input(std::uint64_t seed) : g(seed) {}

    std::uint64_t below(std::uint64_t n) { return g() % n; }

    // Any white space the programs skip, now and then a run longer than a chunk.
    void separate() {
        static const char* const kinds[] = {" ", "\t", "\n", "\r\n", "\v", "\f", "  \n\t\r", "\n\n\n"};
        if (below(20) == 0) {
            for (std::uint64_t i = 1 + below(300); i-- > 0;) text += kinds[below(8)];
        } else {
            text += kinds[below(8)];
        }
    }

    // A token the reader steps over: any bytes but white space, NUL and
    // bytes above 0x7f among them, mostly short, now and then thousands.
    void skipped() {
        separate();
        const std::uint64_t len = 1 + (below(8) == 0 ? below(5000) : below(12));
        for (std::uint64_t i = 0; i < len; ++i) {
            char c;
            do c = static_cast<char>(below(256));
            while (frame::is_space(c));
            text += c;
        }
    }

    // A whole number after `zeros` zeros, no sign.
    void padded(std::uint64_t v, std::size_t zeros) {
        separate();
        text += std::string(zeros, '0') + std::to_string(v);
    }

    // An integer, a sign now and then, up to a few hundred leading zeros.
    void integer(std::int64_t v) {
        separate();
        if (v < 0 || below(4) == 0) text += v < 0 ? '-' : '+';
        const auto magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        text += std::string(below(3) == 0 ? below(300) : 0, '0') + std::to_string(magnitude);
    }

    void ended() { noted(true); }
    // The last test case, which the reader cannot read.
    void unread() { noted(false); }
    void noted(bool read) {
        want.emplace_back(read, text.size(), static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')));
    }
};

// One good test case of `problem`.
void one_case(input& in, std::string_view problem) {
    auto skip = [&](std::int64_t k) {
        for (std::int64_t i = 0; i < k; ++i) in.skipped();
    };
    if (problem == "graph_jumps") {
        const auto n = static_cast<std::int64_t>(in.below(7)), m = static_cast<std::int64_t>(in.below(7));
        in.integer(n);
        in.integer(m);
        skip(n + 3 * m);
    } else if (problem == "permutation") {
        const auto n = static_cast<std::int64_t>(in.below(7)), k = static_cast<std::int64_t>(in.below(5));
        in.integer(n);
        skip(n);
        in.integer(k);
        skip(k);
    } else if (problem == "letter_collapse") {
        // A length no program uses, any 32-bit one.
        in.integer(static_cast<std::int64_t>(in.below(1ULL << 32)) - (1LL << 31));
        skip(1);
    } else {
        // A negative count means no record.
        const std::int64_t n = static_cast<std::int64_t>(in.below(10)) - 3;
        in.integer(n);
        skip(std::max<std::int64_t>(n, 0));
    }
}

// 40 good test cases, the first length of the 40th written in exactly the
// longest token the programs read, then a 41st test case the reader
// cannot read: its tokens end too soon (it consumes the rest), or its first
// length is one byte longer than the programs read (it stops after it).
std::string build(input& in, std::string_view problem, bool too_long) {
    in.integer(41);
    for (int k = 1; k < 40; ++k) {
        one_case(in, problem);
        in.ended();
    }
    // One length of 1, the others 0, and the one token that follows.
    in.padded(1, frame::max_token - 1);
    if (problem == "graph_jumps") in.padded(0, 0);
    in.skipped();
    if (problem == "permutation") in.padded(0, 0);
    in.ended();
    if (too_long) {
        in.padded(1, frame::max_token);
        in.unread();
        in.skipped();
    } else {
        // A length of 4 and one token where more are due; a word's length
        // and no word.
        in.padded(4, 0);
        if (problem == "graph_jumps") in.padded(0, 0);
        if (problem != "letter_collapse") in.skipped();
        in.separate();
        in.unread();
    }
    return in.text;
}

// Where the reading stands after each test case of `text` through `f`,
// read in chunks of `chunk` bytes.
std::vector<stop> stops(const workbench::format& f, const std::string& text, std::size_t chunk) {
    const int fd = memfd_create("input", 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    lseek(fd, 0, SEEK_SET);
    workbench::stream s(fd, chunk);
    std::vector<stop> out;
    const auto count = s.integer();
    for (std::int64_t k = 0; count && k < *count; ++k) {
        const bool read = f.next(s);
        out.emplace_back(read, s.offset(), s.lines());
        if (!read) break;
    }
    close(fd);
    return out;
}

TEST(Formats, SameStopsAtEveryChunkSize) {
    std::uint64_t seed = 1;
    for (const workbench::format& f : workbench::formats())
        for (bool too_long : {false, true}) {
            input in(seed++);
            const std::string text = build(in, f.problem, too_long);
            for (std::size_t chunk : chunks) {
                SCOPED_TRACE(std::string(f.problem) + (too_long ? ", a length too long" : ", ending too soon") +
                             ", chunks of " + std::to_string(chunk));
                const std::vector<stop> got = stops(f, text, chunk);
                EXPECT_EQ(got.size(), in.want.size());
                for (std::size_t k = 0; k < std::min(got.size(), in.want.size()); ++k)
                    EXPECT_EQ(got[k], in.want[k]) << "test case " << k + 1;
            }
        }
}

}  // namespace
