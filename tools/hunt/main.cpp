// hunt: the smallest test cases on which each method of a problem parts
// from the exact answer, or on which a program of one's own is wrong,
// found at random within the format's constraints, shrunk, and gathered
// into a kill set.
//
//   hunt PROBLEM [--program P]... [--seconds T] [--cases N] [--seed S] [--out DIR]
//        [--bound NAME=MIN..MAX]... [--wider] [--jobs N] [--shrink-seconds T] [--first]
//        [--store DIR | --no-store] [--replay] [--limit SECONDS] [--memory MIB]
//   hunt --programs PROBLEM   (the programs of PROBLEM, one a line)
//   hunt --help [PROBLEM]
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
#include "interrupt.hpp"
#include "options.hpp"
#include "progress.hpp"

namespace {

// The limits and defaults quoted here are plain text, so they must be changed together with the
// constants below and with the values main_of sets, such as max_cases, max_jobs and the store
// ".hunt".
constexpr std::string_view help =
    "usage: hunt PROBLEM [--program P]... [--seconds T] [--cases N] [--seed S] [--out DIR]\n"
    "            [--bound NAME=MIN..MAX]... [--wider] [--jobs N] [--shrink-seconds T] [--first]\n"
    "            [--store DIR | --no-store] [--replay]\n"
    "            [--limit SECONDS] [--memory MIB]\n"
    "       hunt --programs PROBLEM\n"
    "       hunt --help [PROBLEM]\n"
    "\n"
    "Tries random valid test cases of PROBLEM (graph_jumps, permutation,\n"
    "letter_collapse, top_solvers) on its programs until the time is up and at\n"
    "least N of them were tried, shrinks the first one on which each program\n"
    "parts from the exact answer, and reports them.\n"
    "\n"
    "  --program P   hunt only P: a program of PROBLEM, or a path (with a slash)\n"
    "                to a program of your own, judged against the exact answer;\n"
    "                again for more\n"
    "  --bound NAME=MIN..MAX  draw NAME only within MIN..MAX, inside the format's\n"
    "                range (hunt --help PROBLEM names them); again for more\n"
    "  --wider       also the wider inputs that the suite's programs take (a\n"
    "                length that is not the word's, n = 0, an accepted letter\n"
    "                outside A to F); the default when only programs of the\n"
    "                suite are hunted\n"
    "  --limit SECONDS  a run of a program given by its path is stopped after\n"
    "                SECONDS, above 0 and at most 2000000 (default 2)\n"
    "  --memory MIB  its address space, 1 to 1048576 MiB (default 1024)\n"
    "  --seconds T   search for T seconds at least (default 30; fractions allowed)\n"
    "  --cases N     try N test cases at least, however long it takes, 0 to\n"
    "                1000000000 (default 0); the search stops once both the\n"
    "                time is up and N test cases were tried\n"
    "  --seed S      the seed of the test cases, 0 to 2^64 - 1 (default 1)\n"
    "  --jobs N      judge N batches at once, 1 to 1024 (default: the cores hunt\n"
    "                may use); the findings are the same for any N\n"
    "  --shrink-seconds T  shrink each finding for T seconds at most (default\n"
    "                half of --seconds, 10 at least)\n"
    "  --first       stop searching once every program hunted has a finding\n"
    "  --store DIR   keep every shrunk finding in DIR/PROBLEM/NAME/HASH.in, and\n"
    "                replay them first the next time (default .hunt)\n"
    "  --no-store    keep none and replay none\n"
    "  --replay      only replay the stored inputs: exit 0 when each passes, 1\n"
    "                otherwise\n"
    "  --out DIR     write DIR/PROGRAM.in for every program found to differ\n"
    "                (and DIR/PROGRAM.dot, a drawing of a graph), DIR/kill-set.in\n"
    "                with all of them and DIR/kill-set.ans\n"
    "  --programs    list the programs of PROBLEM, one a line, and run none\n"
    "  --help, -h    this text; with PROBLEM, also its quantities\n"
    "  --version     the suite's version\n"
    "\n"
    "Manual: docs/hunt.md.\n";

// Longest search: a day, or a billion test cases.
constexpr std::int64_t max_seconds = 86400, max_cases = 1000000000, max_jobs = 1024;

// Reads the whole range of an unsigned 64-bit number, which the signed limits used for the other
// counts cannot express. from_chars takes no sign, blank or 0x prefix for an unsigned value, so
// "-1", "+1" and an empty text are refused, and so is 18446744073709551616, as out of range.
std::uint64_t parse_seed(std::string_view t) {
    std::uint64_t s = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), s);
    // The second test refuses trailing characters: for "12x" the conversion succeeds with 12 and
    // stops at the x, short of the end.
    if (ec != std::errc{} || p != t.data() + t.size())
        throw workbench::usage_error{{"--seed wants an integer from 0 to 18446744073709551615, found " + frame::quote(t)}};
    return s;
}

// The quantities of a problem named among `operands`, for --help.
std::string quantities(const std::vector<std::string_view>& operands) {
    // Stays empty when no operand names a problem; an unknown name is passed over here without an
    // error.
    std::string s;
    for (const hunt::problem* pb : hunt::problems()) {
        if (std::find(operands.begin(), operands.end(), pb->name) == operands.end()) continue;
        s += "\nThe quantities of " + std::string(pb->name) + " (--bound NAME=MIN..MAX within its range):\n";
        for (const hunt::quantity& q : pb->table) {
            // A row has room for 159 characters: snprintf cuts a longer one, and its newline is
            // lost first, so the names and descriptions in a problem's table must stay short.
            char row[160];
            // The string copies give %s the terminating null that a string_view does not promise;
            // they live until the call has returned.
            std::snprintf(row, sizeof row, "  %-12s %s, %lld..%lld\n", std::string(q.name).c_str(), std::string(q.what).c_str(),
                          static_cast<long long>(q.lo), static_cast<long long>(q.hi));
            s += row;
        }
    }
    return s;
}

// The progress line: test cases tried, their rate while searching, what
// was found, and the time against the time asked for; or what is being
// shrunk.
std::string line_of(const hunt::problem& pb, const hunt::options& o, hunt::under_way& w, double t) {
    // Read once, so that the count and the rate in one line come from the same number even while
    // the search goes on.
    const std::size_t cases = w.cases;
    std::string shrinking;
    {
        // The lock is held only while the string is copied; the formatting below works on the copy
        // and holds nobody up.
        const std::lock_guard l(w.lock);
        shrinking = w.shrinking;
    }
    char line[200];
    // The rate divides by the time spent searching, not by t: 500 cases in 2 s of searching show
    // as 250/s, however long shrinking took. The floor of 1e-3 keeps the division defined before
    // any searching time has been counted.
    std::snprintf(line, sizeof line, "hunt %s: %zu cases, %.0f/s, %zu %s, %zu found, %.0f of %g s", std::string(pb.name).c_str(),
                  cases, static_cast<double>(cases) / std::max(w.searching.load(), 1e-3), w.jobs, w.jobs == 1 ? "job" : "jobs",
                  w.found.load(), t, o.seconds);
    return shrinking.empty() ? line : "hunt " + std::string(pb.name) + ": shrinking " + shrinking;
}

// Turns the command line into a problem, its bounds and the options, then hands them to
// hunt_and_report, whose result becomes its own. Arguments that do not fit together leave as a
// usage_error before any hunting starts.
int main_of(int argc, char** argv) {
    workbench::interrupt::ask_first();
    const std::string help_text = workbench::untrusted_help(help);
    workbench::command_line cl("hunt", help_text);
    // The options declared with true, here and for --bound, are the ones read below as lists with
    // values(); the rest are read with value().
    cl.option("--program", true).option("--seconds").option("--cases").option("--seed").option("--out");
    cl.option("--limit").option("--memory").flag("--programs").option("--bound", true).flag("--wider");
    cl.option("--jobs").option("--shrink-seconds").flag("--first").option("--store").flag("--no-store").flag("--replay");
    cl.more_help(quantities);
    // This comes before the operand is asked for, so --help works without a PROBLEM.
    if (!cl.parse(argc, argv)) return 0;
    const std::string_view name = cl.operands({"PROBLEM"})[0];
    // The lambda spells out its reference return type, since otherwise it would return a copy of
    // the problem.
    hunt::problem& pb = workbench::named_by_argument([&]() -> hunt::problem& { return hunt::find_problem(name); });
    hunt::options o;
    if (const auto v = cl.value("--seconds")) o.seconds = workbench::seconds("--seconds", *v, max_seconds);
    if (const auto v = cl.value("--cases"))
        o.cases = static_cast<std::size_t>(workbench::whole_number("--cases", *v, 0, max_cases));
    if (const auto v = cl.value("--seed")) o.seed = parse_seed(*v);
    if (const auto v = cl.value("--out")) {
        if (v->empty()) throw workbench::usage_error{{"--out wants a directory"}};
        o.out = *v;
    }
    if (const auto v = cl.value("--shrink-seconds")) o.shrink_seconds = workbench::seconds("--shrink-seconds", *v, max_seconds);
    // The default comes first, so that a --jobs on the next line replaces it.
    o.jobs = workbench::cores();
    if (const auto v = cl.value("--jobs")) o.jobs = static_cast<std::size_t>(workbench::whole_number("--jobs", *v, 1, max_jobs));
    o.first = cl.given("--first");
    // An empty store stands for none. Since --store refuses an empty name below, only --no-store
    // can produce it, and the clashes with --store and --replay are ruled out before it is
    // cleared.
    o.store = ".hunt";
    if (cl.given("--no-store")) {
        if (cl.given("--store")) throw workbench::usage_error{{"--store and --no-store cannot both be given"}};
        if (cl.given("--replay")) throw workbench::usage_error{{"--replay wants a store, and --no-store says there is none"}};
        o.store.clear();
    }
    if (const auto v = cl.value("--store")) {
        if (v->empty()) throw workbench::usage_error{{"--store wants a directory"}};
        o.store = *v;
    }
    o.replay = cl.given("--replay");
    // Programs of the problem by name, and programs of one's own by path.
    const std::vector<std::string_view> given = cl.values("--program");
    // A slash alone decides: "./sol" is a path, while "sol" must be one of the problem's own
    // programs.
    const bool paths = std::any_of(given.begin(), given.end(), [](std::string_view v) { return v.find('/') != v.npos; });
    std::chrono::milliseconds limit = workbench::contestant_limit;
    if (const auto v = cl.value("--limit")) {
        if (!paths) throw workbench::usage_error{{"--limit is for a program given by its path (--program PATH)"}};
        limit = workbench::limit_option(*v);
    }
    const std::int64_t mib = workbench::memory_option(cl, paths);
    // The names of the entries accepted so far, in order; contestant_entry is given them with each
    // new path.
    std::vector<std::string> taken;
    for (const std::string_view v : given) {
        const auto& ps = pb.programs;
        // Compares the arguments as typed, so the same text twice is refused, but two spellings of
        // one path are not caught here.
        if (std::count(given.begin(), given.end(), v) > 1)
            throw workbench::usage_error{{"--program " + workbench::quoted_path(v) + " given twice"}};
        if (v.find('/') != v.npos) {
            o.programs.push_back(workbench::contestant_entry("--program", v, limit, mib, taken));
        } else {
            if (std::find(ps.begin(), ps.end(), v) == ps.end())
                throw workbench::usage_error{{"--program wants a program of " + std::string(pb.name) + " (" + workbench::listed(ps) +
                                              ") or a path with a slash, found " + frame::quote(v)}};
            o.programs.push_back(workbench::suite_entry(v));
        }
        // Reads the entry just added, so it has to follow both branches above.
        taken.push_back(o.programs.back().name);
    }
    // A program from outside the suite sees only what the format promises,
    // unless --wider says otherwise.
    hunt::bounds b(pb.table, cl.given("--wider") || !paths);
    for (const std::string_view bound : cl.values("--bound")) b.narrow(bound);
    // Asked only after every --bound has been applied, because bounds that are each possible may
    // leave no test case together. An empty answer means that one exists.
    if (const std::string why = hunt::why_no_test_case(pb, b); !why.empty())
        throw workbench::usage_error{{"--bound: no test case lies within " + b.text() + ": " + why}};
    // Comes after all the checks, so a wrong option beside --programs is still refused instead of
    // being ignored.
    if (cl.given("--programs")) {
        for (const std::string& p : pb.programs) frame::out.str(p + "\n");
        frame::out.flush();
        return 0;
    }
    // Shared by the hunt, through o.watch, and by the progress line, through the lambda below. It
    // must live until hunt_and_report returns, as both only refer to it.
    hunt::under_way watch;
    o.watch = &watch;
    return hunt::hunt_and_report(pb, b, o, std::vector<std::string>(argv, argv + argc),
                                 [&](double t) { return line_of(pb, o, watch, t); });
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("hunt", main_of, argc, argv); }
