// The search, the shrinking, the kill set and the report of a hunt, the
// same for every problem; what differs per problem is its kind.
#include "hunt.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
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

// Runs `programs` on `input`, each once; a refusal when one is not built.
std::vector<outcome> run_all(const std::vector<std::string>& programs, std::string_view input,
                             const runner::options& opt, bool must_be_built = true) {
    std::vector<outcome> runs;
    for (const std::string& p : programs) {
        runs.push_back(workbench::run_one(p, input, opt));
        if (must_be_built && runs.back().how == outcome::state::not_built)
            throw refusal{p + " is not built (cmake --build build/release --target " + p + ")"};
        if (runs.back().how == outcome::state::not_started) throw refusal{p + ": " + runs.back().why_not_started};
    }
    return runs;
}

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

// Builds the kill set and each program's file of shrunk test cases, and
// checks every program of the problem on the kill set.
void kill_set(const kind& k, const std::vector<catch_of>& catches, const runner::options& opt, summary& s) {
    // Each program's shrunk test cases, and all of them, each once.
    std::vector<std::string> tests;
    for (const std::string& p : k.pb.programs) {
        std::vector<std::string> mine;
        for (const catch_of& c : catches)
            if (c.program == p && index_of(mine, c.shrunk) == mine.size()) mine.push_back(c.shrunk);
        if (!mine.empty()) s.files.emplace_back(p + ".in", batch_input(mine));
        for (std::string& t : mine)
            if (index_of(tests, t) == tests.size()) tests.push_back(std::move(t));
    }
    const std::string input = batch_input(tests);
    std::vector<outcome> runs = run_all(k.pb.programs, input, opt, false);
    const std::string answers = k.exact_answers(input, runs);
    s.files.emplace_back("kill-set.in", input);
    s.files.emplace_back("kill-set.ans", answers);
    std::vector<std::string> fail, pass, missed, idle, wrong;
    for (const outcome& r : runs) {
        if (r.how != outcome::state::ran) {
            idle.push_back(r.program);
            continue;
        }
        const bool ok = k.passes(input, r, answers);
        (ok ? pass : fail).push_back(r.program);
        if (ok && !k.exact(r.program)) missed.push_back(r.program);
        if (!ok && k.exact(r.program)) wrong.push_back(r.program);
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

std::vector<std::string> run_set(const kind& k, std::string_view program) {
    std::vector<std::string> progs{std::string(program)};
    for (std::string& r : k.references(program))
        if (index_of(progs, r) == progs.size()) progs.push_back(std::move(r));
    return progs;
}

std::vector<finding> judge(const kind& k, std::string_view program, const std::vector<std::string>& tests,
                           const runner::options& opt) {
    const std::vector<std::string> progs = run_set(k, program);
    const std::string input = batch_input(tests);
    std::vector<outcome> runs = run_all(progs, input, opt);
    const auto found = k.measure(input, runs);
    std::vector<finding> out;
    for (const auto& per_run : found) out.push_back(per_run[0]);
    return out;
}

std::string shrink(const kind& k, std::string_view program, const finding& f, std::string test, const runner::options& opt,
                   std::size_t& steps, std::size_t& candidates) {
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
                const std::vector<finding> found = judge(k, program, next, opt);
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
    for (const std::string& h : o.program.empty() ? k.pb.programs : std::vector<std::string>{o.program}) {
        std::string missing;
        for (const std::string& p : run_set(k, h))
            if (missing.empty() && !workbench::built(p)) missing = p;
        if (missing.empty())
            s.hunted.push_back(h);
        else
            s.left_out.push_back(missing == h ? h + " is not built (cmake --build build/release --target " + h + ")"
                                              : h + ", measured by " + missing + ", which is not built");
    }
    if (s.hunted.empty()) throw refusal{"nothing to hunt: " + s.left_out.front()};
    // Every program hunted and what measures it, in the problem's order.
    std::vector<std::string> progs;
    for (const std::string& p : k.pb.programs)
        for (const std::string& h : s.hunted) {
            const auto set = run_set(k, h);
            if (index_of(set, p) < set.size() && index_of(progs, p) == progs.size()) progs.push_back(p);
        }
    // A program that cannot start stops the hunt before it starts.
    run_all(progs, "0\n", opt);
    k.prepare(opt);

    std::vector<catch_of> caught;
    std::set<std::pair<std::string, std::string>> seen;  // program and reason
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
        std::vector<outcome> runs = run_all(progs, input, opt);
        const auto found = k.measure(input, runs);
        for (std::size_t i = 0; i < progs.size(); ++i) {
            const bool hunted = index_of(s.hunted, progs[i]) < s.hunted.size();
            for (std::size_t c = 0; c < tests.size(); ++c) {
                const finding& f = found[c][i];
                if (!f.found() || f.chance) continue;
                if ((!f.fault && !hunted) || seen.count({progs[i], f.reason})) continue;
                if (o.watch) o.watch->shrinking = true;
                // Its time is the catch's wherever it ends.
                struct timed {
                    clock::time_point from;
                    clock::duration& into;
                    ~timed() { into += clock::now() - from; }
                } timing{clock::now(), catching};
                catch_of one;
                one.program = progs[i];
                one.f = f;
                one.found = tests[c];
                one.tried = s.cases + c + 1;
                one.shrunk = shrink(k, progs[i], f, tests[c], opt, one.steps, one.candidates);
                // Kept only when it shows on every run of its own.
                bool steady = true;
                for (int r = 0; r < confirmations && steady; ++r)
                    steady = judge(k, progs[i], {one.shrunk}, opt)[0] == f;
                if (!steady && !f.fault) {
                    ++s.dropped;
                    continue;
                }
                one.steady = steady;
                std::vector<outcome> all = run_all(k.pb.programs, one_case(one.shrunk), opt, false);
                one.answers = k.answers(one_case(one.shrunk), all);
                one.exact = k.exact_answer(one_case(one.shrunk), all);
                seen.insert({progs[i], f.reason});
                (f.fault ? s.faults : caught).push_back(std::move(one));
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
    for (const std::string& p : k.pb.programs)
        for (catch_of& c : caught)
            if (c.program == p) s.catches.push_back(std::move(c));
    if (!o.out.empty()) kill_set(k, s.catches, opt, s);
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
    auto block = [&](const catch_of& c, std::string_view head) {
        std::string b(1, '\n');
        b.append(head).append(c.program).append(": ").append(c.f.reason).append("\n");
        b += "  found at test case " + std::to_string(c.tried) + " (" + k.size(c.found) + "), shrunk in " +
             plural(c.steps, "step", "steps") + " (" + plural(c.candidates, "test case", "test cases") + " tried) to " +
             k.size(c.shrunk) + ":\n";
        b += indented(one_case(c.shrunk), "    ");
        b += "  answers:\n";
        std::size_t w = 0;
        for (const std::string& p : k.pb.programs) w = std::max(w, p.size());
        for (std::size_t i = 0; i < c.answers.size() && i < k.pb.programs.size(); ++i)
            b += "    " + k.pb.programs[i] + std::string(w + 2 - k.pb.programs[i].size(), ' ') + c.answers[i] + "\n";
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
        for (const std::string& p : nothing)
            r += "  " + p + ": no difference in " + plural(s.cases, "test case", "test cases") +
                 (k.exact(p) ? " (exact)" : "") + "\n";
    }
    if (s.dropped)
        r += "\n" + plural(s.dropped, "shrunk test case was", "shrunk test cases were") +
             " dropped: they did not differ on every run.\n";
    if (!o.out.empty()) {
        r += "\nKill set " + std::string(s.written ? "in " : "for ") + o.out + (s.written ? "" : ", not written") + ": " +
             plural(s.kill_cases, "test case", "test cases") +
             (s.kill_cases == 0 ? " (kill-set.in, kill-set.ans): nothing was found.\n"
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
        for (const std::string& p : k.pb.programs) same_problem.push_back(p + ".in");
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
