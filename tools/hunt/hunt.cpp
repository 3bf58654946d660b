// The search, the shrinking, the kill set and the report of a hunt, the
// same for every problem; what differs per problem is its kind.
#include "hunt.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) throw refusal{"cannot write " + path + ": " + std::strerror(errno)};
}

// DIR, made when it is not there.
void make_dir(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat st{};
        if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
        throw refusal{"--out " + dir + " is not a directory"};
    }
    throw refusal{"cannot make the directory " + dir + ": " + std::strerror(errno)};
}

// Writes the shrunk test cases and the kill set to o.out and checks every
// program of the problem on it; returns what became of it.
std::string kill_set(const kind& k, const options& o, const std::vector<catch_of>& catches, const runner::options& opt) {
    make_dir(o.out);
    // Each program's shrunk test cases, and all of them, each once.
    std::vector<std::string> tests;
    for (const std::string& p : k.pb.programs) {
        std::vector<std::string> mine;
        for (const catch_of& c : catches)
            if (c.program == p && index_of(mine, c.shrunk) == mine.size()) mine.push_back(c.shrunk);
        if (!mine.empty()) write_file(o.out + "/" + p + ".in", batch_input(mine));
        for (std::string& t : mine)
            if (index_of(tests, t) == tests.size()) tests.push_back(std::move(t));
    }
    const std::string input = batch_input(tests);
    write_file(o.out + "/kill-set.in", input);
    std::vector<outcome> runs = run_all(k.pb.programs, input, opt, false);
    const std::string answers = k.exact_answers(input, runs);
    write_file(o.out + "/kill-set.ans", answers);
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
    std::string s = "Kill set in " + o.out + ": " + plural(tests.size(), "test case", "test cases") +
                    (tests.empty() ? " (kill-set.in, kill-set.ans): nothing was found.\n"
                                   : " (kill-set.in, kill-set.ans, and PROGRAM.in for each program above).\n");
    if (!fail.empty()) s += "  fail it: " + listed(fail) + "\n";
    if (!pass.empty()) s += "  pass it: " + listed(pass) + "\n";
    if (!missed.empty()) s += "  not exact, yet pass it: " + listed(missed) + " (nothing was found for them)\n";
    if (!idle.empty()) s += "  not built: " + listed(idle) + "\n";
    if (!wrong.empty()) s += "  FAULT of the suite: exact, yet fail it: " + listed(wrong) + "\n";
    return s;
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
    s.hunted = o.program.empty() ? k.pb.programs : std::vector<std::string>{o.program};
    // Every program hunted and what measures it, in the problem's order.
    std::vector<std::string> progs;
    for (const std::string& p : k.pb.programs)
        for (const std::string& h : s.hunted) {
            const auto set = run_set(k, h);
            if (index_of(set, p) < set.size() && index_of(progs, p) == progs.size()) progs.push_back(p);
        }
    // A program that is not built, or a directory that cannot be made,
    // stops the hunt before it starts.
    run_all(progs, "0\n", opt);
    if (!o.out.empty()) make_dir(o.out);
    k.prepare(opt);

    std::vector<catch_of> caught;
    std::set<std::pair<std::string, std::string>> seen;  // program and reason
    workloads::draw g(o.seed);
    std::size_t index = 0;
    // Both bounds must be met: the time, so that a fast machine searches on,
    // and the count, so that a slow one still reaches the same test cases.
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
            }
        }
        s.cases += tests.size();
    }
    for (const std::string& p : k.pb.programs)
        for (catch_of& c : caught)
            if (c.program == p) s.catches.push_back(std::move(c));
    if (!o.out.empty()) s.kill = kill_set(k, o, s.catches, opt);
    s.seconds = std::chrono::duration<double>(clock::now() - start).count();
    return s;
}

std::string report(const kind& k, const options& o, const summary& s) {
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.1f s (%.0f a second)", s.seconds, static_cast<double>(s.cases) / std::max(s.seconds, 1e-3));
    std::string r = "hunt " + std::string(k.pb.name) + ", seed " + std::to_string(o.seed) + ": " +
                    plural(s.cases, "test case", "test cases") + " in " + rate + ", " + std::string(k.scale_name()) +
                    " up to " + std::to_string(s.largest) + "\n";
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
    if (!s.kill.empty()) r += "\n" + s.kill;
    return r;
}

}  // namespace hunt
