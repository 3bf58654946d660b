// The search, the shrinking, the kill set and the report of a hunt, the
// same for every problem; what differs per problem is its kind.
#include "hunt.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frame/frame.hpp"
#include "out_dir.hpp"
#include "progress.hpp"

namespace hunt {
namespace {

using workbench::outcome;
using workbench::refusal;
using clock = std::chrono::steady_clock;

// A shrunk test case must show its difference on this many runs of its
// own, so that one that depends on a random tie-break is not kept.
constexpr int confirmations = 5;
// The level of the sizes rises by one every this many batches.
constexpr std::size_t batches_per_level = 4;
// The shrink steps judged in one batch come to about this many bytes.
constexpr std::size_t shrink_part_bytes = std::size_t{4} << 20;

// A contestant's address space on the run that tells a fault over its
// memory limit from others: this many times its limit.
constexpr std::size_t more_room = 4;

// Runs `programs` on `input`, each once within its limits; a refusal when
// one is not built.
std::vector<outcome> run_all(const std::vector<workbench::entry>& programs, std::string_view input,
                             const runner::options& opt, bool must_be_built = true) {
    std::vector<outcome> runs;
    for (const workbench::entry& e : programs) {
        const std::string& p = e.name;
        runs.push_back(workbench::run_one(e, input, opt));
        if (must_be_built && runs.back().how == outcome::state::not_built)
            throw refusal{p + " is not built (cmake --build build/release --target " + p + ")"};
        if (runs.back().how == outcome::state::not_started) throw refusal{p + ": " + runs.back().why_not_started};
    }
    return runs;
}

std::vector<workbench::entry> suite_entries(const std::vector<std::string>& names) {
    std::vector<workbench::entry> out;
    for (const std::string& n : names) out.push_back(workbench::suite_entry(n));
    return out;
}

// How many runs of parts of a range go at once while a fault of a whole
// run is pinned: a fault over the time limit costs the limit on every run
// that shows it, and runs at once cost it once.
std::size_t ways() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8); }

// True for a finding of a run that was killed by a signal or ended with a
// non-zero exit status (judge_run names them).
bool ended_badly(const finding& f) { return f.reason.starts_with("killed by") || f.reason.starts_with("exit status"); }

// True for a finding pinned from a fault of a whole run: over a limit,
// killed, a non-zero exit status, answers missing or extra.
bool is_whole(const finding& f) {
    for (std::string_view r : {contestant::missing, contestant::extra, contestant::time, contestant::memory, contestant::output})
        if (f.reason == r) return true;
    return ended_badly(f);
}

// True when the findings of a run hold the fault of the whole run.
bool whole_fault(const std::vector<finding>& column) {
    return std::any_of(column.begin(), column.end(), [](const finding& f) { return f.unlocated; });
}

// Pins the faults of whole runs of one program on some of `tests`: a run
// that went wrong as a whole (a contestant that crashed or hung, or gave
// too few or too many lines) tells nothing sure of its test cases, so its
// range is run again in parts until every test case is judged by a run
// that went well, or is the one test case of a run that did not: the fault
// is pinned on it. A run stopped after K answers most likely failed on the
// next test case, which runs alone beside the parts before and after it;
// else a search for the first fault (`until`) runs parts of 1, 2, 4, ...
// test cases from the start, and a search for all of them cuts the range
// into equal parts. The parts of a range run at once. A fault over the
// time limit is pinned once (and not at all where `worth` says no); the
// test cases it covers are then left unjudged.
class pinning {
public:
    pinning(const kind& k, const workbench::entry& who, const std::vector<std::string>& tests, const runner::options& opt,
            const finding* until, std::function<bool(const finding&)> worth)
        : out(tests.size()), k_(k), who_(who), tests_(tests), opt_(opt), until_(until), worth_(std::move(worth)) {}

    // What one run over tests [lo, hi) showed: `column` its findings.
    void take(std::size_t lo, std::size_t hi, const std::vector<finding>& column, const outcome& run) {
        const auto whole = std::find_if(column.begin(), column.end(), [](const finding& f) { return f.unlocated; });
        if (whole == column.end()) {
            for (std::size_t c = 0; c < column.size(); ++c) note(lo + c, column[c]);
            return;
        }
        if (hi - lo == 1) {
            note(lo, pinned(*whole, lo));
            return;
        }
        if (whole->reason == contestant::time && (timed_ || (worth_ && !worth_(*whole)))) return;
        const whole_run w = judge_run(run, hi - lo);
        const bool stopped = w.how == whole_run::time || w.how == whole_run::output || w.how == whole_run::signal ||
                             w.how == whole_run::status;
        if (stopped && w.answered > 0 && lo + w.answered < hi) {
            const std::size_t next = lo + w.answered;
            run_each({{lo, next}, {next, next + 1}, {next + 1, hi}});
        } else if (until_) {
            seek(lo, hi);
        } else {
            std::vector<range> parts;
            const std::size_t n = std::min(ways(), hi - lo);
            for (std::size_t j = 0; j < n; ++j) parts.push_back({lo + (hi - lo) * j / n, lo + (hi - lo) * (j + 1) / n});
            run_each(parts);
        }
    }

    // Runs tests [lo, hi) as one run, and its parts again where it went
    // wrong as a whole.
    void run(std::size_t lo, std::size_t hi) { run_each({{lo, hi}}); }

    // Runs the first few test cases from `lo` on alone, then parts of 2, 4,
    // ... of them, the last part up to `hi`, all at once: the first fault
    // sought shows in the first part that holds it, most often the first
    // test case.
    void seek(std::size_t lo, std::size_t hi) {
        std::vector<range> parts;
        const std::size_t alone = ways() / 2;
        for (std::size_t a = lo, len = 1; a < hi; a += len) {
            if (parts.size() >= alone) len *= 2;
            parts.push_back({a, parts.size() + 1 == ways() ? hi : std::min(hi, a + len)});
            len = parts.back().second - a;
        }
        run_each(parts);
    }

    // Runs the program on all the tests, a part of `piece` test cases at a
    // time: each part half as long after a run that went wrong as a whole,
    // twice as long (up to `most`) after one that went well, so that a
    // program that often crashes still answers most test cases in runs that
    // go well. The size for the next time.
    std::size_t run_in_parts(std::size_t piece, std::size_t most) {
        for (std::size_t a = 0; a < tests_.size();) {
            const std::size_t b = std::min(tests_.size(), a + piece);
            piece = run_each({{a, b}}) ? std::min(most, 2 * piece) : std::max<std::size_t>(1, piece / 2);
            a = b;
        }
        return piece;
    }

    std::vector<finding> out;  // per test case; empty where nothing showed or nothing was judged
    double slowest_clean = 0;  // seconds of its slowest run that went well

private:
    using range = std::pair<std::size_t, std::size_t>;

    // What one run over a range showed.
    struct shown {
        std::vector<finding> column;
        outcome run;
    };

    void note(std::size_t at, const finding& f) {
        out[at] = f;
        if (until_ && f == *until_) first_ = std::min(first_, at);
        if (f.reason == contestant::time) timed_ = true;
    }

    // True when a first fault sought lies before `lo`: nothing from there on
    // matters.
    bool past(std::size_t lo) const { return until_ && first_ < lo; }

    // The fault of the run of test case `at` alone: one that ends well with
    // more room was over the memory limit.
    finding pinned(finding f, std::size_t at) const {
        f.unlocated = false;
        if (!ended_badly(f) || who_.address_space == 0) return f;
        workbench::entry roomy = who_;
        roomy.address_space *= more_room;
        const outcome again = workbench::run_one(roomy, one_case(tests_[at]), opt_);
        if (again.how == outcome::state::ran && judge_run(again, 1).how == whole_run::well) f.reason = contestant::memory;
        return f;
    }

    // Runs the program and its references on tests [lo, hi) in `cwd`.
    shown show(range r, const std::string& cwd) const {
        const std::vector<std::string> part(tests_.begin() + static_cast<std::ptrdiff_t>(r.first),
                                            tests_.begin() + static_cast<std::ptrdiff_t>(r.second));
        const std::string input = batch_input(part);
        runner::options o = opt_;
        o.cwd = cwd;
        std::vector<outcome> runs = run_all(run_set(k_, who_), input, o);
        const auto found = k_.measure(input, runs);
        shown s;
        for (const auto& per_run : found) s.column.push_back(per_run[0]);
        s.run = std::move(runs[0]);
        return s;
    }

    // Runs the program on every part at once, each in a directory of its
    // own (a program may write files where it runs), and takes what each
    // showed, in order; false when one of them went wrong as a whole.
    bool run_each(const std::vector<range>& parts) {
        std::vector<range> todo;
        for (const range& r : parts)
            if (r.first < r.second && !past(r.first)) todo.push_back(r);
        std::vector<shown> got(todo.size());
        if (todo.size() == 1) {
            got[0] = show(todo[0], opt_.cwd);
        } else {
            std::vector<std::exception_ptr> failed(todo.size());
            std::vector<std::thread> runs;
            for (std::size_t j = 0; j < todo.size(); ++j) {
                std::string cwd = opt_.cwd;
                if (!cwd.empty()) {
                    cwd += "/part-" + std::to_string(j);
                    ::mkdir(cwd.c_str(), 0700);
                }
                runs.emplace_back([&, j, cwd] {
                    try {
                        got[j] = show(todo[j], cwd);
                    } catch (...) {
                        failed[j] = std::current_exception();
                    }
                });
            }
            for (std::thread& t : runs) t.join();
            for (const std::exception_ptr& e : failed)
                if (e) std::rethrow_exception(e);
        }
        bool clean = true;
        for (std::size_t j = 0; j < todo.size(); ++j) {
            if (past(todo[j].first)) continue;
            const bool well = !whole_fault(got[j].column);
            if (well) slowest_clean = std::max(slowest_clean, got[j].run.r.seconds);
            clean = clean && well;
            take(todo[j].first, todo[j].second, got[j].column, got[j].run);
        }
        return clean;
    }

    const kind& k_;
    const workbench::entry& who_;
    const std::vector<std::string>& tests_;
    const runner::options& opt_;
    const finding* until_;
    std::function<bool(const finding&)> worth_;
    std::size_t first_ = SIZE_MAX;  // the first test case that shows `until`
    bool timed_ = false;            // a fault over the time limit is pinned
};

std::size_t index_of(const std::vector<std::string>& v, std::string_view s) {
    return static_cast<std::size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

// `text` with every line indented.
std::string indented(std::string_view text, std::string_view by) {
    std::string s;
    bool start = true;
    for (char c : text) {
        if (start && c != '\n') s += by;
        s += c;
        start = c == '\n';
    }
    if (!start) s += '\n';
    return s;
}

std::string plural(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "a, b and c"
std::string listed(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i)
        s += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return s;
}

// The programs of the problem and then the contestants hunted: those that
// run on the kill set, and whose results the files hold, in this order.
std::vector<workbench::entry> everyone(const kind& k, const summary& s) {
    std::vector<workbench::entry> all = suite_entries(k.pb.programs);
    all.insert(all.end(), s.contestants.begin(), s.contestants.end());
    return all;
}

// The drawing of a program's shrunk test cases, one cluster each, or
// empty where the problem has none.
std::string drawing(const std::string& program, const std::vector<const catch_of*>& mine, std::string_view head) {
    std::string clusters;
    for (const catch_of* c : mine) clusters += c->picture;
    if (clusters.empty()) return "";
    return "graph \"" + program + "\" {\n  label=\"" + std::string(head) + ": " + program +
           "\";\n  labelloc=t;\n  node [shape=box];\n" + clusters + "}\n";
}

// Builds the kill set and each program's file of shrunk test cases (and
// their drawing), and checks every program of the problem, and every
// contestant, on the kill set.
void kill_set(const kind& k, const std::vector<catch_of>& catches, const runner::options& opt, std::string_view head,
              summary& s) {
    // Each program's shrunk test cases, and all of them, each once.
    std::vector<std::string> tests;
    const std::vector<workbench::entry> all = everyone(k, s);
    for (const workbench::entry& e : all) {
        const std::string& p = e.name;
        std::vector<std::string> mine;
        std::vector<const catch_of*> drawn;
        for (const catch_of& c : catches)
            if (c.program == p && index_of(mine, c.shrunk) == mine.size()) {
                mine.push_back(c.shrunk);
                drawn.push_back(&c);
            }
        if (!mine.empty()) s.files.emplace_back(p + ".in", batch_input(mine));
        if (const std::string d = drawing(p, drawn, head); !d.empty()) s.files.emplace_back(p + ".dot", d);
        for (std::string& t : mine)
            if (index_of(tests, t) == tests.size()) tests.push_back(std::move(t));
    }
    const std::string input = batch_input(tests);
    std::vector<outcome> runs = run_all(all, input, opt, false);
    const std::string answers = k.exact_answers(input, runs);
    s.files.emplace_back("kill-set.in", input);
    s.files.emplace_back("kill-set.ans", answers);
    const auto found = k.measure(input, runs);
    std::vector<std::string> fail, pass, missed, idle, wrong;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const outcome& r = runs[i];
        if (r.how != outcome::state::ran) {
            idle.push_back(r.program);
            continue;
        }
        // A contestant passes where nothing shows on any test case.
        const bool ok = r.contestant ? std::none_of(found.begin(), found.end(), [&](const auto& c) { return c[i].found(); })
                                     : k.passes(input, r, answers);
        const bool exact = !r.contestant && k.exact(r.program);
        (ok ? pass : fail).push_back(r.program);
        if (ok && !exact) missed.push_back(r.program);
        if (!ok && exact) wrong.push_back(r.program);
    }
    s.kill_cases = tests.size();
    std::string& b = s.kill;
    if (!fail.empty()) b += "  fail it: " + listed(fail) + "\n";
    if (!pass.empty()) b += "  pass it: " + listed(pass) + "\n";
    if (!missed.empty()) b += "  not exact, yet pass it: " + listed(missed) + " (nothing was found for them)\n";
    if (!idle.empty()) b += "  not built: " + listed(idle) + "\n";
    if (!wrong.empty()) b += "  FAULT of the suite: exact, yet fail it: " + listed(wrong) + "\n";
}

}  // namespace

std::vector<workbench::entry> run_set(const kind& k, const workbench::entry& program) {
    std::vector<workbench::entry> progs{program};
    if (program.contestant) return progs;
    std::vector<std::string> names{program.name};
    for (std::string& r : k.references(program.name))
        if (index_of(names, r) == names.size()) {
            names.push_back(r);
            progs.push_back(workbench::suite_entry(r));
        }
    return progs;
}

std::vector<finding> judge(const kind& k, const workbench::entry& program, const std::vector<std::string>& tests,
                           const runner::options& opt, const finding* until) {
    pinning pins(k, program, tests, opt, until, {});
    // The fault of a whole run sought shows only in parts of the tests: one
    // run of them all would end in it (a hang at the limit) and tell nothing.
    if (until && program.contestant && is_whole(*until))
        pins.seek(0, tests.size());
    else
        pins.run(0, tests.size());
    return std::move(pins.out);
}

std::vector<finding> judge(const kind& k, std::string_view program, const std::vector<std::string>& tests,
                           const runner::options& opt) {
    return judge(k, workbench::suite_entry(program), tests, opt);
}

std::string shrink(const kind& k, std::string_view program, const finding& f, std::string test, const runner::options& opt,
                   std::size_t& steps, std::size_t& candidates) {
    return shrink(k, workbench::suite_entry(program), f, std::move(test), opt, steps, candidates);
}

std::string shrink(const kind& k, const workbench::entry& program, const finding& f, std::string test,
                   const runner::options& opt, std::size_t& steps, std::size_t& candidates) {
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (bool coarse : {true, false}) {
            // A part of the steps at a time, in their order: the first step
            // that keeps the finding is the same, and a large test case
            // never has all its steps built at once.
            bool more = true;
            for (std::size_t from = 0; more && !smaller;) {
                const std::vector<std::string> next = k.steps_part(test, coarse, from, shrink_part_bytes, more);
                if (next.empty()) break;
                from += next.size();
                candidates += next.size();
                const std::vector<finding> found = judge(k, program, next, opt, &f);
                const auto at = std::find(found.begin(), found.end(), f);
                if (at == found.end()) continue;
                test = next[static_cast<std::size_t>(at - found.begin())];
                ++steps;
                smaller = true;
            }
            if (smaller) break;
        }
    }
    return test;
}

namespace {

// The catch of `f`, which `who` showed on `test`, the `tried`th test case
// of the search: the test case shrunk, confirmed on runs of its own, and
// the answers on it; its drawing cluster numbered `id`. Nothing when it
// did not show on every run and is not a fault: a program of the suite
// whose difference depends on chance.
std::optional<catch_of> caught_on(const kind& k, const workbench::entry& who, const finding& f, const std::string& test,
                                  std::size_t tried, std::size_t id, const runner::options& opt) {
    catch_of one;
    one.program = who.name;
    one.contestant = who.contestant;
    one.f = f;
    one.found = test;
    one.tried = tried;
    one.shrunk = shrink(k, who, f, test, opt, one.steps, one.candidates);
    // Kept only when it shows on every run of its own. A run over the time
    // limit takes the limit: the run for its answer below is the one that
    // confirms it.
    const bool timed = f.reason == contestant::time;
    bool steady = true;
    for (int r = 0; r < (timed ? 0 : confirmations) && steady; ++r) steady = judge(k, who, {one.shrunk}, opt)[0] == f;
    if (!steady && !f.fault && !who.contestant) return std::nullopt;
    one.steady = steady;
    // The answers on it: every program's of the suite for one of its own, a
    // contestant's alone.
    const std::vector<workbench::entry> shown = who.contestant ? std::vector{who} : suite_entries(k.pb.programs);
    std::vector<outcome> all = run_all(shown, one_case(one.shrunk), opt, false);
    for (const workbench::entry& e : shown) one.answered_by.push_back(e.name);
    if (who.contestant)
        one.answers = {contestant_answer(k, one_case(one.shrunk), all[0])};
    else
        one.answers = k.answers(one_case(one.shrunk), all);
    one.exact = k.exact_answer(one_case(one.shrunk), all);
    const std::size_t mine = workbench::find(all, who.name);
    if (timed) one.steady = mine < all.size() && judge_run(all[mine], 1).how == whole_run::time;
    const auto lines =
        mine < all.size() ? workbench::checked_lines(all[mine].r.out, 1).lines : std::vector<std::string_view>{};
    const std::string line = lines.empty() ? "" : std::string(lines[0]);
    const std::string title = who.name + ": " + f.reason + " (" + k.size(one.shrunk) + ")";
    one.picture = k.picture(one.shrunk, "c" + std::to_string(id), title, lines.empty() ? nullptr : &line);
    return one;
}

}  // namespace

summary run(kind& k, const options& o) {
    const auto start = clock::now();
    const auto deadline = start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(o.seconds));
    workbench::scratch dir;
    runner::options opt;
    opt.cwd = dir.dir;
    opt.limit = std::chrono::minutes(2);

    summary s;
    // A program that is not built is left out, and so is one that a
    // program which is not built measures.
    std::vector<workbench::entry> hunted;
    for (const workbench::entry& h : o.programs.empty() ? suite_entries(k.pb.programs) : o.programs) {
        std::string missing;
        for (const workbench::entry& p : run_set(k, h))
            if (missing.empty() && !workbench::built(p)) missing = p.name;
        if (missing.empty()) {
            hunted.push_back(h);
            s.hunted.push_back(h.name);
            if (h.contestant) s.contestants.push_back(h);
        } else {
            s.left_out.push_back(missing == h.name ? h.name + " is not built (cmake --build build/release --target " +
                                                         h.name + ")"
                                                   : h.name + ", measured by " + missing + ", which is not built");
        }
    }
    if (s.hunted.empty()) throw refusal{"nothing to hunt: " + s.left_out.front()};
    // Every program hunted and what measures it, in the problem's order,
    // then the contestants in theirs.
    std::vector<workbench::entry> progs;
    for (const std::string& p : k.pb.programs)
        for (const workbench::entry& h : hunted) {
            const auto set = run_set(k, h);
            const bool in = std::any_of(set.begin(), set.end(), [&](const workbench::entry& e) { return e.name == p; });
            const bool there = std::any_of(progs.begin(), progs.end(), [&](const workbench::entry& e) { return e.name == p; });
            if (in && !there && !h.contestant) progs.push_back(workbench::suite_entry(p));
        }
    progs.insert(progs.end(), s.contestants.begin(), s.contestants.end());
    // A program that cannot start stops the hunt before it starts.
    run_all(progs, "0\n", opt);
    k.prepare(opt);

    std::vector<catch_of> caught;
    std::set<std::pair<std::string, std::string>> seen;  // program and reason
    // The test cases a program is given in one run: the whole batch, as
    // long as its runs go well (a program of the suite's always).
    std::vector<std::size_t> piece(progs.size(), k.batch());
    std::vector<double> slowest(progs.size(), 0);  // seconds of its slowest run that went well
    workloads::draw g(o.seed);
    std::size_t index = 0;
    // Both bounds must be met: the time, so that a fast machine searches on,
    // and the count, so that a slow one still reaches the same test cases.
    // The search's time is the loop's less what its catches took.
    const auto search_start = clock::now();
    clock::duration catching{0};
    for (std::size_t batch = 0; batch == 0 || clock::now() < deadline || s.cases < o.cases; ++batch) {
        const int level = static_cast<int>(batch / batches_per_level);
        std::vector<std::string> tests;
        for (std::size_t j = 0; j < k.batch(); ++j) {
            tests.push_back(k.generate(g, index++, level));
            s.largest = std::max(s.largest, k.scale(tests.back()));
        }
        const std::string input = batch_input(tests);
        // Once a program is known to run over its time limit, the search
        // stops its runs after ten times its slowest run that went well (50
        // ms at least): a run that hangs then costs that, not the limit.
        std::vector<workbench::entry> now = progs;
        for (std::size_t i = 0; i < progs.size(); ++i)
            if (progs[i].contestant && seen.count({progs[i].name, std::string(contestant::time)}))
                now[i].limit = std::clamp(std::chrono::milliseconds(std::llround(10000 * slowest[i])),
                                          std::chrono::milliseconds(50), progs[i].limit);
        // One run of the batch for every program given it whole.
        std::vector<workbench::entry> whole;
        std::vector<std::size_t> at(progs.size(), progs.size());
        for (std::size_t i = 0; i < progs.size(); ++i)
            if (piece[i] >= tests.size()) {
                at[i] = whole.size();
                whole.push_back(now[i]);
            }
        std::vector<outcome> runs = run_all(whole, input, opt);
        const auto found = k.measure(input, runs);
        for (std::size_t i = 0; i < progs.size(); ++i) {
            const workbench::entry& who = progs[i];
            const bool is_hunted = index_of(s.hunted, who.name) < s.hunted.size();
            // What the batch's run showed; the faults of a whole run pinned on
            // their test cases (one over the time limit only while it is not
            // known yet).
            const bool in_whole = at[i] < whole.size();
            std::vector<finding> column;
            if (in_whole)
                for (const auto& per_run : found) column.push_back(per_run[at[i]]);
            if (!in_whole || whole_fault(column)) {
                pinning pins(k, now[i], tests, opt, nullptr,
                             [&](const finding& f) { return is_hunted && !seen.count({who.name, f.reason}); });
                if (in_whole) {
                    pins.take(0, tests.size(), column, runs[at[i]]);
                    piece[i] = tests.size() / 2;
                } else {
                    piece[i] = pins.run_in_parts(piece[i], tests.size());
                }
                slowest[i] = std::max(slowest[i], pins.slowest_clean);
                column = std::move(pins.out);
            } else {
                slowest[i] = std::max(slowest[i], runs[at[i]].r.seconds);
            }
            for (std::size_t c = 0; c < tests.size(); ++c) {
                const finding& f = column[c];
                if (!f.found() || f.chance) continue;
                if ((!f.fault && !is_hunted) || seen.count({who.name, f.reason})) continue;
                if (o.watch) o.watch->shrinking = true;
                // Its time is the catch's wherever it ends.
                struct timed {
                    clock::time_point from;
                    clock::duration& into;
                    ~timed() { into += clock::now() - from; }
                } timing{clock::now(), catching};
                std::optional<catch_of> one =
                    caught_on(k, who, f, tests[c], s.cases + c + 1, caught.size() + s.faults.size() + 1, opt);
                if (!one) {
                    ++s.dropped;
                    continue;
                }
                seen.insert({who.name, f.reason});
                (f.fault ? s.faults : caught).push_back(std::move(*one));
                if (o.watch) ++o.watch->found;
            }
        }
        s.cases += tests.size();
        s.searching = std::chrono::duration<double>(clock::now() - search_start - catching).count();
        if (o.watch) {
            o.watch->cases = s.cases;
            o.watch->searching = s.searching;
            o.watch->shrinking = false;
        }
    }
    for (const workbench::entry& p : everyone(k, s))
        for (catch_of& c : caught)
            if (c.program == p.name) s.catches.push_back(std::move(c));
    if (!o.out.empty())
        kill_set(k, s.catches, opt, "hunt " + std::string(k.pb.name) + ", seed " + std::to_string(o.seed), s);
    s.seconds = std::chrono::duration<double>(clock::now() - start).count();
    return s;
}

std::string report(const kind& k, const options& o, const summary& s) {
    // The rate is the search's own: shrinking and the kill set take time
    // that tries no test case.
    char rate[96];
    std::snprintf(rate, sizeof rate, "%.1f s, %.1f s of it searching (%.0f a second)", s.seconds, s.searching,
                  static_cast<double>(s.cases) / std::max(s.searching, 1e-3));
    std::string r = "hunt " + std::string(k.pb.name) + ", seed " + std::to_string(o.seed) + ": " +
                    plural(s.cases, "test case", "test cases") + " in " + rate + ", " + std::string(k.scale_name()) +
                    " up to " + std::to_string(s.largest) + "\n";
    for (const std::string& l : s.left_out) r += "Left out: " + l + "\n";
    for (const workbench::entry& e : s.contestants) {
        char limits[96];
        std::snprintf(limits, sizeof limits, "each run within %g s and %zu MiB of address space",
                      static_cast<double>(e.limit.count()) / 1000, e.address_space >> 20);
        r += "From outside the suite: " + e.name + " (" + e.path + "), " + limits + "\n";
    }
    auto block = [&](const catch_of& c, std::string_view head) {
        std::string b(1, '\n');
        b.append(head).append(c.program).append(": ").append(c.f.reason).append("\n");
        b += "  found at test case " + std::to_string(c.tried) + " (" + k.size(c.found) + "), shrunk in " +
             plural(c.steps, "step", "steps") + " (" + plural(c.candidates, "test case", "test cases") + " tried) to " +
             k.size(c.shrunk) + ":\n";
        b += indented(one_case(c.shrunk), "    ");
        b += "  answers:\n";
        std::size_t w = 0;
        for (const std::string& p : c.answered_by) w = std::max(w, p.size());
        for (std::size_t i = 0; i < c.answers.size() && i < c.answered_by.size(); ++i)
            b += "    " + c.answered_by[i] + std::string(w + 2 - c.answered_by[i].size(), ' ') + c.answers[i] + "\n";
        b += "  exact answer: " + c.exact + "\n";
        if (!c.steady) b += "  (it did not show on every run of the shrunk test case alone)\n";
        return b;
    };
    for (const catch_of& c : s.catches) r += block(c, "");
    for (const catch_of& c : s.faults) r += block(c, "FAULT of the suite: ");
    std::vector<std::string> nothing;
    for (const std::string& p : s.hunted) {
        const bool any = std::any_of(s.catches.begin(), s.catches.end(), [&](const catch_of& c) { return c.program == p; }) ||
                         std::any_of(s.faults.begin(), s.faults.end(), [&](const catch_of& c) { return c.program == p; });
        if (!any) nothing.push_back(p);
    }
    if (!nothing.empty()) {
        r += "\nNothing found within the time:\n";
        for (const std::string& p : nothing) {
            const bool theirs = std::any_of(s.contestants.begin(), s.contestants.end(),
                                            [&](const workbench::entry& e) { return e.name == p; });
            r += "  " + p + ": no difference in " + plural(s.cases, "test case", "test cases") +
                 (theirs ? " from the exact answer" : k.exact(p) ? " (exact)" : "") + "\n";
        }
    }
    if (s.dropped)
        r += "\n" + plural(s.dropped, "shrunk test case was", "shrunk test cases were") +
             " dropped: they did not differ on every run.\n";
    if (!o.out.empty()) {
        const bool drawn = std::any_of(s.files.begin(), s.files.end(), [](const auto& f) { return f.first.ends_with(".dot"); });
        r += "\nKill set " + std::string(s.written ? "in " : "for ") + o.out + (s.written ? "" : ", not written") + ": " +
             plural(s.kill_cases, "test case", "test cases") +
             (s.kill_cases == 0 ? " (kill-set.in, kill-set.ans): nothing was found.\n"
              : drawn ? " (kill-set.in, kill-set.ans, and PROGRAM.in and PROGRAM.dot for each program above).\n"
                      : " (kill-set.in, kill-set.ans, and PROGRAM.in for each program above).\n");
        r += s.kill;
    }
    return r;
}

// The command line as a shell would take it back: words with anything but
// letters, digits and -_./=+:, in single quotes.
std::string command_line(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) {
        const bool plain = !w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789-_./=+:") == std::string::npos;
        std::string q = "'";
        for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        s += (s.empty() ? "" : " ") + (plain ? w : q + "'");
    }
    return s;
}

int hunt_and_report(kind& k, const options& o, const std::vector<std::string>& command,
                    const std::function<std::string(double)>& line) {
    std::optional<out_dir> dir;
    if (!o.out.empty())
        dir.emplace(o.out, "hunt " + std::string(k.pb.name) + ", seed " + std::to_string(o.seed) + "\ncommand: " +
                               command_line(command) + "\n");
    summary s;
    {
        // The progress line is erased before the report.
        std::optional<workbench::progress> shown;
        if (line) shown.emplace(line);
        s = run(k, o);
    }
    std::optional<refusal> failed;
    if (dir) {
        // What a hunt of this problem may have written before.
        std::vector<std::string> same_problem = {"kill-set.in", "kill-set.ans"};
        for (const std::string& p : k.pb.programs) {
            same_problem.push_back(p + ".in");
            if (k.draws()) same_problem.push_back(p + ".dot");
        }
        try {
            dir->write(s.files, same_problem);
            s.written = true;
        } catch (const refusal& e) {
            failed = e;  // the report first: the search is not lost with the files
        }
    }
    frame::out.str(report(k, o, s));
    frame::out.flush();
    if (failed) throw *failed;
    return 0;
}

}  // namespace hunt
