#include "runner.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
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

// The state of `pid` as /proc gives it ('R', 'S', 'T', 'Z', ...), or 0
// when it is gone.
char state_of(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return 0;
    buf[n] = '\0';
    const char* name_end = std::strrchr(buf, ')');  // the state follows the name in parentheses
    return name_end && name_end[1] != '\0' ? name_end[2] : 0;
}

// Whether `pid` is stopped (by a signal, or traced).
bool is_stopped(pid_t pid) {
    const char s = state_of(pid);
    return s == 'T' || s == 't';
}

// How to kill one running program's tree: its process group (where the
// caller can reach it) and its keeper.
struct tree {
    pid_t group = -1, keeper = -1;
    void kill() const {
        if (group > 0) ::kill(-group, SIGKILL);
        if (keeper > 0) ::kill(keeper, SIGKILL);
    }
};

// The programs running now, by the pid the runner knows them by, the
// spawner that starts them, and whether stop_all() has been called. A
// program is started and entered here under the one lock, so that
// stop_all() either sees it or keeps it from starting.
struct live_groups {
    std::mutex lock;
    std::map<pid_t, tree> pids;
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

// Ends the spawner, which kills whatever it still runs, and reaps it: its
// socket closed, it kills its runs and the orphans they left, and ends.
// One that is stopped (an untrusted program may stop it where it can reach
// it), or has not ended within a second, is killed. Under the lock.
void end_spawner() {
    live_groups& g = live();
    if (g.spawner < 0) return;
    ::close(std::exchange(g.link, -1));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (::waitpid(g.spawner, nullptr, WNOHANG) == 0) {
        if (is_stopped(g.spawner) || std::chrono::steady_clock::now() >= until) {
            ::kill(g.spawner, SIGKILL);
            while (::waitpid(g.spawner, nullptr, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        ::usleep(200);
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
            end_spawner();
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

void nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what is available from fd into s, keeping at most `most` bytes in
// all (0: no bound) and counting the rest in `dropped`; false once it
// reached its end.
bool drain(int fd, std::string& s, std::size_t most = 0, std::size_t* dropped = nullptr) {
    char buf[1 << 16];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r > 0) {
            std::size_t keep = static_cast<std::size_t>(r);
            if (most != 0) keep = std::min(keep, most > s.size() ? most - s.size() : 0);
            s.append(buf, keep);
            if (dropped) *dropped += static_cast<std::size_t>(r) - keep;
            continue;
        }
        if (r == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// Whether `pid` has ended: it is gone, or a zombie that waits to be reaped.
bool has_ended(pid_t pid) {
    const char s = state_of(pid);
    return s == 0 || s == 'Z' || s == 'X';
}

// Waits for the spawner's answer to a start on `fd`: false when it does
// not come, the spawner being gone or stopped (one of its untrusted
// programs may stop it where it can reach it), or silent for a minute.
bool hear_start(int fd, wire::started& st) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 100);
        if (r > 0) return hear(fd, st);
        if (r < 0 && errno != EINTR) return false;
        if (is_stopped(live().spawner) || std::chrono::steady_clock::now() >= until) return false;
    }
}

// How untrusted code runs here, found once.
struct means_found {
    wire::means how;
    std::string line;
};

const means_found& found() {
    static const means_found f = []() -> means_found {
        const std::string apart = "subreaper: a keeper of each run, a subreaper, ends every process the program leaves";
        if (const char* want = std::getenv("RUNNER_ISOLATION"); want && std::string_view(want) == "subreaper")
            return {wire::means::subreaper, apart + " (RUNNER_ISOLATION=subreaper)"};
        // The spawner tries the namespaces in a child of its own; its
        // standard error says why they cannot be had.
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) return {wire::means::subreaper, apart + " (cannot try namespaces: pipe)"};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, p[1], 2);
        const std::string path = program("spawner");
        char probe[] = "--probe";
        char* argv[] = {const_cast<char*>(path.c_str()), probe, nullptr};
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(p[1]);
        std::string why;
        drain(p[0], why);
        ::close(p[0]);
        int status = -1;
        if (rc == 0)
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        if (rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return {wire::means::namespaces,
                    "namespaces: user, PID and mount namespaces of each run, its own /proc, and a private file system "
                    "over the tool's scratch"};
        while (!why.empty() && why.back() == '\n') why.pop_back();
        if (why.empty()) why = rc != 0 ? std::strerror(rc) : "the trial failed";
        return {wire::means::subreaper, apart + " (no unprivileged namespaces here: " + why + ")"};
    }();
    return f;
}

// The environment a program gets: the caller's, with TMPDIR at `tmp` when
// that is set.
std::vector<std::string> environment(const std::string& tmp) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (tmp.empty() || !std::string_view(*e).starts_with("TMPDIR=")) env.emplace_back(*e);
    if (!tmp.empty()) env.push_back("TMPDIR=" + tmp);
    return env;
}

// The request's bytes: its head, then the strings.
std::string request_of(const std::string& path, const options& opt, wire::means how, const std::string& cwd,
                       const std::string& cover, bool file_out) {
    wire::request rq{};
    rq.limit_ms = opt.limit.count();
    rq.cpu_ms = opt.cpu.count();
    rq.address_space = opt.address_space;
    rq.file_size = opt.output_limit != 0 && file_out && !opt.close_stdout ? opt.output_limit + 1 : 0;
    rq.how = how;
    if (how != wire::means::plain) {
        // Every file it writes is bound, by its output's bound or by its
        // memory; its private file system by its memory too.
        if (rq.file_size == 0) rq.file_size = opt.memory;
        rq.memory = opt.memory;
        rq.processes = opt.processes;
        rq.private_bytes = opt.memory ? opt.memory : opt.address_space ? opt.address_space : std::uint64_t{256} << 20;
    }
    rq.close_stdout = opt.close_stdout;
    rq.args = static_cast<std::uint32_t>(opt.args.size());
    const std::vector<std::string> env = environment(how == wire::means::plain ? "" : cwd);
    rq.env = static_cast<std::uint32_t>(env.size());
    std::string s(reinterpret_cast<const char*>(&rq), sizeof rq);
    auto add = [&](const std::string& w) { s.append(w).push_back('\0'); };
    add(path);
    add(cwd);
    add(cover);
    for (const std::string& a : opt.args) add(a);
    for (const std::string& e : env) add(e);
    if (s.size() > wire::max_request) die("cannot start " + path, E2BIG);
    return s;
}

// A fresh directory made from `pattern` (ending in XXXXXX).
std::string fresh_dir(std::string pattern, const std::string& path) {
    if (!::mkdtemp(pattern.data())) die("cannot start " + path + ": cannot make a directory " + pattern);
    return pattern;
}

// TMPDIR, or /tmp.
std::string temp_dir() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

}  // namespace

const std::string& isolation() { return found().line; }
bool namespaced() { return found().how == wire::means::namespaces; }

void stop_all() {
    const std::lock_guard hold(live().lock);
    live().stopping = true;
    for (const auto& [pid, t] : live().pids) t.kill();
    end_spawner();
    // A killed program takes a moment to die, longer on a busy machine; the
    // caller is about to end and leaves nothing running only once each one
    // has died.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (const auto& [pid, t] : live().pids)
        while (!has_ended(pid) && std::chrono::steady_clock::now() < until) ::usleep(1000);
}

int spawner_pid() {
    const std::lock_guard hold(live().lock);
    return live().spawner;
}

std::string program(std::string_view name) { return std::string(SUITE_BIN_DIR) + "/" + std::string(name); }

namespace {

// The runner's own deadline lies this far past the spawner's: time enough
// for the spawner's word on a busy machine.
std::chrono::steady_clock::time_point deadline_of(std::chrono::milliseconds limit) {
    const auto now = std::chrono::steady_clock::now();
    if (limit >= no_limit) return std::chrono::steady_clock::time_point::max();
    return now + limit + std::chrono::seconds(2) + limit / 4;
}

}  // namespace

process::process(const std::string& path, const options& opt)
    : most_(opt.output_limit), most_err_(opt.error_limit), deadline_(deadline_of(opt.limit)) {
    std::signal(SIGPIPE, SIG_IGN);
    const wire::means how = opt.untrusted ? found().how : wire::means::plain;
    if (how == wire::means::subreaper) {
        // A program of the same user could otherwise open the caller's
        // descriptors (its spool, the other outputs) through /proc.
        static const bool hidden = ::prctl(PR_SET_DUMPABLE, 0) == 0;
        (void)hidden;
    }
    int pin[2] = {-1, -1}, pout[2] = {-1, -1}, perr[2] = {-1, -1};
    int back[2] = {-1, -1};
    try {
        std::string cwd = opt.cwd, cover;
        if (how != wire::means::plain) {
            cover = !opt.hide.empty() ? opt.hide : opt.cwd;
            if (cover.empty()) cover = made_ = fresh_dir(temp_dir() + "/runner-XXXXXX", path);
            if (how == wire::means::namespaces) {
                cwd = cover;  // the root of its private file system
            } else {
                cwd = box_ = fresh_dir(cover + "/box-XXXXXX", path);
                cover.clear();
            }
        }
        if (pipe2(pin, O_CLOEXEC) || pipe2(pout, O_CLOEXEC) || pipe2(perr, O_CLOEXEC)) die("pipe");
        const std::lock_guard hold(live().lock);
        // The file is made under the lock too: once stop_all() has run, the
        // caller may be removing its directory, and no new file may appear.
        if (live().stopping) throw std::runtime_error("cannot start " + path + ": stopping");
        if (!opt.close_stdout && !opt.stdout_file.empty()) {
            if ((file_ = ::open(opt.stdout_file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) < 0)
                die("cannot open " + opt.stdout_file);
        } else if (!opt.close_stdout && opt.stdout_fd >= 0 && most_ != 0) {
            struct stat st{};
            if (::fstat(opt.stdout_fd, &st) == 0 && S_ISREG(st.st_mode)) file_ = ::fcntl(opt.stdout_fd, F_DUPFD_CLOEXEC, 0);
        }
        const std::string request = request_of(path, opt, how, cwd, cover, file_ >= 0 || !opt.stdout_file.empty());
        const int in = opt.stdin_fd >= 0 ? opt.stdin_fd : pin[0];
        const int out = !opt.stdout_file.empty() ? file_ : opt.stdout_fd >= 0 ? opt.stdout_fd : pout[1];
        const int err = opt.stderr_fd >= 0 ? opt.stderr_fd : opt.merge_stderr ? out : perr[1];
        // A spawner that has died (killed from outside) is replaced once.
        wire::started st{-1, 0, 0};
        for (int attempt = 0;; ++attempt) {
            if (live().spawner < 0) start_spawner();
            if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, back) != 0) die("socketpair");
            std::vector<int> fds{back[1], in};
            if (!opt.close_stdout) fds.push_back(out);
            fds.push_back(err);
            const bool sent = ask(request, fds);
            ::close(std::exchange(back[1], -1));
            if (sent && hear_start(back[0], st)) break;
            ::close(std::exchange(back[0], -1));
            end_spawner();
            if (attempt == 1) throw std::runtime_error("cannot start " + path + ": the spawner ended");
        }
        if (st.pid < 0) die("cannot start " + path, st.error);
        pid_ = st.pid;
        keeper_ = how != wire::means::plain;
        group_ = keeper_ ? st.group : st.pid;
        spawner_ = live().spawner;
        reply_ = back[0];
        live().pids[pid_] = tree{group_, keeper_ ? pid_ : -1};
    } catch (...) {
        for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1], back[0], back[1]})
            if (fd >= 0) ::close(fd);
        tidy();
        throw;
    }
    for (int fd : {pin[0], pout[1], perr[1]})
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
        kill_tree();
        overdue_ = true;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!hear_end(false)) {
            pollfd p{reply_, POLLIN, 0};
            ::poll(&p, 1, until_deadline());
        }
        forget(pid_);
    }
    if (reply_ >= 0) ::close(reply_);
    tidy();
}

void process::tidy() {
    if (file_ >= 0) ::close(std::exchange(file_, -1));
    std::error_code ec;
    if (!box_.empty()) std::filesystem::remove_all(std::exchange(box_, ""), ec);
    if (!made_.empty()) ::rmdir(std::exchange(made_, "").c_str());
}

void process::kill_tree() { tree{group_, keeper_ ? pid_ : -1}.kill(); }

int process::until_deadline() {
    if (ended_) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (now < deadline_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now).count();
        return static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
    }
    if (!overdue_) {
        // The spawner has not ended the run in time (its program stopped
        // it, or the machine is starved): the run's tree goes first.
        overdue_ = true;
        kill_tree();
        deadline_ = now + std::chrono::seconds(1);
        return 1000;
    }
    // Still no word: the spawner itself is stopped or lost. It goes, and
    // with it the end of this run's socket; the next run starts a new one.
    {
        const std::lock_guard hold(live().lock);
        if (live().spawner == spawner_ && spawner_ > 0) ::kill(spawner_, SIGKILL);
    }
    deadline_ = now + std::chrono::seconds(1);
    return 100;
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
        kill_tree();
        ::close(std::exchange(reply_, -1));
        end_.signal = SIGKILL;
        end_.timed_out = overdue_;
        {
            const std::lock_guard hold(live().lock);
            end_.lost = !overdue_ && !live().stopping;
        }
        ended_ = true;
        return true;
    }
    ::close(std::exchange(reply_, -1));
    if (WIFEXITED(e.status)) end_.status = WEXITSTATUS(e.status);
    if (WIFSIGNALED(e.status)) end_.signal = WTERMSIG(e.status);
    end_.timed_out = (e.stopped & wire::wall) != 0 || overdue_;
    end_.cpu_out = (e.stopped & wire::cpu) != 0;
    end_.memory_out = (e.stopped & wire::memory) != 0;
    end_.processes_out = (e.stopped & wire::processes) != 0;
    end_.seconds = static_cast<double>(e.wall_ns) / 1e9;
    end_.peak_kib = static_cast<long>(e.peak_kib);
    end_.tree_peak_kib = static_cast<long>(e.tree_peak_kib);
    end_.cpu_seconds = static_cast<double>(e.cpu_ns) / 1e9;
    ended_ = true;
    return true;
}

void process::take(int& fd, std::string& into, bool output) {
    if (fd < 0) return;
    const std::size_t most = output ? most_ : most_err_;
    std::size_t dropped = 0;
    const bool open = drain(fd, into, most, &dropped);
    if (dropped != 0) {
        if (output) {
            cut_ = true;
            if (!ended_) kill_tree();
        } else {
            err_cut_ = true;
        }
    }
    if (!open) ::close(std::exchange(fd, -1));
}

void process::write(std::string_view bytes) {
    while (!bytes.empty() && in_ >= 0) {
        pollfd fds[4] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}, {err_, POLLIN, 0}, {reply_, POLLIN, 0}};
        if (::poll(fds, 4, until_deadline()) < 0 && errno != EINTR) die("poll");
        if (fds[1].revents) take(out_, got_out_, true);
        if (fds[2].revents) take(err_, got_err_, false);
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

void process::feed(int fd) {
    std::vector<char> buf(1 << 16);
    while (in_ >= 0) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) die("cannot read the input");
        if (n == 0) return;
        write({buf.data(), static_cast<std::size_t>(n)});
    }
}

std::string process::read_stdout(std::size_t n, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (out_ >= 0 && got_out_.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0) take(out_, got_out_, true);
    }
    return got_out_;
}

void process::close_input() {
    if (in_ >= 0) ::close(std::exchange(in_, -1));
}

result process::finish() {
    close_input();
    // Its output until it has ended; its whole tree is killed then, so
    // whatever is still in the pipes is all it wrote. A pipe held open by
    // a process outside the group of a program of the suite is left there.
    while (!ended_) {
        pollfd fds[3] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}, {reply_, POLLIN, 0}};
        if (::poll(fds, 3, until_deadline()) < 0 && errno != EINTR) die("poll");
        if (fds[0].revents) take(out_, got_out_, true);
        if (fds[1].revents) take(err_, got_err_, false);
        if (fds[2].revents) hear_end(false);
    }
    take(out_, got_out_, true);
    take(err_, got_err_, false);
    for (int* fd : {&out_, &err_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    forget(std::exchange(pid_, -1));
    result r = end_;
    // Its file may take one byte past the bound, which tells that the bound
    // was passed; that byte goes.
    if (most_ != 0 && file_ >= 0) {
        struct stat st{};
        if (::fstat(file_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > most_) {
            cut_ = true;
            if (::ftruncate(file_, static_cast<off_t>(most_)) != 0) die("cannot cut the output");
        }
    }
    tidy();
    r.output_cut = cut_;
    r.error_cut = err_cut_;
    r.out = std::move(got_out_);
    r.err = std::move(got_err_);
    return r;
}

result run(const std::string& path, std::string_view input, const options& opt) {
    process p(path, opt);
    if (opt.stdin_feed >= 0) p.feed(opt.stdin_feed);
    else p.write(input);
    return p.finish();
}

}  // namespace runner
