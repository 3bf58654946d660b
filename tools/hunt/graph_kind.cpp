// The graph problem for the hunt: the exact line is jumpdist_setsweep's,
// jumpdist_fullscan must print the same, and every other program's line
// must be what its method's model prints.
#include <algorithm>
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

// Values below x toward 0 and 1: 0, 1, half of x, x - 1.
std::vector<i64> lower(i64 x) {
    std::vector<i64> out;
    for (i64 y : {i64{0}, i64{1}, x / 2, x - 1})
        if (y >= 0 && y < x && std::find(out.begin(), out.end(), y) == out.end()) out.push_back(y);
    return out;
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

    std::string generate(workloads::draw& g, std::size_t index, int level) const override {
        static constexpr void (*makers[])(workloads::text&, workloads::draw&, std::int64_t) = {
            workloads::small_multigraph, workloads::dense_graph, workloads::sparse_graph, workloads::beyond_fifty};
        workloads::text t;
        makers[index % std::size(makers)](t, g, std::min(level, top_level));
        return std::move(t.s);
    }

    std::size_t batch() const override { return 200; }

    std::vector<std::vector<finding>> measure(std::string_view input, std::vector<outcome>& runs) const override {
        const std::vector<test_case> tests = parse(input);
        const std::size_t t = tests.size();
        std::vector<std::vector<finding>> found(t, std::vector<finding>(runs.size()));
        const auto lines = workbench::answer_lines(runs, t);
        const std::size_t mi = workbench::find(runs, measure_program);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].how != outcome::state::ran) continue;
            // The first test case a failed run did not answer.
            if (lines[i].size() < t) found[lines[i].size()][i] = {"ended without answering: " + ending(runs[i]), true};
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

    std::vector<std::string> steps(std::string_view one, bool coarse) const override {
        const test_case g = parse_one(one);
        std::vector<std::string> out;
        const std::size_t n = static_cast<std::size_t>(g.n), m = g.edges.size();
        auto drop_vertices = [&](std::size_t from, std::size_t to) {
            if (to - from >= n) return;  // vertex 1 of some kind stays
            std::vector<char> gone(n);
            std::fill(gone.begin() + static_cast<std::ptrdiff_t>(from), gone.begin() + static_cast<std::ptrdiff_t>(to), 1);
            out.push_back(text(without(g, gone)));
        };
        auto drop_edges = [&](std::size_t from, std::size_t to) {
            test_case h = g;
            h.edges.erase(h.edges.begin() + static_cast<std::ptrdiff_t>(from), h.edges.begin() + static_cast<std::ptrdiff_t>(to));
            out.push_back(text(h));
        };
        if (coarse) {
            chunks(n, drop_vertices);
            chunks(m, drop_edges);
            return out;
        }
        for (std::size_t v = 0; v < n; ++v) drop_vertices(v, v + 1);
        for (std::size_t e = 0; e < m; ++e) drop_edges(e, e + 1);
        for (std::size_t e = 0; e < m; ++e)
            for (i64 w : lower(g.edges[e].w)) {
                test_case h = g;
                h.edges[e].w = w;
                out.push_back(text(h));
            }
        for (std::size_t v = 0; v < n; ++v)
            for (i64 a : lower(g.a[v])) {
                test_case h = g;
                h.a[v] = a;
                out.push_back(text(h));
            }
        return out;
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

    std::string exact_answer(std::string_view, std::vector<outcome>& runs) const override {
        const std::size_t mi = workbench::find(runs, measure_program);
        const auto lines = mi < runs.size() ? workbench::answer_lines(runs[mi], 1) : std::vector<std::string_view>{};
        return lines.empty() ? "none: " + std::string(measure_program) + " did not answer"
                             : trimmed(lines[0]) + " (" + std::string(measure_program) + ")";
    }

    std::string exact_answers(std::string_view input, std::vector<outcome>& runs) const override {
        const std::size_t mi = workbench::find(runs, measure_program);
        return mi < runs.size() ? first_lines(runs[mi], parse(input).size()) : "";
    }
};

}  // namespace

std::unique_ptr<kind> graph_kind(const workbench::problem& pb) { return std::make_unique<graph_hunt>(pb); }

}  // namespace hunt
