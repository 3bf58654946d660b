// compare: runs every program of a problem once on the same input and shows
// side by side how each one ran and where its answers differ from the
// problem's measure.
//
//   compare PROBLEM [--limit SECONDS] < input
//   compare --programs PROBLEM       (the programs of PROBLEM, one a line)
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "descriptor.hpp"
#include "frame/frame.hpp"
#include "options.hpp"
#include "progress.hpp"
#include "workbench.hpp"

namespace {

using namespace workbench;

constexpr std::string_view help =
    "usage: compare PROBLEM [--limit SECONDS] < input\n"
    "       compare --programs PROBLEM\n"
    "\n"
    "Runs every program of PROBLEM (graph_jumps, permutation, letter_collapse,\n"
    "top_solvers) once on the input, a batch of its test cases, one after\n"
    "another, and shows how each ran (status, time, memory) and where its\n"
    "answers differ from the problem's measure, and why.\n"
    "\n"
    "  --limit SECONDS  stop a program that runs longer, above 0 and at most\n"
    "                   2000000, fractions allowed (default: no limit)\n"
    "  --programs       list the programs of PROBLEM, one a line, and run none\n"
    "  --help, -h       this text\n"
    "  --version        the suite's version\n"
    "\n"
    "Manual: docs/compare.md.\n";
// Longest --limit: the runner's limit is milliseconds that must fit in 32 bits.
constexpr std::int64_t max_limit = 2000000;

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
    command_line cl("compare", help);
    cl.option("--limit").flag("--programs");
    if (!cl.parse(argc, argv)) return 0;
    const std::string_view name = cl.operands({"PROBLEM"})[0];
    const problem& pb = named_by_argument([&]() -> const problem& { return find_problem(name); });
    std::chrono::milliseconds limit = runner::no_limit;
    const auto limit_text = cl.value("--limit");
    if (limit_text)
        limit = std::chrono::milliseconds(std::max(1LL, std::llround(seconds("--limit", *limit_text, max_limit) * 1000)));
    if (cl.given("--programs")) {
        for (const std::string& p : pb.programs) frame::out.str(p + "\n");
        frame::out.flush();
        return 0;
    }

    terminal_hint("compare");
    const std::string input = read_all(0, "standard input");
    std::vector<outcome> runs;
    std::string details;
    std::unique_ptr<cases_read> wb;
    {
        // What the progress line reads: the step under way (-1 reading the
        // test cases, then the programs in turn, then the measure) and the
        // bytes of input the running program was given.
        std::atomic<int> step{-1};
        std::atomic<std::size_t> fed{0};
        const int programs = static_cast<int>(pb.programs.size());
        progress line([&](double t) {
            const int at = step;
            std::string l = "compare " + std::string(pb.name) + ": ";
            if (at < 0) l += "reading the test cases, " + bytes_text(static_cast<double>(input.size()));
            else if (at == programs) l += "measuring the answers";
            else
                l += pb.programs[static_cast<std::size_t>(at)] + " (" + std::to_string(at + 1) + " of " +
                     std::to_string(programs) + "), " + bytes_text(static_cast<double>(fed)) + " of " +
                     bytes_text(static_cast<double>(input.size()));
            return l + ", " + std::to_string(static_cast<long long>(t)) + " s";
        });
        wb = read_cases(pb, input);
        scratch dir;
        runner::options opt;
        opt.limit = limit;
        opt.cwd = dir.dir;
        if (progress::shown()) opt.on_written = [&](std::size_t n) { fed = n; };
        for (const std::string& p : pb.programs) {
            fed = 0;
            ++step;
            runs.push_back(run_one(p, input, opt));
        }
        ++step;
        details = wb->measure(runs);
    }
    frame::out.str(std::string(pb.name) + ", " + std::to_string(wb->cases()) +
                   (wb->cases() == 1 ? " test case" : " test cases") + "\n\n");
    frame::out.str(table(runs, wb->cases(), limit, limit_text.has_value()));
    if (!details.empty()) frame::out.str("\n" + details);
    frame::out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("compare", main_of, argc, argv); }
