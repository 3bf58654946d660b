#include "stream.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <poll.h>
#include <unistd.h>

#include "frame/frame.hpp"
#include "workbench.hpp"

namespace workbench {
namespace {

constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL, high = 0x8080808080808080ULL;

// The high bit of each of the eight bytes of w that is white space: a blank
// (0x20) or one of 0x09 to 0x0d, as frame::is_space has it.
std::uint64_t spaces(std::uint64_t w) {
    const std::uint64_t x = w ^ 0x2020202020202020ULL;
    const std::uint64_t blank = ~(((x & low7) + low7) | x) & high;  // exact: no carry crosses a byte
    const std::uint64_t low = w & low7;
    const std::uint64_t from9 = (low + 0x7777777777777777ULL) & high;   // low >= 0x09
    const std::uint64_t from14 = (low + 0x7272727272727272ULL) & high;  // low >= 0x0e
    return blank | (from9 & ~from14 & ~w & high);
}

}  // namespace

stream::stream(int fd, std::size_t chunk) : fd_(fd), buf_(std::max<std::size_t>(chunk, 64)) {}

void stream::pass() {
    if (sink_ < 0) {
        lines_ += static_cast<std::uint64_t>(std::count(buf_.data() + done_, buf_.data() + pos_, '\n'));
        done_ = pos_;
        return;
    }
    // What a failed write did not take stays pending, for another sink.
    while (done_ < pos_) {
        const char* p = buf_.data() + done_;
        const ssize_t w = ::write(sink_, p, pos_ - done_);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) throw std::system_error(errno, std::generic_category());
        lines_ += static_cast<std::uint64_t>(std::count(p, p + w, '\n'));
        done_ += static_cast<std::size_t>(w);
    }
}

void stream::sink(int fd) {
    pass();
    sink_ = fd;
}

std::uint64_t stream::lines() {
    return lines_ + static_cast<std::uint64_t>(std::count(buf_.data() + done_, buf_.data() + pos_, '\n'));
}

bool stream::fill() {
    pass();
    consumed_ += end_;
    pos_ = end_ = done_ = 0;
    last_ = {};
    while (!eof_) {
        if (cancel_ >= 0) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {cancel_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category());
            if (fds[1].revents) throw cancelled{};
        }
        const ssize_t r = ::read(fd_, buf_.data(), buf_.size());
        if (r > 0) {
            end_ = static_cast<std::size_t>(r);
            return true;
        }
        if (r == 0) eof_ = true;
        else if (errno != EINTR) {
            unreadable e;
            e.code = errno;
            e.what = std::string("cannot read the input: ") + std::strerror(e.code);
            throw e;
        }
    }
    return false;
}

bool stream::paused(int ms) {
    while (pos_ < end_ && frame::is_space(buf_[pos_])) ++pos_;  // between tokens: nothing is cut short
    if (pos_ < end_ || eof_) return false;
    pollfd fd{fd_, POLLIN, 0};
    int r;
    while ((r = ::poll(&fd, 1, ms)) < 0 && errno == EINTR) {
    }
    return r == 0;
}

bool stream::skip(std::uint64_t k) {
    if (k == 0) return true;
    for (;;) {
        const char* b = buf_.data();
        std::size_t p = pos_;
        const std::size_t e = end_;
        bool in = in_token_;  // the byte before p belongs to a token that has not ended
        // A token ends at a space whose byte before is no space; the k-th
        // such space is where the skip stops, and it stays unconsumed.
        if constexpr (std::endian::native == std::endian::little) {
            for (; p + 8 <= e; p += 8) {
                std::uint64_t w;
                std::memcpy(&w, b + p, 8);
                const std::uint64_t sp = spaces(w);
                const std::uint64_t word = ~sp & high;
                std::uint64_t ends = sp & ((word << 8) | (in ? 0x80u : 0u));
                const auto c = static_cast<std::uint64_t>(std::popcount(ends));
                if (c >= k) {
                    for (; k > 1; --k) ends &= ends - 1;
                    pos_ = p + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
                    in_token_ = false;
                    return true;
                }
                k -= c;
                in = (word >> 63) != 0;
            }
        }
        for (; p < e; ++p) {
            const bool s = frame::is_space(b[p]);
            if (s && in && --k == 0) {
                pos_ = p;
                in_token_ = false;
                return true;
            }
            in = !s;
        }
        pos_ = p;
        in_token_ = in;
        if (!fill()) {
            // A token that runs to the end of the input ends there.
            const bool ended = in_token_ && --k == 0;
            in_token_ = false;
            return ended;
        }
    }
}

std::optional<std::int64_t> stream::integer() {
    for (;;) {
        while (pos_ < end_ && frame::is_space(buf_[pos_])) ++pos_;
        if (pos_ < end_) break;
        if (!fill()) return std::nullopt;
    }
    std::size_t start = pos_;
    while (pos_ < end_ && !frame::is_space(buf_[pos_]) && pos_ - start <= frame::max_token) ++pos_;
    last_ = std::string_view(buf_.data() + start, pos_ - start);
    in_token_ = false;
    if (pos_ == end_ && !eof_ && last_.size() <= frame::max_token) {
        // The token runs on into the next chunk: keep what the programs
        // would buffer of it and one byte more, and read no further.
        token_.assign(last_);
        while (pos_ == end_ && token_.size() <= frame::max_token && fill()) {
            start = pos_;
            while (pos_ < end_ && !frame::is_space(buf_[pos_]) && token_.size() + (pos_ - start) <= frame::max_token)
                ++pos_;
            token_.append(buf_.data() + start, pos_ - start);
        }
        last_ = token_;
    }
    if (last_.size() > frame::max_token) {
        in_token_ = true;  // cut short: the token goes on
        return std::nullopt;
    }
    try {
        return frame::reader::parse<std::int64_t>(last_);
    } catch (const frame::input_error&) {
        return std::nullopt;
    }
}

void stream::rest() {
    do pos_ = end_;
    while (fill());
}

}  // namespace workbench
