// bench_gen: writes a benchmark workload to standard output.
//   bench_gen NAME [SEED]        a named workload (g1 g2 g3 p1 p2 p3 w1 w2 s1 s2)
//   bench_gen graph N M [SEED]   one graph test case of N vertices and M edges
//   bench_gen worst FAMILY SIZE  a worst-case input of a program at SIZE
//   bench_gen worst              the families, one a line: name and program
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workloads.hpp"
#include "worst.hpp"

namespace {

constexpr std::uint64_t default_seed = 20240601;

int usage() {
    std::fputs("usage: bench_gen NAME [SEED] | bench_gen graph N M [SEED] | bench_gen worst [FAMILY SIZE]\n"
               "names: g1 g2 g3 p1 p2 p3 w1 w2 s1 s2\n",
               stderr);
    return 2;
}

bool number(const char* s, std::uint64_t& v) {
    std::string_view t = s;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view name = argv[1];
    std::uint64_t seed = default_seed;
    std::string text;
    if (name == "worst") {
        if (argc == 2) {
            for (const auto& f : workloads::families) std::printf("%.*s %.*s\n", int(f.name.size()), f.name.data(),
                                                                  int(f.program.size()), f.program.data());
            return 0;
        }
        std::uint64_t size = 0;
        const workloads::family* f = argc == 4 ? workloads::find_family(argv[2]) : nullptr;
        if (!f || !number(argv[3], size) || size < 1 || size > 100000000) return usage();
        text = f->make(static_cast<std::int64_t>(size));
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
