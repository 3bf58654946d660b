// The graph problem: its constraints, the regimes where its methods part,
// the writer that draws a graph through a record, its validator, and the
// exact distances of the workbench's model. A suite program's line differs
// for its method's reason (the model of the routes it takes into account)
// or is a fault; each program's largest price and weight come from its own
// refusals, and the quadratic ones run only on graphs of a few thousand
// vertices.
#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "graph.hpp"
#include "problems.hpp"

namespace hunt {
namespace {

using namespace workbench::graph;
using workloads::draw;
using workloads::text;
using ends_list = std::vector<std::pair<i64, i64>>;

// The largest cost the exact program reads, so that a distance below its
// no-route value plus one cost stays within 64 bits.
constexpr i64 widest_cost = std::numeric_limits<i64>::max() - 2500000000000000000;
// The format's capacity, and twice as many edges.
constexpr i64 most_vertices = 200010, most_edges = 2 * most_vertices;
// The quadratic programs (a matrix of n^2 cells, a scan of all n vertices
// per jump) run on graphs of at most this many vertices.
constexpr i64 quadratic_reach = 3000;
// The sizes of the regimes stop growing here.
constexpr int top_level = 100;

constexpr label price_kind = labels::first_kind, weight_kind = labels::first_kind + 1, vertex_kind = labels::first_kind + 2;

// --- The regimes -----------------------------------------------------------

// Weights and prices mostly tiny, zero often, now and then large.
i64 small_cost(draw& g, i64 size) {
    switch (g.below(4)) {
        case 0: return 0;
        case 1: return g.between(0, 3);
        case 2: return g.between(0, 10 + size);
        default: return g.between(0, 1000000);
    }
}

// Prices of n vertices: all equal, all distinct, or small with many ties.
std::vector<i64> prices(draw& g, i64 n, i64 size) {
    std::vector<i64> a(static_cast<std::size_t>(n));
    switch (g.below(3)) {
        case 0: std::fill(a.begin(), a.end(), small_cost(g, size)); break;
        case 1: {
            std::iota(a.begin(), a.end(), i64{0});
            for (std::size_t i = a.size(); i > 1; --i) std::swap(a[i - 1], a[g.below(i)]);
            const i64 step = g.between(1, 5);
            for (i64& x : a) x *= step;
            break;
        }
        default:
            for (i64& x : a) x = small_cost(g, size);
    }
    return a;
}

std::string graph_text(const std::vector<i64>& a, const ends_list& ends, const std::vector<i64>& w) {
    text t;
    t.num(static_cast<i64>(a.size())).put(' ').num(static_cast<i64>(ends.size())).put('\n');
    for (std::size_t i = 0; i < a.size(); ++i) t.num(a[i]).put(i + 1 < a.size() ? ' ' : '\n');
    for (std::size_t e = 0; e < ends.size(); ++e) t.num(ends[e].first).put(' ').num(ends[e].second).put(' ').num(w[e]).put('\n');
    return std::move(t.s);
}

// Costs at and near the 32-bit limits: 10^9 or 2^31 - 1, a little less, or
// about half; two of them add up beyond 32 bits.
i64 large_cost(draw& g) {
    const i64 x = g.below(2) ? 1000000000 : std::numeric_limits<std::int32_t>::max();
    switch (g.below(4)) {
        case 0: return x;
        case 1: return x - g.between(1, 2);
        case 2: return x / 2 + g.between(0, 1);
        default: return g.between(x / 2, x);
    }
}

// Costs over the whole range up to `top`: at and near 2^31, 2^32, 2^53
// (above it a double loses units), 10^16 (the no-route value of most graph
// programs), 2^62 (two of them overflow 63 bits) and `top` itself.
i64 wide_cost(draw& g, i64 top) {
    static constexpr i64 marks[] = {i64{1} << 31, i64{1} << 32, i64{1} << 53, 10000000000000000, i64{1} << 62};
    const std::size_t at = g.below(std::size(marks) + 2);  // top twice as often
    const i64 x = std::min(at < std::size(marks) ? marks[at] : top, top);
    switch (g.below(4)) {
        case 0: return x;
        case 1: return std::max<i64>(0, x - 1);
        case 2: return x == top ? x : x + 1;
        default: return x / 2;
    }
}

// A random tree on 1..n, each vertex joined to one before it, and `extra`
// random edges more, in random order.
void tree_and_more(draw& g, i64 n, i64 extra, ends_list& ends) {
    for (i64 v = 2; v <= n; ++v) ends.emplace_back(g.between(1, v - 1), v);
    for (i64 e = 0; e < extra; ++e) ends.emplace_back(g.between(1, n), g.between(1, n));
    for (std::size_t i = ends.size(); i > 1; --i) std::swap(ends[i - 1], ends[g.below(i)]);
    for (auto& e : ends)
        if (g.below(2)) std::swap(e.first, e.second);
}

// A few vertices and many edges among few pairs: parallel edges of
// different weights and self-loops.
std::string small_multigraph(draw& g, int level, const bounds&) {
    const i64 size = std::min(level, top_level), n = g.between(1, 2 + size);
    const i64 m = static_cast<i64>(g.below(static_cast<std::uint64_t>(2 * n + size + 1)));
    ends_list pairs, ends;
    for (i64 i = g.between(1, 1 + n); i > 0; --i) pairs.emplace_back(g.between(1, n), g.between(1, n));
    std::vector<i64> w;
    for (i64 e = 0; e < m; ++e) {
        auto p = pairs[g.below(pairs.size())];
        if (g.below(2)) std::swap(p.first, p.second);
        ends.push_back(p);
        w.push_back(small_cost(g, size));
    }
    return graph_text(prices(g, n, size), ends, w);
}

// Dense and complete graphs, some with a few edges missing or repeated at
// another weight: few jumps are allowed, and which edge of a pair counts
// decides the distances.
std::string dense_graph(draw& g, int level, const bounds&) {
    const i64 size = std::min(level, top_level), n = g.between(2, 3 + size);
    const std::uint64_t missing = g.below(2) ? 0 : g.below(static_cast<std::uint64_t>(n));
    ends_list ends;
    std::vector<i64> w;
    for (i64 u = 1; u <= n; ++u)
        for (i64 v = u + 1; v <= n; ++v) {
            if (missing && g.below(static_cast<std::uint64_t>(n)) < missing) continue;
            ends.emplace_back(u, v);
            w.push_back(small_cost(g, size));
            if (g.below(8) == 0) {
                ends.emplace_back(v, u);
                w.push_back(small_cost(g, size));
            }
        }
    for (std::size_t i = ends.size(); i > 1; --i) {
        const std::size_t j = g.below(i);
        std::swap(ends[i - 1], ends[j]);
        std::swap(w[i - 1], w[j]);
    }
    return graph_text(prices(g, n, size), ends, w);
}

// Sparse graphs of random pairs.
std::string sparse_graph(draw& g, int level, const bounds&) {
    const i64 size = std::min(level, top_level), n = g.between(1, 4 + 2 * size);
    const i64 m = static_cast<i64>(g.below(static_cast<std::uint64_t>(2 * n + 1)));
    ends_list ends;
    std::vector<i64> w;
    for (i64 e = 0; e < m; ++e) {
        ends.emplace_back(g.between(1, n), g.between(1, n));
        w.push_back(small_cost(g, size));
    }
    return graph_text(prices(g, n, size), ends, w);
}

// Just above the 51 jump sources (vertex 1 and the 50 lowest prices): 50
// to 53 cheap vertices that no edge joins to vertex 1, dearer ones around
// it, so that the best jumps start beyond the cheapest.
std::string beyond_fifty(draw& g, int level, const bounds&) {
    const i64 size = std::min(level, top_level), cheap = g.between(50, 53);
    const i64 n = cheap + 1 + g.between(1, 3 + size);
    const i64 top = g.between(0, 2);  // the cheap prices lie in 0..top
    std::vector<i64> a(static_cast<std::size_t>(n));
    for (i64 v = 1; v <= n; ++v) a[v - 1] = v >= 2 && v <= cheap + 1 ? g.between(0, top) : top + g.between(g.below(2), 20);
    ends_list ends;
    std::vector<i64> w;
    const i64 first_dear = cheap + 2;
    for (i64 i = 0; i < 2 * (n - cheap); ++i) {
        const i64 u = i % 3 == 0 ? 1 : g.between(first_dear, n), v = g.between(first_dear, n);
        ends.emplace_back(u, v);
        w.push_back(g.between(0, 20));
    }
    for (std::uint64_t i = g.below(5); i > 0; --i) {  // a few edges from the dear side into the cheap vertices
        ends.emplace_back(g.between(first_dear, n), g.between(2, cheap + 1));
        w.push_back(g.between(0, 20));
    }
    return graph_text(a, ends, w);
}

// Weights and prices at and near 10^9 and 2^31 - 1 among small ones, on a
// tree from vertex 1 with a few edges more: a route of two such edges
// already costs more than 32 bits hold.
std::string large_costs(draw& g, int level, const bounds&) {
    const i64 size = std::min(level, top_level), n = g.between(2, 4 + size);
    ends_list ends;
    tree_and_more(g, n, static_cast<i64>(g.below(static_cast<std::uint64_t>(n))), ends);
    std::vector<i64> w, a(static_cast<std::size_t>(n));
    for (std::size_t e = 0; e < ends.size(); ++e) w.push_back(g.below(3) ? large_cost(g) : small_cost(g, size));
    const bool dear = g.below(2);
    for (i64& x : a) x = dear && g.below(4) ? large_cost(g) : small_cost(g, size);
    return graph_text(a, ends, w);
}

// Small graphs whose prices span the whole range up to the largest in
// force, vertex 1's always (its jump reaches every vertex no edge joins to
// it); the weights too in a quarter of them, up to their own largest.
std::string wide_costs(draw& g, int level, const bounds& b) {
    const i64 size = std::min(level, top_level), n = g.between(2, 5 + size / 4);
    ends_list ends;
    if (g.below(2))
        tree_and_more(g, n, static_cast<i64>(g.below(static_cast<std::uint64_t>(n + 1))), ends);
    else
        for (std::uint64_t e = g.below(static_cast<std::uint64_t>(n + 1)); e > 0; --e) ends.emplace_back(g.between(1, n), g.between(1, n));
    const bool wide_weights = g.below(4) == 0;
    std::vector<i64> w, a(static_cast<std::size_t>(n));
    for (std::size_t e = 0; e < ends.size(); ++e)
        w.push_back(wide_weights && g.below(2) ? wide_cost(g, b.hi("weight")) : g.below(2) ? large_cost(g) : small_cost(g, size));
    for (std::size_t v = 0; v < a.size(); ++v) a[v] = v == 0 || g.below(2) ? wide_cost(g, b.hi("price")) : small_cost(g, size);
    return graph_text(a, ends, w);
}

// A sparse graph of a few thousand vertices on a tree from vertex 1 with as
// many edges more.
std::string big_graph(draw& g, int level, const bounds&) {
    const i64 size = std::min(level, top_level), n = g.between(1000, 1000 + 20 * size);
    ends_list ends;
    tree_and_more(g, n, g.between(0, n), ends);
    std::vector<i64> w;
    const bool large = g.below(2);
    for (std::size_t e = 0; e < ends.size(); ++e) w.push_back(large && g.below(2) ? large_cost(g) : small_cost(g, size));
    return graph_text(prices(g, n, size), ends, w);
}

// At the format's capacity: n and m at or near the most vertices and the
// most edges in force, the edges random pairs.
std::string at_capacity(draw& g, int, const bounds& b) {
    auto near_top = [&](std::string_view q) { return std::max(b.lo(q), b.hi(q) - (g.below(2) ? 0 : g.between(0, 16))); };
    const i64 n = near_top("n"), m = near_top("m");
    ends_list ends;
    std::vector<i64> w;
    for (i64 e = 0; e < m; ++e) {
        ends.emplace_back(g.between(1, n), g.between(1, n));
        w.push_back(small_cost(g, 10));
    }
    return graph_text(prices(g, n, 10), ends, w);
}

// --- The suite's programs ----------------------------------------------------

std::string price_probe(i64 x) { return "1\n1 0\n" + std::to_string(x) + "\n"; }
std::string weight_probe(i64 x) { return "1\n1 1\n0\n1 1 " + std::to_string(x) + "\n"; }

struct graph_solved : problem::solved {
    test_case g;
    std::vector<i64> exact;
    std::string line;  // the exact line as the exact program prints it
    i64 most_price = 0, most_weight = 0;  // what a program must read of them
};

class graph_problem : public problem {
public:
    graph_problem()
        : problem("graph_jumps",
                  {{"n", "vertices", 1, most_vertices, 1, most_vertices, true},
                   {"m", "edges", 0, most_edges, 0, most_edges, true},
                   {"price", "a vertex's jump price", 0, widest_cost, 0, widest_cost},
                   {"weight", "an edge's weight", 0, widest_cost, 0, widest_cost}},
                  {{"small-multigraph", small_multigraph},
                   {"dense-graph", dense_graph},
                   {"sparse-graph", sparse_graph},
                   {"beyond-fifty", beyond_fifty},
                   {"large-costs", large_costs},
                   {"wide-costs", wide_costs, 4},
                   {"big-graph", big_graph, 0, 4},
                   {"capacity-graph", at_capacity, 0, 64}},
                  200) {}

    void write(source& s, const bounds& b, std::string_view wanted, std::string& out) const override {
        const test_case w = s.fresh() ? detail::parse_one(wanted, read_one) : test_case{};
        auto want = [&](const auto& v, std::size_t i, auto none) { return i < v.size() ? v[i] : none; };
        const i64 least_price = b.lo("price"), most_price = b.hi("price"), least_weight = b.lo("weight"), most_weight = b.hi("weight");
        test_case g;
        g.n = static_cast<i32>(s.length(b.lo("n"), b.hi("n"), w.n));
        for (i32 v = 0; v < g.n; ++v) {
            s.begin_item();
            g.a.push_back(s.pick(least_price, most_price, want(w.a, static_cast<std::size_t>(v), 0), price_kind));
            s.end_item();
        }
        s.end_list();
        const std::size_t m = s.length(b.lo("m"), b.hi("m"), static_cast<i64>(w.edges.size()));
        for (std::size_t e = 0; e < m; ++e) {
            const edge we = want(w.edges, e, edge{0, 0, 0});
            s.begin_item();
            const i64 u = s.pick(1, g.n, we.u + 1, vertex_kind), v = s.pick(1, g.n, we.v + 1, vertex_kind);
            g.edges.push_back({static_cast<i32>(u - 1), static_cast<i32>(v - 1), s.pick(least_weight, most_weight, we.w, weight_kind)});
            s.end_item();
        }
        s.end_list();
        out = workbench::graph::text(g);
    }

    std::vector<std::string> split(std::string_view input) const override {
        return detail::split_each(input, [](workbench::scan& in) { return read(in); }, [](const test_case& g) { return workbench::graph::text(g); });
    }

    std::string validate(std::string_view input, const bounds& b) const override {
        return detail::validate_each(input, [&](workbench::scan& in) {
            const i64 least_price = b.lo("price"), most_price = b.hi("price"), least_weight = b.lo("weight"), most_weight = b.hi("weight");
            const i64 n = in.i64(b.lo("n"), b.hi("n"), "n"), m = in.i64(b.lo("m"), b.hi("m"), "m");
            for (i64 v = 0; v < n; ++v) in.i64(least_price, most_price, "jump price");
            for (i64 e = 0; e < m; ++e) {
                in.i64(1, n, "edge endpoint");
                in.i64(1, n, "edge endpoint");
                in.i64(least_weight, most_weight, "weight");
            }
        });
    }

    std::unique_ptr<solved> solve(std::string_view one) const override {
        auto t = std::make_unique<graph_solved>();
        t->g = detail::parse_one(one, read_one);
        t->exact = workbench::graph::exact(t->g);
        for (i64 d : t->exact) t->line += std::to_string(d) + " ";
        t->sizes = {t->g.n, static_cast<i64>(t->g.edges.size())};
        for (const i64 a : t->g.a) t->most_price = std::max(t->most_price, a);
        for (const edge& e : t->g.edges) t->most_weight = std::max(t->most_weight, e.w);
        return t;
    }

    std::string exact(const solved& t) const override { return of(t).line; }

    workbench::check check(const solved& t, std::string_view line) const override {
        return check_answer(of(t).g, line, of(t).exact);
    }

    // Each program's largest price and weight, from its refusals of larger
    // ones ("outside 0..X", or 2^31 - 1 for a value "beyond the 32-bit
    // range").
    void prepare(const runner::options& opt) override {
        for (const std::string& p : programs) {
            if (!workbench::built(p)) continue;
            auto bound = [&](std::string (*probe)(i64)) {
                std::string err;
                std::optional<bool> top;  // the run at the top, asked first and again by the search
                auto accepts = [&](i64 x) {
                    if (x == std::numeric_limits<i64>::max() && top) return *top;
                    const workbench::outcome o = workbench::run_one(p, probe(x), opt);
                    err = o.r.err;
                    const bool yes = o.how == workbench::outcome::state::ran && o.r.status == 0 && !o.r.timed_out;
                    if (x == std::numeric_limits<i64>::max()) top = yes;
                    return yes;
                };
                i64 hint = -1;
                if (!accepts(std::numeric_limits<i64>::max())) {
                    if (const std::size_t at = err.find("outside 0.."); at != std::string::npos)
                        std::from_chars(err.data() + at + 11, err.data() + err.size(), hint);
                    else if (err.find("32-bit") != std::string::npos)
                        hint = std::numeric_limits<std::int32_t>::max();
                }
                return detail::largest_accepted(accepts, hint);
            };
            reach_[p] = {bound(price_probe), bound(weight_probe)};
        }
    }

    bool within(std::string_view program, const solved& t) const override {
        const method* m = method_of(program);
        if (m && m->quadratic && of(t).g.n > quadratic_reach) return false;
        const auto at = reach_.find(program);
        if (at == reach_.end()) return true;
        return of(t).most_price <= at->second.first && of(t).most_weight <= at->second.second;
    }

    // Exact on every graph it reads: no method of its own, and no route
    // within its bounds costs its no-route value (jumpdist_setsweep reads
    // costs well above its own).
    bool exact_program(std::string_view program) const override { return program == "jumpdist_fullscan"; }

    finding judge(std::string_view program, const solved& t, std::string_view line) const override {
        const graph_solved& s = of(t);
        const method* m = method_of(program);
        const line_judgement j = judge_line(m, s.g, line, s.line, s.exact);
        if (j.kind == line_judgement::same) return {};
        // Every program starts its distances at its no-route value, the
        // exact one too: a route that costs as much or more prints as that.
        if (j.kind == line_judgement::differ && j.capped) return {capped_reason(*m)};
        if (m && m->reason.empty()) return {"differs from the exact distances", true};
        // Chance decides only while the best choice of sources still gives
        // the exact line.
        if (j.kind == line_judgement::differ && j.explained)
            return {std::string(m->reason), false, m->routes == method::top50 && j.lowest_exact};
        return {j.kind == line_judgement::not_numbers    ? "the line is not n numbers"
                : j.kind == line_judgement::other_blanks ? "the same numbers, other blanks"
                                                         : "not explained by its method",
                true};
    }

    // The vertices with their prices, the edges with their weights; the
    // first vertex whose value differs in red with both values, and the
    // exact route to it in blue, its jump dashed. None for a large graph.
    std::string picture(const solved& t, std::string_view id, std::string_view title, const std::string* line) const override {
        const test_case& g = of(t).g;
        if (g.n > drawn_vertices || static_cast<i64>(g.edges.size()) > drawn_edges) return "";
        const std::vector<i64>& want = of(t).exact;
        std::vector<i64> got;
        i32 off = -1;
        if (line && workbench::numbers(*line, got) && got.size() == want.size())
            for (i32 v = 0; v < g.n && off < 0; ++v)
                if (got[v] != want[v]) off = v;
        const std::vector<move> path = off >= 0 ? route(g, off) : std::vector<move>{};
        std::vector<char> on_path(g.edges.size());
        for (const move& mv : path)
            if (mv.edge >= 0) on_path[static_cast<std::size_t>(mv.edge)] = 1;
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
        for (const move& mv : path)
            if (mv.edge < 0)
                s += "    " + node(mv.from) + " -- " + node(mv.to) + " [label=\"jump " + std::to_string(g.a[mv.from]) +
                     "\", style=dashed, color=blue, penwidth=2, dir=forward];\n";
        return s + "  }\n";
    }

private:
    static const graph_solved& of(const solved& t) { return static_cast<const graph_solved&>(t); }

    // A text as a Graphviz string.
    static std::string dot_quoted(std::string_view t) {
        std::string s = "\"";
        for (char c : t) {
            if (c == '"' || c == '\\') s += '\\';
            s += c;
        }
        return s + "\"";
    }

    std::map<std::string, std::pair<i64, i64>, std::less<>> reach_;  // largest price and weight
};

}  // namespace

problem& graph_jumps() {
    static graph_problem p;
    return p;
}

}  // namespace hunt
