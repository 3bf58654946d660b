// What every problem shares: its ranges in force, where its regimes stand
// in a batch, and the registry.
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <numeric>

#include "problem.hpp"
#include "problems/problems.hpp"

namespace hunt {

// The table is copied, so narrowing one bounds object leaves the problem's own table alone. With
// wide set, lo and hi are overwritten in the copy, and every later reader, narrow() included,
// looks at lo and hi only.
bounds::bounds(const std::vector<quantity>& table, bool wide) : rows_(table), wide_(wide) {
    if (wide)
        for (quantity& q : rows_) {
            q.lo = q.wide_lo;
            q.hi = q.wide_hi;
        }
}

const quantity& bounds::row(std::string_view name) const {
    for (const quantity& q : rows_)
        if (q.name == name) return q;
    throw workbench::refusal{"no quantity " + std::string(name)};  // a generator's own slip
}

void bounds::narrow(std::string_view bound) {
    const std::string shown = frame::quote(bound);
    // In "n=2..5", eq is 1 and dots is 3, so the parts are "2" and "5". A ".." ahead of the "=" is
    // refused, as the unsigned length dots - eq - 1 would wrap.
    const std::size_t eq = bound.find('='), dots = bound.find("..");
    if (eq == bound.npos || dots == bound.npos || dots < eq)
        throw workbench::usage_error{{"--bound wants NAME=MIN..MAX, found " + shown}};
    const std::string_view name = bound.substr(0, eq);
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const quantity& q) { return q.name == name; });
    if (it == rows_.end()) {
        std::vector<std::string_view> names;
        for (const quantity& q : rows_) names.push_back(q.name);
        throw workbench::usage_error{{"--bound " + shown + ": no quantity " + frame::quote(name) + "; the quantities are " +
                                      workbench::listed(names)}};
    }
    i64 v[2] = {0, 0};
    const std::string_view part[2] = {bound.substr(eq + 1, dots - eq - 1), bound.substr(dots + 2)};
    for (int k = 0; k < 2; ++k) {
        // from_chars stops at the first character it cannot use, so p must have reached the end:
        // "5x" is refused, and so is a number too large for i64, through ec.
        const auto [p, ec] = std::from_chars(part[k].data(), part[k].data() + part[k].size(), v[k]);
        if (part[k].empty() || ec != std::errc{} || p != part[k].data() + part[k].size())
            throw workbench::usage_error{{"--bound wants NAME=MIN..MAX with MIN and MAX integers, found " + shown}};
    }
    if (v[0] > v[1]) throw workbench::usage_error{{"--bound " + shown + " is empty: " + std::to_string(v[0]) + " > " + std::to_string(v[1])}};
    // The comparison is with the range in force, so repeated bounds on one quantity can only
    // shrink it: after n=2..10, n=1..5 is refused. The row changes only once every check has
    // passed.
    if (v[0] < it->lo || v[1] > it->hi)
        throw workbench::usage_error{{"--bound " + shown + " is outside the format's range of " + std::string(name) + ", " +
                                      std::to_string(it->lo) + ".." + std::to_string(it->hi)}};
    it->lo = v[0];
    it->hi = v[1];
}

std::string bounds::text() const {
    std::string s;
    for (const quantity& q : rows_)
        s += (s.empty() ? "" : ", ") + std::string(q.name) + " " + std::to_string(q.lo) + ".." + std::to_string(q.hi);
    return s;
}

// name is kept as a view, so the text behind it must outlive the problem.
problem::problem(std::string_view name, std::vector<quantity> table, std::vector<regime> regimes, std::size_t batch)
    : name(name), table(std::move(table)), regimes(std::move(regimes)), batch(batch) {
    programs = workbench::find_problem(name).programs;
}

// The result depends on b and at alone. With a batch of 10, one regime with last = 2 and one with
// every = 3, test cases 8 and 9 go to the first, and test case 7 goes to the second in batches 2,
// 5, 8 and so on. The last counts together must fit in the batch, or end wraps.
std::size_t problem::regime_of(std::size_t b, std::size_t at) const {
    // From the end of the batch: the regimes that close every batch, then
    // those of every few batches, one test case each; the others in turn.
    std::size_t end = batch;
    for (std::size_t r = 0; r < regimes.size(); ++r)
        if (regimes[r].last && !regimes[r].every) {
            if (at >= end - regimes[r].last) return r;
            end -= regimes[r].last;
        }
    for (std::size_t r = 0; r < regimes.size(); ++r)
        if (regimes[r].every) {
            if (b % regimes[r].every == regimes[r].every - 1 && at == end - 1) return r;
            // The place is set aside in every batch, due or not, so the next such regime keeps a
            // fixed position; when not due, the place falls to the regimes in turn.
            --end;
        }
    std::vector<std::size_t> turns;
    for (std::size_t r = 0; r < regimes.size(); ++r)
        if (!regimes[r].last && !regimes[r].every) turns.push_back(r);
    // Counting across batches carries the rotation on: with a batch of 10 and three regimes in
    // turn, batch 1 starts at 10 % 3 = 1. At least one regime must stand in turn.
    return turns[(b * batch + at) % turns.size()];
}

std::vector<std::string> problem::answers(const workbench::outcome& o, const std::vector<const solved*>& tests) const {
    std::vector<std::string> out;
    for (std::string_view l : workbench::answer_lines(o, tests.size())) out.emplace_back(l);
    return out;
}

std::string problem::size(const solved& t) const {
    const std::vector<i64>& v = t.sizes;
    std::string s;
    std::size_t k = 0;
    // k moves only on counting quantities, which pairs sizes with them in table order.
    for (const quantity& q : table)
        if (q.counts && k < v.size()) s += (s.empty() ? "" : ", ") + std::string(q.name) + " = " + std::to_string(v[k++]);
    return s;
}

std::string batch_input(const std::vector<std::string>& tests) {
    std::string s = std::to_string(tests.size()) + "\n";
    // Nothing is put between the texts, so each must bring its own final newline.
    for (const std::string& t : tests) s += t;
    return s;
}

namespace detail {

// The order of the runs is the order of preference. Later runs overlap earlier ones, and the find
// keeps each byte at its first place.
const std::vector<char>& alphabet() {
    static const std::vector<char> all = [] {
        std::vector<char> a;
        auto run = [&](int from, int to) {
            for (int c = from; c <= to; ++c)
                if (word_byte(c) && std::find(a.begin(), a.end(), static_cast<char>(c)) == a.end()) a.push_back(static_cast<char>(c));
        };
        run('a', 'z');
        run('0', '9');
        run('A', 'Z');
        run('!', '~');
        run(1, 0xff);
        return a;
    }();
    return all;
}

// The inverse of alphabet(); a byte outside it gives 0, just as the first entry does.
std::size_t index_in_alphabet(char c) {
    static const std::array<std::size_t, 256> at = [] {
        std::array<std::size_t, 256> a{};
        for (std::size_t i = 0; i < alphabet().size(); ++i) a[static_cast<unsigned char>(alphabet()[i])] = i;
        return a;
    }();
    return at[static_cast<unsigned char>(c)];
}

// accepts must hold up to some value and fail beyond it. A right hint settles it in three calls;
// otherwise the range is halved, and -1 means that even 0 is refused.
i64 largest_accepted(const std::function<bool(i64)>& accepts, i64 hint) {
    constexpr i64 top = std::numeric_limits<i64>::max();
    if (accepts(top)) return top;
    if (hint >= 0 && hint < top && accepts(hint) && !accepts(hint + 1)) return hint;
    i64 lo = -1, hi = top;  // lo accepted (or -1), hi refused
    // Written without hi - lo, which would overflow at the start, where lo is -1 and hi the
    // largest i64.
    while (hi - 1 > lo) {
        const i64 mid = std::midpoint(lo, hi);
        (accepts(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace detail

const std::vector<problem*>& problems() {
    // Built on the first call, from addresses of objects that live elsewhere; the list owns none
    // of them.
    static const std::vector<problem*> all = {&graph_jumps(), &permutation(), &letter_collapse(), &top_solvers()};
    return all;
}

problem& find_problem(std::string_view name) {
    return *workbench::find_named(problems(), name, [](const problem* p) { return p->name; }, "problem");
}

}  // namespace hunt
