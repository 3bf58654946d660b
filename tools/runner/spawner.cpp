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
// none blocked, its limits set in it alone. A program of the suite is this
// process's child: at the time limit, and at its end, its whole group is
// killed. Untrusted code runs under a keeper of its run, a copy of this
// process: in namespaces of its own, where the keeper is its PID 1, or
// else as a subreaper; the keeper holds the limits of the whole tree and
// ends the tree with the run. When the runner's end of the socket closes,
// everything still running is killed and the spawner ends.
//
// `spawner --probe` tells by its exit status whether the namespaces can be
// had here (0) or not (1, with the reason on standard error).
// Single-threaded; uses the C library alone.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wire.hpp"

namespace {

namespace wire = runner::wire;

constexpr int link_fd = 3;
// How often a keeper looks at its tree's memory, CPU time and tasks.
constexpr std::int64_t tick_ns = 2000000;
// The spawner's own deadline for an untrusted run, past the keeper's: the
// keeper of a subreaper run may be stopped by its program.
constexpr std::int64_t backstop_ns = 250000000;

std::int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

std::int64_t ns_of(const timeval& t) { return std::int64_t{t.tv_sec} * 1000000000 + std::int64_t{t.tv_usec} * 1000; }

// What a keeper tells the spawner, in memory the two share.
struct slot {
    std::int32_t said_started;  // the keeper has answered the start
    std::int32_t done;          // `e` holds the run's figures
    std::int32_t said_ended;    // the keeper has told the runner them
    std::int32_t group;         // the program's pid, where the spawner can reach it (subreaper runs)
    std::int32_t error;         // the errno of a start that failed
    wire::ended e;
};

// What the program's first moments need, shared with it: it runs on its
// starter's memory until it has executed (or failed to).
struct start {
    const char* path;
    char* const* argv;
    char* const* envp;
    const char* cwd;    // null: stay here
    const char* cover;  // the directory its private file system covers (namespaces)
    int reply, in, out, err;  // out -1: closed
    wire::request rq;
    uid_t uid;
    gid_t gid;
    slot* shared;       // untrusted runs
    int error;          // set by the child when it could not execute
};

alignas(16) char child_stack[1 << 16];
alignas(16) char keeper_stack[1 << 18];

bool set_limit(int what, std::uint64_t value) {
    if (value == 0) return true;
    rlimit lim{};
    if (getrlimit(what, &lim) != 0) return false;
    const rlim_t want = static_cast<rlim_t>(value);
    lim.rlim_cur = lim.rlim_max == RLIM_INFINITY || want < lim.rlim_max ? want : lim.rlim_max;
    lim.rlim_max = lim.rlim_cur;  // hard as well: the program cannot raise it again
    return setrlimit(what, &lim) == 0;
}

// Every signal's action is at its default here already (main), and the
// program takes it from its starter: only the mask is its own to set.
int child(void* arg) {
    start& s = *static_cast<start*>(arg);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const bool untrusted = s.rq.how != wire::means::plain;
    // Whole seconds, and for untrusted code a second past its keeper's
    // finer limit of the tree: the kernel's kill is the keeper's backstop.
    std::uint64_t cpu_s = s.rq.cpu_ms > 0 ? (static_cast<std::uint64_t>(s.rq.cpu_ms) + 999) / 1000 : 0;
    if (untrusted && cpu_s > 0) ++cpu_s;
    // In namespaces of its own the count of tasks is its tree's alone: the
    // keeper, the program and what it starts, one more than it may have.
    const std::uint64_t tasks = s.rq.how == wire::means::namespaces && s.rq.processes ? s.rq.processes + 2 : 0;
    bool ok = setpgid(0, 0) == 0 && set_limit(RLIMIT_AS, s.rq.address_space) && set_limit(RLIMIT_FSIZE, s.rq.file_size) &&
              set_limit(RLIMIT_CPU, cpu_s) && set_limit(RLIMIT_NPROC, tasks) && dup2(s.in, 0) == 0;
    ok = ok && (s.out < 0 ? close(1) == 0 || errno == EBADF : dup2(s.out, 1) == 1);
    ok = ok && dup2(s.err, 2) == 2 && (!s.cwd || chdir(s.cwd) == 0);
    // Nothing of its starter's but its three descriptors, and no way to
    // more privilege than it has.
    ok = ok && (syscall(SYS_close_range, 3U, ~0U, 0U) == 0 || errno == ENOSYS);
    ok = ok && (!untrusted || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0);
    if (ok) execve(s.path, s.argv, s.envp);
    s.error = errno;
    _exit(127);
}

void say(int fd, const void* what, std::size_t n) {
    while (send(fd, what, n, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

bool write_text(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const std::size_t n = std::strlen(text);
    const bool ok = write(fd, text, n) == static_cast<ssize_t>(n);
    return close(fd) == 0 && ok;
}

// Reads a small file whole into `buf`; its length, or -1.
ssize_t read_small(const char* path, char* buf, std::size_t size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t n = read(fd, buf, size - 1);
    close(fd);
    if (n >= 0) buf[n] = '\0';
    return n;
}

// Makes this process, just cloned into new user, PID and mount
// namespaces, the root of a view of its own: its user and group mapped to
// one of ours that is not root there (so that the program it starts has
// no capability in its namespace and cannot undo the mounts), a private
// file system of bounded size over the tool's scratch, and a /proc that
// shows this namespace alone. 0, or the errno of the step that failed.
int enter(const start& s) {
    char map[64];
    const unsigned inner_uid = s.uid != 0 ? s.uid : 65534, inner_gid = s.gid != 0 ? s.gid : 65534;
    std::snprintf(map, sizeof map, "%u %u 1\n", inner_uid, static_cast<unsigned>(s.uid));
    if (!write_text("/proc/self/uid_map", map)) return errno;
    if (!write_text("/proc/self/setgroups", "deny") && errno != ENOENT) return errno;
    std::snprintf(map, sizeof map, "%u %u 1\n", inner_gid, static_cast<unsigned>(s.gid));
    if (!write_text("/proc/self/gid_map", map)) return errno;
    if (s.cover && *s.cover) {
        char opts[64];
        std::snprintf(opts, sizeof opts, "size=%llu,mode=0700", static_cast<unsigned long long>(s.rq.private_bytes));
        if (mount("sandbox", s.cover, "tmpfs", MS_NOSUID | MS_NODEV, opts) != 0) return errno;
    }
    if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) return errno;
    return 0;
}

// Closes every descriptor of this process but those of `keep`: a keeper
// is a copy of the spawner, whose other runs' sockets are none of its
// business, and whose holding them would keep their ends from being seen.
void keep_only(std::vector<int> keep) {
    std::sort(keep.begin(), keep.end());
    unsigned from = 0;
    for (const int fd : keep) {
        if (fd < 0) continue;
        if (static_cast<unsigned>(fd) > from) syscall(SYS_close_range, from, static_cast<unsigned>(fd) - 1, 0U);
        from = static_cast<unsigned>(fd) + 1;
    }
    syscall(SYS_close_range, from, ~0U, 0U);
}

// The numbers in the children file of `pid`'s task `tid`, appended to `out`.
void children_of(const char* task_dir, std::vector<pid_t>& out) {
    char path[400], buf[4096];
    std::snprintf(path, sizeof path, "%s/children", task_dir);
    if (read_small(path, buf, sizeof buf) <= 0) return;
    for (char* p = buf; *p;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        out.push_back(static_cast<pid_t>(v));
        p = end;
    }
}

// The processes below this one: its children, theirs, and so on.
std::vector<pid_t> descendants() {
    std::vector<pid_t> all;
    children_of("/proc/thread-self", all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        char dir[64];
        std::snprintf(dir, sizeof dir, "/proc/%d/task", static_cast<int>(all[i]));
        DIR* d = opendir(dir);
        if (!d) continue;
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            char task[384];
            std::snprintf(task, sizeof task, "%s/%s", dir, e->d_name);
            children_of(task, all);
        }
        closedir(d);
    }
    return all;
}

// What a keeper sees of its tree at one look.
struct look {
    std::uint64_t tasks = 0, bytes = 0;
    std::int64_t cpu_ns = 0;
};

look look_at_tree(const char* cover) {
    static const long page = sysconf(_SC_PAGESIZE), hz = sysconf(_SC_CLK_TCK);
    look l;
    for (const pid_t p : descendants()) {
        char path[64], buf[1024];
        std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(p));
        unsigned long long size = 0, resident = 0, shared = 0;
        if (read_small(path, buf, sizeof buf) > 0 && std::sscanf(buf, "%llu %llu %llu", &size, &resident, &shared) == 3)
            l.bytes += (resident > shared ? resident - shared : 0) * static_cast<std::uint64_t>(page);
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(p));
        if (read_small(path, buf, sizeof buf) <= 0) continue;
        const char* rest = std::strrchr(buf, ')');
        if (!rest) continue;
        // After the name: state, then fields 4 to 20; utime, stime, cutime
        // and cstime are 14 to 17, the number of threads 20.
        unsigned long long f[18] = {};
        char state = 0;
        if (std::sscanf(rest + 2, "%c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %llu %llu %*d %*d %llu", &state, &f[14],
                        &f[15], &f[16], &f[17], &f[0]) != 6)
            continue;
        l.cpu_ns += static_cast<std::int64_t>((f[14] + f[15] + f[16] + f[17]) * (1000000000ULL / static_cast<unsigned long long>(hz)));
        l.tasks += f[0];
    }
    rusage gone{};
    getrusage(RUSAGE_CHILDREN, &gone);
    l.cpu_ns += ns_of(gone.ru_utime) + ns_of(gone.ru_stime);
    if (cover) {
        struct statfs fs{};
        if (statfs(cover, &fs) == 0) l.bytes += static_cast<std::uint64_t>(fs.f_blocks - fs.f_bfree) * static_cast<std::uint64_t>(fs.f_bsize);
    }
    return l;
}

// Kills every process below this one and reaps them all, the program's
// figures taken as it goes; in namespaces of its own one kill reaches the
// whole tree, as a subreaper each orphan comes here to be killed.
void end_tree(bool namespaced, pid_t program, int& status, rusage& ru, bool& reaped) {
    for (;;) {
        if (namespaced) {
            kill(-1, SIGKILL);
        } else {
            if (!reaped) kill(-program, SIGKILL);
            for (const pid_t p : descendants()) {
                kill(-p, SIGKILL);
                kill(p, SIGKILL);
            }
        }
        // Every one that has died, then (when none had) a wait for the
        // next: a tree of many is not scanned again for each one.
        bool any = false;
        for (;;) {
            int st = 0;
            rusage r{};
            const pid_t p = wait4(-1, &st, any ? WNOHANG : 0, &r);
            if (p < 0 && errno == EINTR) continue;
            if (p < 0) return;  // none left
            if (p == 0) break;
            any = true;
            if (p == program && !reaped) {
                status = st;
                ru = r;
                reaped = true;
            }
        }
    }
}

// The keeper of one untrusted run: starts the program, watches its tree
// until it ends or passes a limit, ends the tree and leaves the figures in
// the shared slot.
int keeper(void* arg) {
    start& s = *static_cast<start*>(arg);
    slot& out = *s.shared;
    const bool namespaced = s.rq.how == wire::means::namespaces;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    keep_only({s.reply, s.in, s.out, s.err});
    // Our own pid as the runner sees it, read before /proc shows this
    // namespace alone.
    char self[32] = {};
    const pid_t outer = readlink("/proc/self", self, sizeof self - 1) > 0 ? static_cast<pid_t>(std::atoi(self)) : -1;
    int error = namespaced ? enter(s) : prctl(PR_SET_CHILD_SUBREAPER, 1) == 0 ? 0 : errno;
    // Its memory and descriptors out of the program's reach; only after
    // the maps are written, which an undumpable process may not open.
    prctl(PR_SET_DUMPABLE, 0);
    const std::int64_t t0 = now_ns();
    pid_t program = -1;
    if (error == 0) {
        program = clone(child, child_stack + sizeof child_stack, CLONE_VM | CLONE_VFORK | SIGCHLD, &s);
        error = program < 0 ? errno : s.error;
    }
    for (int fd : {s.in, s.out, s.err})
        if (fd >= 0) close(fd);
    if (error != 0) {
        if (program > 0) waitpid(program, nullptr, 0);
        out.error = error;
        const wire::started st{-1, 0, error};
        say(s.reply, &st, sizeof st);
        out.said_started = 1;
        _exit(0);
    }
    out.group = namespaced ? 0 : program;
    const wire::started st{outer, namespaced ? 0 : program, 0};
    say(s.reply, &st, sizeof st);
    out.said_started = 1;

    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    const int sigs = signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);
    const std::int64_t deadline = t0 + (s.rq.limit_ms > 0 ? s.rq.limit_ms : 1) * 1000000;
    const char* cover = namespaced && s.cover && *s.cover ? s.cover : nullptr;
    int status = 0, stopped = 0;
    rusage ru{};
    bool reaped = false;
    std::int64_t ended_ns = 0, tree_peak = 0, cpu_seen = 0;
    while (!reaped) {
        const std::int64_t now = now_ns();
        if (now >= deadline) {
            stopped |= wire::wall;
            break;
        }
        const std::int64_t wait = deadline - now < tick_ns ? deadline - now : tick_ns;
        pollfd p{sigs, POLLIN, 0};
        poll(&p, 1, static_cast<int>((wait + 999999) / 1000000));
        signalfd_siginfo si;
        while (read(sigs, &si, sizeof si) > 0) {
        }
        for (;;) {
            int st = 0;
            rusage r{};
            const pid_t c = wait4(-1, &st, WNOHANG, &r);
            if (c <= 0) break;
            if (c == program) {
                status = st;
                ru = r;
                reaped = true;
                ended_ns = now_ns();
            }
        }
        if (reaped) break;
        const look l = look_at_tree(cover);
        tree_peak = static_cast<std::int64_t>(l.bytes >> 10) > tree_peak ? static_cast<std::int64_t>(l.bytes >> 10) : tree_peak;
        cpu_seen = l.cpu_ns;
        if (s.rq.cpu_ms > 0 && l.cpu_ns >= s.rq.cpu_ms * 1000000) stopped |= wire::cpu;
        if (s.rq.memory > 0 && l.bytes > s.rq.memory) stopped |= wire::memory;
        if (s.rq.processes > 0 && l.tasks > s.rq.processes) stopped |= wire::processes;
        if (stopped) break;
    }
    end_tree(namespaced, program, status, ru, reaped);
    if (ended_ns == 0) ended_ns = now_ns();
    rusage all{};
    getrusage(RUSAGE_CHILDREN, &all);
    const std::int64_t cpu = ns_of(all.ru_utime) + ns_of(all.ru_stime);
    if (s.rq.cpu_ms > 0 && ns_of(ru.ru_utime) + ns_of(ru.ru_stime) >= s.rq.cpu_ms * 1000000) stopped |= wire::cpu;
    out.e = {status, stopped, ended_ns - t0, ru.ru_maxrss, tree_peak, cpu > cpu_seen ? cpu : cpu_seen};
    out.done = 1;
    // Told here, before this process ends: its namespaces go down with its
    // exit, after every process in them has, and the runner need not wait
    // for that.
    say(s.reply, &out.e, sizeof out.e);
    out.said_ended = 1;
    _exit(0);
}

struct running {
    pid_t pid;  // the program, or its keeper
    int reply;
    std::int64_t started_ns, deadline_ns;
    bool timed_out;
    slot* shared;  // an untrusted run's
};

std::vector<running> programs;
bool subreaper = false;

// The runner's request; false when it is none (the caller then drops it).
bool serve(char* buf, std::size_t n, int* fds, int nfds) {
    wire::request rq{};
    if (n < sizeof rq || nfds < 1) return false;
    std::memcpy(&rq, buf, sizeof rq);
    const int reply = fds[0];
    const int want = rq.close_stdout ? 3 : 4;
    if (nfds != want) return false;
    // The strings: path, working directory, covered directory, arguments,
    // environment.
    std::vector<char*> words;
    for (std::size_t at = sizeof rq; at < n;) {
        char* w = buf + at;
        const void* end = std::memchr(w, '\0', n - at);
        if (!end) return false;
        words.push_back(w);
        at = static_cast<std::size_t>(static_cast<const char*>(end) - buf) + 1;
    }
    if (words.size() != 3 + std::size_t{rq.args} + rq.env) return false;
    std::vector<char*> argv{words[0]}, envp;
    for (std::uint32_t i = 0; i < rq.args; ++i) argv.push_back(words[3 + i]);
    argv.push_back(nullptr);
    for (std::uint32_t i = 0; i < rq.env; ++i) envp.push_back(words[3 + rq.args + i]);
    envp.push_back(nullptr);

    start s{words[0], argv.data(), envp.data(), *words[1] ? words[1] : nullptr, words[2], reply, fds[1],
            rq.close_stdout ? -1 : fds[2], fds[want - 1], rq, geteuid(), getegid(), nullptr, 0};
    const std::int64_t t0 = now_ns();
    const std::int64_t limit = rq.limit_ms > 0 ? rq.limit_ms : 1;
    if (rq.how != wire::means::plain) {
        void* shared = mmap(nullptr, sizeof(slot), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) return false;
        s.shared = static_cast<slot*>(shared);
        if (rq.how == wire::means::subreaper && !subreaper) subreaper = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
        const int flags = rq.how == wire::means::namespaces ? CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS : 0;
        const pid_t pid = clone(keeper, keeper_stack + sizeof keeper_stack, flags | SIGCHLD, &s);
        for (int i = 1; i < nfds; ++i) close(fds[i]);
        if (pid < 0) {
            const wire::started st{-1, 0, errno};
            say(reply, &st, sizeof st);
            close(reply);
            munmap(shared, sizeof(slot));
            return true;
        }
        programs.push_back({pid, reply, t0, t0 + limit * 1000000 + backstop_ns, false, s.shared});
        return true;
    }
    wire::started st{-1, 0, 0};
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
    programs.push_back({pid, reply, t0, t0 + limit * 1000000, false, nullptr});
    return true;
}

// Kills a run: a program's group, or a keeper and, where it can be
// reached, its program's group.
void kill_run(const running& r) {
    if (!r.shared) {
        kill(-r.pid, SIGKILL);
        return;
    }
    if (r.shared->group > 0) kill(-r.shared->group, SIGKILL);
    kill(r.pid, SIGKILL);
}

// The run's end, told to the runner: a keeper's figures where it left
// them, else what the spawner saw.
void report(const running& r, int status, const rusage& ru) {
    wire::ended e{status, r.timed_out ? wire::wall : wire::none, now_ns() - r.started_ns, ru.ru_maxrss, 0,
                  ns_of(ru.ru_utime) + ns_of(ru.ru_stime)};
    if (r.shared) {
        const slot sl = *r.shared;
        munmap(r.shared, sizeof(slot));
        if (!sl.said_started || sl.error != 0) {
            // It never started: the runner hears that, once.
            if (!sl.said_started) {
                const wire::started st{-1, 0, sl.error != 0 ? sl.error : ECHILD};
                say(r.reply, &st, sizeof st);
            }
            close(r.reply);
            return;
        }
        if (sl.said_ended && !r.timed_out) {
            close(r.reply);
            return;
        }
        if (sl.done) {
            e = sl.e;
            if (r.timed_out) e.stopped |= wire::wall;
        } else {
            // The keeper was lost (killed at the backstop, or from outside):
            // the run ends as killed.
            e.status = SIGKILL;
            e.peak_kib = 0;
            e.cpu_ns = 0;
        }
    }
    say(r.reply, &e, sizeof e);
    close(r.reply);
}

// Kills the processes that came here as orphans: a subreaper's, of untrusted
// runs whose keeper is gone.
void kill_orphans() {
    if (!subreaper) return;
    std::vector<pid_t> mine;
    children_of("/proc/thread-self", mine);
    for (const pid_t p : mine) {
        bool known = false;
        for (const running& r : programs) known = known || r.pid == p;
        if (known) continue;
        kill(-p, SIGKILL);
        kill(p, SIGKILL);
    }
}

// Collects every program that has ended: its group goes with it (seen
// ended before it is reaped, so that the group still exists), then its
// figures go to the runner.
void reap() {
    for (;;) {
        siginfo_t info{};
        if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) break;
        const pid_t pid = info.si_pid;
        std::size_t i = 0;
        while (i < programs.size() && programs[i].pid != pid) ++i;
        if (i < programs.size() && !programs[i].shared) kill(-pid, SIGKILL);
        int status = 0;
        rusage ru{};
        while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
        }
        if (i == programs.size()) continue;  // an orphan, killed
        report(programs[i], status, ru);
        programs.erase(programs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    kill_orphans();
}

// The runner has gone: nothing it started runs on.
[[noreturn]] void leave() {
    for (const running& r : programs) kill_run(r);
    for (;;) {
        kill_orphans();
        if (wait(nullptr) < 0 && errno != EINTR) break;
    }
    _exit(0);
}

int probe_child(void* arg) {
    const int e = enter(*static_cast<start*>(arg));
    _exit(e == 0 ? 0 : e > 255 ? 255 : e);
}

// Whether the namespaces can be had here: a keeper's first steps, over
// /proc itself, in a child that then ends.
int probe() {
    start s{};
    s.uid = geteuid();
    s.gid = getegid();
    s.rq.private_bytes = 1 << 20;
    s.cover = "/proc";
    int error = 0;
    const pid_t pid = clone(probe_child, keeper_stack + sizeof keeper_stack,
                            CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS | SIGCHLD, &s);
    if (pid < 0) {
        error = errno;
    } else {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        error = WIFEXITED(status) ? WEXITSTATUS(status) : EINTR;
    }
    if (error == 0) return 0;
    std::fprintf(stderr, "%s\n", std::strerror(error));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0) return probe();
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
                kill_run(r);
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
