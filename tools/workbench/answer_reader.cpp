/*
 * Gives out a run's output one test case's answer at a time, from a file through a 64 KiB window
 * or straight from memory. The unread bytes are b_[pos_, end_), which line(), numbers() and
 * at_end() all reach through fill(), so a call goes on where the last one left off. Each answer
 * given raises given_; once it equals most_, line() and numbers() return false, which is how a
 * failed test case and stop() end the reading.
 */
#include "answer_reader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "frame/frame.hpp"

namespace workbench {

namespace {

// The test cases `o` answered at most: none from the one its message names.
// A contestant's message is its own affair.
std::size_t most_of(const outcome& o, std::size_t cases) {
    if (o.how != outcome::state::ran) return 0;
    const std::size_t failed = o.contestant ? 0 : failed_case(o);
    // With 5 test cases and a message that names the 3rd, min(5, 2) = 2 answers are given; with
    // none named, all 5.
    return failed != 0 ? std::min(cases, failed - 1) : cases;
}

}  // namespace

answer_reader::answer_reader(const outcome& o, std::size_t cases, const std::string& path)
    : path_(path), buf_(1 << 16), b_(buf_.data()), most_(most_of(o, cases)), last_unended_(o.contestant) {
    if (o.how != outcome::state::ran) return;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw refusal{"cannot read " + path + ": " + std::strerror(errno)};
}

answer_reader::answer_reader(const outcome& o, std::size_t cases)
    : b_(o.r.out.data()), end_(o.r.out.size()), most_(most_of(o, cases)), last_unended_(o.contestant) {}

answer_reader::~answer_reader() {
    if (fd_ >= 0) ::close(fd_);
}

// A moved vector keeps its storage, so b_ can be copied as it stands. fd_ becomes -1 in `other`,
// whose destructor would otherwise close the file under this reader.
answer_reader::answer_reader(answer_reader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), buf_(std::move(other.buf_)), b_(other.b_),
      pos_(other.pos_), end_(other.end_), most_(other.most_), given_(other.given_), last_unended_(other.last_unended_) {}

bool answer_reader::fill() {
    if (pos_ < end_) return true;
    if (fd_ < 0) return false;
    for (;;) {
        const ssize_t r = ::read(fd_, buf_.data(), buf_.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw refusal{"cannot read " + path_ + ": " + std::strerror(errno)};
        pos_ = 0;
        end_ = static_cast<std::size_t>(r);
        return r > 0;
    }
}

bool answer_reader::line(std::string& s) {
    s.clear();
    if (given_ == most_) return false;
    while (fill()) {
        const char* b = b_ + pos_;
        const char* nl = static_cast<const char*>(std::memchr(b, '\n', end_ - pos_));
        if (nl) {
            s.append(b, static_cast<std::size_t>(nl - b));
            pos_ += static_cast<std::size_t>(nl - b) + 1;
            ++given_;
            return true;
        }
        // The next fill() may overwrite the window, so the line's first part is kept in s.
        s.append(b, end_ - pos_);
        pos_ = end_;
    }
    // A line without its newline answers nothing, but for a checker's reading.
    stop();
    if (!last_unended_ || s.empty()) return false;
    ++given_;
    most_ = given_;
    return true;
}

// Uses up the white space it passes, blank lines included, so a line() after it starts at the next
// other byte.
bool answer_reader::at_end() {
    for (; fill(); ++pos_)
        if (!frame::is_space(b_[pos_])) return false;
    return true;
}

bool answer_reader::numbers(std::size_t n, std::vector<i64>& out) {
    out.clear();
    if (given_ == most_) return false;
    std::string token;
    while (out.size() < n) {
        if (at_end()) {
            stop();
            return false;
        }
        token.clear();
        while (fill() && !frame::is_space(b_[pos_]) && token.size() <= frame::max_token) token += b_[pos_++];
        i64 v = 0;
        const auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        // For 12x the conversion stops at x and p falls short of the token's end; a number too
        // large for i64 sets ec.
        if (ec != std::errc{} || p != token.data() + token.size()) {
            stop();
            return false;
        }
        out.push_back(v);
    }
    ++given_;
    return true;
}

}  // namespace workbench
