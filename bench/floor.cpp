// bench_floor: the cost of just reading a workload, through the same reader
// calls the programs make. Reads every token of standard input by the
// layout of its problem, integers parsed as 64-bit integers, folds them into
// a checksum and writes only that. Every program's time is quoted as a ratio
// to this one on the same bytes.
//   bench_floor graph   count; per test case n m, n prices, m edges u v w
//   bench_floor perm    count; per test case n, n values, k, k positions
//   bench_floor words   count; per test case a length and a word
//   bench_floor logs    count; per test case n and n records
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "frame/frame.hpp"

namespace {

std::uint64_t sum = 0;

std::int64_t integer() {
    const std::int64_t v = frame::in.i64();
    sum = sum * 31 + static_cast<std::uint64_t>(v);
    return v;
}

void integers(std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) integer();
}

void text() {
    std::string_view t = frame::in.token();
    if (t.empty()) frame::fail("input ends inside the test case");
    for (char c : t) sum = sum * 131 + static_cast<unsigned char>(c);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "graph" && mode != "perm" && mode != "words" && mode != "logs") {
        std::fputs("usage: bench_floor graph|perm|words|logs < workload\n", stderr);
        return 2;
    }
    try {
        const std::int64_t count = integer();
        for (std::int64_t k = 0; k < count; ++k) {
            if (mode == "graph") {
                const std::int64_t n = integer(), m = integer();
                integers(n + 3 * m);
            } else if (mode == "perm") {
                integers(integer());
                integers(integer());
            } else if (mode == "words") {
                integer();
                text();
            } else {
                const std::int64_t n = integer();
                for (std::int64_t i = 0; i < n; ++i) text();
            }
        }
        frame::out.num(sum);
        frame::out.put('\n');
        frame::out.flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_floor: %s (line %ld)\n", e.what(), frame::in.line());
        return 1;
    }
    return 0;
}
