#include "join.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "descriptor.hpp"
#include "formats.hpp"
#include "frame/frame.hpp"
#include "runner.hpp"
#include "workbench.hpp"

namespace workbench {
namespace {

constexpr std::size_t chunk = 1 << 20;
// A failed part's standard error is passed on up to this much.
constexpr std::size_t max_err = 1 << 20;

// The file at `path` opened with `flags`; a refusal when it cannot be.
descriptor opened(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int code = errno;
        throw refusal{"cannot open " + path + ": " + std::strerror(code)};
    }
    return descriptor(fd);
}

// Up to `most` bytes of the file at `path`; nothing when it is not there.
std::optional<std::string> slurp(const std::string& path, std::size_t most = max_err) {
    const descriptor f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) return std::nullopt;
    return read_all(f.fd, path, most);
}

// The part's answers onto standard output; none without a file.
void pass_on(const std::string& path) {
    if (path.empty()) return;
    const descriptor f = opened(path, O_RDONLY);
    std::vector<char> buf(chunk);
    for (;;) {
        const ssize_t r = ::read(f.fd, buf.data(), buf.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw refusal{"cannot read " + path + ": " + std::strerror(errno)};
        if (r == 0) return;
        frame::out.str({buf.data(), static_cast<std::size_t>(r)});
    }
}

// The number after `key` at the start of `s`, and the rest behind it.
template <class T>
std::optional<T> number_after(std::string_view& s, std::string_view key) {
    if (!s.starts_with(key)) return std::nullopt;
    s.remove_prefix(key.size());
    T v{};
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p == s.data()) return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(p - s.data()));
    return v;
}

// The milliseconds of a run report in `err`, or 0.
i64 reported_ms(std::string_view err) {
    const std::string_view key = "\nExecution time: ";
    const std::size_t at = err.find(key);
    if (at == std::string_view::npos) return 0;
    std::string_view rest = err.substr(at + 1);
    return number_after<i64>(rest, key.substr(1)).value_or(0);
}

ending status_of(const std::string& path) {
    const auto text = slurp(path, 64);
    if (!text) return {-1, 0};
    std::string_view s = *text;
    if (auto v = number_after<int>(s, "exit "); v && s == "\n") return {*v, 0};
    s = *text;
    if (auto v = number_after<int>(s, "signal "); v && s == "\n") return {-1, *v};
    throw refusal{path + " is not a status that batch --part wrote"};
}

// REASON, when the first line of `err` is the program's own
// "PROGRAM: cannot write standard output: REASON".
std::optional<std::string_view> lost_output(std::string_view err, std::string_view program) {
    const std::string lost = std::string(program) + ": cannot write standard output: ";
    const std::string_view first = err.substr(0, err.find('\n'));
    if (!first.starts_with(lost)) return std::nullopt;
    return first.substr(lost.size());
}

}  // namespace

std::string built_path(const std::string& program) {
    if (!built(program)) throw refusal{program + " is not built (" + runner::program(program) + ")"};
    return runner::program(program);
}

int run_part(const std::string& program, const std::string& in_file) {
    if (!in_file.ends_with(".in")) throw refusal{"a part's file ends in .in, not " + in_file};
    const std::string base = in_file.substr(0, in_file.size() - 3);
    // No status of an earlier run stays to pass for this one's.
    if (::unlink((base + ".status").c_str()) != 0 && errno != ENOENT)
        throw refusal{"cannot remove " + base + ".status: " + std::strerror(errno)};
    const std::string path = built_path(program);
    const descriptor in = opened(in_file, O_RDONLY);
    descriptor out = opened(base + ".out", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    runner::options opt;
    opt.stdin_fd = in.fd;
    opt.stdout_fd = out.fd;
    opt.limit = runner::no_limit;
    // Standard error comes back here, to be written and checked like the
    // status: a message lost on a full disk would pass for no message.
    const runner::result r = runner::run(path, "", opt);
    out.close(base + ".out");
    write_file(base + ".err", r.err);
    write_file(base + ".status", r.signal ? "signal " + std::to_string(r.signal) + "\n" : "exit " + std::to_string(r.status) + "\n");
    if (const auto why = lost_output(r.err, program)) throw refusal{"cannot write " + base + ".out: " + std::string(*why)};
    return r.signal ? 128 + r.signal : r.status;
}

std::optional<std::string> relocate(std::string_view line, std::string_view program, const part& p) {
    std::string out = std::string(program) + ": ";
    if (!line.starts_with(out)) return std::nullopt;
    std::string_view s = line.substr(out.size());
    constexpr std::string_view count = "count of test cases: ";
    if (s.starts_with(count)) {
        s.remove_prefix(count.size());
        out += count;
    } else {
        const auto k = number_after<i64>(s, "test case ");
        if (!k || *k < 1 || !s.starts_with(": ")) return std::nullopt;
        s.remove_prefix(2);
        out += "test case " + std::to_string(*k + p.before) + ": ";
    }
    // The line stands last; what comes before it may hold anything.
    const std::size_t at = s.rfind(" (line ");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view tail = s.substr(at);
    const auto l = number_after<i64>(tail, " (line ");
    if (!l || *l < 1 || tail != ")") return std::nullopt;
    return out + std::string(s.substr(0, at)) + " (line " + std::to_string(*l + p.lines) + ")";
}

// The permutation and top-solver programs' driver flushes the answers
// before each read, so the first of their writes that fails comes right
// after their first answer, before any later message; the others' only
// once their buffer, of the size frame::out has, is full.
joiner::joiner(std::string program) : program_(std::move(program)) {
    const std::string_view problem = format_of(program_).problem;
    tied_ = problem == "permutation" || problem == "top_solvers";
}

bool joiner::add(const part& p, ending e, const std::string& out, std::string_view err) {
    if (!lost_.empty()) return false;
    end_ = e;
    try {
        if (e.status == 0 && e.signal == 0) {
            pass_on(out);
            if (tied_) frame::out.flush();
            reports_ = reports_ && err.starts_with(frame::report_line);
            parts_ms_ += reported_ms(err);
            return true;
        }
        message_ = std::string(err.substr(0, max_err));
        const std::string_view first = std::string_view(message_).substr(0, message_.find('\n'));
        if (const auto why = lost_output(first, program_))
            throw refusal{p.name + " could not write " + out + ": " + std::string(*why)};
        if (const auto moved = e.signal ? std::nullopt : relocate(first, program_, p)) message_ = *moved + "\n";
        const std::string message = std::exchange(message_, "");
        pass_on(out);
        if (tied_) frame::out.flush();  // the answers before the message: a failure here comes first
        message_ = message;
        frame::out.flush();
    } catch (const frame::output_error& x) {
        lost_ = x.what();
        end_ = {1, 0};
    }
    return false;
}

ending joiner::finish(std::optional<std::chrono::system_clock::time_point> start) {
    if (lost_.empty()) {
        try {
            frame::out.flush();
        } catch (const frame::output_error& x) {
            lost_ = x.what();
        }
    }
    if (!lost_.empty()) {
        frame::detail::write_all(2, message_ + program_ + ": cannot write standard output: " + lost_ + "\n");
        return {1, 0};
    }
    if (end_.status != 0 || end_.signal != 0) {
        frame::detail::write_all(2, message_);
        return end_;
    }
    if (reports_) {
        frame::detail::write_all(2, frame::report_line);
        const i64 ms = start ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now() - *start).count()
                             : parts_ms_;
        frame::detail::write_all(2, "Execution time: " + std::to_string(ms) + " ms\n");
    }
    return end_;
}

ending join(const shard_index& ix, const std::string& dir, const std::string& program,
            std::optional<std::chrono::system_clock::time_point> start) {
    joiner j(program);
    for (const part& p : ix.parts) {
        const std::string status_path = part_file(dir, p, "status");
        const ending e = status_of(status_path);
        if (e.status == -1 && e.signal == 0)
            throw refusal{p.name + " has no result (" + status_path + "): it did not run or did not finish"};
        if (!j.add(p, e, part_file(dir, p, "out"), slurp(part_file(dir, p, "err")).value_or(""))) break;
    }
    return j.finish(start);
}

}  // namespace workbench
