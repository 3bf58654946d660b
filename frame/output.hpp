#pragma once
// Buffered writer of standard output. Numbers go through std::to_chars into
// one buffer that reaches the file descriptor only when it fills or on
// flush(). A failed write throws output_error: output is never lost silently.
#include <cerrno>
#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <memory>

#include "error.hpp"

namespace frame {

class writer {
public:
    // The buffer is made at the first write, not here: a writer that is a
    // global is made before main, where a failed allocation could only end
    // the program without a word.
    explicit writer(int fd, std::size_t capacity = 1 << 15) : fd_(fd), size_(capacity < 64 ? 64 : capacity) {}
    writer(const writer&) = delete;
    writer& operator=(const writer&) = delete;

    void put(char c) {
        if (pos_ == cap_) make_room();
        buf_[pos_++] = c;
    }

    void str(std::string_view s) {
        if (s.size() <= cap_ - pos_) {
            std::memcpy(buf_.get() + pos_, s.data(), s.size());
            pos_ += s.size();
            return;
        }
        if (!buf_ && s.size() <= size_) {
            make_room();
            str(s);
            return;
        }
        flush();
        send(s.data(), s.size());
    }

    // Decimal integer, as formatted insertion prints it by default.
    template <std::integral T>
    void num(T v) {
        if (cap_ - pos_ < 24) make_room();
        auto r = std::to_chars(buf_.get() + pos_, buf_.get() + cap_, v);
        pos_ = static_cast<std::size_t>(r.ptr - buf_.get());
    }

    // Hands everything buffered to the descriptor.
    void flush() {
        std::size_t n = pos_;
        pos_ = 0;
        send(buf_.get(), n);
    }

    // Bytes still waiting in the buffer.
    std::size_t pending() const { return pos_; }

private:
    // Makes the buffer at the first write, later empties it.
    void make_room() {
        if (buf_) {
            flush();
            return;
        }
        buf_.reset(new char[size_]);
        cap_ = size_;
    }

    void send(const char* p, std::size_t n) {
        if (failed_) return;  // already reported once; later output is dropped
        while (n > 0) {
            ssize_t w = ::write(fd_, p, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                failed_ = true;
                throw output_error(errno);
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
    }

    int fd_;
    std::size_t size_;             // capacity of the buffer once made
    std::unique_ptr<char[]> buf_;  // made at the first write
    std::size_t cap_ = 0;          // capacity of buf_: 0 until it is made
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Standard output of every program.
inline writer out{1};

}  // namespace frame
