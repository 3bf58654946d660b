#pragma once
// Reader of standard input in large chunks. Tokens are separated by the C
// locale's white space; line breaks count only for the line numbers of error
// messages. An integer token is an optional sign and decimal digits, the
// whole token, within the width asked for.
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "error.hpp"
#include "output.hpp"

namespace frame {

// Longest token the reader buffers where the caller sets no bound.
inline constexpr std::size_t max_token = 1 << 20;

inline constexpr std::array<bool, 256> space_table = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) t[c] = true;
    return t;
}();

inline bool is_space(char c) { return space_table[static_cast<unsigned char>(c)]; }

class reader {
public:
    // The buffer is made at the first read, not here: a reader that is a
    // global is made before main, where a failed allocation could only end
    // the program without a word.
    explicit reader(int fd, std::size_t chunk = 1 << 15) : fd_(fd), chunk_(chunk ? chunk : 1) {}
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;

    // Writer flushed before every read that may block, as a tied stream is.
    void tie(writer* w) { tie_ = w; }

    // Next token, valid until the next call; empty at the end of input.
    // A token longer than max_len is an error. Amortised O(token length).
    std::string_view token(std::size_t max_len = max_token) {
        if (!skip()) {
            token_line_ = end_line();  // an error here names where the input ended
            return {};
        }
        token_line_ = line_;
        ++tokens_;
        std::size_t start = pos_;
        for (;;) {
            pos_ = span_end(pos_);
            if (pos_ - start > max_len) fail("token longer than ", max_len, " bytes");
            if (pos_ < end_) break;
            // The token runs to the end of the buffer: keep it and read on.
            std::size_t len = pos_ - start;
            std::memmove(buf_.data(), buf_.data() + start, len);
            start = 0;
            pos_ = end_ = len;
            if (buf_.size() - end_ < chunk_) buf_.resize(buf_.size() + std::max(buf_.size(), chunk_));
            if (!fill()) break;
        }
        return {buf_.data() + start, pos_ - start};
    }

    // Next token as an integer of type T; fails on a missing token, a token
    // that is not an integer, or one beyond T's range.
    template <std::signed_integral T>
    T integer() {
        // The common token, up to 18 digits and ended by white space inside
        // the buffer, is parsed where it lies; anything else (a long or
        // malformed token, one cut by the buffer's end) takes the general
        // way below, which also words the errors.
        if (skip()) {
            const char* b = buf_.data();
            std::size_t p = pos_;
            const std::size_t e = end_;
            const bool neg = b[p] == '-';
            p += neg || b[p] == '+';
            const std::size_t first = p;
            std::uint64_t mag = 0;
            bool ended = false;  // a byte other than a digit was met
            if constexpr (std::endian::native == std::endian::little) {
                while (!ended && p + 8 <= e && p - first <= 18) {
                    std::uint64_t v = 0;
                    const std::size_t k = digits8(b + p, v);
                    mag = mag * pow10[k] + v;
                    p += k;
                    ended = k < 8;
                }
            }
            for (; !ended && p < e && p - first <= 18; ++p) {
                const unsigned d = static_cast<unsigned char>(b[p]) - unsigned{'0'};
                if (d > 9) break;
                mag = mag * 10 + d;
            }
            const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (neg ? 1 : 0);
            if (p > first && p - first <= 18 && p < e && is_space(b[p]) && mag <= limit) {
                token_line_ = line_;
                ++tokens_;
                pos_ = p;
                using U = std::make_unsigned_t<T>;
                return neg ? static_cast<T>(U(0) - static_cast<U>(mag)) : static_cast<T>(mag);
            }
        }
        return integer_token<T>();
    }

    std::int32_t i32() { return integer<std::int32_t>(); }
    std::int64_t i64() { return integer<std::int64_t>(); }

    // Same, and fails unless lo <= value <= hi; `what` names the field.
    template <std::signed_integral T>
    T integer(T lo, T hi, std::string_view what) {
        const T v = integer<T>();
        if (v < lo || v > hi) check(v, lo, hi, what);  // words the error
        return v;
    }
    std::int32_t i32(std::int32_t lo, std::int32_t hi, std::string_view what) { return integer<std::int32_t>(lo, hi, what); }
    std::int64_t i64(std::int64_t lo, std::int64_t hi, std::string_view what) { return integer<std::int64_t>(lo, hi, what); }

    // Parses a whole token as an integer of type T (see the file comment).
    template <std::signed_integral T>
    static T parse(std::string_view t) {
        std::string_view d = t;
        bool neg = false;
        if (!d.empty() && (d[0] == '+' || d[0] == '-')) {
            neg = d[0] == '-';
            d.remove_prefix(1);
        }
        std::uint64_t mag = 0;
        auto [p, ec] = std::from_chars(d.data(), d.data() + d.size(), mag);
        if (d.empty() || p != d.data() + d.size()) fail("expected an integer, found ", quoted{t});
        using U = std::make_unsigned_t<T>;
        const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (neg ? 1 : 0);
        if (ec == std::errc::result_out_of_range || mag > limit)
            fail(quoted{t}, " is beyond the ", std::numeric_limits<U>::digits, "-bit range");
        return neg ? static_cast<T>(U(0) - static_cast<U>(mag)) : static_cast<T>(mag);
    }

    // Line of the last token read (1-based), or, once a read has found
    // nothing more, the last line of the input.
    long line() const { return token_line_; }
    // True when the input has ended and every byte of it was consumed.
    bool exhausted() const { return eof_ && pos_ == end_; }
    // Tokens read so far.
    std::uint64_t tokens() const { return tokens_; }

private:
    // The general way to an integer: the whole token, then parse.
    template <std::signed_integral T>
    [[gnu::noinline]] T integer_token() {
        std::string_view t = token(max_token);
        if (t.empty()) fail("input ends inside the test case");
        return parse<T>(t);
    }

    // Skips white space, counting line breaks, and reads on as needed;
    // false at the end of input. The common case, one separator inside the
    // buffer, stays inline.
    bool skip() {
        if (pos_ + 1 < end_ && is_space(buf_[pos_]) && !is_space(buf_[pos_ + 1])) {
            line_ += buf_[pos_] == '\n';
            ++pos_;
            return true;
        }
        return skip_run();
    }

    [[gnu::noinline]] bool skip_run() {
        for (;;) {
            const char* b = buf_.data();
            std::size_t p = pos_;
            const std::size_t e = end_;
            long ln = line_;
            for (; p < e && is_space(b[p]); ++p) ln += b[p] == '\n';
            pos_ = p;
            line_ = ln;
            if (p < e) return true;
            pos_ = end_ = 0;
            if (!fill()) return false;
        }
    }

    static constexpr std::uint64_t pow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

    // The leading decimal digits among the 8 bytes at p: their count k
    // (0 to 8) and in `value` the number they spell. Eight bytes at a time,
    // with one branch per token instead of one per digit.
    static std::size_t digits8(const char* p, std::uint64_t& value) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t x = w ^ 0x3030303030303030ULL;  // a digit byte becomes 0..9
        // High bit of each byte that is not a digit: x >= 0x80, or x + 0x76 >= 0x80.
        const std::uint64_t other =
            (((x & 0x7f7f7f7f7f7f7f7fULL) + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
        const std::size_t k = other ? static_cast<std::size_t>(std::countr_zero(other)) / 8 : 8;
        if (k == 0) {
            value = 0;
            return 0;
        }
        // The k digits into the high bytes, zeros in front, then pairs,
        // quads and the eight combined by multiplication.
        std::uint64_t v = x << (64 - 8 * k);
        v = (v * 2561) >> 8;
        v = ((v & 0x00ff00ff00ff00ffULL) * 6553601) >> 16;
        value = ((v & 0x0000ffff0000ffffULL) * 42949672960001ULL) >> 32;
        return k;
    }

    // The line that holds the last byte of the input: a final line break
    // ends its line rather than starting another. Line 1 for empty input.
    long end_line() const { return line_ - (last_ == '\n' ? 1 : 0); }

    // The high bit of each of the 8 bytes of w that is white space: ' ' or
    // '\t'..'\r'. Exact: per byte, x >= n is the high bit of (x & 0x7f) +
    // (0x80 - n), which cannot carry into the next byte; bytes of 0x80 and
    // up are never white space.
    static std::uint64_t spaces8(std::uint64_t w) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
        const std::uint64_t low = w & ~high;
        auto at_least = [low](unsigned n) { return low + (0x80 - n) * ones; };
        const std::uint64_t in = (at_least('\t') & ~at_least('\r' + 1)) | (at_least(' ') & ~at_least(' ' + 1));
        return in & ~w & high;
    }

    // First white space at or after p within the buffer, or end_. Eight
    // bytes at a time, so a long token (a record, a word) costs a step per
    // 8 bytes instead of a branch per byte.
    std::size_t span_end(std::size_t p) const {
        const char* b = buf_.data();
        const std::size_t e = end_;
        if constexpr (std::endian::native == std::endian::little) {
            for (; p + 8 <= e; p += 8) {
                std::uint64_t w;
                std::memcpy(&w, b + p, 8);
                if (const std::uint64_t s = spaces8(w)) return p + static_cast<std::size_t>(std::countr_zero(s)) / 8;
            }
        }
        while (p < e && !is_space(b[p])) ++p;
        return p;
    }

    // Reads more bytes behind end_; false at the end of input.
    bool fill() {
        if (eof_) return false;
        if (buf_.empty()) buf_.resize(chunk_);
        if (tie_) tie_->flush();
        for (;;) {
            ssize_t r = ::read(fd_, buf_.data() + end_, buf_.size() - end_);
            if (r > 0) {
                end_ += static_cast<std::size_t>(r);
                last_ = buf_[end_ - 1];
                return true;
            }
            if (r == 0) break;
            if (errno == EINTR) continue;
            fail("cannot read standard input: ", std::strerror(errno));
        }
        eof_ = true;
        return false;
    }

    int fd_;
    std::size_t chunk_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, end_ = 0;
    long line_ = 1, token_line_ = 1;
    std::uint64_t tokens_ = 0;
    bool eof_ = false;
    char last_ = '\0';  // the last byte read so far
    writer* tie_ = nullptr;
};

// Standard input of every program.
inline reader in{0};

}  // namespace frame
