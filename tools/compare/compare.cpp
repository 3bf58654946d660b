// compare: runs every program of a problem once on the same input and shows
// side by side how each one ran and where its answers differ from the
// problem's measure.
//
//   compare PROBLEM [--limit SECONDS] < input
//   compare --programs PROBLEM       (the programs of PROBLEM, one a line)
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "frame/frame.hpp"
#include "runner.hpp"
#include "scan.hpp"
#include "workbench.hpp"

namespace compare {

std::size_t failed_case(const outcome& o) {
    if (o.how != outcome::state::ran || o.r.status != 1) return 0;
    const std::string prefix = o.program + ": test case ";
    const std::size_t at = o.r.err.find(prefix);
    if (at == std::string::npos) return 0;
    std::size_t k = 0;
    const char* p = o.r.err.data() + at + prefix.size();
    auto [end, ec] = std::from_chars(p, o.r.err.data() + o.r.err.size(), k);
    return ec == std::errc{} && *end == ':' ? k : 0;
}

std::vector<std::string_view> answer_lines(const outcome& o, std::size_t cases) {
    std::vector<std::string_view> lines;
    if (o.how != outcome::state::ran) return lines;
    if (const std::size_t k = failed_case(o); k != 0) cases = std::min(cases, k - 1);
    std::string_view s = o.r.out;
    for (std::size_t nl; lines.size() < cases && (nl = s.find('\n')) != std::string_view::npos;) {
        lines.push_back(s.substr(0, nl));
        s.remove_prefix(nl + 1);
    }
    return lines;
}

std::vector<std::vector<std::string_view>> answer_lines(std::vector<outcome>& runs, std::size_t cases) {
    std::vector<std::vector<std::string_view>> lines;
    for (outcome& o : runs) {
        lines.push_back(answer_lines(o, cases));
        o.answered = lines.back().size();
    }
    return lines;
}

std::size_t find(const std::vector<outcome>& runs, std::string_view program) {
    std::size_t i = 0;
    while (i < runs.size() && runs[i].program != program) ++i;
    return i;
}

bool numbers(std::string_view s, std::vector<i64>& out) {
    out.clear();
    scan words(s);
    for (std::string_view t = words.token(); !t.empty(); t = words.token()) {
        i64 v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc{} || p != t.data() + t.size()) return false;
        out.push_back(v);
    }
    return true;
}

std::string some(const std::vector<i64>& items, std::size_t shown) {
    std::string s;
    for (std::size_t i = 0; i < items.size() && i < shown; ++i) s += (i ? ", " : "") + std::to_string(items[i]);
    if (items.size() > shown) s += " and " + std::to_string(items.size() - shown) + " more";
    return s;
}

namespace {

// An error of the workbench itself: one line on standard error, exit 1.
struct refusal {
    std::string what;
};

constexpr std::string_view usage = "usage: compare PROBLEM [--limit SECONDS] < input";
// Longest --limit: the runner's limit is milliseconds that must fit in 32 bits.
constexpr double max_limit = 2000000;

const problem& find_problem(std::string_view name) {
    std::string known;
    for (const problem& p : problems()) {
        if (p.name == name) return p;
        known += (known.empty() ? "" : ", ") + std::string(p.name);
    }
    throw refusal{"unknown problem " + frame::quote(name) + "; the problems are " + known};
}

std::chrono::milliseconds parse_limit(std::string_view t) {
    double s = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), s, std::chars_format::fixed);
    if (ec != std::errc{} || p != t.data() + t.size() || !(s > 0) || s > max_limit)
        throw refusal{"--limit wants a number of seconds above 0 and at most 2000000, found " + frame::quote(t)};
    return std::chrono::milliseconds(std::max(1LL, std::llround(s * 1000)));
}

// All of standard input.
std::string read_input() {
    std::string s;
    char buf[1 << 16];
    for (;;) {
        ssize_t r = ::read(0, buf, sizeof buf);
        if (r > 0) {
            s.append(buf, static_cast<std::size_t>(r));
        } else if (r == 0) {
            return s;
        } else if (errno != EINTR) {
            throw refusal{std::string("cannot read standard input: ") + std::strerror(errno)};
        }
    }
}

// A directory of its own for the runs: one of the programs creates a file
// in its working directory, and the caller's directory is no place for it.
struct scratch {
    std::filesystem::path dir;
    scratch() {
        std::error_code ec;
        std::string t = (std::filesystem::temp_directory_path(ec) / "compare-XXXXXX").string();
        if (ec) throw refusal{"cannot make a working directory: " + ec.message()};
        if (!::mkdtemp(t.data())) throw refusal{"cannot make a working directory: " + std::string(std::strerror(errno))};
        dir = t;
    }
    ~scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

outcome run_one(const std::string& name, const std::string& input, const runner::options& opt) {
    outcome o;
    o.program = name;
    const std::string path = runner::program(name);
    if (::access(path.c_str(), X_OK) != 0) return o;
    try {
        rusage self{};
        ::getrusage(RUSAGE_SELF, &self);
        o.own_peak_kib = self.ru_maxrss;
        o.r = runner::run(path, input, opt);
        o.how = outcome::state::ran;
    } catch (const std::exception& e) {
        o.how = outcome::state::not_started;
        o.why_not_started = e.what();
    }
    return o;
}

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string status(const outcome& o) {
    switch (o.how) {
        case outcome::state::not_built: return "not built";
        case outcome::state::not_started: return "cannot start";
        case outcome::state::ran: break;
    }
    if (o.r.timed_out) return "stopped";
    if (o.r.signal) return "signal " + std::to_string(o.r.signal);
    return "exit " + std::to_string(o.r.status);
}

std::string pad(std::string s, std::size_t w, bool right = false) {
    if (s.size() >= w) return s;
    return right ? std::string(w - s.size(), ' ') + s : s + std::string(w - s.size(), ' ');
}

// The table, then what went wrong in runs that did not end well.
std::string table(const std::vector<outcome>& runs, std::size_t cases, std::chrono::milliseconds limit, bool limited) {
    std::size_t w = 7;
    for (const outcome& o : runs) w = std::max(w, o.program.size());
    std::string s = pad("program", w + 2) + pad("status", 12) + pad("time", 10, true) + pad("memory", 15, true) +
                    pad("answered", 13, true) + pad("differ", 8, true) + "\n";
    for (const outcome& o : runs) {
        const bool ran = o.how == outcome::state::ran;
        s += pad(o.program, w + 2) + pad(status(o), 12);
        s += pad(ran ? fixed(o.r.seconds, 3) + " s" : "-", 10, true);
        const bool bound = o.r.peak_kib <= o.own_peak_kib;
        s += pad(ran ? (bound ? "<= " : "") + fixed(static_cast<double>(o.r.peak_kib) / 1024, 1) + " MiB" : "-", 15, true);
        s += pad(ran ? std::to_string(o.answered) + "/" + std::to_string(cases) : "-", 13, true);
        s += pad(ran && o.answered > 0 ? o.differ : "-", 8, true) + "\n";
    }
    std::string notes;
    for (const outcome& o : runs) {
        if (o.how == outcome::state::not_started) notes += "  " + o.program + ": " + o.why_not_started + "\n";
        if (o.how != outcome::state::ran) continue;
        if (o.r.timed_out && limited) {
            notes += "  " + o.program + ": stopped after " + fixed(static_cast<double>(limit.count()) / 1000, 3) +
                     " s (--limit)\n";
        } else if (o.r.timed_out || o.r.status != 0) {
            std::string_view e = o.r.err;
            e = e.substr(0, std::min(e.find('\n'), std::size_t{300}));
            // The programs' messages name them already.
            const std::string own = o.program + ": ";
            notes += "  " + (e.starts_with(own) ? "" : own) +
                     (e.empty() ? status(o) + " with nothing on standard error" : std::string(e)) + "\n";
        }
    }
    return notes.empty() ? s : s + "\n" + notes;
}

int main_of(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--programs") {
        for (const std::string& p : find_problem(args[1]).programs) frame::out.str(p + "\n");
        frame::out.flush();
        return 0;
    }
    if (args.empty() || args[0].starts_with("-")) throw refusal{std::string(usage)};
    const problem& pb = find_problem(args[0]);
    bool limited = false;
    std::chrono::milliseconds limit{std::numeric_limits<std::int32_t>::max()};  // some 24 days: no limit
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--limit" && i + 1 < args.size() && !limited) {
            limit = parse_limit(args[++i]);
            limited = true;
        } else {
            throw refusal{std::string(usage)};
        }
    }

    const std::string input = read_input();
    scan in(input);
    std::unique_ptr<workbench> wb;
    try {
        wb = pb.read(in);
    } catch (const frame::input_error& e) {
        const std::string where = in.current == 0 ? "count of test cases" : "test case " + std::to_string(in.current);
        throw refusal{where + ": " + e.what() + " (line " + std::to_string(in.line()) + ")"};
    }

    std::vector<outcome> runs;
    {
        scratch dir;
        runner::options opt;
        opt.limit = limit;
        opt.cwd = dir.dir.string();
        for (const std::string& p : pb.programs) runs.push_back(run_one(p, input, opt));
    }
    const std::string details = wb->measure(runs);
    frame::out.str(std::string(pb.name) + ", " + std::to_string(wb->cases()) +
                   (wb->cases() == 1 ? " test case" : " test cases") + "\n\n");
    frame::out.str(table(runs, wb->cases(), limit, limited));
    if (!details.empty()) frame::out.str("\n" + details);
    frame::out.flush();
    return 0;
}

}  // namespace
}  // namespace compare

int main(int argc, char** argv) {
    std::string error;
    try {
        return compare::main_of(argc, argv);
    } catch (const compare::refusal& r) {
        error = r.what;
    } catch (const frame::output_error& e) {
        error = std::string("cannot write standard output: ") + e.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::exception& e) {
        error = e.what();
    }
    frame::detail::write_all(2, "compare: " + error + "\n");
    return 1;
}
