#pragma once
// A problem as the hunt judges it, in four pieces, each stated once:
//   - its constraints, a table of quantities with their ranges;
//   - a generator: regimes that choose test cases, and the writer that
//     draws every value of one through a record (engine/choices.hpp),
//     clamped to the ranges in force, so that every record, however
//     edited, replays into a valid instance;
//   - a validator, which reads an input against the table and names the
//     first broken constraint, as a judge's validator does;
//   - the exact model and the checker of one answer line.
// What the suite's programs of the problem add: how far each one reaches
// (the test cases it is run on) and each method's reason for differing.
// A new problem is these and one line in the registry (problems.cpp).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/workloads.hpp"
#include "check.hpp"
#include "engine/choices.hpp"
#include "runner.hpp"
#include "workbench.hpp"

namespace hunt {

// What one program shows on one test case against the exact answer.
struct finding {
    std::string reason;  // empty: it agrees
    bool fault = false;  // no method accounts for it, or an exact program differs
    bool chance = false; // whether it shows depends on random tie-breaks
    bool found() const { return !reason.empty(); }
    bool operator==(const finding&) const = default;
};

// A row of a problem's table of constraints.
struct quantity {
    std::string_view name;  // as --bound names it
    std::string_view what;  // what it counts, for --help
    i64 lo, hi;             // the format's range: what any solver may rely on
    // What the suite's own programs document they take beyond it (their
    // tests of the wider inputs), lo..hi where it is nothing more.
    i64 wide_lo, wide_hi;
    bool counts = false;    // the size of a test case, as reports give it
};

// The ranges a hunt draws within: the table's, strict (what a problem
// statement promises) or wide (what the suite's programs also take),
// narrowed by --bound.
class bounds {
public:
    bounds(const std::vector<quantity>& table, bool wide);

    // Narrows one quantity: "NAME=MIN..MAX" within the table's range; a
    // usage error naming what is wrong.
    void narrow(std::string_view bound);

    i64 lo(std::string_view name) const { return row(name).lo; }
    i64 hi(std::string_view name) const { return row(name).hi; }
    bool wide() const { return wide_; }
    // "n 1..200010, m 0..400020, ...": the ranges in force.
    std::string text() const;
    // The same, and whether the suite's wider inputs are taken, as a
    // report states them.
    std::string stated() const { return text() + (wide_ ? " (and the wider inputs the suite's programs take)" : ""); }
    const std::vector<quantity>& rows() const { return rows_; }

private:
    const quantity& row(std::string_view name) const;
    std::vector<quantity> rows_;  // lo and hi as in force
    bool wide_;
};

// A regime: a way of choosing test cases, and where in a batch it stands.
struct regime {
    std::string_view name;
    // One test case of the regime at `level` (0, 1, ...; the sizes grow
    // with it) as input text without the count, chosen by `g` within `b`:
    // what the writer then draws for. It may lie outside `b`: the writer
    // clamps.
    std::string (*make)(workloads::draw& g, int level, const bounds& b);
    // Where it stands: in turn with the others (0), or as the last `last`
    // test cases of every batch, or as one test case of every `every`th
    // batch, before those that close every batch.
    std::size_t last = 0, every = 0;
};

// The largest graph a finding's drawing shows: a drawing larger than this
// helps no one, and its exact route costs n^2.
inline constexpr i64 drawn_vertices = 1000, drawn_edges = 4000;

class problem {
public:
    problem(std::string_view name, std::vector<quantity> table, std::vector<regime> regimes, std::size_t batch);
    virtual ~problem() = default;

    const std::string_view name;
    const std::vector<quantity> table;
    const std::vector<regime> regimes;
    const std::size_t batch;  // test cases a batch of the search holds
    std::vector<std::string> programs;  // the suite's programs of it

    // The regime of test case `at` of batch `b`.
    std::size_t regime_of(std::size_t b, std::size_t at) const;

    // The generator's writer: draws one test case through `s` within `b`,
    // and writes it into `out` (input text without the count). When `s` is
    // fresh, `wanted` is the regime's test case to draw.
    virtual void write(source& s, const bounds& b, std::string_view wanted, std::string& out) const = 0;

    // The test cases of `input` (the count, then the test cases), each as
    // text without the count; a frame::input_error where it cannot be read.
    virtual std::vector<std::string> split(std::string_view input) const = 0;

    // The first constraint of `b` that `input` (the count, then the test
    // cases) breaks, as "test case K: WHAT (line L)"; empty when none.
    virtual std::string validate(std::string_view input, const bounds& b) const = 0;

    // A test case read and solved once, for the judging of every answer
    // to it: the problem's own reading of it, its exact answer, and its
    // sizes (the counting quantities of the table, in order).
    struct solved {
        virtual ~solved() = default;
        std::vector<i64> sizes;
    };
    virtual std::unique_ptr<solved> solve(std::string_view one) const = 0;

    // The exact answer, as a line without its newline, and a line of a
    // program's judged against it.
    virtual std::string exact(const solved& t) const = 0;
    virtual workbench::check check(const solved& t, std::string_view line) const = 0;

    // The suite's program `program` on a test case: whether it is run on
    // it at all (within what it reads and what it does in reasonable time
    // and memory), and what its answer line shows: nothing, a reason its
    // method accounts for, or a fault.
    virtual void prepare(const runner::options&) {}
    virtual bool within(std::string_view /*program*/, const solved&) const { return true; }
    virtual finding judge(std::string_view program, const solved& t, std::string_view line) const = 0;
    // True for a suite program whose answers are exact.
    virtual bool exact_program(std::string_view program) const = 0;
    // Its answer lines to `tests`, as lines; fewer where it stopped.
    virtual std::vector<std::string> answers(const workbench::outcome& o, const std::vector<const solved*>& tests) const;

    // "n = 3, m = 2".
    std::string size(const solved& t) const;

    // A drawing of a test case for Graphviz where the problem draws, a
    // cluster named `id` headed `title`; `line` the program's answer, when
    // it gave one. Empty where it does not draw, or the test case is too
    // large to draw (drawn_vertices, drawn_edges).
    virtual std::string picture(const solved&, std::string_view /*id*/, std::string_view /*title*/,
                                const std::string* /*line*/) const {
        return "";
    }
};

// Every problem, in the order the tools list them.
const std::vector<problem*>& problems();
// The problem called `name`; a refusal naming the problems otherwise.
problem& find_problem(std::string_view name);

// The input of one test case, and of a batch.
inline std::string one_case(std::string_view test) { return "1\n" + std::string(test); }
std::string batch_input(const std::vector<std::string>& tests);

}  // namespace hunt
