// compare: runs every program of a problem once on the same input and shows
// side by side how each one ran and where its answers differ from the
// problem's measure.
//
//   compare PROBLEM [--limit SECONDS] < input
//   compare --programs PROBLEM       (the programs of PROBLEM, one a line)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "descriptor.hpp"
#include "frame/frame.hpp"
#include "options.hpp"
#include "workbench.hpp"

namespace {

using namespace workbench;

constexpr std::string_view usage = "usage: compare PROBLEM [--limit SECONDS] < input";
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
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--programs") {
        for (const std::string& p : find_problem(args[1]).programs) frame::out.str(p + "\n");
        frame::out.flush();
        return 0;
    }
    if (args.empty() || args[0].starts_with("-")) throw refusal{std::string(usage)};
    const problem& pb = find_problem(args[0]);
    bool limited = false;
    std::chrono::milliseconds limit = runner::no_limit;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--limit" && i + 1 < args.size() && !limited) {
            const double s = seconds("--limit", args[++i], max_limit);
            limit = std::chrono::milliseconds(std::max(1LL, std::llround(s * 1000)));
            limited = true;
        } else {
            throw refusal{std::string(usage)};
        }
    }

    const std::string input = read_all(0, "standard input");
    const std::unique_ptr<cases_read> wb = read_cases(pb, input);

    std::vector<outcome> runs;
    {
        scratch dir;
        runner::options opt;
        opt.limit = limit;
        opt.cwd = dir.dir;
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

int main(int argc, char** argv) { return workbench::tool_main("compare", main_of, argc, argv); }
