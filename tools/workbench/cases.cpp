/*
 * Goes through a batch twice over: in_ reads ahead to find where test cases end, then the same
 * bytes are read back by offset and parsed through a scan. count() has to run before each(), since
 * it sets count_ and leaves in_ just past the count. With a spool, in_ copies what it reads there
 * and the second reading comes from that copy; without one it comes from fd_, which must then
 * allow reads at an offset.
 */
#include "cases.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "frame/frame.hpp"
#include "workbench.hpp"

namespace workbench {
namespace {

// About this many bytes of test cases are read back at a time.
constexpr std::uint64_t batch_bytes = 1 << 20;

}  // namespace

template <class F>
auto case_texts::spooling(F step) {
    try {
        return step();
    } catch (const std::system_error& e) {
        throw refusal{"cannot write " + spool_path_ + ": " + std::strerror(e.code().value())};
    }
}

case_texts::case_texts(const format& f, int fd, int spool, std::string spool_path)
    : f_(f), fd_(fd), spool_(spool), spool_path_(std::move(spool_path)), in_(fd) {
    if (spool_ >= 0) in_.sink(spool_);
}

void case_texts::read_back(std::uint64_t from, std::uint64_t to, std::string& text) {
    if (spool_ >= 0) spooling([&] { in_.sink(spool_); });  // what was read so far is in the spool
    const int from_fd = spool_ >= 0 ? spool_ : fd_;
    text.resize(static_cast<std::size_t>(to - from));
    for (std::size_t done = 0; done < text.size();) {
        // pread leaves the descriptor's own position alone, so in_ can go on reading, or the spool
        // be appended to, from where it was. It may return less than asked, hence the loop.
        const ssize_t r = ::pread(from_fd, text.data() + done, text.size() - done, static_cast<off_t>(from + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            const std::string why = r < 0 ? std::strerror(errno) : "it ended early";
            throw refusal{"cannot read back " + (spool_ >= 0 ? spool_path_ : std::string("the input")) + ": " + why};
        }
        done += static_cast<std::size_t>(r);
    }
}

std::int64_t case_texts::count() {
    spooling([&] { return in_.integer(); });  // whatever the first token is, it ends the count's text
    std::string text;
    read_back(0, in_.offset(), text);
    scan s(text);
    try {
        count_ = s.count();
    } catch (const frame::input_error& e) {
        throw bad_input(s, e);
    }
    return count_;
}

void case_texts::each(const std::function<void(scan&)>& one) {
    std::string text;
    std::int64_t k = 0;
    bool& cut = cut_;
    while (k < count_ && cut) {
        const std::uint64_t start = in_.offset();
        // The scan starts in mid-input, so it is told the line it starts at.
        const long line = static_cast<long>(in_.lines()) + 1;
        const std::int64_t first = k + 1;
        do {
            cut = spooling([&] { return f_.next(in_); });
            // The size is tested after a test case is added: with cases of 300000 bytes, 3 make
            // 900000, below 1048576, so a 4th joins them. A larger case makes a batch alone.
            ++k;
        } while (cut && k < count_ && in_.offset() - start < batch_bytes);
        read_back(start, in_.offset(), text);
        scan s(text, line);
        try {
            for (std::int64_t j = first; j <= k; ++j) {
                s.begin(j);
                // `one` must read its test case to the end, as the next begins where the scan
                // stands.
                one(s);
            }
        } catch (const frame::input_error& e) {
            throw bad_input(s, e);
        }
        // What the format cannot cut, the reading refuses; should it not,
        // the test case still is not read past.
        if (!cut) throw refusal{"test case " + std::to_string(k) + ": input ends inside the test case"};
    }
}

// Does nothing after a failed cut, which cut_ remembers from each(). The sink call comes first so
// that the newline lands after the bytes in_ still held.
void case_texts::end_spool() {
    if (spool_ < 0 || !cut_) return;
    spooling([&] { in_.sink(spool_); });
    if (::write(spool_, "\n", 1) != 1) throw refusal{"cannot write " + spool_path_ + ": " + std::strerror(errno)};
}

}  // namespace workbench
