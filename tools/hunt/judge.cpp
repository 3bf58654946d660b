/*
 * Builds test cases, runs a program on them and turns what the run did into findings and report
 * lines. A test comes from replayed values, fresh draws or a given text; the problem's writer
 * produces its text while a source records the draws, and judging needs its solution as well.
 * run_tests joins the texts into one input, passes a gate shared by the whole process, and gives
 * the outcome to judge_run. That one puts a contestant's lines to the checker and a suite
 * program's to the problem's own judging.
 */
#include "judge.hpp"

#include <signal.h>
#include <string.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstdio>

#include "contestants.hpp"
#include "interrupt.hpp"

namespace hunt {

test replay(const problem& pb, const bounds& b, const std::vector<u64>& values) {
    source s(values);
    test t;
    pb.write(s, b, {}, t.text);
    t.rec = s.take();
    t.solved = pb.solve(t.text);
    return t;
}

// The regime draws its wanted text from `g` first and the writer then goes on with the same `g`,
// so swapping the two steps would change the test case a seed gives. `solved` stays null here, and
// judge_run dereferences it: solve the test before judging it.
test drawn(const problem& pb, const bounds& b, std::size_t r, int level, workloads::draw& g) {
    const std::string wanted = pb.regimes[r].make(g, level, b);
    source s(g);
    test t;
    pb.write(s, b, wanted, t.text);
    t.rec = s.take();
    return t;
}

test fresh(const problem& pb, const bounds& b, std::size_t r, int level, workloads::draw& g) {
    test t = drawn(pb, b, r, level, g);
    t.solved = pb.solve(t.text);
    return t;
}

std::string why_no_test_case(const problem& pb, const bounds& b) {
    for (std::size_t r = 0; r < pb.regimes.size(); ++r) {
        // A fixed seed for each regime, 1 for the first, gives the same verdict for the same
        // bounds on every call.
        workloads::draw g(r + 1);
        try {
            const test t = drawn(pb, b, r, 0, g);
            if (std::string why = pb.validate(one_case(t.text), b); !why.empty()) return why;
        } catch (const empty_range&) {
            return "they contradict each other";
        }
    }
    return {};
}

test from_text(const problem& pb, const bounds& b, std::string_view one) {
    workloads::draw idle(0);
    source s(idle);
    test t;
    pb.write(s, b, one, t.text);
    // Tokens are compared rather than bytes, so a text that differs only in its spacing still
    // keeps its record; the test then holds the writer's spacing, not that of `one`.
    if (workbench::tokens(t.text) == workbench::tokens(one)) {
        t.rec = s.take();
    } else {
        t.text = one;
        t.rec = {};
    }
    t.solved = pb.solve(t.text);
    return t;
}

bool ended_badly(const finding& f) { return f.reason.starts_with("killed by") || f.reason.starts_with("exit status"); }

// The fixed reasons are compared whole, while signals and exit statuses are known by how their
// reason begins. Rewording those reasons means changing ended_badly too.
bool is_whole(const finding& f) {
    for (std::string_view r : {contestant::missing, contestant::extra, contestant::time, contestant::memory,
                               contestant::processes, contestant::output})
        if (f.reason == r) return true;
    return ended_badly(f);
}

std::string ending(const workbench::outcome& o) {
    using workbench::outcome;
    if (o.how == outcome::state::not_built) return "not built";
    if (o.how == outcome::state::not_started) return "cannot start: " + o.why_not_started;
    // Asked before the signal, so that a run stopped for its time is reported as such even if a
    // signal ended it.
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

std::string trimmed(std::string_view line) {
    while (line.ends_with(' ')) line.remove_suffix(1);
    return std::string(line);
}

namespace {

// Runs side by side, or one alone: a run that wants to be alone waits for
// the others to end, and keeps new ones from starting meanwhile (so that
// it is not kept waiting by a stream of them).
class gate {
public:
    struct beside {
        beside() {
            std::unique_lock l(g().m);
            g().cv.wait(l, [] { return g().waiting_alone == 0 && !g().alone_now; });
            ++g().running;
        }
        ~beside() {
            {
                const std::lock_guard l(g().m);
                --g().running;
            }
            // Both kinds of waiter share one condition variable with different conditions, so all
            // are woken; waking a single one could pick a waiter that still cannot go.
            g().cv.notify_all();
        }
    };
    struct alone {
        alone() {
            std::unique_lock l(g().m);
            // Counted before the wait, which is what holds new runs back. With three runs going, a
            // fourth that arrives now waits, the three drain, and this one starts once `running`
            // is 0.
            ++g().waiting_alone;
            g().cv.wait(l, [] { return g().running == 0 && !g().alone_now; });
            --g().waiting_alone;
            g().alone_now = true;
        }
        ~alone() {
            {
                const std::lock_guard l(g().m);
                g().alone_now = false;
            }
            g().cv.notify_all();
        }
    };

private:
    static gate& g() {
        static gate* one = new gate;  // never destroyed: runs may end while the process exits
        return *one;
    }
    std::mutex m;
    std::condition_variable cv;
    std::size_t running = 0, waiting_alone = 0;
    bool alone_now = false;
};

}  // namespace

shown run_tests(const problem& pb, const workbench::entry& who, const std::vector<const test*>& tests,
                const runner::options& opt) {
    std::string input = std::to_string(tests.size()) + "\n";
    for (const test* t : tests) input += t->text;
    // A run lost with its spawner (which another run's program stopped,
    // where a subreaper alone keeps the runs) tells nothing: it runs again,
    // alone, no other run beside it that could take its spawner away.
    workbench::outcome o;
    {
        const gate::beside b;
        o = workbench::run_one(who, input, opt);
    }
    // The first guard has ended with its block. Asking for `alone` while still holding `beside`
    // would wait for ever on this thread's own count.
    if (o.how == workbench::outcome::state::ran && o.r.lost) {
        const gate::alone a;
        o = workbench::run_one(who, input, opt);
    }
    // Asked before the outcome is read, since a program stopped by the interrupt would otherwise
    // be judged as if it had failed by itself.
    if (workbench::interrupt::asked()) throw stopped{};
    if (o.how == workbench::outcome::state::not_started)
        throw workbench::refusal{"cannot start " + who.name + ": " + o.why_not_started};
    if (o.how != workbench::outcome::state::ran)
        throw workbench::refusal{who.name + " is not built (cmake --build build/release --target " + who.name + ")"};
    return judge_run(pb, who, tests, std::move(o));
}

shown judge_run(const problem& pb, const workbench::entry& who, const std::vector<const test*>& tests, workbench::outcome o) {
    shown s;
    s.o = std::move(o);
    const std::size_t n = tests.size();
    s.per.assign(n, {});
    if (who.contestant) {
        // With an outcome and a count this is the workbench's judge_run, not a call back into this
        // function.
        const whole_run w = judge_run(s.o, n);
        const workbench::checked_output c = workbench::checked_lines(s.o.r.out, n);
        for (std::string_view l : c.lines) s.lines.emplace_back(l);
        if (w.how != whole_run::well) {
            // Past the limit of wall time or of CPU time: one fault, and
            // which limit comes first follows the machine's load, so the
            // finding has one name (its answer line says which).
            s.whole = finding{w.how == whole_run::cpu ? std::string(contestant::time) : w.reason};
            return s;
        }
        // Reading `lines[k]` relies on a run judged well having one line for each test case.
        for (std::size_t k = 0; k < n; ++k) {
            const workbench::check x = pb.check(*tests[k]->solved, s.lines[k]);
            if (x.kind != workbench::check::right)
                s.per[k].reason = x.kind == workbench::check::wrong ? contestant::wrong : contestant::not_an_answer;
        }
        return s;
    }
    // Borrowed pointers: the tests own the solutions and must outlive this call.
    std::vector<const problem::solved*> sv;
    for (const test* t : tests) sv.push_back(t->solved.get());
    s.lines = pb.answers(s.o, sv);
    for (std::size_t k = 0; k < s.lines.size() && k < n; ++k) s.per[k] = pb.judge(who.name, *sv[k], s.lines[k]);
    // The first test case it did not answer, when it ended without.
    if (s.lines.size() < n) s.per[s.lines.size()] = {"ended without answering: " + ending(s.o), true};
    // Of five test cases with two answered, the first two are judged, the third gets this finding,
    // and the last two stay empty because nothing is known of them.
    return s;
}

std::string contestant_answer(const problem& pb, const test& t, const workbench::outcome& o, const std::string* line,
                              std::size_t cases) {
    using workbench::outcome;
    if (o.how != outcome::state::ran) return ending(o);
    // Judged against the count of the whole run, not 1, or a batch's other answers would pass for
    // extra lines.
    const whole_run w = judge_run(o, cases);
    std::string_view err = o.r.err;
    err = err.substr(0, std::min<std::size_t>(err.find('\n'), 200));
    const std::string said = err.empty() ? "" : ": " + workbench::quoted_path(err);
    char took[64];
    std::snprintf(took, sizeof took, "%.2f s", o.r.seconds);
    switch (w.how) {
        case whole_run::time: return "stopped at the time limit, after " + std::string(took);
        case whole_run::cpu: return "stopped at the limit of CPU time, after " + std::string(took);
        case whole_run::memory:
            // The larger of the two peaks, from KiB to MiB rounded down: 1536000 KiB shows as 1500
            // MiB.
            return "over the memory limit, its peak " + std::to_string(std::max(o.r.peak_kib, o.r.tree_peak_kib) >> 10) + " MiB" + said;
        case whole_run::processes: return "stopped when it started too many processes";
        case whole_run::output: return "stopped where its output passed the bound, " + std::to_string(o.r.out.size()) + " bytes";
        case whole_run::signal:
        case whole_run::status: return w.reason + said;
        case whole_run::missing: return "no line" + said;
        case whole_run::extra: {
            const std::size_t more = workbench::checked_lines(o.r.out, cases).extra;
            return (line ? trimmed(*line) : "") + "  (and " + std::to_string(more) + (more == 1 ? " line" : " lines") + " more)";
        }
        case whole_run::well: break;
    }
    if (!line) return "no line";
    const workbench::check x = pb.check(*t.solved, *line);
    const std::string l = trimmed(*line);
    return (l.empty() ? "(an empty line)" : l) + (x.kind == workbench::check::right ? "" : "  (" + workbench::check_text(x) + ")");
}

}  // namespace hunt
