#pragma once
// Runs a built program as a user does: bytes on standard input, standard
// output, standard error and the exit status back. No shell; input and
// output are pumped together, so large outputs cannot deadlock.
//
// Every program starts in a process group of its own, with no signal
// blocked and every signal at its default action, whatever the caller has
// set for itself; the runner knows each group while it runs, so that
// stop_all() can end them all at once.
//
// The programs are started by a small process of the runner's own, the
// spawner (spawner.cpp), made at the first run: so a program's peak memory
// and wall time are its own, however much memory the caller holds, and its
// limits (time, address space, file size) are set in it alone.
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
    bool output_cut = false;  // stopped, or its writes refused, at options::output_limit
    double seconds = 0;   // wall time, from its start to its end
    long peak_kib = 0;    // its own peak resident memory (ru_maxrss)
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
    // The most bytes of standard output and of standard error kept; 0: no
    // bound. A program that writes more into a pipe is stopped there; into
    // standard output's file (stdout_file), its writes past the bound fail
    // (RLIMIT_FSIZE, which binds every file it writes). Either way the
    // result says output_cut.
    std::size_t output_limit = 0;
};

// Kills the process group of every program still running and refuses to
// start any more: the way out of a caller that is being interrupted. Safe
// to call from any thread, and more than once.
void stop_all();

// The spawner's process id, or -1 while there is none: a caller that
// watches its own children tells it from what it started itself.
int spawner_pid();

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
    // Reads the spawner's word that the program has ended, if it is there
    // (or, with `wait`, once it is); false when the spawner is gone.
    bool hear_end(bool wait);
    // Reads what is there of `fd` into `into`, within the output limit;
    // closes it at its end.
    void take(int& fd, std::string& into);

    int pid_ = -1, in_ = -1, out_ = -1, err_ = -1;
    int reply_ = -1;  // the spawner's socket for this run
    bool ended_ = false, cut_ = false;
    std::string got_out_, got_err_;
    result end_;      // the spawner's figures, once ended_
    std::string file_;  // standard output's file, when it has one
    std::size_t most_ = 0;
};

}  // namespace runner
