// The bad inputs every graph program refuses, each with its own bounds and
// field widths: one table, run through all of them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/tables.hpp"

namespace {

using i64 = std::int64_t;

// Feeds every program in the table a good test case followed by a broken one, and expects the
// first answer, exit status 1 and an exact message with its line number. The table gives each
// field's bound and reading width; from these the test derives both the offending tokens and the
// expected messages, so a changed bound in a program needs a change only in its row.
struct field {
    int width;  // bits the field is read with
    i64 max;    // largest value the program accepts
};

// Bounds are inclusive, and 0 is the smallest value accepted for all three fields. The flag is
// handed on unchanged to tables::check.
struct limits {
    const char* program;
    bool report;
    field n, price, weight;
};

// For jumpdist_sortedsweep the price bound plus 10000000000000000, which it prints for no route,
// is exactly 9223372036854775807, the largest signed 64-bit value.
const limits programs[] = {
    {"jumpdist_fullscan", false, {64, 200200}, {64, 36170086419038336}, {64, 2147483647}},
    {"jumpdist_top50", true, {32, 200010}, {32, 2147483647}, {32, 2147483647}},
    {"jumpdist_matrix", true, {32, 32768}, {32, 2147483647}, {32, 2147483647}},
    {"jumpdist_edgeonly", true, {32, 200010}, {32, 2147483647}, {32, 2147483647}},
    {"jumpdist_sortedsweep", false, {32, 2147483647}, {64, 9213372036854775807}, {32, 2147483647}},
};

// What the program says about the value one above the field's bound: out of
// its range, or beyond the width it is read with.
std::string above(const std::string& what, const field& f, std::string& token) {
    // Unsigned, so that adding one cannot overflow even for a bound at the signed 64-bit maximum.
    const auto next = static_cast<unsigned long long>(f.max) + 1;
    token = std::to_string(next);
    const unsigned long long widest = f.width == 32 ? 2147483647ull : 9223372036854775807ull;
    // The width is tested before the bound. For jumpdist_top50, price 2147483648 is beyond the
    // 32-bit range, while n 200011 fits 32 bits and is reported as outside 0..200010.
    if (next > widest) return "\"" + token + "\" is beyond the " + std::to_string(f.width) + "-bit range";
    return what + " " + token + " is outside 0.." + std::to_string(f.max);
}

TEST(GraphBadInput, EveryProgramRefusesWhatItCannotAnswer) {
    const std::string before = "2\n1 0\n5\n";  // one good test case first
    for (const limits& p : programs) {
        SCOPED_TRACE(p.program);
        const std::string say = std::string(p.program) + ": test case 2: ";
        auto at = [&](const std::string& what, int line) { return say + what + " (line " + std::to_string(line) + ")\n"; };
        const std::string n_range = "0.." + std::to_string(p.n.max);
        std::string big_n, big_price, big_weight;
        // These calls also fill the three tokens, so they must run before the table below puts the
        // tokens into its inputs.
        const std::string n_above = above("n", p.n, big_n), price_above = above("jump price", p.price, big_price),
                          weight_above = above("weight", p.weight, big_weight);
        // No row bounds m: its limit is the largest value of the width n is read with.
        const std::string m_max = p.n.width == 64 ? "9223372036854775807" : "2147483647";
        // Must be an n the program accepts, or the range message would come first. jumpdist_matrix
        // gets 32768, jumpdist_sortedsweep 1000000000; both need far more than the three prices
        // supplied.
        const std::string huge_n = std::to_string(std::min<i64>(p.n.max, 1000000000));
        tables::check(p.program, {
            {"negative n", before + "-1 0\n", "0 \n", 1, at("n -1 is outside " + n_range, 4)},
            {"n above the limit", before + big_n + " 0\n", "0 \n", 1, at(n_above, 4)},
            {"negative m", before + "2 -3\n", "0 \n", 1, at("m -3 is outside 0.." + m_max, 4)},
            {"endpoint 0", before + "2 1\n1 1\n0 2 5\n", "0 \n", 1, at("edge endpoint 0 is outside 1..2", 6)},
            {"endpoint above n", before + "2 1\n1 1\n1 3 5\n", "0 \n", 1, at("edge endpoint 3 is outside 1..2", 6)},
            {"endpoint with no vertices", before + "0 1\n1 1 0\n", "0 \n", 1, at("edge endpoint 1 is outside 1..0", 5)},
            {"negative weight", before + "2 1\n1 1\n1 2 -1\n", "0 \n", 1,
             at("weight -1 is outside 0.." + std::to_string(p.weight.max), 6)},
            {"weight above the bound", before + "2 1\n1 1\n1 2 " + big_weight + "\n", "0 \n", 1, at(weight_above, 6)},
            {"negative price", before + "2 0\n1 -1\n", "0 \n", 1,
             at("jump price -1 is outside 0.." + std::to_string(p.price.max), 5)},
            {"price above the bound", before + "2 0\n1 " + big_price + "\n", "0 \n", 1, at(price_above, 5)},
            {"input ends inside the edges", before + "3 2\n1 1 1\n1 2 3\n2\n", "0 \n", 1,
             at("input ends inside the test case", 7)},
            {"large n with the prices missing", before + huge_n + " 0\n1 2 3\n", "0 \n", 1,
             at("input ends inside the test case", 5)},
            {"not a number", before + "2 0\n1 one\n", "0 \n", 1, at("expected an integer, found \"one\"", 5)},
        }, p.report);
    }
}

}  // namespace
