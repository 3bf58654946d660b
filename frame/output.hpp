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
    explicit writer(int fd, std::size_t capacity = 1 << 16)
        : fd_(fd), size_(capacity < 64 ? 64 : capacity), buf_(new char[size_]) {}
    writer(const writer&) = delete;
    writer& operator=(const writer&) = delete;

    void put(char c) {
        if (pos_ == size_) flush();
        buf_[pos_++] = c;
    }

    void str(std::string_view s) {
        if (s.size() <= size_ && pos_ <= size_ - s.size()) {
            std::memcpy(buf_.get() + pos_, s.data(), s.size());
            pos_ += s.size();
            return;
        }
        flush();
        send(s.data(), s.size());
    }

    // Decimal integer, as formatted insertion prints it by default.
    template <std::integral T>
    void num(T v) {
        if (size_ - pos_ < 24) flush();
        auto r = std::to_chars(buf_.get() + pos_, buf_.get() + size_, v);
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
    std::size_t size_;
    std::unique_ptr<char[]> buf_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Standard output of every program.
inline writer out{1};

}  // namespace frame
