#include "local.hpp"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "descriptor.hpp"
#include "formats.hpp"
#include "progress.hpp"
#include "runner.hpp"
#include "scratch.hpp"
#include "shard.hpp"
#include "stream.hpp"
#include "workbench.hpp"

namespace workbench {
namespace {

// A part's bytes: the first parts small, so that the programs start at
// once, each twice the one before up to the most, which bounds the scratch
// and the run of the part cut last.
constexpr std::uint64_t first_size = 16 << 10;
constexpr std::uint64_t most_size = 4 << 20;
// From a file, the parts toward its end shrink to the bytes left over the
// jobs, down to this (less for a small file), so that they end together.
constexpr std::uint64_t least_size = 256 << 10;
constexpr int pause_ms = 20;

// One part of the run.
struct slot {
    part p;
    // Its input: a file of its own (from a pipe), or the read end of a pipe
    // the cutting feeds, or `head` and then the bytes of the input file from
    // `from` on, `bytes` of them (all to its end when there is no bound).
    std::string in;
    int feed = -1;
    std::string head;
    off_t from = -1;
    std::uint64_t bytes = UINT64_MAX;
    std::string out;  // the file of its standard output; empty for a part that never runs
    enum class state { cut, running, ran, skipped } now = state::cut;
    std::uint64_t size = 0;  // bytes of the input it covers, for the progress line
    runner::result r;
    std::string failure;  // why it could not run
    bool good() const { return failure.empty() && r.status == 0 && r.signal == 0; }
};

// What the cutting, the workers and the joining share, under one lock.
struct shared {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<slot> parts;  // never moved: a worker runs its slot unlocked
    std::size_t started = 0;  // parts taken by a worker
    std::size_t joined = 0;   // parts whose results are passed on
    std::size_t first_bad = SIZE_MAX;
    bool all_cut = false;
    bool over = false;  // nothing more is wanted: the joined run has ended, or failed
    // For the progress line, which reads them on a thread of its own.
    std::atomic<std::size_t> cut{0}, done{0};
    std::atomic<std::uint64_t> cut_bytes{0}, done_bytes{0};
    std::uint64_t size = 0;  // the bytes of a regular file's input, known before the line starts; 0 for a pipe
};

// The progress line: the parts passed on of those cut, and their bytes of
// the input's size, or from a pipe, whose size is not known, of the bytes
// cut so far.
std::string parts_done(const std::string& program, const shared& sh, double seconds) {
    const std::uint64_t total = sh.size ? sh.size : sh.cut_bytes.load();
    return "batch " + program + ": " + std::to_string(sh.done.load()) + " of " + std::to_string(sh.cut.load()) +
           " parts done, " + bytes_text(static_cast<double>(sh.done_bytes.load())) + " of " +
           bytes_text(static_cast<double>(total)) + ", " + std::to_string(static_cast<long long>(seconds)) + " s";
}

// Feeds `to` with `head`, then `bytes` of the file `from` from offset
// `at` (to its end when there is no bound), moved by the kernel where it
// can. With `give_back` each piece's room in the file is given back once
// it is fed; those pieces are copied, since a moved piece is read from the
// file only when its reader takes it. False when the file cannot be read
// or the reader has gone.
bool feed_range(int to, const std::string& head, int from, off_t at, std::uint64_t bytes, bool give_back = false) {
    if (!write_whole(to, head)) return false;
    bool moving = !give_back;
    std::vector<char> buf;
    while (bytes > 0) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, 1 << 20));
        ssize_t n;
        if (moving) {
            n = ::splice(from, &at, to, nullptr, step, SPLICE_F_MOVE);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EINVAL) {
                moving = false;  // a file system that cannot: copied instead
                continue;
            }
        } else {
            buf.resize(step);
            n = ::pread(from, buf.data(), step, at);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0 && !write_whole(to, {buf.data(), static_cast<std::size_t>(n)})) return false;
            if (n > 0 && give_back) ::fallocate(from, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at, n);
            if (n > 0) at += n;
        }
        if (n == 0) return true;  // the end of the input
        if (n < 0) return false;
        if (bytes != UINT64_MAX) bytes -= static_cast<std::uint64_t>(n);
    }
    return true;
}

// Runs one part's program to its end; outside the lock.
void run_slot(slot& s, const std::string& path, const std::string& dir) {
    int fds[2] = {-1, -1};
    if (s.from >= 0 && ::pipe2(fds, O_CLOEXEC) != 0) {
        s.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        return;
    }
    if (s.from >= 0) ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);  // fewer turns between feeder and program; may be refused
    descriptor feed(fds[1]);
    descriptor in(s.from >= 0    ? fds[0]
                  : s.feed >= 0 ? std::exchange(s.feed, -1)
                                : ::open(s.in.c_str(), O_RDONLY | O_CLOEXEC));
    descriptor out(::open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (in.fd < 0 || out.fd < 0) {
        s.failure = std::string("cannot ") + (in.fd < 0 ? "read " + s.in : "write " + s.out) + ": " + std::strerror(errno);
        return;
    }
    runner::options opt;
    opt.cwd = dir;
    opt.stdin_fd = in.fd;
    opt.stdout_fd = out.fd;
    opt.limit = runner::no_limit;
    try {
        runner::process program(path, opt);
        // The program holds them now; a pipe's feeder must see it stop reading.
        ::close(std::exchange(in.fd, -1));
        ::close(std::exchange(out.fd, -1));
        if (s.from >= 0) {
            feed_range(feed.fd, s.head, 0, s.from, s.bytes);
            ::close(std::exchange(feed.fd, -1));
        }
        s.r = program.finish();
    } catch (const std::exception& e) {
        s.failure = e.what();
    }
    if (!s.in.empty()) ::unlink(s.in.c_str());
}

void work(shared& sh, const std::string& path, const std::string& dir) {
    for (;;) {
        slot* s = nullptr;
        {
            std::unique_lock hold(sh.lock);
            sh.changed.wait(hold, [&] { return sh.started < sh.parts.size() || sh.all_cut; });
            if (sh.started == sh.parts.size()) return;
            const std::size_t i = sh.started++;
            s = &sh.parts[i];
            if (sh.over || i > sh.first_bad) {
                // Not needed: the joined run ends before it.
                if (s->feed >= 0) ::close(std::exchange(s->feed, -1));
                if (!s->in.empty()) ::unlink(s->in.c_str());
                s->now = slot::state::skipped;
                continue;
            }
            s->now = slot::state::running;
        }
        if (!s->out.empty()) run_slot(*s, path, dir);
        const std::lock_guard hold(sh.lock);
        s->now = slot::state::ran;
        if (!s->good()) sh.first_bad = std::min(sh.first_bad, static_cast<std::size_t>(s - &sh.parts[0]));
        sh.changed.notify_all();
    }
}

// The part files cut from the input, handed to the workers in order.
class cutter {
public:
    cutter(shared& sh, const format& f, const std::string& program, const std::string& dir, std::size_t jobs,
           int cancel)
        : sh_(sh), f_(f), program_(program), dir_(dir), jobs_(jobs), s_(0) {
        s_.cancel_on(cancel);
        struct stat st{};
        if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode) && (base_ = ::lseek(0, 0, SEEK_CUR)) >= 0)
            size_ = st.st_size > base_ ? static_cast<std::uint64_t>(st.st_size - base_) : 0;
        if (size_) sh_.size = *size_;
        rlimit lim{};
        if (::getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
            limit_ = std::max<std::uint64_t>(1, (static_cast<std::uint64_t>(lim.rlim_cur) - std::min<std::uint64_t>(lim.rlim_cur, count_width)) / 2);
    }

    void run() {
        std::optional<i64> count;
        try {
            count = s_.integer();
        } catch (const unreadable& e) {
            return unread(e, 0);
        }
        // What was consumed is white space and the count, which a part
        // writes its own way.
        const std::string token(s_.last_token());
        s_.sink(-1);
        if (!count || *count < 1 || *count > max_count) {
            // Nothing to cut: one part, the input from its first token on.
            if (size_) return hand_on(range(slot_for(0, 0), "", s_.offset() - token.size(), UINT64_MAX));
            return rest_to(slot_for(0, 0), token, -1);
        }
        if (size_) return cut_file(*count);
        i64 k = 0;
        for (std::size_t i = 0; k < *count; ++i) {
            wait_for_room();
            slot sl = slot_for(i, k);
            sl.in = dir_ + "/" + sl.p.name + ".in";
            descriptor file(::open(sl.in.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (file.fd < 0 || !write_whole(file.fd, std::string(count_width, ' '))) {
                // No room for the part: it takes the rest through a pipe.
                ::unlink(sl.in.c_str());
                return rest_to(std::move(sl), count_field(*count - k), -1);
            }
            const std::uint64_t begin = s_.offset(), want = target(i);
            bool whole = false;
            try {
                s_.sink(file.fd);
                while (k < *count && (whole = f_.next(s_))) {
                    ++k;
                    if (k == *count || s_.offset() - begin >= want || s_.paused(pause_ms)) break;
                }
                s_.sink(-1);
            } catch (const std::system_error&) {
                // The part's file takes no more (a full disk, a file-size limit).
                whole = false;
            } catch (const unreadable& e) {
                if (k > sl.p.before) {
                    // Its test cases are answered before the message, or the run says why not.
                    if (!finished(file, k - sl.p.before, sl.in))
                        throw refusal{"cannot write " + sl.in + ": " + std::strerror(errno)};
                    hand_on(std::move(sl));
                }
                return unread(e, k);
            }
            if (whole && finished(file, k - sl.p.before, sl.in)) {
                hand_on(std::move(sl));
                continue;
            }
            // The cutting cannot go on: the program reads the rest as one run would.
            rest_to(std::move(sl), count_field(*count - sl.p.before), file.fd);
            return;
        }
    }

private:
    // From a regular file nothing is written: a part is its count and a
    // range of the file, which its program is fed from.
    void cut_file(i64 count) {
        i64 k = 0;
        for (std::size_t i = 0; k < count; ++i) {
            wait_for_room();
            slot sl = slot_for(i, k);
            const std::uint64_t begin = s_.offset(), want = target(i);
            bool whole = false;
            try {
                while (k < count && (whole = f_.next(s_))) {
                    ++k;
                    if (k == count || s_.offset() - begin >= want) break;
                }
            } catch (const unreadable& e) {
                if (k > sl.p.before) hand_on(range(std::move(sl), count_field(k - sl.p.before), begin, s_.offset() - begin));
                return unread(e, k);
            }
            if (!whole) {
                // The cutting cannot go on: the program reads the rest as one run would.
                return hand_on(range(std::move(sl), count_field(count - sl.p.before), begin, UINT64_MAX));
            }
            hand_on(range(std::move(sl), count_field(k - sl.p.before), begin, s_.offset() - begin));
        }
    }

    // `sl` fed with `head`, then `bytes` of the input from offset `at` of the stream on.
    slot range(slot sl, std::string head, std::uint64_t at, std::uint64_t bytes) const {
        sl.head = std::move(head);
        sl.from = base_ + static_cast<off_t>(at);
        sl.bytes = bytes;
        return sl;
    }

    slot slot_for(std::size_t i, i64 before) {
        slot sl;
        sl.p = {"part-" + std::to_string(i + 1), before, static_cast<i64>(s_.lines())};
        sl.out = dir_ + "/" + sl.p.name + ".out";
        return sl;
    }

    // The bytes part i aims at.
    std::uint64_t target(std::size_t i) const {
        std::uint64_t t = std::min(most_size, first_size << std::min<std::size_t>(i, 16));
        if (size_) {
            const std::uint64_t least = std::clamp<std::uint64_t>(*size_ / (4 * jobs_), 1, least_size);
            t = std::min(t, std::max(least, (*size_ - std::min(*size_, s_.offset())) / jobs_));
        }
        return std::max<std::uint64_t>(1, std::min(t, limit_));
    }

    // The count written into the part's blanks and the file closed; false,
    // the file still open to be read back, when the count cannot be
    // written. A refusal when closing says an earlier write was lost: what
    // the file holds is then not known, and no program may read it.
    static bool finished(descriptor& file, i64 count, const std::string& path) {
        const std::string digits = std::to_string(count);
        if (::pwrite(file.fd, digits.data(), digits.size(), 0) != static_cast<ssize_t>(digits.size())) return false;
        file.close(path);
        return true;
    }

    void wait_for_room() {
        std::unique_lock hold(sh_.lock);
        sh_.changed.wait(hold, [&] { return sh_.over || sh_.parts.size() - sh_.joined < 2 * jobs_ + 2; });
        if (sh_.over) throw cancelled{};
    }

    void hand_on(slot sl) {
        const std::uint64_t at = s_.offset();
        sl.size = at - std::exchange(handed_, at);
        sh_.cut_bytes += sl.size;
        ++sh_.cut;
        const std::lock_guard hold(sh_.lock);
        sh_.parts.push_back(std::move(sl));
        sh_.changed.notify_all();
    }

    // The part `sl` takes the rest of the input through a pipe: `head`,
    // then what `file` holds after its blanks, then what the stream has
    // consumed and not yet written, then everything after, for as long as
    // the program reads.
    void rest_to(slot sl, const std::string& head, int file) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw refusal{std::string("cannot make a pipe: ") + std::strerror(errno)};
        descriptor feed(fds[1]);
        sl.feed = fds[0];
        const std::string in = std::exchange(sl.in, "");
        hand_on(std::move(sl));
        try {
            // What is fed of the file is given back at once: the disk may be
            // full, and the program's answers need room.
            if (file >= 0 ? !feed_range(feed.fd, head, file, count_width, UINT64_MAX, true) : !write_whole(feed.fd, head))
                throw std::system_error(errno, std::generic_category());
            if (!in.empty()) ::unlink(in.c_str());
            s_.resink(feed.fd);
            s_.rest();
        } catch (const std::system_error&) {
            // The program has stopped reading.
        } catch (const unreadable&) {
            // It sees the input end there.
        }
        if (!in.empty()) ::unlink(in.c_str());
    }

    // Standard input failed while test case k + 1 (0: the count) was read:
    // the run ends there as one run would, with the program's own words.
    void unread(const unreadable& e, i64 k) {
        slot sl;
        sl.p = {"input", 0, 0};
        sl.r.status = 1;
        sl.r.err = program_ + ": " + (k == 0 ? "count of test cases" : "test case " + std::to_string(k + 1)) +
                   ": cannot read standard input: " + std::strerror(e.code) + " (line " +
                   std::to_string(k == 0 ? 1 : s_.lines() + 1) + ")\n";
        hand_on(std::move(sl));
    }

    shared& sh_;
    const format& f_;
    const std::string& program_;
    const std::string& dir_;
    std::size_t jobs_;
    stream s_;
    off_t base_ = 0;                     // where a regular file stood
    std::optional<std::uint64_t> size_;  // and its bytes from there
    std::uint64_t limit_ = UINT64_MAX;   // half the file-size limit
    std::uint64_t handed_ = 0;           // the stream's offset where the last part handed on ended
};

}  // namespace

ending run_local(const std::string& program, std::size_t jobs) {
    const auto start = std::chrono::system_clock::now();
    const format& f = format_of(program);
    const std::string path = built_path(program);
    scratch dir;
    const descriptor cancel(::eventfd(0, EFD_CLOEXEC));
    if (cancel.fd < 0) throw refusal{std::string("cannot make an event: ") + std::strerror(errno)};
    shared sh;
    cutter cut(sh, f, program, dir.dir, jobs, cancel.fd);  // knows a file's size before the line starts
    std::optional<progress> line(std::in_place, [&](double t) { return parts_done(program, sh, t); });
    joiner j(program);
    std::exception_ptr failed;  // what ended the joining or the cutting early
    // Once nothing more is wanted: no part starts, the running ones stop,
    // the cutting stops reading.
    auto call_off = [&] {
        {
            const std::lock_guard hold(sh.lock);
            sh.over = true;
            sh.changed.notify_all();
        }
        runner::stop_all();
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t w = ::write(cancel.fd, &one, sizeof one);
    };
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < jobs; ++i) workers.emplace_back(work, std::ref(sh), std::cref(path), std::cref(dir.dir));
    std::exception_ptr join_failed;
    std::thread joining([&] {
        try {
            for (std::size_t i = 0;; ++i) {
                slot* s = nullptr;
                {
                    std::unique_lock hold(sh.lock);
                    sh.changed.wait(hold, [&] {
                        return sh.over || (i < sh.parts.size() && sh.parts[i].now == slot::state::ran) ||
                               (sh.all_cut && i == sh.parts.size());
                    });
                    if (sh.over) return;
                    if (i == sh.parts.size()) return;  // every part joined
                    s = &sh.parts[i];
                }
                if (!s->failure.empty()) throw refusal{s->failure};
                // Answers on a terminal would run into the line: it goes before the first.
                if (i == 0 && ::isatty(1)) line.reset();
                const bool on = j.add(s->p, {s->r.status, s->r.signal}, s->out, s->r.err);
                if (!s->out.empty()) ::unlink(s->out.c_str());
                ++sh.done;
                sh.done_bytes += s->size;
                {
                    const std::lock_guard hold(sh.lock);
                    sh.joined = i + 1;
                    sh.changed.notify_all();
                }
                if (!on) break;  // the joined run ends with this part
            }
        } catch (...) {
            join_failed = std::current_exception();
        }
        call_off();
    });
    try {
        cut.run();
    } catch (const cancelled&) {
    } catch (...) {
        failed = std::current_exception();
        call_off();
    }
    {
        const std::lock_guard hold(sh.lock);
        sh.all_cut = true;
        sh.changed.notify_all();
    }
    joining.join();
    for (std::thread& t : workers) t.join();
    if (join_failed) std::rethrow_exception(join_failed);
    if (failed) std::rethrow_exception(failed);
    // The line goes before the run's last words (a report, a message) are
    // written after it on the same terminal.
    line.reset();
    return j.finish(start);
}

}  // namespace workbench
