// The graph problem for the hunt: the exact line is jumpdist_setsweep's,
// jumpdist_fullscan must print the same, and every other program's line
// must be what its method's model prints. Each program's largest price and
// weight come from its own refusals; a test case beyond them is not its.
#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "bench/regimes.hpp"
#include "graph.hpp"
#include "kind.hpp"

namespace hunt {
namespace {

using namespace workbench::graph;
using workbench::outcome;

constexpr std::string_view other_exact = "jumpdist_fullscan";
// The sizes stop growing here.
constexpr int top_level = 100;
// The last test cases of each batch have costs up to the exact program's
// bound: a program that reads fewer bits refuses the first of them, and so
// loses no other. A graph of a few thousand vertices comes before them
// every this many batches.
constexpr std::size_t wide_per_batch = 4, big_every = 4;

// The largest price and weight a program reads.
struct bounds {
    i64 price = std::numeric_limits<i64>::max(), weight = std::numeric_limits<i64>::max();
};

bool accepts(const std::string& program, const std::string& input, const runner::options& opt, std::string* err = nullptr) {
    const outcome o = workbench::run_one(program, input, opt);
    if (err) *err = o.r.err;
    return o.how == outcome::state::ran && o.r.status == 0 && !o.r.timed_out;
}

// The largest value that `program` accepts where `probe` puts it: the bound
// its refusal of the largest 64-bit value states ("outside 0..X", or 2^31 - 1
// for a value "beyond the 32-bit range"), once a run on either side bears
// it out; else by halving the range.
i64 bound_of(const std::string& program, std::string (*probe)(i64), const runner::options& opt) {
    constexpr i64 top = std::numeric_limits<i64>::max();
    std::string err;
    if (accepts(program, probe(top), opt, &err)) return top;
    i64 hint = -1;
    if (const std::size_t at = err.find("outside 0.."); at != std::string::npos)
        std::from_chars(err.data() + at + 11, err.data() + err.size(), hint);
    else if (err.find("32-bit") != std::string::npos)
        hint = std::numeric_limits<std::int32_t>::max();
    if (hint >= 0 && hint < top && accepts(program, probe(hint), opt) && !accepts(program, probe(hint + 1), opt)) return hint;
    i64 lo = -1, hi = top;  // lo accepted (or -1), hi refused; hi - lo may not fit
    while (hi - 1 > lo) {
        const i64 mid = std::midpoint(lo, hi);
        (accepts(program, probe(mid), opt) ? lo : hi) = mid;
    }
    return lo;
}

std::string price_probe(i64 x) { return "1\n1 0\n" + std::to_string(x) + "\n"; }
std::string weight_probe(i64 x) { return "1\n1 1\n0\n1 1 " + std::to_string(x) + "\n"; }

using cases = form<test_case, read, text>;
constexpr auto parse = &cases::parse;
constexpr auto parse_one = &cases::parse_one;

// g without the vertices `gone` marks, the others renumbered in order and
// the edges that touch a dropped vertex dropped with it.
test_case without(const test_case& g, const std::vector<char>& gone) {
    std::vector<i32> to(static_cast<std::size_t>(g.n), -1);
    test_case h;
    for (i32 v = 0; v < g.n; ++v)
        if (!gone[v]) {
            to[v] = h.n++;
            h.a.push_back(g.a[v]);
        }
    for (const edge& e : g.edges)
        if (to[e.u] >= 0 && to[e.v] >= 0) h.edges.push_back({to[e.u], to[e.v], e.w});
    return h;
}

// g with every weight, or every price, halved.
test_case halved(const test_case& g, bool weights) {
    test_case h = g;
    if (weights)
        for (edge& e : h.edges) e.w /= 2;
    else
        for (i64& a : h.a) a /= 2;
    return h;
}

// The exact distances as jumpdist_setsweep writes its line.
std::string exact_line(const test_case& g) {
    std::string s;
    for (i64 d : workbench::graph::exact(g)) s += std::to_string(d) + " ";
    return s + "\n";
}

// A text as a Graphviz string.
std::string dot_quoted(std::string_view t) {
    std::string s = "\"";
    for (char c : t) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

// True when `line` holds the n numbers of an answer to g.
bool well_formed(std::string_view line, const test_case& g) {
    std::vector<i64> v;
    return workbench::numbers(line, v) && v.size() == std::size_t(g.n);
}

class graph_hunt : public kind {
public:
    using kind::kind;

    bool exact(std::string_view program) const override {
        const method* m = method_of(program);
        return m && m->reason.empty();
    }

    std::vector<std::string> references(std::string_view program) const override {
        std::vector<std::string> r{std::string(measure_program)};
        if (exact(program)) r.emplace_back(other_exact);
        return r;
    }

    void prepare(const runner::options& opt) override {
        for (const std::string& p : pb.programs) {
            if (workbench::run_one(p, "0\n", opt).how != outcome::state::ran) continue;
            bounds_[p] = {bound_of(p, price_probe, opt), bound_of(p, weight_probe, opt)};
        }
        const bounds& exact_one = bounds_[std::string(measure_program)];
        top_ = std::min(exact_one.price, exact_one.weight);
    }

    std::string generate(workloads::draw& g, std::size_t index, int level) const override {
        static constexpr void (*makers[])(workloads::text&, workloads::draw&, std::int64_t) = {
            workloads::small_multigraph, workloads::dense_graph, workloads::sparse_graph, workloads::beyond_fifty,
            workloads::large_costs};
        workloads::text t;
        const std::size_t at = index % batch();
        const int size = std::min(level, top_level);
        if (at >= batch() - wide_per_batch)
            workloads::wide_costs_up_to(t, g, size, top_);
        else if (at == batch() - wide_per_batch - 1 && index / batch() % big_every == big_every - 1)
            workloads::big_graph(t, g, size);
        else
            makers[index % std::size(makers)](t, g, size);
        return std::move(t.s);
    }

    std::size_t batch() const override { return 200; }

    std::vector<std::vector<finding>> measure(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<test_case> tests = parse(input);
        const std::size_t t = tests.size();
        std::vector<std::vector<finding>> found(t, std::vector<finding>(runs.size()));
        const auto lines = workbench::answer_lines(runs, t);
        const std::size_t mi = workbench::find(runs, measure_program);
        std::vector<std::vector<i64>> exacts(t);  // the workbench's, for the contestants
        contestant_findings(found, runs, [&](std::size_t k, std::string_view line) {
            if (exacts[k].empty()) exacts[k] = workbench::graph::exact(tests[k]);
            return check_answer(tests[k], line, exacts[k]);
        });
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].how != outcome::state::ran || runs[i].contestant) continue;
            // The first test case a failed run did not answer, unless it
            // lies beyond what the program reads.
            if (lines[i].size() < t && within(runs[i].program, tests[lines[i].size()]))
                found[lines[i].size()][i] = unanswered(runs[i]);
            if (i == mi) {
                for (std::size_t k = 0; k < lines[i].size(); ++k)
                    if (!well_formed(lines[i][k], tests[k]) && !found[k][i].found())
                        found[k][i] = {"the line is not n numbers", true};
            }
            if (i == mi || mi == runs.size()) continue;
            const method* m = method_of(runs[i].program);
            std::vector<i64> want;
            for (std::size_t k = 0; k < std::min(lines[i].size(), lines[mi].size()); ++k) {
                if (lines[i][k] == lines[mi][k]) continue;
                const test_case& g = tests[k];
                if (!workbench::numbers(lines[mi][k], want) || want.size() != std::size_t(g.n)) continue;
                const line_judgement j = judge_line(m, g, lines[i][k], lines[mi][k], want);
                finding& f = found[k][i];
                if (exact(runs[i].program)) {
                    f = {"differs from " + std::string(measure_program), true};
                } else if (j.kind == line_judgement::differ && j.capped) {
                    f.reason = capped_reason(*m);
                } else if (j.kind == line_judgement::differ && j.explained) {
                    f.reason = m->reason;
                    // Chance decides only while the best choice of sources
                    // still gives the exact line.
                    f.chance = m->routes == method::top50 && j.lowest_exact;
                } else {
                    f = {j.kind == line_judgement::not_numbers    ? "the line is not n numbers"
                         : j.kind == line_judgement::other_blanks ? "the same numbers, other blanks"
                                                                  : "not explained by its method",
                         true};
                }
            }
        }
        return found;
    }

    std::vector<std::string> steps_part(std::string_view one, bool coarse, std::size_t first, std::size_t bytes,
                                        bool& more) const override {
        const test_case g = parse_one(one);
        step_list out(first, bytes);
        const std::size_t n = static_cast<std::size_t>(g.n), m = g.edges.size();
        auto drop_vertices = [&](std::size_t from, std::size_t to) {
            if (to - from >= n) return;  // vertex 1 of some kind stays
            out.add([&] {
                std::vector<char> gone(n);
                std::fill(gone.begin() + static_cast<std::ptrdiff_t>(from), gone.begin() + static_cast<std::ptrdiff_t>(to), 1);
                return text(without(g, gone));
            });
        };
        auto drop_edges = [&](std::size_t from, std::size_t to) {
            out.add([&] {
                test_case h = g;
                h.edges.erase(h.edges.begin() + static_cast<std::ptrdiff_t>(from),
                              h.edges.begin() + static_cast<std::ptrdiff_t>(to));
                return text(h);
            });
        };
        if (coarse) {
            chunks(n, drop_vertices);
            chunks(m, drop_edges);
            // Large costs shrink by halves, all of a kind at once.
            if (std::any_of(g.edges.begin(), g.edges.end(), [](const edge& e) { return e.w > 0; }))
                out.add([&] { return text(halved(g, true)); });
            if (std::any_of(g.a.begin(), g.a.end(), [](i64 a) { return a > 0; })) out.add([&] { return text(halved(g, false)); });
            return out.take(more);
        }
        for (std::size_t v = 0; v < n && !out.done(); ++v) drop_vertices(v, v + 1);
        for (std::size_t e = 0; e < m && !out.done(); ++e) drop_edges(e, e + 1);
        for (std::size_t e = 0; e < m && !out.done(); ++e)
            for (i64 w : lower(g.edges[e].w))
                out.add([&] {
                    test_case h = g;
                    h.edges[e].w = w;
                    return text(h);
                });
        for (std::size_t v = 0; v < n && !out.done(); ++v)
            for (i64 a : lower(g.a[v]))
                out.add([&] {
                    test_case h = g;
                    h.a[v] = a;
                    return text(h);
                });
        return out.take(more);
    }

    std::vector<std::string> split(std::string_view input) const override { return cases::split(input); }

    std::string size(std::string_view one) const override {
        const test_case g = parse_one(one);
        return "n = " + std::to_string(g.n) + ", m = " + std::to_string(g.edges.size());
    }

    std::int64_t scale(std::string_view one) const override {
        workbench::scan in(one);
        return frame::reader::parse<i64>(in.token());
    }

    std::vector<std::string> answers(std::string_view, std::vector<outcome>& runs) const override {
        return first_answers(runs, trimmed);
    }

    // jumpdist_setsweep's line where it ran, else the workbench's exact
    // distances.
    std::string exact_answer(std::string_view input, std::vector<outcome>& runs) const override {
        const std::size_t mi = workbench::find(runs, measure_program);
        if (mi == runs.size()) {
            std::string line = exact_line(parse(input)[0]);
            line.pop_back();
            return trimmed(line) + " (the workbench's exact distances)";
        }
        const auto lines = workbench::answer_lines(runs[mi], 1);
        return lines.empty() ? "none: " + std::string(measure_program) + " did not answer"
                             : trimmed(lines[0]) + " (" + std::string(measure_program) + ")";
    }

    std::string exact_answers(std::string_view input, std::vector<outcome>& runs) const override {
        const std::size_t mi = workbench::find(runs, measure_program);
        if (mi < runs.size()) return first_lines(runs[mi], parse(input).size());
        std::string s;
        for (const test_case& g : parse(input)) s += exact_line(g);
        return s;
    }

    workbench::check check(std::string_view one, std::string_view line) const override {
        const test_case g = parse_one(one);
        return check_answer(g, line, workbench::graph::exact(g));
    }

    bool draws() const override { return true; }

    // The vertices with their prices, the edges with their weights; the
    // first vertex whose value differs in red with both values, and the
    // exact route to it in blue, its jump dashed.
    std::string picture(std::string_view one, std::string_view id, std::string_view title,
                        const std::string* line) const override {
        const test_case g = parse_one(one);
        const std::vector<i64> want = workbench::graph::exact(g);
        std::vector<i64> got;
        i32 off = -1;
        if (line && workbench::numbers(*line, got) && got.size() == want.size())
            for (i32 v = 0; v < g.n && off < 0; ++v)
                if (got[v] != want[v]) off = v;
        const std::vector<move> path = off >= 0 ? workbench::graph::route(g, off) : std::vector<move>{};
        std::vector<char> on_path(g.edges.size());
        for (const move& m : path)
            if (m.edge >= 0) on_path[static_cast<std::size_t>(m.edge)] = 1;
        auto node = [&](i32 v) { return std::string(id) + "_" + std::to_string(v + 1); };
        std::string s = "  subgraph cluster_" + std::string(id) + " {\n    label=" + dot_quoted(title) + ";\n";
        for (i32 v = 0; v < g.n; ++v) {
            s += "    " + node(v) + " [label=\"" + std::to_string(v + 1) + "\\nprice " + std::to_string(g.a[v]);
            if (v == off)
                s += "\\nexact " + std::to_string(want[v]) + "\\nprogram " + std::to_string(got[v]) + "\", color=red, fontcolor=red";
            else
                s += "\"";
            s += "];\n";
        }
        for (std::size_t e = 0; e < g.edges.size(); ++e)
            s += "    " + node(g.edges[e].u) + " -- " + node(g.edges[e].v) + " [label=\"" + std::to_string(g.edges[e].w) + "\"" +
                 (on_path[e] ? ", color=blue, penwidth=2" : "") + "];\n";
        for (const move& m : path)
            if (m.edge < 0)
                s += "    " + node(m.from) + " -- " + node(m.to) + " [label=\"jump " + std::to_string(g.a[m.from]) +
                     "\", style=dashed, color=blue, penwidth=2, dir=forward];\n";
        return s + "  }\n";
    }

private:
    std::map<std::string, bounds, std::less<>> bounds_;
    i64 top_ = workloads::widest_cost;

    // True when `program` reads every price and weight of g.
    bool within(std::string_view program, const test_case& g) const {
        const auto at = bounds_.find(program);
        if (at == bounds_.end()) return true;
        const auto over = [&](const edge& e) { return e.w > at->second.weight; };
        return std::all_of(g.a.begin(), g.a.end(), [&](i64 a) { return a <= at->second.price; }) &&
               std::none_of(g.edges.begin(), g.edges.end(), over);
    }
};

}  // namespace

std::unique_ptr<kind> graph_kind(const workbench::problem& pb) { return std::make_unique<graph_hunt>(pb); }

}  // namespace hunt
