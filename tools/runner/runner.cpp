#include "runner.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace runner {
namespace {

using clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// The programs running now, each the leader of its own process group, and
// whether stop_all() has been called. A program is started and entered here
// under the one lock, so that stop_all() either sees it or keeps it from
// starting.
struct live_groups {
    std::mutex lock;
    std::set<pid_t> pids;
    bool stopping = false;
};

live_groups& live() {
    static live_groups* g = new live_groups;  // never destroyed: stop_all() may run while the process exits
    return *g;
}

void forget(pid_t pid) {
    const std::lock_guard hold(live().lock);
    live().pids.erase(pid);
}

// Every signal but the two that cannot be caught: those a child resets to
// their default action. Ignored signals (the caller's SIGPIPE, SIGXFSZ)
// would otherwise stay ignored across exec.
sigset_t catchable() {
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    return all;
}

void nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what is available from fd into s; false once it reached its end.
bool drain(int fd, std::string& s) {
    char buf[1 << 16];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r > 0) {
            s.append(buf, static_cast<std::size_t>(r));
            continue;
        }
        if (r == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// The program's argument vector; the strings stay owned by the caller.
std::vector<char*> argv_of(const std::string& path, const options& opt) {
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : opt.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// In a child between fork and exec: sets the limit and the standard
// descriptors, enters the working directory and executes the program; on
// failure writes errno to `report` and exits. Async-signal-safe calls only.
// Standard output that is already closed is as good as closed here, as
// posix_spawn takes it.
[[noreturn]] void exec_child(const char* path, char* const* argv, const rlimit& lim, const options& opt, const char* dir,
                             int in, int out, int err, int report) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    bool ok = setpgid(0, 0) == 0 && setrlimit(RLIMIT_AS, &lim) == 0 && dup2(in, 0) == 0;
    ok = ok && (opt.close_stdout ? ::close(1) == 0 || errno == EBADF : dup2(out, 1) == 1);
    ok = ok && dup2(err, 2) == 2 && (!dir || chdir(dir) == 0);
    if (ok) execve(path, argv, environ);
    const int code = errno;
    [[maybe_unused]] const ssize_t w = ::write(report, &code, sizeof code);
    _exit(127);
}

}  // namespace

void stop_all() {
    const std::lock_guard hold(live().lock);
    live().stopping = true;
    for (const pid_t pid : live().pids) ::kill(-pid, SIGKILL);
}

std::string program(std::string_view name) { return std::string(SUITE_BIN_DIR) + "/" + std::string(name); }

process::process(const std::string& path, const options& opt)
    : start_(clock::now()), limit_(opt.limit), on_written_(opt.on_written) {
    std::signal(SIGPIPE, SIG_IGN);
    int pin[2] = {-1, -1}, pout[2] = {-1, -1}, perr[2] = {-1, -1};
    int file = -1;  // standard output's file, opened here so that both ways of starting take descriptors alone
    try {
        if (pipe2(pin, O_CLOEXEC) || pipe2(pout, O_CLOEXEC) || pipe2(perr, O_CLOEXEC)) die("pipe");
        if (!opt.close_stdout && !opt.stdout_file.empty() &&
            (file = ::open(opt.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) < 0)
            die("cannot open " + opt.stdout_file);
        const int in = opt.stdin_fd >= 0 ? opt.stdin_fd : pin[0];
        const int out = file >= 0 ? file : opt.stdout_fd >= 0 ? opt.stdout_fd : pout[1];
        const int err = opt.stderr_fd >= 0 ? opt.stderr_fd : opt.merge_stderr ? out : perr[1];
        const std::lock_guard hold(live().lock);
        if (live().stopping) throw std::runtime_error("cannot start " + path + ": stopping");
        if (opt.address_space != 0)
            fork_limited(path, opt, in, out, err);
        else
            spawn(path, opt, in, out, err);
        live().pids.insert(pid_);
    } catch (...) {
        for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1], file})
            if (fd >= 0) ::close(fd);
        throw;
    }
    for (int fd : {pin[0], pout[1], perr[1], file})
        if (fd >= 0) ::close(fd);
    in_ = pin[1];
    out_ = pout[0];
    err_ = perr[0];
    nonblocking(in_);
    nonblocking(out_);
    nonblocking(err_);
}

// Starts the program by posix_spawn with `in`, `out` and `err` as its
// standard descriptors.
void process::spawn(const std::string& path, const options& opt, int in, int out, int err) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in, 0);
    if (opt.close_stdout)
        posix_spawn_file_actions_addclose(&fa, 1);
    else
        posix_spawn_file_actions_adddup2(&fa, out, 1);
    posix_spawn_file_actions_adddup2(&fa, err, 2);
    if (!opt.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, opt.cwd.c_str());
    posix_spawnattr_t at;
    posix_spawnattr_init(&at);
    const sigset_t all = catchable();
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&at, &all);
    posix_spawnattr_setsigmask(&at, &none);
    posix_spawnattr_setpgroup(&at, 0);
    posix_spawnattr_setflags(&at, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    auto argv = argv_of(path, opt);
    const int rc = posix_spawn(&pid_, path.c_str(), &fa, &at, argv.data(), environ);
    posix_spawnattr_destroy(&at);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        errno = rc;
        die("cannot start " + path);
    }
}

// The same by fork and exec, with the address-space limit set in the child
// before exec: posix_spawn cannot set a limit, and setting it in the caller
// would bind every thread of the caller. Between fork and exec the child
// makes only async-signal-safe calls; everything they need is prepared
// before the fork. A failure there comes back as its errno through a pipe
// that exec closes.
void process::fork_limited(const std::string& path, const options& opt, int in, int out, int err) {
    auto argv = argv_of(path, opt);
    rlimit lim{};
    if (getrlimit(RLIMIT_AS, &lim) != 0) die("getrlimit");
    const rlim_t want = static_cast<rlim_t>(opt.address_space);
    lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? want : std::min(want, lim.rlim_max);
    lim.rlim_max = lim.rlim_cur;
    const char* dir = opt.cwd.empty() ? nullptr : opt.cwd.c_str();
    int report[2];
    if (pipe2(report, O_CLOEXEC)) die("pipe");
    const pid_t pid = fork();
    if (pid < 0) {
        const int code = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = code;
        die("fork");
    }
    if (pid == 0) exec_child(path.c_str(), argv.data(), lim, opt, dir, in, out, err, report[1]);
    ::setpgid(pid, pid);  // also here, so the group exists before the child runs on; EACCES once it has exec'd
    ::close(report[1]);
    int code = 0;
    ssize_t r;
    while ((r = ::read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (r > 0) {
        waitpid(pid, nullptr, 0);
        errno = code;
        die("cannot start " + path);
    }
    pid_ = pid;
}

process::~process() {
    for (int fd : {in_, out_, err_})
        if (fd >= 0) ::close(fd);
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        forget(pid_);
    }
}

void process::write(std::string_view bytes) {
    while (!bytes.empty() && in_ >= 0) {
        pollfd fds[3] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}, {err_, POLLIN, 0}};
        int nf = 3;
        if (out_ < 0) fds[1].fd = -1;
        if (err_ < 0) fds[2].fd = -1;
        auto left = limit_ - std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start_);
        if (left.count() <= 0) return;
        if (poll(fds, nf, static_cast<int>(left.count())) < 0 && errno != EINTR) die("poll");
        if (fds[1].revents && !drain(out_, got_out_)) ::close(std::exchange(out_, -1));
        if (fds[2].revents && !drain(err_, got_err_)) ::close(std::exchange(err_, -1));
        if (fds[0].revents & (POLLERR | POLLHUP)) {
            close_input();  // the program stopped reading
            return;
        }
        if (fds[0].revents & POLLOUT) {
            ssize_t w = ::write(in_, bytes.data(), bytes.size());
            if (w > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(w));
                written_ += static_cast<std::size_t>(w);
                if (on_written_) on_written_(written_);
            } else if (w < 0 && errno == EPIPE) {
                close_input();
            }
        }
    }
}

std::string process::read_stdout(std::size_t n, std::chrono::milliseconds wait) {
    const auto until = clock::now() + wait;
    while (out_ >= 0 && got_out_.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now());
        if (left.count() <= 0) break;
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0 && !drain(out_, got_out_)) ::close(std::exchange(out_, -1));
    }
    return got_out_;
}

void process::close_input() {
    if (in_ >= 0) ::close(std::exchange(in_, -1));
}

result process::finish() {
    close_input();
    result r;
    while (out_ >= 0 || err_ >= 0) {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        auto left = limit_ - std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start_);
        if (left.count() <= 0) {
            r.timed_out = true;
            kill(-pid_, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) die("poll");
        if (fds[0].revents && !drain(out_, got_out_)) ::close(std::exchange(out_, -1));
        if (fds[1].revents && !drain(err_, got_err_)) ::close(std::exchange(err_, -1));
    }
    // Output closed, but the program may still run: keep to the limit. Its
    // end is seen without reaping it, so that its group still exists while
    // whatever it left running is killed with it.
    for (;;) {
        siginfo_t info{};
        const int flags = WEXITED | WNOWAIT | (r.timed_out ? 0 : WNOHANG);
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, flags) == 0 ? info.si_pid == pid_ : errno != EINTR) break;
        if (!r.timed_out && clock::now() - start_ > limit_) {
            r.timed_out = true;
            kill(-pid_, SIGKILL);
            continue;
        }
        if (!r.timed_out) usleep(1000);
    }
    kill(-pid_, SIGKILL);
    int st = 0;
    rusage ru{};
    while (wait4(pid_, &st, 0, &ru) < 0 && errno == EINTR) {
    }
    forget(std::exchange(pid_, -1));
    r.seconds = std::chrono::duration<double>(clock::now() - start_).count();
    r.peak_kib = ru.ru_maxrss;
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
    r.out = std::move(got_out_);
    r.err = std::move(got_err_);
    return r;
}

result run(const std::string& path, std::string_view input, const options& opt) {
    process p(path, opt);
    p.write(input);
    return p.finish();
}

}  // namespace runner
