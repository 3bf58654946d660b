// spawner: starts programs for the runner and reports each one's own
// figures, as a small process that holds nothing else.
//
// A program started straight from a large caller (a tool that holds a big
// input) takes the caller's peak resident size into its own ru_maxrss at
// exec, so the caller's peak would show as the program's. Started from
// here, a process of a few hundred KiB, a program's peak and wall time are
// its own, the figures /usr/bin/time gives.
//
// Reads requests (wire.hpp) on descriptor 3; each program starts in a
// process group of its own with every signal at its default action and
// none blocked, its limits set in it alone; at the time limit, and at its
// end, its whole group is killed. When the runner's end of the socket
// closes, every program still running is killed and the spawner ends.
// Single-threaded; uses the C library alone.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wire.hpp"

namespace {

namespace wire = runner::wire;

constexpr int link_fd = 3;

std::int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// What the program's first moments need, shared with it: it runs on this
// process's memory until it has executed (or failed to).
struct start {
    const char* path;
    char* const* argv;
    char* const* envp;
    const char* cwd;  // null: stay here
    int in, out, err; // out -1: closed
    std::uint64_t address_space, file_size;
    int error;        // set by the child when it could not execute
};

alignas(16) char child_stack[1 << 16];

// Every signal's action is at its default here already (main), and the
// program takes it from this process: only the mask is its own to set.
int child(void* arg) {
    start& s = *static_cast<start*>(arg);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    auto limit = [](int what, std::uint64_t bytes) {
        if (bytes == 0) return true;
        rlimit lim{};
        if (getrlimit(what, &lim) != 0) return false;
        const rlim_t want = static_cast<rlim_t>(bytes);
        lim.rlim_cur = lim.rlim_max == RLIM_INFINITY || want < lim.rlim_max ? want : lim.rlim_max;
        lim.rlim_max = lim.rlim_cur;
        return setrlimit(what, &lim) == 0;
    };
    bool ok = setpgid(0, 0) == 0 && limit(RLIMIT_AS, s.address_space) && limit(RLIMIT_FSIZE, s.file_size) &&
              dup2(s.in, 0) == 0;
    ok = ok && (s.out < 0 ? close(1) == 0 || errno == EBADF : dup2(s.out, 1) == 1);
    ok = ok && dup2(s.err, 2) == 2 && (!s.cwd || chdir(s.cwd) == 0);
    if (ok) execve(s.path, s.argv, s.envp);
    s.error = errno;
    _exit(127);
}

struct running {
    pid_t pid;
    int reply;
    std::int64_t started_ns, deadline_ns;
    bool timed_out;
};

std::vector<running> programs;

void say(int fd, const void* what, std::size_t n) {
    while (send(fd, what, n, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// The runner's request; false when it is none (the caller then drops it).
bool serve(char* buf, std::size_t n, int* fds, int nfds) {
    wire::request rq{};
    if (n < sizeof rq || nfds < 1) return false;
    std::memcpy(&rq, buf, sizeof rq);
    const int reply = fds[0];
    const int want = rq.close_stdout ? 3 : 4;
    if (nfds != want) return false;
    // The strings: path, working directory, arguments, environment.
    std::vector<char*> words;
    for (std::size_t at = sizeof rq; at < n;) {
        char* w = buf + at;
        const void* end = std::memchr(w, '\0', n - at);
        if (!end) return false;
        words.push_back(w);
        at = static_cast<std::size_t>(static_cast<const char*>(end) - buf) + 1;
    }
    if (words.size() != 2 + std::size_t{rq.args} + rq.env) return false;
    std::vector<char*> argv{words[0]}, envp;
    for (std::uint32_t i = 0; i < rq.args; ++i) argv.push_back(words[2 + i]);
    argv.push_back(nullptr);
    for (std::uint32_t i = 0; i < rq.env; ++i) envp.push_back(words[2 + rq.args + i]);
    envp.push_back(nullptr);

    start s{words[0], argv.data(), envp.data(), *words[1] ? words[1] : nullptr, fds[1], rq.close_stdout ? -1 : fds[2],
            fds[want - 1], rq.address_space, rq.file_size, 0};
    const std::int64_t t0 = now_ns();
    wire::started st{-1, 0};
    const pid_t pid = clone(child, child_stack + sizeof child_stack, CLONE_VM | CLONE_VFORK | SIGCHLD, &s);
    if (pid < 0) {
        st.error = errno;
    } else if (s.error != 0) {
        waitpid(pid, nullptr, 0);
        st.error = s.error;
    } else {
        st.pid = pid;
    }
    for (int i = 1; i < nfds; ++i) close(fds[i]);
    say(reply, &st, sizeof st);
    if (st.pid < 0) {
        close(reply);
        return true;
    }
    const std::int64_t limit = rq.limit_ms > 0 ? rq.limit_ms : 1;
    programs.push_back({pid, reply, t0, t0 + limit * 1000000, false});
    return true;
}

// Collects every program that has ended: its group goes with it (seen
// ended before it is reaped, so that the group still exists), then its
// figures go to the runner.
void reap() {
    for (;;) {
        siginfo_t info{};
        if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
        const pid_t pid = info.si_pid;
        kill(-pid, SIGKILL);
        int status = 0;
        rusage ru{};
        while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
        }
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (programs[i].pid != pid) continue;
            const wire::ended e{status, programs[i].timed_out, now_ns() - programs[i].started_ns, ru.ru_maxrss};
            say(programs[i].reply, &e, sizeof e);
            close(programs[i].reply);
            programs.erase(programs.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// The runner has gone: nothing it started runs on.
[[noreturn]] void leave() {
    for (const running& r : programs) kill(-r.pid, SIGKILL);
    for (const running& r : programs) waitpid(r.pid, nullptr, 0);
    _exit(0);
}

}  // namespace

int main() {
    if (fcntl(link_fd, F_SETFD, FD_CLOEXEC) != 0) return 1;
    // Whatever the runner had set for itself: every signal at its default
    // action, once for every program, and none blocked but the one taken
    // here.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_SETMASK, &chld, nullptr);
    const int sigs = signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);
    if (sigs < 0) return 1;
    static char buf[wire::max_request];
    for (;;) {
        int wait_ms = -1;
        const std::int64_t now = now_ns();
        for (running& r : programs) {
            if (r.timed_out) continue;
            if (r.deadline_ns <= now) {
                kill(-r.pid, SIGKILL);
                r.timed_out = true;
                continue;
            }
            const std::int64_t left = (r.deadline_ns - now + 999999) / 1000000;
            if (wait_ms < 0 || left < wait_ms) wait_ms = left > 1 << 30 ? 1 << 30 : static_cast<int>(left);
        }
        pollfd fds[2] = {{link_fd, POLLIN, 0}, {sigs, POLLIN, 0}};
        if (poll(fds, 2, wait_ms) < 0 && errno != EINTR) leave();
        if (fds[1].revents) {
            signalfd_siginfo si;
            while (read(sigs, &si, sizeof si) > 0) {
            }
            reap();
        }
        if (fds[0].revents) {
            alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
            iovec iov{buf, sizeof buf};
            msghdr msg{};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            const ssize_t n = recvmsg(link_fd, &msg, MSG_CMSG_CLOEXEC);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) leave();
            int got[4];
            int nfds = 0;
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
                const int k = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
                for (int i = 0; i < k; ++i) {
                    int fd;
                    std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                    if (nfds < 4) got[nfds++] = fd;
                    else close(fd);
                }
            }
            if ((msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || !serve(buf, static_cast<std::size_t>(n), got, nfds))
                for (int i = 0; i < nfds; ++i) close(got[i]);  // no answer: the runner sees its reply socket close
        }
    }
}
