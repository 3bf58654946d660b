// Every program of the suite under a ladder of address-space limits. On a
// valid input large enough to need memory, with several test cases, a run
// either answers it all or runs out of memory in some test case K. Either
// way it ends in time with exit 0 and every answer (and the run report
// where the program writes one), or with exit 1 and exactly one message
// line in the frame's form, "PROGRAM: test case K: out of memory (line L)",
// after the answers of the test cases before K, byte for byte as without a
// limit. Never a signal, never a second line from the C++ runtime.
//
// The limits start at the smallest one under which the program's own code
// runs at all (below it exec, the kernel or the dynamic loader gives up
// first): a few small test cases are tried at every page from there to a
// little above what they need, where the runtime, the frame and the
// globals take their first memory; the large input under a geometric
// ladder from just above start-up to above the limit at which it passes
// whole. Both ends
// are found here by bisection, so the limits follow the programs as their
// memory changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/worst.hpp"
#include "contract.hpp"
#include "runner.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define MEMORY_LIMIT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEMORY_LIMIT_ASAN 1
#endif
#endif

namespace {

using namespace std::chrono_literals;
using namespace contract;

constexpr auto run_bound = 60s;
constexpr std::size_t page = 4096, kib = 1024, mib = 1024 * kib;
// Test cases per input, each about twice the one before, so that a larger
// limit runs out in a later test case.
constexpr int cases_per_input = 5;
// Rungs of the ladder.
constexpr int rungs = 20;

template <class T>
void append(std::string& s, T v, char after) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    s.append(b, r.ptr);
    s += after;
}

// A random graph: n vertices of distinct prices (so that the cheapest-source
// program has no tie to break at random), m edges of random weights.
std::string graph_case(std::int32_t n, std::int32_t m, std::mt19937_64& g) {
    std::string s;
    append(s, n, ' ');
    append(s, m, '\n');
    std::vector<std::int32_t> rank(static_cast<std::size_t>(n));
    std::iota(rank.begin(), rank.end(), 0);
    std::shuffle(rank.begin(), rank.end(), g);
    for (std::int32_t r : rank) append(s, std::int64_t{r} * 1000 + static_cast<std::int64_t>(g() % 1000), ' ');
    s += '\n';
    for (std::int32_t e = 0; e < m; ++e) {
        append(s, 1 + g() % n, ' ');
        append(s, 1 + g() % n, ' ');
        append(s, g() % 1000000, '\n');
    }
    return s;
}

// A random permutation of 1..n and about n/2 bad positions.
std::string permutation_case(std::int32_t n, std::mt19937_64& g) {
    std::string s;
    append(s, n, '\n');
    std::vector<std::int32_t> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), 1);
    std::shuffle(p.begin(), p.end(), g);
    for (std::int32_t v : p) append(s, v, ' ');
    s += '\n';
    append(s, n / 2, '\n');
    for (std::int32_t j = 0; j < n / 2; ++j) append(s, 1 + g() % n, ' ');
    s += '\n';
    return s;
}

// A word of `len` letters from a small alphabet, so that much of it collapses.
std::string word_case(std::int32_t len, std::mt19937_64& g) {
    std::string s;
    append(s, len, ' ');
    for (std::int32_t i = 0; i < len; ++i) s += static_cast<char>('a' + g() % 5);
    s += '\n';
    return s;
}

// A log of n records from many distinct participants with long names: a
// participant is met again only now and then.
std::string log_case(std::int32_t n, std::mt19937_64& g) {
    static constexpr char verdicts[][3] = {"OK", "OK", "WA", "TL"};
    std::string s;
    append(s, n, '\n');
    std::string name;
    for (std::int32_t i = 0; i < n; ++i) {
        if (name.empty() || g() % 4 != 0) {
            name = "team";
            for (int c = 0; c < 20; ++c) name += static_cast<char>('a' + g() % 26);
            char number[5];
            std::snprintf(number, sizeof number, "%04u", static_cast<unsigned>(g() % 10000));
            name += number;
        }
        s += name;
        s += '-';
        s += static_cast<char>('A' + g() % 7);  // "G" is no problem letter
        s += '-';
        s += verdicts[g() % 4];
        s += i % 8 == 7 ? '\n' : ' ';
    }
    s += '\n';
    return s;
}

// The test cases of a program's input; the last is the largest, each one
// before it about half as large. The quadratic methods get smaller ones:
// the matrix holds n^2 cells, the full scan takes n^2 steps.
std::vector<std::string> big_input(const std::string& program, format f) {
    std::mt19937_64 g(12345);
    std::vector<std::string> cases;
    for (int k = 0; k < cases_per_input; ++k) {
        const int half = cases_per_input - 1 - k;  // halvings below the largest
        auto size = [&](std::int32_t largest) { return std::max<std::int32_t>(1, largest >> half); };
        switch (f) {
        case format::graph:
            if (program == "jumpdist_matrix") {
                const auto n = static_cast<std::int32_t>(4000 / std::pow(std::sqrt(2.0), half));
                cases.push_back(graph_case(n, 4 * n, g));
            } else if (program == "jumpdist_fullscan") {
                cases.push_back(graph_case(3000, size(400000), g));
            } else {
                cases.push_back(graph_case(size(50000), size(400000), g));
            }
            break;
        case format::permutation:
            if (program == "permfix_exhaustive")
                cases.push_back(permutation_case(6 + k, g));
            else if (program == "permfix_dequepair")  // its fixed arrays hold 100100 positions
                cases.push_back(permutation_case(size(100000), g));
            else
                cases.push_back(permutation_case(size(1000000), g));
            break;
        case format::words:
            cases.push_back(word_case(200199 - k, g));  // the longest word the program takes
            break;
        case format::log:
            cases.push_back(log_case(size(320000), g));
            break;
        }
    }
    return cases;
}

std::string in_mib(std::size_t bytes) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(bytes) / mib);
    return b;
}

std::size_t round_to_page(double bytes) { return (static_cast<std::size_t>(bytes) + page - 1) / page * page; }

// The least limit above lo, to the page, at which `holds`, given that it
// holds at hi and not at lo.
template <class Holds>
std::size_t bisect(std::size_t lo, std::size_t hi, Holds&& holds) {
    while (hi - lo > page) {
        const std::size_t mid = (lo + hi) / 2 / page * page;
        (holds(mid) ? hi : lo) = mid;
    }
    return hi;
}

// True when the run ended before the program's own code ran: exec failed,
// the kernel ended the new image before it could write a byte, or the
// dynamic loader gave up (status 127, which no program of the suite uses:
// a library it could not map, or memory for its own tables).
bool never_ran(const runner::result& r) {
    if (r.status == -2 || r.status == 127) return true;
    return r.signal != 0 && r.out.empty() && r.err.empty();
}

// What is wrong with a run of a valid input under a limit, or empty.
// answers[u] is the output of the first u test cases without a limit.
std::string judge(const std::string& program, bool reports, const std::vector<std::string>& answers, long lines,
                  const runner::result& r) {
    if (r.status == -2) return r.err;
    if (r.timed_out) return "still running after " + std::to_string(run_bound.count()) + " s";
    if (r.signal != 0) return "ended by signal " + std::to_string(r.signal) + " (" + strsignal(r.signal) + "), stderr " + shown(r.err);
    if (r.status == 0) {
        if (r.out != answers.back()) return "exit 0 with other answers than without a limit: " + shown(r.out);
        if (r.err.empty() || (reports && is_report(r.err))) return "";
        return "exit 0 with standard error " + shown(r.err);
    }
    if (r.status != 1) return "exit status " + std::to_string(r.status) + ", stderr " + shown(r.err);
    const auto m = parse_message(r.err, program);
    if (!m) return "exit 1 without exactly one message line in the frame's form: " + shown(r.err);
    // The input is valid: running out of memory is the only thing to say.
    if (m->what != "out of memory") return "a valid input reported as " + shown(r.err);
    if (m->line < 1 || m->line > lines) return "message names line " + std::to_string(m->line) + " of " + std::to_string(lines);
    const std::size_t before = m->test_case == 0 ? 0 : m->test_case - 1;
    if (before >= answers.size() - 1) return "message names test case " + std::to_string(m->test_case) + ", beyond the input";
    if (!r.out.starts_with(answers[before]))
        return "standard output " + shown(r.out) + " does not start with the answers of the " + std::to_string(before) +
               " test cases before: " + shown(answers[before]);
    if (!answers.back().starts_with(r.out)) return "standard output " + shown(r.out) + " is not what the program answers";
    return "";
}

class MemoryLimit : public program_test {
protected:
    void SetUp() override {
#ifdef MEMORY_LIMIT_ASAN
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow memory, beyond any limit";
#endif
        program_test::SetUp();
        if (!HasFatalFailure()) find_start();
    }

    // One run of `input` under `limit` bytes of address space (0: none); an
    // error of the runner itself, such as an exec that did not fit, is kept
    // as status -2.
    runner::result run(const std::string& input, std::size_t limit) const {
        runner::options o;
        o.cwd = dir;
        o.limit = run_bound;
        o.address_space = limit;
        try {
            return runner::run(path, input, o);
        } catch (const std::exception& e) {
            runner::result r;
            r.err = std::string("runner: ") + e.what();
            r.status = -2;
            return r;
        }
    }

    // True when the run answered `answers` in full and cleanly.
    bool passed(const runner::result& r, const std::string& answers) const {
        return !r.timed_out && r.signal == 0 && r.status == 0 && r.out == answers &&
               (r.err.empty() || (reports && is_report(r.err)));
    }

    // The smallest limit at which the program's own code runs (below it
    // exec, the kernel or the dynamic loader gives up first), and the
    // smallest at which it answers an empty input; both to the page. From
    // the first on, every run is the program's own and holds the contract.
    void find_start() {
        auto loads = [&](std::size_t limit) { return !never_ran(run("", limit)); };
        // The report is not known yet: an empty input answers with it or nothing.
        auto starts = [&](std::size_t limit) {
            const auto r = run("", limit);
            return r.status == 0 && r.signal == 0 && r.out.empty() && (r.err.empty() || is_report(r.err));
        };
        std::size_t up = 64 * mib;
        while (!starts(up)) {
            ASSERT_LT(up, 4096 * mib) << "does not start under any limit";
            up *= 2;
        }
        ASSERT_FALSE(loads(mib)) << "runs within 1 MiB of address space";
        floor = bisect(mib, up, loads);
        empty = starts(floor) ? floor : bisect(floor, up, starts);
    }

    // The answers of every prefix of the test cases, without a limit:
    // answers[u] for the first u of them.
    std::vector<std::string> answers_of(const std::vector<std::string>& cases, long& peak_kib) {
        std::vector<runner::result> free_runs(cases.size() + 1);
        parallel(cases.size(), [&](std::size_t i) { free_runs[i + 1] = run(batch(cases, i + 1), 0); });
        std::vector<std::string> answers(cases.size() + 1);
        for (std::size_t u = 1; u <= cases.size(); ++u) {
            const auto& r = free_runs[u];
            EXPECT_EQ(r.status, 0) << "the first " << u << " test cases without a limit: " << shown(r.err);
            reports = is_report(r.err);
            EXPECT_TRUE(r.err.empty() || reports) << shown(r.err);
            EXPECT_TRUE(r.out.starts_with(answers[u - 1])) << "answers of " << u << " test cases";
            answers[u] = r.out;
        }
        peak_kib = free_runs.back().peak_kib;
        return answers;
    }

    // Runs the test cases under every limit, several at once, and holds
    // each run to the contract. Returns what the runs did, in MiB, as
    // " LIMIT:OUTCOME", or with `grouped` " FROM..TO:OUTCOME" for
    // neighbouring limits that ended alike; the outcome is "all" when
    // everything was answered, else the test case that ran out of memory
    // (0 for the count).
    std::string try_limits(const std::vector<std::string>& cases, const std::vector<std::string>& answers,
                           const std::vector<std::size_t>& limits, bool grouped, int& whole) {
        const std::string input = batch(cases, cases.size());
        const long lines = 1 + std::count(input.begin(), input.end(), '\n');
        std::vector<runner::result> results(limits.size());
        parallel(limits.size(), [&](std::size_t i) { results[i] = run(input, limits[i]); });
        std::vector<std::string> outcome(limits.size());
        whole = 0;
        for (std::size_t i = 0; i < limits.size(); ++i) {
            const auto& r = results[i];
            const std::string wrong = judge(GetParam(), reports, answers, lines, r);
            if (!wrong.empty()) ADD_FAILURE() << "under a limit of " << limits[i] << " bytes: " << wrong;
            const auto m = r.status == 1 ? parse_message(r.err, GetParam()) : std::nullopt;
            outcome[i] = r.status == 0 ? "all" : m ? std::to_string(m->test_case) : "?";
            whole += r.status == 0;
        }
        std::string tried;
        for (std::size_t i = 0, j; i < limits.size(); i = j) {
            for (j = i + 1; grouped && j < limits.size() && outcome[j] == outcome[i];) ++j;
            tried += ' ' + in_mib(limits[i]) + (j - i > 1 ? ".." + in_mib(limits[j - 1]) : "") + ':' + outcome[i];
        }
        return tried;
    }

    // A limit at which the test cases pass whole, to within 1/64 (0 when
    // none does up to 8 GiB): bracketed by doubling from the peak memory
    // without a limit, then narrowed with several runs at once.
    std::size_t whole_input_limit(const std::vector<std::string>& cases, const std::string& answers, long peak_kib) {
        const std::string input = batch(cases, cases.size());
        auto passes = [&](std::size_t limit) { return passed(run(input, limit), answers); };
        std::size_t fails = floor, enough = floor;
        if (passes(floor)) return enough;
        enough = round_to_page(floor + 2.0 * peak_kib * kib + 16 * mib);
        while (!passes(enough)) {
            if (enough >= 8192 * mib) return 0;
            fails = enough;
            enough *= 2;
        }
        while (enough - fails > std::max(64 * kib, enough / 64)) {
            constexpr int probes = 7;
            std::vector<std::size_t> at(probes);
            std::vector<char> ok(probes);
            for (int j = 0; j < probes; ++j) at[j] = round_to_page(fails + (enough - fails) * (j + 1.0) / (probes + 1));
            parallel(probes, [&](std::size_t j) { ok[j] = passes(at[j]); });
            for (int j = probes - 1; j >= 0; --j)
                if (ok[j]) enough = std::min(enough, at[j]);
            for (int j = 0; j < probes; ++j)
                if (!ok[j] && at[j] < enough) fails = std::max(fails, at[j]);
        }
        return enough;
    }

    // The test cases under a ladder of limits, every run held to the
    // contract: the floor, then offsets above the limit that answers an
    // empty input, growing geometrically from 64 KiB to above `enough`,
    // where they pass whole. What lies below the first offset is start-up,
    // tried page by page elsewhere. Prints what the runs did.
    void ladder(const std::vector<std::string>& cases, const std::vector<std::string>& answers, std::size_t enough) {
        const double top = static_cast<double>(enough - empty) + std::max<double>(static_cast<double>(enough - empty) / 8, mib);
        const double bottom = 64 * kib;
        std::vector<std::size_t> limits(rungs);
        limits[0] = floor;
        for (int i = 1; i < rungs; ++i) limits[i] = empty + round_to_page(bottom * std::pow(top / bottom, (i - 1) / (rungs - 2.0)));
        int whole = 0;
        const std::string tried = try_limits(cases, answers, limits, false, whole);
        EXPECT_GE(whole, 1) << "the whole input was answered under none of the limits up to " << in_mib(limits.back())
                            << " MiB, though it passed under " << in_mib(enough) << " MiB";
        std::cout << GetParam() << ": " << cases.size() << " test cases, " << in_mib(batch(cases, cases.size()).size())
                  << " MiB of input; code runs from " << in_mib(floor) << " MiB, an empty input is answered from "
                  << in_mib(empty) << " MiB, the whole input from " << in_mib(enough) << " MiB; answered all under "
                  << whole << " of " << rungs << " limits; limit in MiB:outcome (all, or the test case that ran out of memory)"
                  << tried << '\n';
    }

    bool reports = false;
    std::size_t floor = 0, empty = 0;
};

// A few small test cases under every page of limit from where the program's
// code first runs to a little above where it answers them all: the
// start-up, where the runtime, the frame and the program's globals take
// their first memory.
TEST_P(MemoryLimit, EveryPageOfStartUp) {
    std::mt19937_64 g(99);
    std::vector<std::string> cases;
    for (int k = 0; k < 3; ++k) {
        switch (fmt) {
        case format::graph: cases.push_back(graph_case(5, 6, g)); break;
        case format::permutation: cases.push_back(permutation_case(6, g)); break;
        case format::words: cases.push_back(word_case(12, g)); break;
        case format::log: cases.push_back(log_case(10, g)); break;
        }
    }
    long peak = 0;
    const auto answers = answers_of(cases, peak);
    ASSERT_FALSE(HasFailure());
    const std::string input = batch(cases, cases.size());
    auto passes = [&](std::size_t limit) { return passed(run(input, limit), answers.back()); };
    std::size_t up = empty + mib;
    while (!passes(up)) {
        ASSERT_LT(up, 4096 * mib) << "the small input passes under no limit";
        up *= 2;
    }
    const std::size_t enough = bisect(floor, up, passes);
    std::vector<std::size_t> limits;
    for (std::size_t l = floor; l <= enough + 8 * page; l += page) limits.push_back(l);
    int whole = 0;
    const std::string tried = try_limits(cases, answers, limits, true, whole);
    EXPECT_GE(whole, 1) << "the small input was answered whole under none of the limits up to " << in_mib(limits.back())
                        << " MiB, though it passed under " << in_mib(enough) << " MiB";
    std::cout << GetParam() << ": code runs from " << in_mib(floor) << " MiB, an empty input is answered from "
              << in_mib(empty) << " MiB, the small input from " << in_mib(enough) << " MiB; " << limits.size()
              << " limits a page apart, answered all under " << whole << ":" << tried << '\n';
}


// The large input under a ladder of limits, from where the program's code
// first runs to above what the whole input needs.
TEST_P(MemoryLimit, LadderUpToTheWholeInput) {
    const auto cases = big_input(GetParam(), fmt);
    long peak_kib = 0;
    const auto answers = answers_of(cases, peak_kib);
    ASSERT_FALSE(HasFailure());
    const std::size_t enough = whole_input_limit(cases, answers.back(), peak_kib);
    ASSERT_NE(enough, 0u) << "the whole input passes under no limit";
    ladder(cases, answers, enough);
}

INSTANTIATE_TEST_SUITE_P(Every, MemoryLimit, testing::ValuesIn(programs()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The matrix program holds one n-by-n matrix for the largest test case so
// far; a larger test case must not find the last one's still held.
class MatrixMemory : public MemoryLimit {};

// A path of n vertices with prices 1: 0 for vertex 1, and 1 for every
// other, by the edge to vertex 2 or the jump from vertex 1.
std::string path_answer(std::int64_t n) {
    std::string s = "0 ";
    for (std::int64_t v = 1; v < n; ++v) s += "1 ";
    return s + '\n';
}

// Two test cases, the second larger, under the ladder: the limit that
// answers both is that of the second alone, within the bisection's 1/64
// and 1 MiB for what the first leaves behind, where a matrix made beside
// the last one would need both. Shapes: a row and a column more, and
// twice the cells (23170 then 32768 at the largest n).
TEST_P(MatrixMemory, TwoTestCasesNeedOneMatrix) {
    constexpr std::int64_t n = 4000;
    for (const std::int64_t first : {n - 1, static_cast<std::int64_t>(n / std::sqrt(2.0))}) {
        SCOPED_TRACE("paths of " + std::to_string(first) + " and " + std::to_string(n) + " vertices");
        std::vector<std::string> cases;
        for (const std::int64_t size : {first, n}) {
            workloads::text t;
            workloads::path_case(t, size);
            cases.push_back(std::move(t.s));
        }
        long peak_kib = 0;
        const auto answers = answers_of(cases, peak_kib);
        const std::size_t both = whole_input_limit(cases, answers.back(), peak_kib);
        const std::size_t alone = whole_input_limit({cases.back()}, answers[2].substr(answers[1].size()), peak_kib);
        ASSERT_NE(both, 0u);
        ASSERT_NE(alone, 0u);
        EXPECT_LE(both, alone + alone / 64 + mib) << "both test cases need more than the second alone";
        std::cout << GetParam() << ": paths of " << first << " and " << n << " vertices answered from " << in_mib(both)
                  << " MiB, the second alone from " << in_mib(alone) << " MiB\n";
        ladder(cases, answers, both);
    }
}

// The largest n, 32768, after 23170: the matrix's 4 GiB and what the
// program needs besides (its code and fixed arrays, as for an empty input,
// and its queue and buffers, O(n): 8 MiB) are enough. Needs about 4.2 GiB
// of memory, and is skipped where the machine has not that much free.
TEST_P(MatrixMemory, LargestNWithinFourGiB) {
    constexpr std::int64_t n = 32768;
    constexpr std::size_t matrix = 4 * n * n;
    std::ifstream info("/proc/meminfo");
    std::size_t available_kib = 0;
    for (std::string key; info >> key;) {
        if (key == "MemAvailable:") {
            info >> available_kib;
            break;
        }
        info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    const std::size_t limit = matrix + empty + 8 * mib;
    if (available_kib * kib < limit + 2048 * mib)
        GTEST_SKIP() << "needs " << in_mib(limit) << " MiB and 2 GiB to spare; " << available_kib / 1024 << " MiB available";
    const std::string input = workloads::regrow_double(n);
    const auto r = run(input, limit);
    const std::string want = path_answer(static_cast<std::int64_t>(n / std::sqrt(2.0))) + path_answer(n);
    EXPECT_EQ(r.status, 0) << shown(r.err);
    EXPECT_TRUE(r.out == want) << "the answers differ from the paths' " << shown(r.out);
    EXPECT_TRUE(is_report(r.err)) << shown(r.err);
    std::cout << GetParam() << ": n = 23170, then 32768, under " << in_mib(limit) << " MiB: exit " << r.status << ", peak "
              << in_mib(static_cast<std::size_t>(r.peak_kib) * kib) << " MiB\n";
}

INSTANTIATE_TEST_SUITE_P(Matrix, MatrixMemory, testing::Values("jumpdist_matrix"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });


// A log that declares far more records than it holds ends, under the limit
// at which it ends with its error when it declares one more, with the same
// error when it declares 2^20 or 2^62 more: the arrays follow the records
// read, not the count, and address space is what a limit holds them to.
class DeclaredCountMemory : public MemoryLimit {};

TEST_P(DeclaredCountMemory, NoMoreForALargerCount) {
    const workloads::family* f = workloads::find_family("declared-count");
    ASSERT_NE(f, nullptr);
    auto ends_inside = [&](const runner::result& r) {
        const auto m = r.status == 1 ? parse_message(r.err, GetParam()) : std::nullopt;
        return r.out.empty() && m && m->test_case == 1 && m->what == "input ends inside the test case";
    };
    const std::string small = f->make(1);
    ASSERT_TRUE(ends_inside(run(small, 0))) << shown(run(small, 0).err);
    const std::size_t enough = bisect(floor, 4096 * mib, [&](std::size_t limit) { return ends_inside(run(small, limit)); });
    for (const std::int64_t more : {std::int64_t{1} << 20, std::int64_t{1} << 62}) {
        const auto r = run(f->make(more), enough);
        EXPECT_TRUE(ends_inside(r)) << "declaring " << more << " records beyond those present, under " << in_mib(enough)
                                    << " MiB: " << shown(r.err);
    }
    std::cout << GetParam() << ": a log cut short after 100000 records, declaring one more, ends with its error from "
              << in_mib(enough) << " MiB\n";
}

INSTANTIATE_TEST_SUITE_P(Log, DeclaredCountMemory, testing::Values("topsolvers_table"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
