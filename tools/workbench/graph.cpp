// The graph problem: every program's line against the exact answer of
// jumpdist_setsweep, and for each difference whether the program's own way
// of reading the routes accounts for it.
#include "graph.hpp"

#include <algorithm>
#include <functional>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "answer_reader.hpp"
#include "contestants.hpp"
#include "workbench.hpp"

namespace workbench {
namespace graph {
namespace {

// Distances of the models stop here, where costs of 64 bits saturate: every
// vertex is in reach of vertex 1 (an edge from it or its jump), no cheaper
// than the largest cost, so the distances below it are exact.
constexpr i64 far = INT64_MAX;

// In order: the program, the number it prints for no route, which routes it considers, which of
// parallel edges it keeps, and the reason reported for its differences. An empty reason makes
// judge_line leave out the comparison with the model.
const method all_methods[] = {
    {"jumpdist_setsweep", 2500000000000000000, method::exact, keep::all, ""},
    {"jumpdist_fullscan", 9187201950435737471, method::exact, keep::all, "", true},
    {"jumpdist_top50", 10000000000000000, method::top50, keep::all, "jumps only from 51 sources"},
    {"jumpdist_matrix", 10000000000000000, method::exact, keep::last, "only the last of parallel edges counts", true},
    {"jumpdist_edgeonly", 10000000000000000, method::edges_only, keep::all, "no jump taken into account"},
    {"jumpdist_sortedsweep", 10000000000000000, method::exact, keep::first, "only the first of parallel edges counts"},
};

using adjacency = std::vector<std::vector<std::pair<i32, i64>>>;

// Lowers `d` by Dijkstra over the edges from every finite label at once.
// O((n + m) log n).
void dijkstra(const adjacency& adj, std::vector<i64>& d) {
    using item = std::pair<i64, i32>;
    // Every finite label is a starting point, so the same search serves from vertex 1 alone and
    // again from the labels the jumps leave behind.
    std::priority_queue<item, std::vector<item>, std::greater<>> q;
    for (i32 v = 0; v < static_cast<i32>(d.size()); ++v)
        if (d[v] < far) q.emplace(d[v], v);
    while (!q.empty()) {
        auto [dv, v] = q.top();
        q.pop();
        // A vertex is queued anew each time its label drops; an entry that no longer matches the
        // label is stale and is passed over.
        if (dv != d[v]) continue;
        for (auto [u, w] : adj[v]) {
            // Comparing with far - dv avoids the overflow dv + w could have. A saturated cost
            // equals far and is never below a label, so it is never queued and dv stays below far.
            const i64 c = w >= far - dv ? far : dv + w;
            if (c < d[u]) {
                d[u] = c;
                q.emplace(c, u);
            }
        }
    }
}

// The model's distances as the program prints them.
std::vector<i64> printed(std::vector<i64> d, i64 none) {
    // A program cannot tell a route as long as its no-route value from no route: with none =
    // 10^16, a distance of 3 * 10^16 becomes 10^16.
    for (i64& x : d)
        if (x >= none || x >= far) x = none;
    return d;
}

}  // namespace

// Null for a program without a row, contestants among them; judge_line then reports the difference
// without looking for a reason.
const method* method_of(std::string_view program) {
    for (const method& m : all_methods)
        if (m.program == program) return &m;
    return nullptr;
}

// Two searches around a sweep of the sources in order of distance plus
// price, each handing its value to the vertices not yet handed one that are
// not its neighbours.
std::vector<i64> least(const test_case& g, keep rule, const std::vector<char>* sources) {
    // A null `sources` means edges alone, an empty vector lets every vertex jump, and otherwise
    // the flags say which may. Without vertices there is no d[0] to start from.
    const i32 n = g.n;
    if (n == 0) return {};
    std::vector<edge> kept = g.edges;
    if (rule != keep::all) {
        // The key ignores direction, so 1 2 and 2 1 are parallel. The sort must be stable, as
        // first and last mean input order: for 1 2 of weight 5, then 2 1 of weight 3, keep::first
        // leaves 5 and keep::last leaves 3.
        auto key = [](const edge& e) { return std::pair(std::min(e.u, e.v), std::max(e.u, e.v)); };
        std::stable_sort(kept.begin(), kept.end(), [&](const edge& x, const edge& y) { return key(x) < key(y); });
        std::vector<edge> one;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const bool first_of_run = i == 0 || key(kept[i - 1]) != key(kept[i]);
            const bool last_of_run = i + 1 == kept.size() || key(kept[i + 1]) != key(kept[i]);
            if (rule == keep::first ? first_of_run : last_of_run) one.push_back(kept[i]);
        }
        kept = std::move(one);
    }
    adjacency adj(static_cast<std::size_t>(n));
    for (const edge& e : kept) {
        adj[e.u].emplace_back(e.v, e.w);
        if (e.u != e.v) adj[e.v].emplace_back(e.u, e.w);
    }
    std::vector<i64> d(static_cast<std::size_t>(n), far);
    d[0] = 0;
    dijkstra(adj, d);
    if (!sources) return d;

    // Sorted neighbours let the sweep walk them beside the ordered set with one index that only
    // moves forward.
    std::vector<std::vector<i32>> near(static_cast<std::size_t>(n));
    for (i32 v = 0; v < n; ++v) {
        for (auto [u, w] : adj[v]) near[v].push_back(u);
        std::sort(near[v].begin(), near[v].end());
    }
    auto value = [&](i32 s) { return g.a[s] >= far - d[s] ? far : d[s] + g.a[s]; };
    std::vector<i32> order;
    for (i32 v = 0; v < n; ++v)
        if ((sources->empty() || (*sources)[v]) && d[v] < far) order.push_back(v);
    // With the cheapest source first, the first value a vertex is handed is its least, so it can
    // be dropped from the set at once. Each step of the sweep either drops a vertex or meets a
    // neighbour, which bounds all steps by O(n + m).
    std::sort(order.begin(), order.end(), [&](i32 x, i32 y) { return std::pair(value(x), x) < std::pair(value(y), y); });
    std::vector<i64> label = d;
    std::set<i32> remaining;
    for (i32 v = 0; v < n; ++v) remaining.insert(remaining.end(), v);
    for (i32 s : order) {
        const i64 c = value(s);
        std::size_t j = 0;
        for (auto it = remaining.begin(); it != remaining.end();) {
            while (j < near[s].size() && near[s][j] < *it) ++j;
            // It stays in the set for a later source. With one edge 1 2 of weight 5 and prices 10,
            // 1 and 20, vertex 2 comes first with value 6: it hands 6 to vertex 3 and passes over
            // vertex 1, which source 1 then drops with its label still 0.
            if (j < near[s].size() && near[s][j] == *it) {
                ++it;  // a neighbour: no jump to it
                continue;
            }
            label[*it] = std::min(label[*it], c);
            it = remaining.erase(it);
        }
    }
    // The labels now include one jump at most, and this search adds the edges after it. No second
    // sweep follows, so no route has two jumps.
    dijkstra(adj, label);
    return label;
}

// Gives the lowest and the highest number the method can print for each vertex; the two are equal
// unless ties leave its choice of sources open.
std::pair<std::vector<i64>, std::vector<i64>> range_of(const method& m, const test_case& g) {
    if (m.routes == method::edges_only) {
        auto d = printed(least(g, m.edges, nullptr), m.none);
        return {d, d};
    }
    const std::vector<char> every;
    // With 50 vertices or fewer every one is among the 50 lowest, and the selection below needs at
    // least 50 prices.
    if (m.routes == method::exact || g.n <= 50) {
        auto d = printed(least(g, m.edges, &every), m.none);
        return {d, d};
    }
    // Vertex 1 and the 50 lowest prices; ties at the 50th price are broken
    // at random, so every vertex below it is a source, and any at it may be.
    std::vector<i64> prices = g.a;
    std::nth_element(prices.begin(), prices.begin() + 49, prices.end());
    const i64 p50 = prices[49];
    std::vector<char> sure(g.n), may(g.n);
    for (i32 v = 0; v < g.n; ++v) {
        // With 49 prices of 1 and three of 2, p50 is 2: the 49 are sure, and all 52 may be
        // sources. Vertex 1 is in both sets whatever its price.
        sure[v] = v == 0 || g.a[v] < p50;
        may[v] = v == 0 || g.a[v] <= p50;
    }
    // More sources can only shorten routes, so the larger set gives the lower bound and comes
    // first.
    return {printed(least(g, m.edges, &may), m.none), printed(least(g, m.edges, &sure), m.none)};
}

line_judgement judge_line(const method* m, const test_case& g, std::string_view line, std::string_view exact_line,
                          const std::vector<i64>& exact) {
    line_judgement j;
    if (line == exact_line) return j;
    std::vector<i64> got;
    if (!numbers(line, got) || got.size() != std::size_t(g.n)) {
        j.kind = line_judgement::not_numbers;
        return j;
    }
    // The count is raised only at a mismatch, and its old value of 0 marks the first one.
    for (std::size_t v = 0; v < got.size(); ++v)
        if (got[v] != exact[v] && j.differing++ == 0) j.first = v;
    if (j.differing == 0) {
        j.kind = line_judgement::other_blanks;
        return j;
    }
    j.kind = line_judgement::differ;
    j.got = got[j.first];
    j.want = exact[j.first];
    if (m) {
        j.capped = true;
        // Every number must fit, not just those that differ: with none = 10^16 an exact 2 * 10^16
        // must read 10^16, and an exact 7 must read 7.
        for (std::size_t v = 0; v < got.size() && j.capped; ++v) j.capped = got[v] == std::min(exact[v], m->none);
    }
    if (m && !m->reason.empty()) {
        const auto [lo, hi] = range_of(*m, g);
        j.lowest_exact = lo == exact;
        j.explained = true;
        // Each vertex is held to its own range; where the bounds are equal this asks for the
        // model's very number.
        for (std::size_t v = 0; v < got.size() && j.explained; ++v) j.explained = lo[v] <= got[v] && got[v] <= hi[v];
    }
    return j;
}

std::vector<i64> exact(const test_case& g) {
    const std::vector<char> every;
    return least(g, keep::all, &every);
}

// Dijkstra over (vertex, jumped yet), each state's way in kept.
std::vector<move> route(const test_case& g, i32 to) {
    // State s is vertex s % n, with s / n telling whether the jump is spent, so 2n states cover
    // both. The table of joined pairs takes n * n bytes, and trying the jumps takes O(n) for each
    // vertex reached without one.
    const auto n = static_cast<std::size_t>(g.n);
    auto add = [](i64 a, i64 b) { return b >= far - a ? far : a + b; };
    std::vector<std::vector<std::pair<i32, i64>>> adj(n);  // neighbour, edge index
    std::vector<std::vector<char>> joined(n, std::vector<char>(n));
    for (std::size_t e = 0; e < g.edges.size(); ++e) {
        const edge& x = g.edges[e];
        // The edge's index is kept instead of its weight, so that a move can name which of several
        // parallel edges it took.
        adj[x.u].emplace_back(x.v, static_cast<i64>(e));
        if (x.u != x.v) adj[x.v].emplace_back(x.u, static_cast<i64>(e));
        joined[x.u][x.v] = joined[x.v][x.u] = 1;
    }
    std::vector<i64> d(2 * n, far);
    std::vector<move> way(2 * n, {-1, -1, -1});
    using item = std::pair<i64, std::size_t>;
    std::priority_queue<item, std::vector<item>, std::greater<>> q;
    d[0] = 0;
    q.emplace(0, 0);
    while (!q.empty()) {
        const auto [ds, s] = q.top();
        q.pop();
        if (ds != d[s]) continue;
        const auto v = static_cast<i32>(s % n);
        const std::size_t layer = s / n;
        auto reach = [&, ds = ds](std::size_t t, i64 c, move m) {
            if (c < d[t]) {
                d[t] = c;
                way[t] = m;
                q.emplace(c, t);
            }
        };
        for (auto [u, e] : adj[v]) reach(layer * n + u, add(ds, g.edges[e].w), {v, u, e});
        // A jump leads only from the first layer to the second, which limits a route to one. It
        // costs the price of the vertex it leaves and goes neither to a neighbour nor to itself.
        if (layer == 0)
            for (i32 x = 0; x < g.n; ++x)
                if (!joined[v][x] && x != v) reach(n + x, add(ds, g.a[v]), {v, x, -1});
    }
    // On a tie the route without a jump wins.
    std::size_t s = d[n + to] < d[to] ? n + to : to;
    std::vector<move> moves;
    while (s != 0) {
        const move m = way[s];
        if (m.from < 0) return {};  // beyond what 64 bits hold
        moves.push_back(m);
        // A jump came from the first layer, an edge from the same one. With n = 5 and s = 7, an
        // edge from vertex index 3 leads back to state 8, a jump from there to state 3.
        s = (m.edge < 0 ? 0 : s / n * n) + static_cast<std::size_t>(m.from);
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
}

// Compares numbers, not text, so other blanks are no fault. For 0 7 9 against 0 5 9 the reason is
// "vertex 2: 7, exact 5".
check check_answer(const test_case& g, std::string_view line, const std::vector<i64>& want) {
    std::vector<i64> got;
    if (!numbers(line, got)) return {check::not_an_answer, "a token that is not a 64-bit integer"};
    if (got.size() != want.size())
        return {check::not_an_answer, std::to_string(got.size()) + " numbers for n = " + std::to_string(g.n)};
    std::vector<i64> off;
    for (std::size_t v = 0; v < got.size(); ++v)
        if (got[v] != want[v]) off.push_back(static_cast<i64>(v));
    if (off.empty()) return {};
    const std::size_t v = static_cast<std::size_t>(off[0]);
    std::string why = "vertex " + std::to_string(v + 1) + ": " + std::to_string(got[v]) + ", exact " + std::to_string(want[v]);
    if (off.size() > 1) why += " (" + std::to_string(off.size()) + " vertices differ)";
    return {check::wrong, why};
}

std::string capped_reason(const method& m) {
    return "routes of " + std::to_string(m.none) + " or more print the no-route value";
}

test_case read_one(scan& in) {
    test_case g;
    g.n = static_cast<i32>(in.i64(0, max_n, "n"));
    const i64 m = in.i64(0, INT32_MAX, "m");
    // The reservations are capped at 65536 entries, since a count is read before its tokens: a
    // large m on a short input must not claim memory for edges that never come.
    g.a.reserve(std::min<i32>(g.n, 1 << 16));
    for (i32 i = 0; i < g.n; ++i) g.a.push_back(in.i64(0, max_cost, "jump price"));
    g.edges.reserve(static_cast<std::size_t>(std::min<i64>(m, 1 << 16)));
    for (i64 e = 0; e < m; ++e) {
        // Endpoints count from 1 in the input and from 0 in the graph; text adds the 1 back.
        const auto u = static_cast<i32>(in.i64(1, g.n, "edge endpoint") - 1);
        const auto v = static_cast<i32>(in.i64(1, g.n, "edge endpoint") - 1);
        g.edges.push_back({u, v, in.i64(0, max_cost, "weight")});
    }
    return g;
}

std::vector<test_case> read(scan& in) { return each_case(in, read_one); }

std::string text(const test_case& g) {
    std::string s = std::to_string(g.n) + " " + std::to_string(g.edges.size()) + "\n";
    // The line break comes with the last price, so n = 0 writes no line of prices at all.
    for (i32 v = 0; v < g.n; ++v) s += std::to_string(g.a[v]) + (v + 1 < g.n ? " " : "\n");
    for (const edge& e : g.edges)
        s += std::to_string(e.u + 1) + " " + std::to_string(e.v + 1) + " " + std::to_string(e.w) + "\n";
    return s;
}

}  // namespace graph

namespace {

using namespace graph;

// Every program's line against the exact one, test case by test case; of
// the differences, the first ten per program are kept for the report.
class graph_judge : public measure {
public:
    graph_judge(std::size_t cases, const std::vector<outcome>& runs)
        : cases_(cases), mi_(find(runs, measure_program)), per_(runs.size()), contestants_(cases, runs) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Contestants are left out here because contestants_ reads their lines itself; reading
            // them in both places would take two lines for one test case.
            per_[i].ran = runs[i].how == outcome::state::ran && !contestants_.has(i);
            per_[i].m = method_of(runs[i].program);
        }
    }

    void read(scan& in) override {
        g_ = read_one(in);
        // Emptied so that the distances of the test case before are not used for this one; judge
        // relies on read having been called first.
        exact_.clear();
    }

    void judge(std::vector<answer_reader>& outs) override {
        ++k_;
        std::string exact_line;
        // The exact program's line is taken before the others, whatever its place among the runs,
        // as they are compared with it.
        const bool have_exact = mi_ < outs.size() && outs[mi_].line(exact_line);
        std::vector<i64> exact;
        const bool exact_ok = have_exact && numbers(exact_line, exact) && exact.size() == std::size_t(g_.n);
        exact_answered_ += have_exact;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            // A line is taken even when there is no exact one to compare, which keeps each reader
            // at the current test case. That is why answered can exceed compared.
            if (i == mi_ || !per_[i].ran || !outs[i].line(line_)) continue;
            ++per_[i].answered;
            if (!have_exact) continue;
            ++per_[i].compared;
            // An exact line that is not n numbers gives nothing to measure by, so a differing line
            // is then not counted as a difference.
            if (line_ == exact_line || !exact_ok) continue;
            // Finding a reason may run the model's searches, so it is done for the ten kept
            // differences alone; later ones are just counted.
            if (++per_[i].differ <= shown) per_[i].found.push_back(difference(per_[i].m, line_, exact_line, exact));
        }
        if (contestants_.any())
            contestants_.judge(outs, k_, [&](std::string_view line) {
                // Computed at most once per test case, and only when a contestant has answered it.
                // It does not depend on the exact program's line, so contestants are judged even
                // where that is absent.
                if (exact_.size() != std::size_t(g_.n)) exact_ = graph::exact(g_);
                return check_answer(g_, line, exact_);
            });
    }

    std::string finish(std::vector<outcome>& runs) override {
        std::string s = "Exact answer: " + std::string(measure_program);
        if (exact_answered_ < cases_)
            s += " answered " + std::to_string(exact_answered_) + " of " + std::to_string(cases_) +
                 " test cases; only those are compared";
        s += ".\n";
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // For a contestant this sets 0, which contestants_.finish replaces below; it has to
            // run after this loop.
            runs[i].answered = i == mi_ ? exact_answered_ : per_[i].answered;
            if (i == mi_ || !per_[i].ran) continue;
            const one& p = per_[i];
            runs[i].differ = std::to_string(p.differ);
            s += differences(runs[i].program, p.compared, p.differ, p.found);
        }
        const std::string theirs = contestants_.finish(runs, "the workbench's exact distances");
        return theirs.empty() ? s : s + "\n" + theirs;
    }

private:
    static constexpr std::size_t shown = 10;

    struct one {
        bool ran = false;
        const method* m = nullptr;
        std::size_t answered = 0, compared = 0, differ = 0;
        std::vector<std::string> found;
    };

    // How `line`, a method's line for the current test case, differs from
    // the exact one.
    std::string difference(const method* m, std::string_view line, std::string_view exact_line,
                           const std::vector<i64>& exact) const {
        const line_judgement j = judge_line(m, g_, line, exact_line, exact);
        std::string d = "  test case " + std::to_string(k_) + ": ";
        if (j.kind == line_judgement::not_numbers) return d + "the line is not " + std::to_string(g_.n) + " numbers";
        if (j.kind == line_judgement::other_blanks) return d + "the same numbers, other blanks";
        auto value_text = [](i64 x, i64 nr) { return std::to_string(x) + (x == nr ? " (no route)" : ""); };
        d += std::to_string(j.differing) + " of " + std::to_string(g_.n) +
             (j.differing == 1 ? " vertices differs; vertex " : " vertices differ; vertex ") +
             std::to_string(j.first + 1) + ": " + value_text(j.got, m ? m->none : -1) + ", exact " +
             value_text(j.want, method_of(measure_program)->none) + "; ";
        // The no-route value is tried first as the simpler reason. Both flags are set only when m
        // is not null, so m can be read here.
        return d + (j.capped      ? capped_reason(*m)
                    : j.explained ? std::string(m->reason)
                                  : "not explained by its method");
    }

    std::size_t cases_, mi_;
    std::vector<one> per_;
    contestant_rows contestants_;
    test_case g_;
    std::vector<i64> exact_;  // of g_, once a contestant needs them
    std::size_t k_ = 0, exact_answered_ = 0;
    std::string line_;
};

}  // namespace

// The judge keeps no reference to `runs`, but its tallies go by position, so finish must be given
// the runs in the same order.
std::unique_ptr<measure> graph_measure(std::size_t cases, const std::vector<outcome>& runs) {
    return std::make_unique<graph_judge>(cases, runs);
}

}  // namespace workbench
