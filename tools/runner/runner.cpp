#include "runner.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "wire.hpp"

extern char** environ;

namespace runner {
namespace {

[[noreturn]] void die(const std::string& what, int code = errno) {
    throw std::runtime_error(what + ": " + std::strerror(code));
}

// The programs running now, each the leader of its own process group, the
// spawner that starts them, and whether stop_all() has been called. A
// program is started and entered here under the one lock, so that
// stop_all() either sees it or keeps it from starting.
struct live_groups {
    std::mutex lock;
    std::set<pid_t> pids;
    bool stopping = false;
    pid_t spawner = -1;
    int link = -1;  // the socket to the spawner
};

live_groups& live() {
    static live_groups* g = new live_groups;  // never destroyed: stop_all() may run while the process exits
    return *g;
}

void forget(pid_t pid) {
    const std::lock_guard hold(live().lock);
    live().pids.erase(pid);
}

// Ends the spawner, which kills whatever it still runs, and reaps it.
// Under the lock.
void end_spawner(bool kill_it) {
    live_groups& g = live();
    if (g.spawner < 0) return;
    if (kill_it) ::kill(g.spawner, SIGKILL);
    ::close(std::exchange(g.link, -1));
    while (::waitpid(g.spawner, nullptr, 0) < 0 && errno == EINTR) {
    }
    g.spawner = -1;
}

// Starts the spawner, under the lock: in a process group of its own, so
// that a terminal's signals reach only the caller, which then ends it. The
// spawner sets its signals' actions and mask itself.
void start_spawner() {
    live_groups& g = live();
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) die("cannot start the spawner: socketpair");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&fa, fd, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&fa, sv[1], 3);
    posix_spawnattr_t at;
    posix_spawnattr_init(&at);
    posix_spawnattr_setpgroup(&at, 0);
    posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP);
    const std::string path = program("spawner");
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &fa, &at, argv, environ);
    posix_spawnattr_destroy(&at);
    posix_spawn_file_actions_destroy(&fa);
    ::close(sv[1]);
    if (rc != 0) {
        ::close(sv[0]);
        die("cannot start the spawner " + path, rc);
    }
    g.spawner = pid;
    g.link = sv[0];
    static const bool reaped_at_exit = [] {
        std::atexit([] {
            const std::lock_guard hold(live().lock);
            end_spawner(false);
        });
        return true;
    }();
    (void)reaped_at_exit;
}

// Sends the request for one run with its descriptors; false when the
// spawner is gone. Under the lock.
bool ask(const std::string& request, const std::vector<int>& fds) {
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    iovec iov{const_cast<char*>(request.data()), request.size()};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = CMSG_SPACE(fds.size() * sizeof(int));
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(fds.size() * sizeof(int));
    std::memcpy(CMSG_DATA(c), fds.data(), fds.size() * sizeof(int));
    for (;;) {
        if (::sendmsg(live().link, &msg, MSG_NOSIGNAL) >= 0) return true;
        if (errno == EINTR) continue;
        if (errno == EPIPE || errno == ECONNRESET) return false;
        if (errno == EMSGSIZE) errno = E2BIG;
        die("cannot start the program");
    }
}

// Reads one whole message of type T from `fd`; false at its end.
template <class T>
bool hear(int fd, T& what) {
    for (;;) {
        const ssize_t r = ::recv(fd, &what, sizeof what, 0);
        if (r == static_cast<ssize_t>(sizeof what)) return true;
        if (r < 0 && errno == EINTR) continue;
        return false;
    }
}

// The request's bytes: its head, then the strings.
std::string request_of(const std::string& path, const options& opt) {
    wire::request rq{};
    rq.limit_ms = opt.limit.count();
    rq.address_space = opt.address_space;
    rq.file_size = opt.output_limit != 0 && !opt.stdout_file.empty() && !opt.close_stdout ? opt.output_limit + 1 : 0;
    rq.close_stdout = opt.close_stdout;
    rq.args = static_cast<std::uint32_t>(opt.args.size());
    std::string s(reinterpret_cast<const char*>(&rq), sizeof rq);
    auto add = [&](const char* w) { s.append(w).push_back('\0'); };
    add(path.c_str());
    add(opt.cwd.c_str());
    for (const std::string& a : opt.args) add(a.c_str());
    for (char** e = environ; e && *e; ++e, ++rq.env) add(*e);
    std::memcpy(s.data(), &rq, sizeof rq);
    if (s.size() > wire::max_request) die("cannot start " + path, E2BIG);
    return s;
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

// Whether `pid` has ended: it is gone, or a zombie that waits to be reaped.
bool has_ended(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return true;
    buf[n] = '\0';
    const char* name_end = std::strrchr(buf, ')');  // the state follows the name in parentheses
    return !name_end || name_end[1] == '\0' || name_end[2] == 'Z' || name_end[2] == 'X';
}

}  // namespace

void stop_all() {
    const std::lock_guard hold(live().lock);
    live().stopping = true;
    for (const pid_t pid : live().pids) ::kill(-pid, SIGKILL);
    end_spawner(true);
    // A killed program takes a moment to die, longer on a busy machine; the
    // caller is about to end and leaves nothing running only once each one
    // has died.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (const pid_t pid : live().pids)
        while (!has_ended(pid) && std::chrono::steady_clock::now() < until) ::usleep(1000);
}

int spawner_pid() {
    const std::lock_guard hold(live().lock);
    return live().spawner;
}

std::string program(std::string_view name) { return std::string(SUITE_BIN_DIR) + "/" + std::string(name); }

process::process(const std::string& path, const options& opt) : most_(opt.output_limit) {
    std::signal(SIGPIPE, SIG_IGN);
    int pin[2] = {-1, -1}, pout[2] = {-1, -1}, perr[2] = {-1, -1};
    int file = -1;  // standard output's file, opened here so that the spawner takes descriptors alone
    int back[2] = {-1, -1};
    try {
        if (pipe2(pin, O_CLOEXEC) || pipe2(pout, O_CLOEXEC) || pipe2(perr, O_CLOEXEC)) die("pipe");
        const std::string request = request_of(path, opt);
        const std::lock_guard hold(live().lock);
        // The file is made under the lock too: once stop_all() has run, the
        // caller may be removing its directory, and no new file may appear.
        if (live().stopping) throw std::runtime_error("cannot start " + path + ": stopping");
        if (!opt.close_stdout && !opt.stdout_file.empty()) {
            if ((file = ::open(opt.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) < 0)
                die("cannot open " + opt.stdout_file);
            file_ = opt.stdout_file;
        }
        const int in = opt.stdin_fd >= 0 ? opt.stdin_fd : pin[0];
        const int out = file >= 0 ? file : opt.stdout_fd >= 0 ? opt.stdout_fd : pout[1];
        const int err = opt.stderr_fd >= 0 ? opt.stderr_fd : opt.merge_stderr ? out : perr[1];
        // A spawner that has died (killed from outside) is replaced once.
        wire::started st{-1, 0};
        for (int attempt = 0;; ++attempt) {
            if (live().spawner < 0) start_spawner();
            if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, back) != 0) die("socketpair");
            std::vector<int> fds{back[1], in};
            if (!opt.close_stdout) fds.push_back(out);
            fds.push_back(err);
            const bool sent = ask(request, fds);
            ::close(std::exchange(back[1], -1));
            if (sent && hear(back[0], st)) break;
            ::close(std::exchange(back[0], -1));
            end_spawner(true);
            if (attempt == 1) throw std::runtime_error("cannot start " + path + ": the spawner ended");
        }
        if (st.pid < 0) die("cannot start " + path, st.error);
        pid_ = st.pid;
        reply_ = back[0];
        live().pids.insert(pid_);
    } catch (...) {
        for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1], file, back[0], back[1]})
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

process::~process() {
    for (int fd : {in_, out_, err_})
        if (fd >= 0) ::close(fd);
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        hear_end(true);  // reaped by the spawner
        forget(pid_);
    }
    if (reply_ >= 0) ::close(reply_);
}

bool process::hear_end(bool wait) {
    if (ended_) return true;
    if (reply_ < 0) return false;
    if (!wait) {
        pollfd p{reply_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
    }
    wire::ended e{};
    if (!hear(reply_, e)) {
        // The spawner is gone (stop_all ended it, or a kill from outside):
        // the program goes with it.
        ::kill(-pid_, SIGKILL);
        ::close(std::exchange(reply_, -1));
        end_.signal = SIGKILL;
        ended_ = true;
        return true;
    }
    ::close(std::exchange(reply_, -1));
    if (WIFEXITED(e.status)) end_.status = WEXITSTATUS(e.status);
    if (WIFSIGNALED(e.status)) end_.signal = WTERMSIG(e.status);
    end_.timed_out = e.timed_out != 0;
    end_.seconds = static_cast<double>(e.wall_ns) / 1e9;
    end_.peak_kib = static_cast<long>(e.peak_kib);
    ended_ = true;
    return true;
}

void process::take(int& fd, std::string& into) {
    if (fd < 0) return;
    const bool open = drain(fd, into);
    if (most_ != 0 && into.size() > most_) {
        into.resize(most_);
        cut_ = true;
        if (!ended_) ::kill(-pid_, SIGKILL);
    }
    if (!open) ::close(std::exchange(fd, -1));
}

void process::write(std::string_view bytes) {
    while (!bytes.empty() && in_ >= 0) {
        pollfd fds[4] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}, {err_, POLLIN, 0}, {reply_, POLLIN, 0}};
        if (::poll(fds, 4, -1) < 0 && errno != EINTR) die("poll");
        if (fds[1].revents) take(out_, got_out_);
        if (fds[2].revents) take(err_, got_err_);
        if (fds[3].revents && hear_end(false)) {
            close_input();  // it has ended without reading the rest
            return;
        }
        if (fds[0].revents & (POLLERR | POLLHUP)) {
            close_input();  // the program stopped reading
            return;
        }
        if (fds[0].revents & POLLOUT) {
            ssize_t w = ::write(in_, bytes.data(), bytes.size());
            if (w > 0) bytes.remove_prefix(static_cast<std::size_t>(w));
            else if (w < 0 && errno == EPIPE) close_input();
        }
    }
}

std::string process::read_stdout(std::size_t n, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (out_ >= 0 && got_out_.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0) take(out_, got_out_);
    }
    return got_out_;
}

void process::close_input() {
    if (in_ >= 0) ::close(std::exchange(in_, -1));
}

result process::finish() {
    close_input();
    // Its output until it has ended; the spawner kills its group then, so
    // whatever is still in the pipes is all it wrote. A pipe held open by
    // a process outside the group is left there.
    while (!ended_) {
        pollfd fds[3] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}, {reply_, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) die("poll");
        if (fds[0].revents) take(out_, got_out_);
        if (fds[1].revents) take(err_, got_err_);
        if (fds[2].revents) hear_end(false);
    }
    take(out_, got_out_);
    take(err_, got_err_);
    for (int* fd : {&out_, &err_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    forget(std::exchange(pid_, -1));
    result r = end_;
    // Its file may take one byte past the bound, which tells that the bound
    // was passed; that byte goes.
    if (most_ != 0 && !file_.empty()) {
        struct stat st{};
        if (::stat(file_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > most_) {
            cut_ = true;
            if (::truncate(file_.c_str(), static_cast<off_t>(most_)) != 0) die("cannot cut " + file_);
        }
    }
    r.output_cut = cut_;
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
