#pragma once
// Runs a built program as a user does: bytes on standard input, standard
// output, standard error and the exit status back. No shell; input and
// output are pumped together, so large outputs cannot deadlock.
//
// Every program starts in a process group of its own, with no signal
// blocked and every signal at its default action, whatever the caller has
// set for itself; the runner knows each group while it runs, so that
// stop_all() can end them all at once.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

struct result {
    std::string out, err;
    int status = -1;      // exit status, or -1 when ended by a signal
    int signal = 0;       // the signal that ended it, or 0
    bool timed_out = false;
    double seconds = 0;   // wall time
    long peak_kib = 0;    // peak resident memory
};

// A limit no run reaches, some 24 days: the most milliseconds that a wait
// for the program takes.
inline constexpr std::chrono::milliseconds no_limit{std::numeric_limits<std::int32_t>::max()};

struct options {
    std::vector<std::string> args;
    std::string cwd;                  // working directory; empty: the caller's
    std::string stdout_file;          // standard output into this file, made or emptied, instead of a pipe
    // The caller's descriptors to hand the program as its standard input,
    // output and error instead of pipes (-1: a pipe).
    int stdin_fd = -1, stdout_fd = -1, stderr_fd = -1;
    bool close_stdout = false;        // start with standard output closed
    bool merge_stderr = false;        // standard error where standard output goes
    std::chrono::milliseconds limit{120000};  // killed after this long
    // Address-space limit of the program (RLIMIT_AS) in bytes; 0: none set.
    // Set in the program alone, never in the caller, whose other threads
    // may be starting programs of their own.
    std::size_t address_space = 0;
    // Told the bytes of input written to the program so far, after every
    // write (a progress line's count).
    std::function<void(std::size_t)> on_written;
};

// Kills the process group of every program still running and refuses to
// start any more: the way out of a caller that is being interrupted. Safe
// to call from any thread, and more than once.
void stop_all();

// Full path of a program of the suite in the build tree.
std::string program(std::string_view name);

// Runs `path` with `input` on its standard input until it ends.
result run(const std::string& path, std::string_view input, const options& opt = {});

// A running program for conversations: write, read what has arrived, close.
class process {
public:
    explicit process(const std::string& path, const options& opt = {});
    ~process();
    process(const process&) = delete;
    process& operator=(const process&) = delete;

    void write(std::string_view bytes);
    // Reads standard output until it holds `n` bytes in all or `wait` passes;
    // returns everything read so far.
    std::string read_stdout(std::size_t n, std::chrono::milliseconds wait);
    void close_input();
    // Closes input, collects the rest and waits for the end.
    result finish();

private:
    void spawn(const std::string& path, const options& opt, int in, int out, int err);
    void fork_limited(const std::string& path, const options& opt, int in, int out, int err);

    int pid_ = -1, in_ = -1, out_ = -1, err_ = -1;
    std::string got_out_, got_err_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds limit_;
    std::function<void(std::size_t)> on_written_;
    std::size_t written_ = 0;
};

}  // namespace runner
