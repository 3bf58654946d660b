// hunt: the smallest test cases on which each method of a problem parts
// from the exact answer, found at random, shrunk, and gathered into a kill
// set.
//
//   hunt PROBLEM [--program P] [--seconds T] [--cases N] [--seed S] [--out DIR]
//   hunt --programs PROBLEM   (the programs of PROBLEM, one a line)
//   hunt --help
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"
#include "hunt.hpp"
#include "options.hpp"

namespace {

using workbench::refusal;

constexpr std::string_view help =
    "usage: hunt PROBLEM [--program P] [--seconds T] [--cases N] [--seed S] [--out DIR]\n"
    "\n"
    "Tries random test cases of PROBLEM (graph_jumps, permutation, top_solvers)\n"
    "on its programs until the time is up and at least N of them were tried,\n"
    "shrinks the first one on which each program parts from the exact answer,\n"
    "and reports them.\n"
    "\n"
    "  --program P   hunt only P, a program of PROBLEM\n"
    "  --seconds T   search for T seconds at least (default 30; fractions allowed)\n"
    "  --cases N     try N test cases at least, however long it takes, 0 to\n"
    "                1000000000 (default 0); the search stops once both the\n"
    "                time is up and N test cases were tried\n"
    "  --seed S      the seed of the test cases, 0 to 2^64 - 1 (default 1)\n"
    "  --out DIR     write DIR/PROGRAM.in for every program found to differ,\n"
    "                DIR/kill-set.in with all of them and DIR/kill-set.ans\n"
    "  --programs PROBLEM   list the programs of PROBLEM\n"
    "  --help        show this\n";

constexpr std::string_view usage =
    "usage: hunt PROBLEM [--program P] [--seconds T] [--cases N] [--seed S] [--out DIR]; see hunt --help";
// Longest search: a day, or a billion test cases.
constexpr std::int64_t max_seconds = 86400, max_cases = 1000000000;

std::uint64_t parse_seed(std::string_view t) {
    std::uint64_t s = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), s);
    if (ec != std::errc{} || p != t.data() + t.size())
        throw refusal{"--seed wants an integer from 0 to 18446744073709551615, found " + frame::quote(t)};
    return s;
}

int main_of(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (workbench::help_asked(argc, argv, help)) return 0;
    if (args.size() == 2 && args[0] == "--programs") {
        for (const std::string& p : workbench::find_problem(args[1]).programs) frame::out.str(p + "\n");
        frame::out.flush();
        return 0;
    }
    if (args.empty() || args[0].starts_with("-")) throw refusal{std::string(usage)};
    const auto k = hunt::kind_of(args[0]);
    hunt::options o;
    std::vector<std::string_view> given;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string_view opt = args[i];
        if (opt != "--program" && opt != "--seconds" && opt != "--cases" && opt != "--seed" && opt != "--out")
            throw refusal{"unknown option " + frame::quote(opt) + "; " + std::string(usage)};
        if (i + 1 == args.size()) throw refusal{std::string(opt) + " wants a value"};
        if (std::find(given.begin(), given.end(), opt) != given.end()) throw refusal{std::string(opt) + " given twice"};
        given.push_back(opt);
        const std::string_view v = args[i + 1];
        if (opt == "--seconds") {
            o.seconds = workbench::seconds("--seconds", v, max_seconds);
        } else if (opt == "--cases") {
            o.cases = static_cast<std::size_t>(workbench::whole_number("--cases", v, 0, max_cases));
        } else if (opt == "--seed") {
            o.seed = parse_seed(v);
        } else if (opt == "--out") {
            if (v.empty()) throw refusal{"--out wants a directory"};
            o.out = v;
        } else {
            const auto& ps = k->pb.programs;
            if (std::find(ps.begin(), ps.end(), v) == ps.end())
                throw refusal{"--program wants a program of " + std::string(k->pb.name) + " (" + workbench::listed(ps) +
                              "), found " + frame::quote(v)};
            o.program = v;
        }
    }
    return hunt::hunt_and_report(*k, o, std::vector<std::string>(argv, argv + argc));
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("hunt", main_of, argc, argv); }
