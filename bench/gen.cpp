// bench_gen: writes a benchmark workload to standard output.
//   bench_gen NAME [SEED]          a named workload (g1 g2 g3 p1 p2 p3 w1 w2 s1 s2)
//   bench_gen graph N M [SEED]     one graph test case of N vertices and M edges
//   bench_gen worst FAMILY SIZE    a worst-case input of a program at SIZE
//   bench_gen worst                the families, one a line, tab-separated:
//                                  name, program, what the size counts, the
//                                  stated time and its exponent in the size,
//                                  the stated memory and its exponent, the
//                                  first and the largest size to measure,
//                                  and the exit status of every run
//   bench_gen regime NAME SIZE [CASES [SEED]]
//                                  random test cases of a regime
//   bench_gen regime               the regimes, one a line, tab-separated:
//                                  name and problem
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "regimes.hpp"
#include "workloads.hpp"
#include "worst.hpp"

namespace {

constexpr std::uint64_t default_seed = 20240601;

int usage() {
    std::fputs("usage: bench_gen NAME [SEED] | bench_gen graph N M [SEED] | bench_gen worst [FAMILY SIZE]\n"
               "       bench_gen regime [NAME SIZE [CASES [SEED]]]\n"
               "names: g1 g2 g3 p1 p2 p3 w1 w2 s1 s2\n",
               stderr);
    return 2;
}

bool number(const char* s, std::uint64_t& v) {
    std::string_view t = s;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

void field(std::string_view s, char end) { std::printf("%.*s%c", int(s.size()), s.data(), end); }

// The table of families that `bench_gen worst` prints.
void list_families() {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view name = argv[1];
    std::uint64_t seed = default_seed;
    std::string text;
    if (name == "worst") {
        if (argc == 2) {
            list_families();
            return 0;
        }
        std::uint64_t size = 0;
        const workloads::family* f = argc == 4 ? workloads::find_family(argv[2]) : nullptr;
        if (!f || !number(argv[3], size) || size < 1 || static_cast<std::int64_t>(size) > f->max_size) return usage();
        text = f->make(static_cast<std::int64_t>(size));
    } else if (name == "regime") {
        if (argc == 2) {
            for (const auto& r : workloads::regimes) {
                field(r.name, '\t');
                field(r.problem, '\n');
            }
            return 0;
        }
        std::uint64_t size = 0, cases = 1;
        const workloads::regime* r = argc >= 4 && argc <= 6 ? workloads::find_regime(argv[2]) : nullptr;
        if (!r || !number(argv[3], size) || size > 1000000 || (argc >= 5 && !number(argv[4], cases)) ||
            cases > 1000000 || (argc == 6 && !number(argv[5], seed)))
            return usage();
        text = workloads::regime_input(*r, static_cast<std::int64_t>(cases), static_cast<std::int64_t>(size), seed);
    } else if (name == "graph") {
        std::uint64_t n = 0, m = 0;
        if (argc < 4 || argc > 5 || !number(argv[2], n) || !number(argv[3], m) ||
            (argc == 5 && !number(argv[4], seed)) || n > 100000000 || m > 100000000)
            return usage();
        text = workloads::graph(1, static_cast<std::int64_t>(n), static_cast<std::int64_t>(m), seed);
    } else {
        if (argc > 3 || (argc == 3 && !number(argv[2], seed))) return usage();
        text = workloads::named(name, seed);
        if (text.empty()) return usage();
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::perror("bench_gen");
        return 1;
    }
    return 0;
}
