// Both top-solver programs against a count written plainly here, and against
// each other, on thousands of random logs sent as one batch per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/worst.hpp"
#include "runner.hpp"

namespace {

struct log_case {
    int n = 0;  // as given; records holds max(n, 0) records
    std::vector<std::string> records;
};

std::string text(const log_case& g) {
    std::string s = std::to_string(g.n) + "\n";
    for (const std::string& r : g.records) s += r + " ";
    return s + "\n";
}

// How a program tells participants apart.
using identity = std::function<std::string(const std::string&)>;
const identity by_text = [](const std::string& r) { return r.substr(0, r.size() - 5); };
const identity by_number = [](const std::string& r) { return r.substr(r.size() - 9, 4); };

// The answer straight from its definition: each participant's set of
// accepted letters "A" to "F", the largest set size, how many reach it.
std::string count(const log_case& g, const identity& who) {
    std::map<std::string, std::set<char>> letters;
    for (const std::string& r : g.records) {
        auto& got = letters[who(r)];
        const char c = r[r.size() - 4];
        if (r.substr(r.size() - 2) == "OK" && c >= 'A' && c <= 'F') got.insert(c);
    }
    std::size_t top = 0;
    for (const auto& [k, got] : letters) top = std::max(top, got.size());
    std::size_t at_top = 0;
    for (const auto& [k, got] : letters) at_top += got.size() == top;
    return std::to_string(top > 0 ? at_top : letters.size()) + "\n";
}

// A random log_case of a few participants; `prefixes` go before the nine fields.
log_case random_log(std::mt19937_64& rng, const std::vector<std::string>& prefixes) {
    auto pick = [&](const auto& from) { return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)]; };
    static const std::vector<std::string> verdicts = {"OK", "OK", "OK", "WA", "Ok", "TL", "oK"};
    static const std::string letters = "AABCDEFFGa";
    static const std::string separators = "-_x9";
    std::vector<std::string> numbers;
    const int pool = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int i = 0; i < pool; ++i) {
        const int v = pick(std::vector<int>{0, 9999, 1, std::uniform_int_distribution<int>(0, 9999)(rng)});
        std::string t = std::to_string(v);
        numbers.push_back(std::string(4 - t.size(), '0') + t);
    }
    log_case g;
    g.n = std::uniform_int_distribution<int>(-2, 24)(rng);
    for (int i = 0; i < g.n; ++i)
        g.records.push_back(pick(prefixes) + pick(numbers) + pick(separators) + pick(letters) + pick(separators) +
                            pick(verdicts));
    return g;
}

// The answers of `program` for the logs, one line each.
std::vector<std::string> answers(const char* program, const std::vector<log_case>& logs) {
    std::string input = std::to_string(logs.size()) + "\n";
    for (const log_case& g : logs) input += text(g);
    auto r = runner::run(runner::program(program), input);
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
    EXPECT_EQ(lines.size(), logs.size()) << program;
    lines.resize(logs.size());
    return lines;
}

// The test's own count for every log under one identity.
std::vector<std::string> counts(const std::vector<log_case>& logs, const identity& who) {
    std::vector<std::string> c;
    for (const log_case& g : logs) c.push_back(count(g, who));
    return c;
}

// Compares the printed answers with `want`; on a mismatch reports the seed
// and the shortest failing log.
void compare(const char* what, std::uint64_t seed, const std::vector<log_case>& logs, const std::vector<std::string>& got,
             const std::vector<std::string>& want) {
    int failures = 0;
    const log_case* smallest = nullptr;
    std::string want_small, got_small;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const std::string& w = want[i];
        if (got[i] == w) continue;
        ++failures;
        if (!smallest || logs[i].records.size() < smallest->records.size()) {
            smallest = &logs[i];
            want_small = w;
            got_small = got[i];
        }
    }
    EXPECT_EQ(failures, 0) << what << ", seed " << seed << "; shortest failing log:\n"
                           << text(*smallest) << "expected " << want_small << "printed  " << got_small;
}

std::vector<log_case> logs(std::uint64_t seed, int cases, const std::vector<std::string>& prefixes) {
    std::mt19937_64 rng(seed);
    std::vector<log_case> gs;
    for (int i = 0; i < cases; ++i) gs.push_back(random_log(rng, prefixes));
    return gs;
}

TEST(TopSolversStress, NineCharacterRecords) {
    for (std::uint64_t seed : {20261220u, 5u}) {
        const std::vector<log_case> gs = logs(seed, 3000, {""});
        const auto want = counts(gs, by_number);
        const auto map = answers("topsolvers_map", gs);
        const auto table = answers("topsolvers_table", gs);
        compare("topsolvers_map", seed, gs, map, want);
        compare("topsolvers_table", seed, gs, table, want);
        compare("topsolvers_map against topsolvers_table", seed, gs, map, table);
    }
}

// Text before the nine fields: the map keys on it, the table ignores it.
TEST(TopSolversStress, LongerRecords) {
    const std::uint64_t seed = 77;
    const std::vector<log_case> gs = logs(seed, 3000, {"", "", "x", "yz", "x0"});
    const auto by_map = counts(gs, by_text), by_table = counts(gs, by_number);
    compare("topsolvers_map", seed, gs, answers("topsolvers_map", gs), by_map);
    compare("topsolvers_table", seed, gs, answers("topsolvers_table", gs), by_table);
    EXPECT_NE(by_map, by_table) << "the logs never tell the two identities apart";
}

// Logs of thousands of records, and of sizes around 64 times a power of two
// where a growing array's storage ends, long after short and short after
// long, from many participants with a few records each, so that a field
// read from another record's place changes the count.
TEST(TopSolversStress, LongLogs) {
    std::mt19937_64 rng(31);
    std::vector<log_case> gs;
    for (const int n : {5000, 63, 64, 65, 0, 191, 192, 193, 447, 448, 449, 20000, 1, 960}) {
        log_case g;
        g.n = n;
        std::uniform_int_distribution<int> who(0, n / 3), letter(0, 6), verdict(0, 2);
        for (int i = 0; i < n; ++i) {
            const std::string number = std::to_string(10000 + who(rng)).substr(1);
            g.records.push_back(number + "-" + "ABCDEFG"[letter(rng)] + (verdict(rng) ? "-OK" : "-WA"));
        }
        gs.push_back(g);
    }
    const auto want = counts(gs, by_number);
    compare("topsolvers_table", 31, gs, answers("topsolvers_table", gs), want);
    compare("topsolvers_map", 31, gs, answers("topsolvers_map", gs), want);
}

// The inputs built to defeat each program's cost, at small sizes, through
// both programs: every count is still the plain one. A family of bad input
// holds a log cut short, and both programs must say so.
TEST(TopSolversWorstCases, CountsStayRight) {
    std::set<std::string_view> attacked;
    for (const workloads::family& f : workloads::families) {
        if (!f.program.starts_with("topsolvers_")) continue;
        attacked.insert(f.program);
        for (std::int64_t size : {1, 3, 60}) {
            SCOPED_TRACE(std::string(f.name) + " at size " + std::to_string(size));
            const std::string input = f.make(size);
            if (f.status != 0) {
                const long lines = std::count(input.begin(), input.end(), '\n');
                for (const char* program : {"topsolvers_map", "topsolvers_table"}) {
                    const auto r = runner::run(runner::program(program), input);
                    EXPECT_EQ(r.status, f.status) << program;
                    EXPECT_EQ(r.out, "") << program;
                    EXPECT_EQ(r.err, std::string(program) + ": test case 1: input ends inside the test case (line " +
                                         std::to_string(lines) + ")\n");
                }
                continue;
            }
            std::istringstream in(input);
            std::vector<log_case> gs;
            std::size_t count = 0;
            in >> count;
            for (std::size_t i = 0; i < count; ++i) {
                log_case g;
                in >> g.n;
                g.records.resize(static_cast<std::size_t>(std::max(g.n, 0)));
                for (std::string& r : g.records) in >> r;
                gs.push_back(g);
            }
            for (const auto& [program, who] : {std::pair{"topsolvers_map", by_text}, std::pair{"topsolvers_table", by_number}}) {
                std::string want;
                for (const std::string& c : counts(gs, who)) want += c;
                const auto r = runner::run(runner::program(program), input);
                ASSERT_EQ(r.status, 0) << program << ": " << r.err;
                EXPECT_EQ(r.out, want) << program;
            }
        }
    }
    for (std::string_view p : {"topsolvers_map", "topsolvers_table"})
        EXPECT_TRUE(attacked.contains(p)) << p << " has no worst-case family";
}

}  // namespace
