// bench_gen: writes a benchmark workload to standard output.
//   bench_gen NAME [SEED]          a named workload (g1 g2 g3 p1 p2 p3 w1 w2 s1 s2)
//   bench_gen graph N M [SEED]     one graph test case of N vertices and M edges
//   bench_gen worst FAMILY SIZE    a worst-case input of a program at SIZE
//   bench_gen worst                the families, one a line, tab-separated
//                                  under a header row:
//                                  name, program, what the size counts, the
//                                  stated time and its exponent in the size,
//                                  the stated memory and its exponent, the
//                                  first and the largest size to measure,
//                                  and the exit status of every run
//   bench_gen regime NAME SIZE [CASES [SEED]]
//                                  random test cases of a regime
//   bench_gen regime               the regimes, one a line, tab-separated
//                                  under a header row: name and problem
#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"
#include "options.hpp"
#include "judge.hpp"
#include "problem.hpp"
#include "workloads.hpp"
#include "worst.hpp"

namespace {

using workbench::usage_error;

constexpr std::uint64_t default_seed = 20240601;

constexpr std::string_view help =
    "usage: bench_gen NAME [SEED]              a named workload: g1 g2 g3 p1 p2 p3 w1 w2 s1 s2\n"
    "       bench_gen graph N M [SEED]         one graph test case, N vertices and M edges\n"
    "       bench_gen worst [FAMILY SIZE]      a worst-case input of a program at SIZE;\n"
    "                                          alone, the families, one a line\n"
    "       bench_gen regime [NAME SIZE [CASES [SEED]]]\n"
    "                                          random test cases of a regime;\n"
    "                                          alone, the regimes, one a line\n"
    "\n"
    "Writes the input to standard output, the same bytes for the same arguments\n"
    "on every machine. The lists are tab-separated, with a header row.\n"
    "\n"
    "  --help, -h   this text\n"
    "  --version    the suite's version\n"
    "\n"
    "Manual: docs/benchmarks.md.\n";

// Argument `what` as a whole number from lo to hi; a usage error otherwise.
std::uint64_t number(std::string_view what, std::string_view text, std::uint64_t lo, std::uint64_t hi) {
    return workbench::whole_number<std::uint64_t>(what, text, lo, hi);
}

std::uint64_t seed_of(std::string_view text) { return number("SEED", text, 0, UINT64_MAX); }

void field(std::string_view s, char end) { std::printf("%.*s%c", int(s.size()), s.data(), end); }

// The table of families that `bench_gen worst` prints.
void list_families() {
    std::printf("family\tprogram\tsize\ttime\ttime_exponent\tmemory\tmemory_exponent\tfirst_size\tlargest_size\texit_status\n");
    for (const auto& f : workloads::families) {
        field(f.name, '\t');
        field(f.program, '\t');
        field(f.size_is, '\t');
        field(f.time, '\t');
        std::printf("%g\t", f.time_growth);
        field(f.memory, '\t');
        std::printf("%g\t%lld\t%lld\t%d\n", f.memory_growth, static_cast<long long>(f.base),
                    static_cast<long long>(f.max_size), f.status);
    }
}

// The names of a list, for a message.
template <class List, class Name>
std::string names_of(const List& list, Name name) {
    std::string s;
    for (const auto& x : list) s += (s.empty() ? "" : ", ") + std::string(name(x));
    return s;
}

// The input the command line asks for; empty after a list was printed.
std::string input_of(const std::vector<std::string_view>& args) {
    const std::string_view name = args.empty() ? "" : args[0];
    auto at_most = [&](std::size_t n) {
        if (args.size() > n) throw usage_error{{"unexpected argument " + frame::quote(args[n])}};
    };
    if (args.empty()) throw usage_error{{"NAME is missing"}};
    if (name == "worst") {
        at_most(3);
        if (args.size() == 1) {
            list_families();
            return {};
        }
        const workloads::family* f = workloads::find_family(args[1]);
        if (!f)
            throw usage_error{{"unknown family " + frame::quote(args[1]) + "; the families are " +
                               names_of(workloads::families, [](const auto& x) { return x.name; })}};
        if (args.size() < 3) throw usage_error{{"SIZE is missing"}};
        return f->make(static_cast<std::int64_t>(number("SIZE", args[2], 1, static_cast<std::uint64_t>(f->max_size))));
    }
    if (name == "regime") {
        at_most(5);
        // The hunt's regimes, as the hunt draws them for the suite's programs.
        struct named {
            std::string name;
            hunt::problem* pb;
            std::size_t r;
        };
        std::vector<named> all;
        for (hunt::problem* pb : hunt::problems())
            for (std::size_t r = 0; r < pb->regimes.size(); ++r) {
                all.push_back({std::string(pb->regimes[r].name), pb, r});
            }
        if (args.size() == 1) {
            std::printf("regime\tproblem\n");
            for (const named& r : all) {
                field(r.name, '\t');
                field(r.pb->name, '\n');
            }
            return {};
        }
        const auto it = std::find_if(all.begin(), all.end(), [&](const named& r) { return r.name == args[1]; });
        if (it == all.end())
            throw usage_error{{"unknown regime " + frame::quote(args[1]) + "; the regimes are " +
                               names_of(all, [](const named& x) { return std::string_view(x.name); })}};
        if (args.size() < 3) throw usage_error{{"SIZE is missing"}};
        const std::uint64_t size = number("SIZE", args[2], 0, 1000000);
        const std::uint64_t cases = args.size() > 3 ? number("CASES", args[3], 0, 1000000) : 1;
        const std::uint64_t seed = args.size() > 4 ? seed_of(args[4]) : default_seed;
        const hunt::bounds b(it->pb->table, true);
        workloads::draw g(seed);
        std::string out = std::to_string(cases) + "\n";
        for (std::uint64_t k = 0; k < cases; ++k) out += hunt::drawn(*it->pb, b, it->r, static_cast<int>(size), g).text;
        return out;
    }
    if (name == "graph") {
        at_most(4);
        if (args.size() < 3) throw usage_error{{std::string(args.size() < 2 ? "N" : "M") + " is missing"}};
        const std::uint64_t n = number("N", args[1], 0, 100000000), m = number("M", args[2], 0, 100000000);
        const std::uint64_t seed = args.size() > 3 ? seed_of(args[3]) : default_seed;
        return workloads::graph(1, static_cast<std::int64_t>(n), static_cast<std::int64_t>(m), seed);
    }
    at_most(2);
    std::string text = workloads::named(name, args.size() > 1 ? seed_of(args[1]) : default_seed);
    if (text.empty())
        throw usage_error{{"unknown workload " + frame::quote(name) + "; the workloads are " +
                           names_of(workloads::names, [](std::string_view x) { return x; }) +
                           ", and graph, worst, regime"}};
    return text;
}

int main_of(int argc, char** argv) {
    workbench::command_line cl("bench_gen", help);
    if (!cl.parse(argc, argv)) return 0;
    // The forms take different numbers of operands, and check them.
    const std::string text = input_of(cl.operands());
    if (text.empty()) {
        if (std::fflush(stdout) != 0) throw workbench::refusal{"cannot write standard output"};
        return 0;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw workbench::refusal{std::string("cannot write standard output: ") + std::strerror(errno)};
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("bench_gen", main_of, argc, argv); }
