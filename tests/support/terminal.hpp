#pragma once
// A pseudo-terminal for a test: its program's end, handed to a program as a
// standard descriptor, and the test's end, to type into and to read what
// the program wrote there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

namespace terminal {

class pty {
public:
    pty() {
        if (::openpty(&ours_, &theirs_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
        ::fcntl(ours_, F_SETFL, ::fcntl(ours_, F_GETFL) | O_NONBLOCK);
        ::fcntl(ours_, F_SETFD, FD_CLOEXEC);
        ::fcntl(theirs_, F_SETFD, FD_CLOEXEC);
    }
    ~pty() {
        ::close(ours_);
        ::close(theirs_);
    }
    pty(const pty&) = delete;
    pty& operator=(const pty&) = delete;

    // The descriptor to give the program.
    int program_end() const { return theirs_; }

    // The terminal says it is `columns` wide (a new one says nothing: 0).
    void set_width(unsigned short columns) {
        winsize w{};
        w.ws_row = 24;
        w.ws_col = columns;
        if (::ioctl(ours_, TIOCSWINSZ, &w) != 0) throw std::runtime_error("cannot set the terminal's width");
    }

    // Typed on the terminal, as at a keyboard: "\x04" at the start of a
    // line is Ctrl-D, the end of the input.
    void type(std::string_view keys) {
        while (!keys.empty()) {
            const ssize_t w = ::write(ours_, keys.data(), keys.size());
            if (w <= 0) throw std::runtime_error("cannot type on the terminal");
            keys.remove_prefix(static_cast<std::size_t>(w));
        }
    }

    // What was written to the terminal and not yet read (the echo of what
    // was typed too), its line breaks as the terminal shows them ("\r\n").
    std::string screen() {
        std::string s;
        char buf[4096];
        for (ssize_t r; (r = ::read(ours_, buf, sizeof buf)) > 0 || (r < 0 && errno == EINTR);)
            if (r > 0) s.append(buf, static_cast<std::size_t>(r));
        return s;
    }

private:
    int ours_ = -1, theirs_ = -1;
};

}  // namespace terminal
