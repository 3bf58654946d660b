// The progress line: a thread that redraws it four times a second.
#include "progress.hpp"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "frame/frame.hpp"

namespace workbench {
namespace {

constexpr auto period = std::chrono::milliseconds(250);

// The terminal's width as it is now (80 where it says none) less one, so
// that the line never wraps.
std::size_t room() {
    winsize w{};
    if (::ioctl(2, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col - 1u;
    return 79;
}

// `line` cut to at most `room` columns, never inside a word: after the last
// of its comma-separated parts that fits whole, or where none does, after
// the last word that fits; empty when its first word is wider than that.
std::string fitted(std::string line, std::size_t room) {
    if (line.size() <= room) return line;
    std::size_t cut = line.rfind(", ", room);
    if (cut == std::string::npos) cut = line.rfind(' ', room);
    line.resize(cut == std::string::npos ? 0 : cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

bool progress::shown() { return ::isatty(2) == 1; }

progress::progress(std::function<std::string(double)> line)
    : line_(std::move(line)), start_(std::chrono::steady_clock::now()) {
    if (!shown()) return;
    // Signals stay with the tool's own thread: the drawer blocks them all,
    // taking the mask it is started with.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    drawer_ = std::thread([this] { draw_until_done(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

progress::~progress() {
    if (!drawer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_);
        done_ = true;
    }
    wake_.notify_one();
    drawer_.join();
    if (drawn_) frame::detail::write_all(2, erase_line);
}

void progress::draw_until_done() {
    std::unique_lock<std::mutex> lock(m_);
    // The first line only after a moment: work done by then needs none.
    while (!wake_.wait_for(lock, period, [this] { return done_; })) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        frame::detail::write_all(2, std::string(erase_line) + fitted(line_(s), room()));
        drawn_ = true;
    }
}

std::string bytes_text(double bytes) {
    char buf[32];
    if (bytes < 1e3)
        std::snprintf(buf, sizeof buf, "%.0f bytes", bytes);
    else
        std::snprintf(buf, sizeof buf, "%.1f %s", bytes < 1e6 ? bytes / 1e3 : bytes / 1e6, bytes < 1e6 ? "kB" : "MB");
    return buf;
}

}  // namespace workbench
