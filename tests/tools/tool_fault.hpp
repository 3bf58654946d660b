#pragma once
// A tool started as a user starts it, in a directory of the test's own,
// watched from outside: its children, what it leaves behind, how it ends.
// The test process is a subreaper, so that whatever the tool leaves running
// becomes the test's child and can be found, then killed.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runner.hpp"

namespace tool_fault {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The processes whose parent is `pid`; zombies too unless `live_only`
// (a killed process whose parent ended without reaping it is dead, and the
// subreaper reaps it).
inline std::vector<pid_t> children_of(pid_t pid, bool live_only = false) {
    std::vector<pid_t> out;
    DIR* d = ::opendir("/proc");
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const pid_t p = static_cast<pid_t>(std::atoi(e->d_name));
        if (p <= 0) continue;
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid && !(live_only && state == 'Z')) out.push_back(p);
    }
    ::closedir(d);
    return out;
}

// Every file and directory below `dir`, as paths relative to it.
inline std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        out.push_back(fs::relative(it->path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

// How a tool was started: its words, its standard input (a file, or a pipe
// the test writes), the TMPDIR it sees (nullopt: unset) and limits.
struct launch {
    std::vector<std::string> args;  // args[0] names a tool of the build
    std::string input;              // bytes of its standard input file
    bool input_pipe = false;        // standard input a pipe held open by the test instead
    std::optional<std::string> tmpdir;
    rlim_t file_size = RLIM_INFINITY;  // RLIMIT_FSIZE in bytes
    bool output_pipe = false;       // standard output a pipe the test holds and never reads
    // Under a file-size limit standard output and error come through pipes,
    // beyond the limit's reach; with this, standard output is a file the
    // limit binds, as a user's `> file` is.
    bool output_limited = false;
    bool error_pipe = false;        // standard error a pipe, beyond the file-size limit's reach
    int error_fd = -1;              // standard error this descriptor (a terminal's, say) instead
    // TMPDIR a file system of its own of this many KiB (0: none), mounted
    // in a mount namespace of the tool's own; what is left in it is listed
    // into home/tmpdir-left once the tool has ended.
    int full_tmpdir_kib = 0;
    // Words run in front of the tool, which follows them as "$0" "$@" of a
    // shell script among them (a namespace of its own, say); none: the
    // tool alone.
    std::vector<std::string> wrap;
};

// `name` as execve takes it: itself when it holds a slash, else the first
// executable of that name on the PATH.
inline std::string on_path(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', at), dirs.size());
        const std::string full = std::string(dirs.substr(at, colon - at)) + "/" + name;
        if (::access(full.c_str(), X_OK) == 0) return full;
        at = colon + 1;
    }
    return name;
}

// Whether a user and mount namespace can be made here, for a file system
// of a test's own without real root.
inline bool can_mount_own_tmpfs() {
    return std::system("unshare -rm sh -c 'mount -t tmpfs -o size=64k none /mnt' >/dev/null 2>&1") == 0;
}

// A tool running in `home`, its standard output and error in files there.
// Under a file-size limit, which would bind those files too, they come
// through pipes instead (1 MiB each, drained once the tool has ended) and
// are kept here.
class running {
public:
    running(const fs::path& home, const launch& l) : home_(home) {
        ++alive();
        write(home / "stdin", l.input);
        int pipe_fds[2] = {-1, -1};
        if (l.input_pipe && ::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        int outs[2][2] = {{-1, -1}, {-1, -1}};  // drained pipes for standard output and error
        int unread_fds[2] = {-1, -1};            // a standard output pipe never read
        if (l.output_pipe && ::pipe2(unread_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        for (int i = 0; i < 2; ++i) {
            const bool wanted =
                l.file_size != RLIM_INFINITY ? !(i == 0 && (l.output_pipe || l.output_limited)) : i == 1 && l.error_pipe;
            if (!wanted) continue;
            if (::pipe2(outs[i], O_CLOEXEC) != 0) throw std::runtime_error("pipe");
            ::fcntl(outs[i][0], F_SETPIPE_SZ, 1 << 20);
        }
        std::vector<std::string> words;
        if (l.full_tmpdir_kib > 0) {
            // unshare -rm sh -c 'mount ... "$TMPDIR" && "$@"; ...' sh [WRAP...] TOOL ARGS...
            words = {"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
                     "mount -t tmpfs -o size=" + std::to_string(l.full_tmpdir_kib) +
                         "k none \"$TMPDIR\" || exit 125; \"$@\"; st=$?; ls -A \"$TMPDIR\" > tmpdir-left; exit $st",
                     "sh"};
        }
        words.insert(words.end(), l.wrap.begin(), l.wrap.end());
        words.push_back(runner::program(l.args[0]));
        words.insert(words.end(), l.args.begin() + 1, l.args.end());
        words[0] = on_path(words[0]);
        // Everything the child needs is made before the fork: the test may
        // have threads (the drainers of another tool's pipes), and between
        // fork and exec only async-signal-safe calls are made.
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_words;
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("TMPDIR=")) env_words.emplace_back(*e);
        if (l.tmpdir) env_words.push_back("TMPDIR=" + *l.tmpdir);
        std::vector<char*> envp;
        for (std::string& e : env_words) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            if (::chdir(home.c_str()) != 0) ::_exit(126);
            const int in = l.input_pipe ? pipe_fds[0] : ::open("stdin", O_RDONLY);
            const int out = l.output_pipe     ? unread_fds[1]
                            : outs[0][1] >= 0 ? outs[0][1]
                                              : ::open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = l.error_fd >= 0  ? l.error_fd
                            : outs[1][1] >= 0 ? outs[1][1]
                                              : ::open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
            const rlimit lim{l.file_size, l.file_size};
            if (l.file_size != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        if (l.input_pipe) {
            ::close(pipe_fds[0]);
            feed_ = pipe_fds[1];
        }
        if (l.output_pipe) {
            ::close(unread_fds[1]);
            unread_ = unread_fds[0];
        }
        for (int i = 0; i < 2; ++i) {
            if (outs[i][1] >= 0) ::close(outs[i][1]);
            // Drained as it comes, so that a tool is never held up writing.
            if (outs[i][0] >= 0)
                drainers_[i] = std::thread([kept = kept_[i], fd = outs[i][0]] {
                    char buf[1 << 16];
                    for (ssize_t r; (r = ::read(fd, buf, sizeof buf)) > 0 || (r < 0 && errno == EINTR);)
                        if (r > 0) kept->append(buf, static_cast<std::size_t>(r));
                    ::close(fd);
                });
        }
    }
    ~running() {
        if (feed_ >= 0) ::close(feed_);
        if (unread_ >= 0) ::close(unread_);
        if (pid_ > 0) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (--alive() == 0) kill_leftovers();  // not while another tool runs
        // A reader whose pipe something still holds open goes on alone.
        for (std::thread& t : drainers_)
            if (t.joinable()) t.detach();
    }
    running(const running&) = delete;
    running& operator=(const running&) = delete;

    pid_t pid() const { return pid_; }

    // Writes to the standard input pipe; closes it with `close`.
    void feed(std::string_view bytes, bool close = false) {
        while (!bytes.empty() && feed_ >= 0) {
            const ssize_t w = ::write(feed_, bytes.data(), bytes.size());
            if (w <= 0) break;
            bytes.remove_prefix(static_cast<std::size_t>(w));
        }
        if (close && feed_ >= 0) ::close(std::exchange(feed_, -1));
    }

    // True once the tool has read everything fed so far: it is past its
    // start-up, in its reading.
    bool fed_input_read() const {
        int pending = 0;
        return feed_ >= 0 && ::ioctl(feed_, FIONREAD, &pending) == 0 && pending == 0;
    }

    // Waits until `ready` holds, at most `bound`; false when it never did.
    bool wait_for(const std::function<bool()>& ready, std::chrono::milliseconds bound = 60s) const {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            if (ready()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // True while the tool runs a program: a child of its own, or of the
    // spawner that starts its programs.
    bool has_child() const {
        for (const pid_t c : children_of(pid_, true)) {
            std::ifstream comm("/proc/" + std::to_string(c) + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name != "spawner" || !children_of(c, true).empty()) return true;
        }
        return false;
    }

    // Waits for the end (killing the tool after `bound`); the wait status.
    // The standard input pipe is closed first, or with `keep_input` only
    // once the tool has ended, so that a signal is not raced by the end of
    // its input.
    int finish(std::chrono::milliseconds bound = 120s, bool keep_input = false) {
        if (feed_ >= 0 && !keep_input) ::close(std::exchange(feed_, -1));
        const auto until = std::chrono::steady_clock::now() + bound;
        int st = 0;
        while (::waitpid(pid_, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "the tool did not end within the bound";
                ::kill(-pid_, SIGKILL);
                ::waitpid(pid_, &st, 0);
                break;
            }
            std::this_thread::sleep_for(2ms);
        }
        pid_ = -1;
        if (feed_ >= 0) ::close(std::exchange(feed_, -1));
        for (int i = 0; i < 2; ++i) {
            if (!drainers_[i].joinable()) continue;
            drainers_[i].join();  // the pipe's end: the tool has ended, and all it started
            write(home_ / (i == 0 ? "stdout" : "stderr"), *kept_[i]);
        }
        return st;
    }

    std::string out() const { return read(home_ / "stdout"); }
    // Standard error; from its pipe, what it held when the tool ended.
    std::string err() const { return read(home_ / "stderr"); }

    // Processes the tool left behind, which came to the test as their
    // subreaper (the test's own spawner aside); killed here. Only
    // meaningful once the tool has ended.
    std::vector<pid_t> leftovers() const {
        std::this_thread::sleep_for(20ms);  // a reparenting in flight
        return others(children_of(::getpid(), true));
    }
    static void kill_leftovers() {
        for (pid_t p : others(children_of(::getpid()))) {
            ::kill(p, SIGKILL);
            ::waitpid(p, nullptr, 0);
        }
    }

private:
    static int& alive() {
        static int n = 0;
        return n;
    }

    static std::vector<pid_t> others(std::vector<pid_t> pids) {
        std::erase(pids, runner::spawner_pid());
        return pids;
    }

    fs::path home_;
    pid_t pid_ = -1;
    int feed_ = -1;
    int unread_ = -1;  // the standard output pipe's read end, never read
    // The readers of the standard output and error pipes, and what they read.
    std::thread drainers_[2];
    std::shared_ptr<std::string> kept_[2] = {std::make_shared<std::string>(), std::make_shared<std::string>()};
};

// A test with a directory of its own (home), a TMPDIR of its own in it,
// and the test process as subreaper of everything the tools start.
class fixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        home = fs::temp_directory_path() / ("tool_fault-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "tmp");
    }
    void TearDown() override {
        running::kill_leftovers();
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    fs::path home;
};

}  // namespace tool_fault
