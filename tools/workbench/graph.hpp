#pragma once
// The graph problem as the tools know it: a test case, its text, each
// method's model of the routes it takes into account, and the judgement of
// a printed line against the exact one.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check.hpp"
#include "scan.hpp"

namespace workbench::graph {

using i32 = std::int32_t;
using i64 = std::int64_t;

// Bounds of what the workbench reads: as many vertices as any program
// numbers, and any cost of 64 bits (the models add costs saturating).
inline constexpr i64 max_n = INT32_MAX / 2;
inline constexpr i64 max_cost = INT64_MAX;

struct edge {
    i32 u, v;  // 0-based
    i64 w;
};

struct test_case {
    i32 n = 0;
    std::vector<i64> a;
    std::vector<edge> edges;
};

// Which of several edges between two vertices a method keeps.
enum class keep { all, first, last };

// What a program takes into account, and what it prints for no route.
struct method {
    std::string_view program;
    i64 none;
    enum { exact, top50, edges_only } routes;
    keep edges;
    std::string_view reason;  // why its answer may differ; empty: it may not
    bool quadratic = false;   // its time grows with n^2, whatever m
};

// The program whose line is the exact answer.
inline constexpr std::string_view measure_program = "jumpdist_setsweep";


// The method of `program`, or null.
const method* method_of(std::string_view program);

// Least cost from vertex 1 over the edges that `rule` keeps, with at most
// one jump from a vertex that `sources` marks (every vertex when it is
// empty; no jump at all when it is null). O((n + m) log n).
std::vector<i64> least(const test_case& g, keep rule, const std::vector<char>* sources);

// The exact distances, every route taken into account; costs of 64 bits.
std::vector<i64> exact(const test_case& g);

// One move of a route: an edge crossed (its index in g.edges) or the jump
// from `from` to `to`.
struct move {
    i32 from, to;
    i64 edge;  // -1: the jump, paying the price of `from`
};

// A cheapest route from vertex 1 to `to` (0-based), every route taken into
// account, as its moves in order; none for vertex 1. O(n^2 + m log n): for
// the drawing of a small test case.
std::vector<move> route(const test_case& g, i32 to);

// A contestant's line for g against the exact distances `want`: n integers
// of 64 bits, each the exact one.
check check_answer(const test_case& g, std::string_view line, const std::vector<i64>& want);

// Per vertex, the lowest and the highest answer the method can print: one
// line for a method without chance, a range for the random tie-breaks
// among the cheapest sources.
std::pair<std::vector<i64>, std::vector<i64>> range_of(const method& m, const test_case& g);

// A printed line against the exact numbers of its test case.
struct line_judgement {
    enum { same, other_blanks, not_numbers, differ } kind = same;
    std::size_t differing = 0;  // vertices that differ
    std::size_t first = 0;      // the first of them, 0-based
    i64 got = 0, want = 0;      // its two values
    bool explained = false;     // every value is what the method prints
    bool lowest_exact = false;  // the method's lowest answer is the exact line
    bool capped = false;        // the exact line but for costs at or above the no-route value, printed as that
};

// Why a line that `capped` describes differs.
std::string capped_reason(const method& m);

// Judges `line`, the program's line for g, against `exact`, the exact
// line's numbers, by range_of for a method that may differ.
// O((n + m) log n) when it differs, O(n) otherwise.
line_judgement judge_line(const method* m, const test_case& g, std::string_view line, std::string_view exact_line,
                          const std::vector<i64>& exact);

// Reads one test case; throws frame::input_error.
test_case read_one(scan& in);

// Reads every test case of the input; throws frame::input_error.
std::vector<test_case> read(scan& in);

// The test case as input text (without the count).
std::string text(const test_case& g);

}  // namespace workbench::graph
