#pragma once
// One line on standard error that shows how far a long piece of work has
// come, redrawn a few times a second in place and erased when the work is
// done; cut to the terminal's width between words. Only when standard error is a terminal: otherwise nothing at all is
// written, so logs and tests see no change.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace workbench {

class progress {
public:
    // `line(seconds)` says how far the work is after `seconds`. It is called
    // on a thread of its own, so it may read only what is safe to read
    // there while the work goes on (atomics).
    explicit progress(std::function<std::string(double seconds)> line);
    // Erases the line.
    ~progress();
    progress(const progress&) = delete;
    progress& operator=(const progress&) = delete;

    // True when standard error is a terminal, where the line is shown.
    static bool shown();

private:
    void draw_until_done();

    std::function<std::string(double)> line_;
    std::chrono::steady_clock::time_point start_;
    std::mutex m_;
    std::condition_variable wake_;
    bool done_ = false;
    bool drawn_ = false;  // a line stands on the terminal
    std::thread drawer_;
};

// Back to the start of the line, and everything after the cursor erased:
// how a progress line is drawn over, and how it goes.
inline constexpr std::string_view erase_line = "\r\033[K";

// A count of bytes for a progress line: "512 bytes", "12.3 kB", "4.5 MB".
std::string bytes_text(double bytes);

}  // namespace workbench
