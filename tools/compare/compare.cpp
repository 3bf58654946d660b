// compare: runs every program of a problem once on the same input and shows
// side by side how each one ran and where its answers differ from the
// problem's measure.
//
//   compare PROBLEM [--limit SECONDS] [--program PATH]... [--memory MIB] < input
//   compare --programs PROBLEM       (the programs of PROBLEM, one a line)
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "answer_reader.hpp"
#include "cases.hpp"
#include "descriptor.hpp"
#include "frame/frame.hpp"
#include "options.hpp"
#include "progress.hpp"
#include "verdict.hpp"
#include "workbench.hpp"

namespace {

using namespace workbench;

constexpr std::string_view help =
    "usage: compare PROBLEM [--limit SECONDS] [--program PATH]... [--memory MIB] < input\n"
    "       compare --programs PROBLEM\n"
    "\n"
    "Runs every program of PROBLEM (graph_jumps, permutation, letter_collapse,\n"
    "top_solvers) once on the input, a batch of its test cases, one after\n"
    "another, and shows how each ran (status, time, memory) and where its\n"
    "answers differ from the problem's measure, and why.\n"
    "\n"
    "  --limit SECONDS  stop a program that runs longer, above 0 and at most\n"
    "                   2000000, fractions allowed (default: no limit)\n"
    "  --program PATH   one more row: a program from outside the suite (a path\n"
    "                   with a slash), judged against the exact answer; again\n"
    "                   for more\n"
    "  --memory MIB     its address space, 1 to 1048576 MiB (default 1024)\n"
    "  --programs       list the programs of PROBLEM, one a line, and run none\n"
    "  --help, -h       this text\n"
    "  --version        the suite's version\n"
    "\n"
    "Manual: docs/compare.md.\n";

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// A contestant's run that went wrong as a whole, by its verdict: over a
// limit, killed, an exit status; nullopt when it ended within them all.
std::optional<whole_run> fault_of(const outcome& o, std::size_t cases) {
    if (!o.contestant || o.how != outcome::state::ran) return std::nullopt;
    const whole_run w = judge_run(o, cases);
    if (w.how == whole_run::well || w.how == whole_run::missing || w.how == whole_run::extra) return std::nullopt;
    return w;
}

std::string status(const outcome& o, std::size_t cases) {
    switch (o.how) {
        case outcome::state::not_built: return "not built";
        case outcome::state::not_started: return "cannot start";
        case outcome::state::ran: break;
    }
    if (const auto w = fault_of(o, cases)) return w->reason;
    if (o.r.timed_out) return "stopped";
    if (o.r.output_cut) return "cut";
    if (o.r.signal) return "signal " + std::to_string(o.r.signal);
    return "exit " + std::to_string(o.r.status);
}

std::string pad(std::string s, std::size_t w, bool right = false) {
    if (s.size() >= w) return s;
    return right ? std::string(w - s.size(), ' ') + s : s + std::string(w - s.size(), ' ');
}

// The table, then what went wrong in runs that did not end well. Each
// column is as wide as its widest cell, two blanks apart. A stopped
// program's time and peak are what it took until it was stopped, so they
// read as bounds: ">= 0.100 s".
std::string table(const std::vector<outcome>& runs, std::size_t cases, std::chrono::milliseconds limit, bool limited,
                  std::size_t bound) {
    constexpr std::size_t columns = 6;
    constexpr bool right[columns] = {false, false, true, true, true, true};
    std::vector<std::array<std::string, columns>> rows = {{"program", "status", "time", "memory", "answered", "differ"}};
    for (const outcome& o : runs) {
        const bool ran = o.how == outcome::state::ran;
        const std::string at_least = ran && o.r.timed_out ? ">= " : "";
        rows.push_back({o.program, status(o, cases), ran ? at_least + fixed(o.r.seconds, 3) + " s" : "-",
                        ran ? at_least + fixed(static_cast<double>(o.r.peak_kib) / 1024, 1) + " MiB" : "-",
                        ran ? std::to_string(o.answered) + "/" + std::to_string(cases) : "-",
                        ran && o.answered > 0 ? o.differ : "-"});
    }
    std::array<std::size_t, columns> width{};
    for (const auto& row : rows)
        for (std::size_t c = 0; c < columns; ++c) width[c] = std::max(width[c], row[c].size());
    std::string s;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c) line += (c ? "  " : "") + pad(row[c], width[c], right[c]);
        while (line.ends_with(' ')) line.pop_back();
        s += line + "\n";
    }
    std::string notes;
    for (const outcome& o : runs) {
        if (o.how == outcome::state::not_started) notes += "  " + o.program + ": " + o.why_not_started + "\n";
        if (o.how != outcome::state::ran) continue;
        const auto fault = fault_of(o, cases);
        if (fault && fault->how == whole_run::cpu) {
            notes += "  " + o.program + ": stopped after " + fixed(o.r.cpu_seconds, 3) + " s of CPU time in " +
                     fixed(o.r.seconds, 3) + " s (--limit binds its CPU time too)\n";
        } else if (fault && fault->how == whole_run::memory) {
            notes += "  " + o.program + ": " + fault->reason + " of " + std::to_string(o.memory >> 20) +
                     " MiB (--memory), its whole tree; its peak " +
                     fixed(static_cast<double>(std::max(o.r.peak_kib, o.r.tree_peak_kib)) / 1024, 1) + " MiB\n";
        } else if (fault && fault->how == whole_run::processes) {
            notes += "  " + o.program + ": stopped at more than " + std::to_string(contestant_tasks) +
                     " processes and threads at once\n";
        } else if (o.r.timed_out && limited) {
            notes += "  " + o.program + ": stopped after " + fixed(static_cast<double>(limit.count()) / 1000, 3) +
                     " s (--limit)\n";
        } else if (o.r.output_cut) {
            notes += "  " + o.program + ": stopped where its output passed " + bytes_text(static_cast<double>(bound)) +
                     " (16 times the input and a MiB)\n";
        } else if (o.r.timed_out || o.r.status != 0 || o.r.signal != 0) {
            std::string_view e = o.r.err;
            e = e.substr(0, std::min(e.find('\n'), std::size_t{300}));
            // The programs' messages name them already.
            const std::string own = o.program + ": ";
            notes += "  " + (e.starts_with(own) ? "" : own) +
                     (e.empty() ? status(o, cases) + " with nothing on standard error" : std::string(e)) + "\n";
        }
        if (o.r.error_cut)
            notes += "  " + o.program + ": its standard error was kept up to " + std::to_string(error_bound >> 10) +
                     " KiB, the rest dropped\n";
    }
    return notes.empty() ? s : s + "\n" + notes;
}

// A file of the scratch directory made and kept by its descriptor alone:
// its name goes at once, so that no program finds it by name, and every
// reading of it opens the descriptor anew (as "/proc/self/fd/N").
int unnamed_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::unlink(path.c_str()) != 0) throw refusal{"cannot write " + path + ": " + std::strerror(errno)};
    return fd;
}

std::string by_descriptor(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A new reading of the unnamed file held by `fd`, from its start.
int reopen(int fd, const std::string& what) {
    const int in = ::open(by_descriptor(fd).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw refusal{"cannot read " + what + ": " + std::strerror(errno)};
    return in;
}

// The input on standard input, copied into `spool` (named `path` in
// messages) as it is read, up to where its last test case ends, and read
// through by `pb`'s reading of a test case: its count, or a refusal in the
// programs' own form before any program runs. Memory: a batch of test
// cases.
std::size_t spool_input(const problem& pb, const format& f, int spool, const std::string& path) {
    case_texts in(f, 0, spool, path);
    const auto count = static_cast<std::size_t>(in.count());
    const auto reading = pb.make(count, {});
    in.each([&](scan& s) { reading->read(s); });
    in.end_spool();
    return count;
}

// What the progress line reads while compare works: the step under way
// (-1 reading the test cases, then the programs in turn, then the
// measure) and the standard input of the program running, whose offset
// is how far it has read.
struct under_way {
    std::atomic<int> step{-1};
    std::atomic<int> input{-1};
};

// Runs every program of `programs` on the spooled input of `bytes` bytes,
// one after another, each with its standard output into a file of its own
// in `dir`, kept in `outs` by its descriptor. A program of the suite reads
// the spool itself; one from outside reads a pipe that the runner feeds
// from it, and writes where it cannot reach the others.
std::vector<outcome> run_all(const std::vector<entry>& programs, const std::string& dir, int spool,
                             const std::string& spool_path, std::uint64_t bytes, std::chrono::milliseconds limit,
                             under_way& now, std::vector<std::unique_ptr<descriptor>>& outs) {
    std::vector<outcome> runs;
    for (const entry& e : programs) {
        const std::string& p = e.name;
        const descriptor in(reopen(spool, spool_path));
        ++now.step;
        now.input = in.fd;
        runner::options opt;
        opt.cwd = dir;
        const std::string out_path = dir + "/" + p + ".out";
        outs.push_back(std::make_unique<descriptor>(unnamed_file(out_path)));
        opt.stdout_fd = outs.back()->fd;
        opt = limits_of(e, opt, bytes);
        opt.limit = limit;  // --limit binds every row alike
        if (e.contestant) opt.cpu = limit;
        (e.contestant ? opt.stdin_feed : opt.stdin_fd) = in.fd;
        runs.push_back(run_one(e, "", opt));
        now.input = -1;
        // Its output goes to the scratch directory: when that cannot take
        // it (a full disk, a file-size limit), the comparison cannot be made.
        const std::string_view err = runs.back().r.err, lost = "cannot write standard output: ";
        if (const std::size_t at = err.find(p + ": " + std::string(lost)); at != std::string_view::npos) {
            const std::string_view why = err.substr(at + p.size() + 2 + lost.size());
            throw refusal{"cannot write " + out_path + " (the output of " + p + "): " +
                          std::string(why.substr(0, why.find('\n')))};
        }
    }
    return runs;
}

// The measure of every run, test case by test case, reading the spooled
// input and each output as streams; the text after the table.
std::string measure_all(const problem& pb, const format& f, std::vector<outcome>& runs, std::size_t cases,
                        const std::vector<std::unique_ptr<descriptor>>& files, int spool, const std::string& spool_path) {
    const auto m = pb.make(cases, runs);
    std::vector<answer_reader> outs;
    for (std::size_t i = 0; i < runs.size(); ++i) outs.emplace_back(runs[i], cases, by_descriptor(files[i]->fd));
    const descriptor in(reopen(spool, spool_path));
    case_texts again(f, in.fd);
    again.count();
    again.each([&](scan& s) {
        m->read(s);
        m->judge(outs);
    });
    return m->finish(runs);
}

// The whole comparison and its report, in a scratch directory that holds
// the input and the programs' outputs.
int compare(const problem& pb, const std::vector<entry>& programs, std::chrono::milliseconds limit, bool limited) {
    const format& f = find_format(pb.name);
    std::vector<outcome> runs;
    std::size_t cases = 0;
    std::size_t bound = 0;
    std::string details;
    {
        scratch dir;
        const std::string spool_path = dir.dir + "/input";
        const descriptor spool(unnamed_file(spool_path));
        std::vector<std::unique_ptr<descriptor>> outs;
        under_way now;
        std::atomic<std::uint64_t> total{0};
        const int count = static_cast<int>(programs.size());
        progress line([&](double t) {
            const int at = now.step;
            std::string l = "compare " + std::string(pb.name) + ": ";
            if (at < 0) {
                struct stat st{};
                l += "reading the test cases, " + bytes_text(::fstat(spool.fd, &st) == 0 ? static_cast<double>(st.st_size) : 0);
            } else if (at >= count) {
                l += "measuring the answers";
            } else {
                const int fd = now.input;
                const off_t read = fd >= 0 ? ::lseek(fd, 0, SEEK_CUR) : 0;
                l += programs[static_cast<std::size_t>(at)].name + " (" + std::to_string(at + 1) + " of " +
                     std::to_string(count) + "), " + bytes_text(static_cast<double>(std::max<off_t>(read, 0))) +
                     " of " + bytes_text(static_cast<double>(total.load()));
            }
            return l + ", " + std::to_string(static_cast<long long>(t)) + " s";
        });
        cases = spool_input(pb, f, spool.fd, spool_path);
        struct stat st{};
        if (::fstat(spool.fd, &st) == 0) total = static_cast<std::uint64_t>(st.st_size);
        bound = output_bound(total);
        runs = run_all(programs, dir.dir, spool.fd, spool_path, total, limit, now, outs);
        now.step = count;
        details = measure_all(pb, f, runs, cases, outs, spool.fd, spool_path);
    }
    frame::out.str(std::string(pb.name) + ", " + std::to_string(cases) + (cases == 1 ? " test case" : " test cases") +
                   "\n\n");
    frame::out.str(table(runs, cases, limit, limited, bound));
    if (!details.empty()) frame::out.str("\n" + details);
    frame::out.flush();
    return 0;
}

int main_of(int argc, char** argv) {
    const std::string help_text = untrusted_help(help);
    command_line cl("compare", help_text);
    cl.option("--limit").option("--program", true).option("--memory").flag("--programs");
    if (!cl.parse(argc, argv)) return 0;
    const std::string_view name = cl.operands({"PROBLEM"})[0];
    const problem& pb = named_by_argument([&]() -> const problem& { return find_problem(name); });
    std::chrono::milliseconds limit = runner::no_limit;
    const auto limit_text = cl.value("--limit");
    if (limit_text) limit = limit_option(*limit_text);
    std::vector<entry> programs;
    for (const std::string& p : pb.programs) programs.push_back(suite_entry(p));
    const std::vector<std::string_view> paths = cl.values("--program");
    const std::int64_t mib = memory_option(cl, !paths.empty());
    std::vector<std::string> taken;
    for (const std::string_view p : paths) {
        if (p.find('/') == std::string_view::npos)
            throw usage_error{{"--program wants the path of a program from outside the suite (with a slash), found " +
                               frame::quote(p)}};
        programs.push_back(contestant_entry("--program", p, limit, mib, taken));
        taken.push_back(programs.back().name);
    }
    if (cl.given("--programs")) {
        for (const std::string& p : pb.programs) frame::out.str(p + "\n");
        frame::out.flush();
        return 0;
    }

    terminal_hint("compare");
    return compare(pb, programs, limit, limit_text.has_value());
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("compare", main_of, argc, argv); }
