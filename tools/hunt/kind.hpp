#pragma once
// A problem as the hunt sees it: random test cases from its regimes, the
// measure of every program against the exact answer, and the steps that
// shrink a test case. Test cases travel as input text without the count,
// so that a batch is the count and the test cases one after another.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/workloads.hpp"
#include "verdict.hpp"
#include "workbench.hpp"

namespace hunt {

// What one program shows on one test case against the exact answer.
struct finding {
    std::string reason;  // empty: it agrees
    bool fault = false;  // no method accounts for it, or an exact program differs
    bool chance = false; // whether it shows depends on random tie-breaks
    // The run went wrong as a whole (a contestant that crashed, hung, or
    // gave too few or too many lines), somewhere from this test case on:
    // which test case did it, runs of parts tell.
    bool unlocated = false;
    bool found() const { return !reason.empty(); }
    bool operator==(const finding&) const = default;
};

// The findings of a contestant, a program from outside the suite, by name:
// the workbench's verdicts.
namespace contestant {
using namespace workbench::verdict;
}  // namespace contestant

// How a contestant's run went as a whole: the workbench's judgement.
using workbench::judge_run;
using workbench::whole_run;

// The findings of every contestant among `runs` on the test cases of
// `found` ([case][run]): each answer line judged by `check(k, line)` when
// its run went well, else its whole run's fault, unlocated, at the first
// test case.
void contestant_findings(std::vector<std::vector<finding>>& found, const std::vector<workbench::outcome>& runs,
                         const std::function<workbench::check(std::size_t, std::string_view)>& check);

// A program of the suite that ended before it answered a test case.
finding unanswered(const workbench::outcome& o);

class kind {
public:
    explicit kind(const workbench::problem& pb) : pb(pb) {}
    virtual ~kind() = default;

    const workbench::problem& pb;

    // True for a program whose answer is exact.
    virtual bool exact(std::string_view program) const = 0;

    // The programs that must run beside `program` to measure it.
    virtual std::vector<std::string> references(std::string_view program) const = 0;

    // Learns what it needs of the built programs (a bound they read).
    virtual void prepare(const runner::options&) {}

    // Test case `index` of the search at `level` (0, 1, ...): the regimes
    // take turns, and the sizes grow with the level.
    virtual std::string generate(workloads::draw& g, std::size_t index, int level) const = 0;

    // How many test cases a batch of the search holds.
    virtual std::size_t batch() const = 0;

    // What every run shows on every test case of `input`: [case][run].
    virtual std::vector<std::vector<finding>> measure(std::string_view input,
                                                      std::vector<workbench::outcome>& runs) const = 0;

    // The test cases one step smaller than `one`, from the `from`th on and
    // as many as fit in about `bytes` (one at least): single steps, which
    // drop or lower one thing, or coarse ones, which drop several at once;
    // `more` tells whether any are left. So a large test case shrinks a part
    // at a time: a kind builds its steps one at a time with a step_list,
    // and no more than the part.
    virtual std::vector<std::string> steps_part(std::string_view one, bool coarse, std::size_t from,
                                                std::size_t bytes, bool& more) const = 0;

    // All of those steps, in the same order.
    std::vector<std::string> steps(std::string_view one, bool coarse) const {
        bool more = false;
        return steps_part(one, coarse, 0, SIZE_MAX, more);
    }

    // The test cases of a whole input, each as text without the count.
    virtual std::vector<std::string> split(std::string_view input) const = 0;

    // The size of a test case in words ("n = 3, m = 2"), and the one
    // number that measures it (n, or the number of records).
    virtual std::string size(std::string_view one) const = 0;
    virtual std::int64_t scale(std::string_view one) const = 0;
    virtual std::string_view scale_name() const { return "n"; }

    // Each run's answer to the first test case of `input` as the report
    // shows it, and the exact answer.
    virtual std::vector<std::string> answers(std::string_view input, std::vector<workbench::outcome>& runs) const = 0;
    virtual std::string exact_answer(std::string_view input, std::vector<workbench::outcome>& runs) const = 0;

    // A contestant's answer line `line` to the test case `one`, checked
    // against the exact answer.
    virtual workbench::check check(std::string_view one, std::string_view line) const = 0;

    // True for a problem whose shrunk test cases are drawn.
    virtual bool draws() const { return false; }

    // A drawing of the test case `one` for Graphviz, the body of a cluster
    // (named by `id`) headed `title`: only a problem that has one draws it.
    // `line` is the program's answer to it, when it gave one.
    virtual std::string picture(std::string_view /*one*/, std::string_view /*id*/, std::string_view /*title*/,
                                const std::string* /*line*/) const {
        return "";
    }

    // The exact answers of every test case of `input`, one line each; the
    // runs hold the references of every program.
    virtual std::string exact_answers(std::string_view input, std::vector<workbench::outcome>& runs) const = 0;

    // True when `got`, a program's whole output on `input`, passes against
    // `answers`, the exact answers of that input: by default its answer
    // lines are those.
    virtual bool passes(std::string_view input, const workbench::outcome& got, std::string_view answers) const;
};

std::unique_ptr<kind> graph_kind(const workbench::problem& pb);
std::unique_ptr<kind> permutation_kind(const workbench::problem& pb);
std::unique_ptr<kind> letter_collapse_kind(const workbench::problem& pb);
std::unique_ptr<kind> top_solvers_kind(const workbench::problem& pb);

// The kind of the problem called `name`; a refusal otherwise.
std::unique_ptr<kind> kind_of(std::string_view name);

// Ranges [i, i + len) of a list of `size` items for len = size/2, size/4,
// ... down to 2: the chunks that delta debugging drops, given to drop.
template <class F>
void chunks(std::size_t size, F drop) {
    for (std::size_t len = size / 2; len >= 2; len /= 2)
        for (std::size_t i = 0; i < size; i += len) drop(i, std::min(size, i + len));
}

// The steps of one part, as steps_part() wants
// them: every step is counted, and built only when it falls in the part.
class step_list {
public:
    step_list(std::size_t from, std::size_t bytes) : from_(from), bytes_(bytes) {}

    // Counts the next step; `make` builds it when it is in the part.
    template <class F>
    void add(F make) {
        if (index_++ < from_) return;
        if (size_ >= bytes_ && !out_.empty()) {
            more_ = true;
            return;
        }
        out_.push_back(make());
        size_ += out_.back().size();
    }

    // True once the part is full and a step beyond it was met: the rest
    // need not be counted.
    bool done() const { return more_; }

    std::vector<std::string> take(bool& more) {
        more = more_;
        return std::move(out_);
    }

private:
    std::size_t from_, bytes_, index_ = 0, size_ = 0;
    bool more_ = false;
    std::vector<std::string> out_;
};

// Values below x, the largest drop first: 0, 1, half of x, then x less a
// quarter, an eighth, ... of it, down to x - 1; so a number near a limit
// comes down to the least value that keeps a difference in some log x
// steps, not x of them.
inline std::vector<std::int64_t> lower(std::int64_t x) {
    std::vector<std::int64_t> out;
    auto add = [&](std::int64_t y) {
        if (y >= 0 && y < x && std::find(out.begin(), out.end(), y) == out.end()) out.push_back(y);
    };
    add(0);
    add(1);
    add(x / 2);
    for (std::int64_t d = x / 4; d > 1; d /= 2) add(x - d);
    add(x - 1);
    return out;
}

// How a run ended, as one line: the program's message without the test
// case and the line it names, or its status.
std::string ending(const workbench::outcome& o);

// The first `t` answer lines of a run, each with its newline; fewer when
// it answered fewer.
std::string first_lines(const workbench::outcome& o, std::size_t t);

// A line without its trailing blanks.
std::string trimmed(std::string_view line);

// A contestant's answer to the one test case of `input` as the report
// shows it: its line and what is wrong with it, or how its run ended.
std::string contestant_answer(const kind& k, std::string_view input, const workbench::outcome& o);

// Each run's first answer line as `shown` gives it, or how the run ended
// when it has none.
std::vector<std::string> first_answers(const std::vector<workbench::outcome>& runs,
                                       std::string (*shown)(std::string_view line));

// The input of one test case: the count, then the test case.
inline std::string one_case(std::string_view test) { return "1\n" + std::string(test); }

// Test cases of type T as the workbench reads and writes them.
template <class T, std::vector<T> (*read)(workbench::scan&), std::string (*write)(const T&)>
struct form {
    static std::vector<T> parse(std::string_view input) {
        workbench::scan in(input);
        return read(in);
    }
    static T parse_one(std::string_view one) { return parse(one_case(one))[0]; }
    static std::vector<std::string> split(std::string_view input) {
        std::vector<std::string> out;
        for (const T& t : parse(input)) out.push_back(write(t));
        return out;
    }
};

// A batch of test cases as one input.
std::string batch_input(const std::vector<std::string>& tests);

}  // namespace hunt
