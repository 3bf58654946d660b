// What the kinds of every problem share.
#include "kind.hpp"

#include <signal.h>
#include <string.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "contestants.hpp"

namespace hunt {

// Any problem not named here gets the top solvers' kind, so one that needs a kind of its own must
// be added above that last return.
std::unique_ptr<kind> kind_of(std::string_view name) {
    const workbench::problem& pb = workbench::find_problem(name);
    if (pb.name == "graph_jumps") return graph_kind(pb);
    if (pb.name == "permutation") return permutation_kind(pb);
    if (pb.name == "letter_collapse") return letter_collapse_kind(pb);
    return top_solvers_kind(pb);
}

// The texts are joined as they are, so each must end its own last line. No tests give "0" and a
// line break.
std::string batch_input(const std::vector<std::string>& tests) {
    std::string s = std::to_string(tests.size()) + "\n";
    for (const std::string& t : tests) s += t;
    return s;
}

std::string ending(const workbench::outcome& o) {
    using workbench::outcome;
    if (o.how == outcome::state::not_built) return "not built";
    if (o.how == outcome::state::not_started) return "cannot start: " + o.why_not_started;
    if (o.r.timed_out) return "stopped after " + std::to_string(std::lround(o.r.seconds)) + " s";
    if (o.r.signal) return "ended by signal " + std::to_string(o.r.signal);
    if (o.r.status == 0) return "exit 0 before every answer";
    std::string_view e = o.r.err;
    e = e.substr(0, e.find('\n'));
    // "PROGRAM: test case K: WHAT (line L)" becomes "WHAT".
    if (e.starts_with(o.program + ": ")) e.remove_prefix(o.program.size() + 2);
    if (e.starts_with("test case ")) {
        const std::size_t colon = e.find(": ");
        if (colon != std::string_view::npos) e.remove_prefix(colon + 2);
    }
    if (const std::size_t at = e.rfind(" (line "); at != std::string_view::npos && e.ends_with(")")) e = e.substr(0, at);
    return "exit " + std::to_string(o.r.status) + (e.empty() ? "" : ": " + std::string(e));
}

// `found[k][i]` is test case k and program i. The caller sizes it beforehand, a column for each
// run, and its rows give the number of test cases. Columns of programs that are not contestants,
// or that did not run, are left as they were.
void contestant_findings(std::vector<std::vector<finding>>& found, const std::vector<workbench::outcome>& runs,
                         const std::function<workbench::check(std::size_t, std::string_view)>& check) {
    const std::size_t t = found.size();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const workbench::outcome& o = runs[i];
        if (!o.contestant || o.how != workbench::outcome::state::ran || t == 0) continue;
        const whole_run w = judge_run(o, t);
        if (w.how != whole_run::well) {
            // A fault of the whole run cannot be pinned on one test case, so it is noted once, in
            // the first row. The check for `t == 0` above keeps this row from being missing.
            found[0][i] = {w.reason, false, false, true};
            continue;
        }
        const workbench::checked_output c = workbench::checked_lines(o.r.out, t);
        for (std::size_t k = 0; k < t; ++k) {
            const workbench::check x = check(k, c.lines[k]);
            // A right answer writes nothing, so a reason already in the cell would stay: pass in
            // empty findings.
            if (x.kind != workbench::check::right)
                found[k][i].reason = x.kind == workbench::check::wrong ? contestant::wrong : contestant::not_an_answer;
        }
    }
}

finding unanswered(const workbench::outcome& o) { return {"ended without answering: " + ending(o), true}; }

// For an input of a single test case: the run is judged against a count of 1, and only the first
// test case of the input is checked.
std::string contestant_answer(const kind& k, std::string_view input, const workbench::outcome& o) {
    if (o.how != workbench::outcome::state::ran) return ending(o);
    const whole_run w = judge_run(o, 1);
    const workbench::checked_output c = workbench::checked_lines(o.r.out, 1);
    std::string_view err = o.r.err;
    err = err.substr(0, std::min<std::size_t>(err.find('\n'), 200));
    const std::string said = err.empty() ? "" : ": " + std::string(err);
    char took[64];
    std::snprintf(took, sizeof took, "%.2f s", o.r.seconds);
    switch (w.how) {
        case whole_run::time: return "stopped at the time limit, after " + std::string(took);
        case whole_run::output: return "stopped where its output passed the bound, " + std::to_string(o.r.out.size()) + " bytes";
        case whole_run::cpu:
        case whole_run::memory:
        case whole_run::processes:
        case whole_run::signal:
        case whole_run::status: return w.reason + said;
        case whole_run::missing: return "no line" + said;
        case whole_run::extra:
            // Three lines where one was due show the first, then "(and 2 lines more)".
            return trimmed(c.lines[0]) + "  (and " + std::to_string(c.extra) + (c.extra == 1 ? " line" : " lines") + " more)";
        case whole_run::well: break;
    }
    const std::string one = k.split(input)[0];
    const workbench::check x = k.check(one, c.lines[0]);
    const std::string line = trimmed(c.lines[0]);
    return (line.empty() ? "(an empty line)" : line) + (x.kind == workbench::check::right ? "" : "  (" + workbench::check_text(x) + ")");
}

// Each line gets a line break, the last one too, and a run without answers gives an empty string.
std::string first_lines(const workbench::outcome& o, std::size_t t) {
    std::string s;
    for (std::string_view l : workbench::answer_lines(o, t)) s += std::string(l) + "\n";
    return s;
}

std::string trimmed(std::string_view line) {
    while (line.ends_with(' ')) line.remove_suffix(1);
    return std::string(line);
}

std::vector<std::string> first_answers(const std::vector<workbench::outcome>& runs,
                                       std::string (*shown)(std::string_view line)) {
    std::vector<std::string> out;
    for (const workbench::outcome& o : runs) {
        const auto lines = workbench::answer_lines(o, 1);
        // One entry for each run, in the order of `runs`, so the indexes match; a run without an
        // answer line is described by how it ended.
        out.push_back(lines.empty() ? ending(o) : shown(lines[0]));
    }
    return out;
}

bool kind::passes(std::string_view input, const workbench::outcome& got, std::string_view answers) const {
    // Compared byte for byte: `answers` must have a line break after every line, and trailing
    // blanks count. A run that stopped early gives fewer lines and so does not match a full set of
    // answers.
    return first_lines(got, split(input).size()) == answers;
}

}  // namespace hunt
