// hunt: the smallest test cases on which each method of a problem parts
// from the exact answer, found at random, shrunk, and gathered into a kill
// set.
//
//   hunt PROBLEM [--program P]... [--seconds T] [--cases N] [--seed S] [--out DIR]
//        [--limit SECONDS] [--memory MIB]
//   hunt --programs PROBLEM   (the programs of PROBLEM, one a line)
//   hunt --help
//
// Options and operands in any order.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"
#include "hunt.hpp"
#include "options.hpp"
#include "progress.hpp"

namespace {

constexpr std::string_view help =
    "usage: hunt PROBLEM [--program P]... [--seconds T] [--cases N] [--seed S] [--out DIR]\n"
    "            [--limit SECONDS] [--memory MIB]\n"
    "       hunt --programs PROBLEM\n"
    "\n"
    "Tries random test cases of PROBLEM (graph_jumps, permutation,\n"
    "letter_collapse, top_solvers) on its programs until the time is up and at\n"
    "least N of them were tried, shrinks the first one on which each program\n"
    "parts from the exact answer, and reports them.\n"
    "\n"
    "  --program P   hunt only P: a program of PROBLEM, or a path (with a slash)\n"
    "                to a program of your own, judged against the exact answer;\n"
    "                again for more\n"
    "  --limit SECONDS  a run of a program given by its path is stopped after\n"
    "                SECONDS, above 0 and at most 2000000 (default 2)\n"
    "  --memory MIB  its address space, 1 to 1048576 MiB (default 1024)\n"
    "  --seconds T   search for T seconds at least (default 30; fractions allowed)\n"
    "  --cases N     try N test cases at least, however long it takes, 0 to\n"
    "                1000000000 (default 0); the search stops once both the\n"
    "                time is up and N test cases were tried\n"
    "  --seed S      the seed of the test cases, 0 to 2^64 - 1 (default 1)\n"
    "  --out DIR     write DIR/PROGRAM.in for every program found to differ\n"
    "                (and DIR/PROGRAM.dot, a drawing of a graph), DIR/kill-set.in\n"
    "                with all of them and DIR/kill-set.ans\n"
    "  --programs    list the programs of PROBLEM, one a line, and run none\n"
    "  --help, -h    this text\n"
    "  --version     the suite's version\n"
    "\n"
    "Manual: docs/hunt.md.\n";

// Longest search: a day, or a billion test cases.
constexpr std::int64_t max_seconds = 86400, max_cases = 1000000000;

std::uint64_t parse_seed(std::string_view t) {
    std::uint64_t s = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), s);
    if (ec != std::errc{} || p != t.data() + t.size())
        throw workbench::usage_error{{"--seed wants an integer from 0 to 18446744073709551615, found " + frame::quote(t)}};
    return s;
}

// The progress line: test cases tried, their rate while searching, what
// was found, and the time against the time asked for.
std::string line_of(const hunt::kind& k, const hunt::options& o, const hunt::under_way& w, double t) {
    const std::size_t cases = w.cases;
    char line[160];
    std::snprintf(line, sizeof line, "hunt %s: %zu test cases, %.0f a second, %zu found, %.0f of %g s%s",
                  std::string(k.pb.name).c_str(), cases, static_cast<double>(cases) / std::max(w.searching.load(), 1e-3),
                  w.found.load(), t, o.seconds, w.shrinking ? ", shrinking" : "");
    return line;
}

int main_of(int argc, char** argv) {
    const std::string help_text = workbench::untrusted_help(help);
    workbench::command_line cl("hunt", help_text);
    cl.option("--program", true).option("--seconds").option("--cases").option("--seed").option("--out");
    cl.option("--limit").option("--memory").flag("--programs");
    if (!cl.parse(argc, argv)) return 0;
    const std::string_view name = cl.operands({"PROBLEM"})[0];
    const auto k = workbench::named_by_argument([&] { return hunt::kind_of(name); });
    hunt::options o;
    if (const auto v = cl.value("--seconds")) o.seconds = workbench::seconds("--seconds", *v, max_seconds);
    if (const auto v = cl.value("--cases"))
        o.cases = static_cast<std::size_t>(workbench::whole_number("--cases", *v, 0, max_cases));
    if (const auto v = cl.value("--seed")) o.seed = parse_seed(*v);
    if (const auto v = cl.value("--out")) {
        if (v->empty()) throw workbench::usage_error{{"--out wants a directory"}};
        o.out = *v;
    }
    // Programs of the problem by name, and programs of one's own by path.
    const std::vector<std::string_view> given = cl.values("--program");
    const bool paths = std::any_of(given.begin(), given.end(), [](std::string_view v) { return v.find('/') != v.npos; });
    std::chrono::milliseconds limit = workbench::contestant_limit;
    if (const auto v = cl.value("--limit")) {
        if (!paths) throw workbench::usage_error{{"--limit is for a program given by its path (--program PATH)"}};
        limit = workbench::limit_option(*v);
    }
    const std::int64_t mib = workbench::memory_option(cl, paths);
    std::vector<std::string> taken;
    for (const std::string_view v : given) {
        const auto& ps = k->pb.programs;
        if (std::count(given.begin(), given.end(), v) > 1)
            throw workbench::usage_error{{"--program " + workbench::quoted_path(v) + " given twice"}};
        if (v.find('/') != v.npos) {
            o.programs.push_back(workbench::contestant_entry("--program", v, limit, mib, taken));
        } else {
            if (std::find(ps.begin(), ps.end(), v) == ps.end())
                throw workbench::usage_error{{"--program wants a program of " + std::string(k->pb.name) + " (" +
                                              workbench::listed(ps) + ") or a path with a slash, found " + frame::quote(v)}};
            o.programs.push_back(workbench::suite_entry(v));
        }
        taken.push_back(o.programs.back().name);
    }
    if (cl.given("--programs")) {
        for (const std::string& p : k->pb.programs) frame::out.str(p + "\n");
        frame::out.flush();
        return 0;
    }
    hunt::under_way watch;
    o.watch = &watch;
    return hunt::hunt_and_report(*k, o, std::vector<std::string>(argv, argv + argc),
                                 [&](double t) { return line_of(*k, o, watch, t); });
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("hunt", main_of, argc, argv); }
