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
//
// Untrusted code (options::untrusted: a program from outside the suite)
// runs under a keeper of its run: in user, PID and mount namespaces of its
// own where the kernel allows them, else under a keeper that is a
// subreaper (isolation() says which). Either way it starts in an empty
// private directory, which is also its TMPDIR and is gone after the run;
// its whole tree ends with the run and is bound as a whole (time, CPU
// time, resident memory, tasks); and the runner keeps a deadline of its
// own past the spawner's, so that a program that stops the processes
// above it cannot stop the clock.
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
    bool timed_out = false;   // over options::limit, wall time
    bool cpu_out = false;     // over options::cpu, its tree's CPU time
    bool memory_out = false;  // its tree's resident memory over options::memory
    bool processes_out = false;  // its tree's tasks over options::processes
    bool output_cut = false;  // stopped, or its writes refused, at options::output_limit
    bool error_cut = false;   // standard error past options::error_limit, the rest read and dropped
    double seconds = 0;   // wall time, from its start to its end
    long peak_kib = 0;    // its own peak resident memory (ru_maxrss)
    long tree_peak_kib = 0;  // the largest resident sum of its tree seen (untrusted runs; 0: none seen)
    double cpu_seconds = 0;  // the CPU time of its tree, as far as it was seen
    // Its spawner went before the run was over, and the run with it: what
    // it did tells nothing of the program (another program stopped the
    // spawner where only a subreaper keeps the runs).
    bool lost = false;
};

// A limit no run reaches, some 24 days: the most milliseconds that a wait
// for the program takes.
inline constexpr std::chrono::milliseconds no_limit{std::numeric_limits<std::int32_t>::max()};

struct options {
    std::vector<std::string> args;
    std::string cwd;                  // working directory; empty: the caller's (untrusted: where its private one goes)
    std::string stdout_file;          // standard output into this file, made or emptied, instead of a pipe
    // The caller's descriptors to hand the program as its standard input,
    // output and error instead of pipes (-1: a pipe).
    int stdin_fd = -1, stdout_fd = -1, stderr_fd = -1;
    // A descriptor whose bytes, from its offset to its end, run() feeds to
    // the program through its standard input's pipe (-1: none): so that
    // the program holds a pipe, never the caller's file.
    int stdin_feed = -1;
    bool close_stdout = false;        // start with standard output closed
    bool merge_stderr = false;        // standard error where standard output goes
    std::chrono::milliseconds limit{120000};  // killed after this long
    // Address-space limit of the program (RLIMIT_AS) in bytes; 0: none set.
    // Set in the program alone, never in the caller, whose other threads
    // may be starting programs of their own.
    std::size_t address_space = 0;
    // The most bytes of standard output kept; 0: no bound. A program that
    // writes more into a pipe is stopped there; into a file (stdout_file,
    // or a regular file as stdout_fd), its writes past the bound fail
    // (RLIMIT_FSIZE, which binds every file it writes). Either way the
    // result says output_cut.
    std::size_t output_limit = 0;
    // The most bytes of standard error (a pipe) kept; 0: no bound. The rest
    // is read and dropped, never stopping the program; the result says
    // error_cut.
    std::size_t error_limit = 0;
    // CPU time of the program, set hard (RLIMIT_CPU, whole seconds, in each
    // process) and, when untrusted, of its whole tree; 0: none.
    std::chrono::milliseconds cpu{0};

    // Untrusted code: see above. Its working directory is a private one
    // (a file system of its own over `hide` in namespaces, else a fresh
    // directory in `hide`), whatever `cwd` says.
    bool untrusted = false;
    std::string hide;          // the caller's directory it must not see; empty: cwd, or a fresh one
    std::size_t memory = 0;    // resident bytes of its whole tree, files of its private one included; 0: none
    unsigned processes = 0;    // tasks of its whole tree; 0: none
};

// How untrusted code runs on this machine, as one line: "namespaces: ..."
// or "subreaper: ..." and why. Tried once, at the first call; the
// environment variable RUNNER_ISOLATION=subreaper asks for the second.
const std::string& isolation();
// True when isolation() is by namespaces.
bool namespaced();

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
    // Writes the bytes of `fd` from its offset to its end.
    void feed(int fd);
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
    // Reads what is there of `fd` into `into`, within `most` bytes (0: no
    // bound); closes it at its end. Past the bound, output stops the
    // program; standard error is dropped.
    void take(int& fd, std::string& into, bool output);
    // Kills the program's whole tree.
    void kill_tree();
    // Closes and removes what the run needed of its own.
    void tidy();
    // Milliseconds until the runner's own deadline (-1: none); past it,
    // first the tree is killed, then the spawner, whose word never came.
    int until_deadline();

    int pid_ = -1, group_ = -1, in_ = -1, out_ = -1, err_ = -1;
    bool keeper_ = false;  // pid_ is its keeper's
    int reply_ = -1;  // the spawner's socket for this run
    int spawner_ = -1;  // the spawner that runs it
    bool ended_ = false, cut_ = false, err_cut_ = false, overdue_ = false;
    std::string got_out_, got_err_;
    result end_;      // the spawner's figures, once ended_
    int file_ = -1;   // standard output's file, when it has one
    std::string box_;    // its private directory to remove afterwards
    std::string made_;   // a directory made for it to cover, removed afterwards
    std::size_t most_ = 0, most_err_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace runner
