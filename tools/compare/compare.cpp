// compare: runs every program of a problem once on the same input and shows
// side by side how each one ran and where its answers differ from the
// problem's measure.
//
//   compare PROBLEM [--limit SECONDS] [--program PATH]... [--memory MIB] < input
//   compare --programs PROBLEM       (the programs of PROBLEM, one a line)
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "answer_reader.hpp"
#include "cases.hpp"
#include "descriptor.hpp"
#include "frame/frame.hpp"
#include "options.hpp"
#include "progress.hpp"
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

std::string status(const outcome& o) {
    switch (o.how) {
        case outcome::state::not_built: return "not built";
        case outcome::state::not_started: return "cannot start";
        case outcome::state::ran: break;
    }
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
        rows.push_back({o.program, status(o), ran ? at_least + fixed(o.r.seconds, 3) + " s" : "-",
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
        if (o.r.timed_out && limited) {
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
                     (e.empty() ? status(o) + " with nothing on standard error" : std::string(e)) + "\n";
        }
    }
    return notes.empty() ? s : s + "\n" + notes;
}

// The input on standard input, copied into `spool` as it is read, up to
// where its last test case ends, and read through by `pb`'s reading of a
// test case: its count, or a refusal in the programs' own form before any
// program runs. Memory: a batch of test cases.
std::size_t spool_input(const problem& pb, const format& f, const std::string& spool) {
    const descriptor to(::open(spool.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (to.fd < 0) throw refusal{"cannot write " + spool + ": " + std::strerror(errno)};
    case_texts in(f, 0, to.fd, spool);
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
// in `dir`.
std::vector<outcome> run_all(const std::vector<entry>& programs, const std::string& dir, const std::string& spool,
                             std::uint64_t bytes, std::chrono::milliseconds limit, under_way& now) {
    std::vector<outcome> runs;
    for (const entry& e : programs) {
        const std::string& p = e.name;
        const descriptor in(::open(spool.c_str(), O_RDONLY | O_CLOEXEC));
        if (in.fd < 0) throw refusal{"cannot read " + spool + ": " + std::strerror(errno)};
        ++now.step;
        now.input = in.fd;
        runner::options opt;
        opt.cwd = dir;
        opt.stdout_file = dir + "/" + p + ".out";
        opt = limits_of(e, opt, bytes);
        opt.limit = limit;  // --limit binds every row alike
        opt.stdin_fd = in.fd;
        runs.push_back(run_one(e, "", opt));
        now.input = -1;
        // Its output goes to the scratch directory: when that cannot take
        // it (a full disk, a file-size limit), the comparison cannot be made.
        const std::string_view err = runs.back().r.err, lost = "cannot write standard output: ";
        if (const std::size_t at = err.find(p + ": " + std::string(lost)); at != std::string_view::npos) {
            const std::string_view why = err.substr(at + p.size() + 2 + lost.size());
            throw refusal{"cannot write " + opt.stdout_file + " (the output of " + p + "): " +
                          std::string(why.substr(0, why.find('\n')))};
        }
    }
    return runs;
}

// The measure of every run, test case by test case, reading the spooled
// input and each output as streams; the text after the table.
std::string measure_all(const problem& pb, const format& f, std::vector<outcome>& runs, std::size_t cases,
                        const std::string& dir, const std::string& spool) {
    const auto m = pb.make(cases, runs);
    std::vector<answer_reader> outs;
    for (const outcome& o : runs) outs.emplace_back(o, cases, dir + "/" + o.program + ".out");
    const descriptor in(::open(spool.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) throw refusal{"cannot read " + spool + ": " + std::strerror(errno)};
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
        const std::string spool = dir.dir + "/input";
        under_way now;
        std::atomic<std::uint64_t> total{0};
        const int count = static_cast<int>(programs.size());
        progress line([&](double t) {
            const int at = now.step;
            std::string l = "compare " + std::string(pb.name) + ": ";
            if (at < 0) {
                struct stat st{};
                l += "reading the test cases, " + bytes_text(::stat(spool.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0);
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
        cases = spool_input(pb, f, spool);
        struct stat st{};
        if (::stat(spool.c_str(), &st) == 0) total = static_cast<std::uint64_t>(st.st_size);
        bound = output_bound(total);
        runs = run_all(programs, dir.dir, spool, total, limit, now);
        now.step = count;
        details = measure_all(pb, f, runs, cases, dir.dir, spool);
    }
    frame::out.str(std::string(pb.name) + ", " + std::to_string(cases) + (cases == 1 ? " test case" : " test cases") +
                   "\n\n");
    frame::out.str(table(runs, cases, limit, limited, bound));
    if (!details.empty()) frame::out.str("\n" + details);
    frame::out.flush();
    return 0;
}

int main_of(int argc, char** argv) {
    command_line cl("compare", help);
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
