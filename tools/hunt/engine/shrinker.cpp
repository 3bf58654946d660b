#include "shrinker.hpp"

#include <algorithm>
#include <map>

namespace hunt {

std::vector<u64> lower(u64 x) {
    std::vector<u64> out;
    auto add = [&](u64 y) {
        if (y < x && std::find(out.begin(), out.end(), y) == out.end()) out.push_back(y);
    };
    add(0);
    add(1);
    add(x / 2);
    for (u64 d = x / 4; d > 1; d /= 2) add(x - d);
    add(x - 1);
    return out;
}

namespace {

// A record with more draws than this skips the passes of a candidate per
// draw: each candidate is as long as the record.
constexpr std::size_t fine_limit = 4096;
// A list longer than this loses no single item at a time, only chunks of
// at least a 64th of it.
constexpr std::size_t single_cut_limit = 4096;
constexpr std::size_t coarsest = 64;
// At most this many distinct values are lowered together in one pass.
constexpr std::size_t equal_groups = 32;

using edit = std::function<std::vector<u64>()>;

// What the passes read of the current record, made once per pass: its
// lists (for each draw that holds a list's length, its items in order) and
// the nonzero draws of each kind of value. The candidates refer to it.
struct context {
    const record& r;
    std::map<std::uint32_t, std::vector<record::item>> lists;
    std::map<label, std::vector<std::size_t>> kinds;

    explicit context(const record& rec) : r(rec) {
        for (const record::item& it : r.items) lists[it.count].push_back(it);
        for (auto& [count, items] : lists)
            std::sort(items.begin(), items.end(), [](const record::item& a, const record::item& b) { return a.begin < b.begin; });
        for (std::size_t i = 0; i < r.values.size(); ++i)
            if (r.values[i] != 0 && r.labels[i] >= labels::first_kind) kinds[r.labels[i]].push_back(i);
    }
};

// `r` without items [from, to) of a list, its length lowered by as many.
std::vector<u64> cut(const record& r, std::uint32_t count, const std::vector<record::item>& items, std::size_t from,
                     std::size_t to) {
    std::vector<u64> v;
    v.reserve(r.values.size());
    const std::uint32_t a = items[from].begin, b = items[to - 1].end;
    v.insert(v.end(), r.values.begin(), r.values.begin() + a);
    v.insert(v.end(), r.values.begin() + b, r.values.end());
    // The length's draw stands before its items.
    v[count] -= to - from;
    return v;
}

// The candidates of one pass over `r`, in order.
using pass = void (*)(const context& c, std::vector<edit>& out);

// `r` without the last items of several lists at once: of each list
// (its length's draw, its items, how many stay), the items from `keep` on.
struct tail_cut {
    std::uint32_t count;
    const std::vector<record::item>* items;
    std::size_t keep;
};
std::vector<u64> cut_tails(const record& r, const std::vector<tail_cut>& cuts) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> gone;  // draw ranges
    std::vector<u64> v = r.values;
    for (const tail_cut& c : cuts) {
        const std::size_t len = c.items->size();
        if (c.keep >= len) continue;
        gone.emplace_back((*c.items)[c.keep].begin, c.items->back().end);
        v[c.count] -= len - c.keep;
    }
    std::sort(gone.begin(), gone.end());
    std::vector<u64> out;
    out.reserve(v.size());
    std::size_t at = 0;
    for (const auto& [a, b] : gone) {
        if (a < at) continue;  // within a range cut already
        out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(at), v.begin() + a);
        at = b;
    }
    out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return out;
}

// Lowers the lists' lengths, cutting their last items: first every list
// but the longest to its shortest at once (the text before every record of
// a log, a graph's edges); then each list to its shortest in turn, the
// longest first; then each by the lengths below it, the shortest first.
void truncate(const context& c, std::vector<edit>& out) {
    const record& r = c.r;
    struct list_of {
        std::uint32_t count;
        const std::vector<record::item>* items;
        std::size_t most;  // items that may go
    };
    std::vector<list_of> lists;
    for (const auto& [count, items] : c.lists)
        lists.push_back({count, &items, static_cast<std::size_t>(std::min<u64>(r.values[count], items.size()))});
    std::stable_sort(lists.begin(), lists.end(), [](const list_of& a, const list_of& b) { return a.items->size() > b.items->size(); });
    std::vector<tail_cut> rest;
    for (std::size_t k = 1; k < lists.size(); ++k)
        if (lists[k].most > 0) rest.push_back({lists[k].count, lists[k].items, lists[k].items->size() - lists[k].most});
    if (rest.size() > 1) out.push_back([&r, rest] { return cut_tails(r, rest); });
    auto cut_to = [&](const list_of& l, u64 keep) {
        out.push_back([&r, l, keep] { return cut_tails(r, {{l.count, l.items, static_cast<std::size_t>(keep)}}); });
    };
    for (const list_of& l : lists)
        if (l.most > 0) cut_to(l, l.items->size() - l.most);
    for (const list_of& l : lists) {
        const u64 len = l.items->size();
        for (const u64 keep : lower(len))
            if (len - keep <= l.most && keep != len - l.most) cut_to(l, keep);
    }
}

// Cuts chunks of each list: halves, quarters, ... down to single items
// where the list is short, to a 64th of it where it is long.
void cut_chunks(const context& c, std::vector<edit>& out) {
    const record& r = c.r;
    for (const auto& [count, items] : c.lists) {
        const std::size_t len = items.size(), most = static_cast<std::size_t>(std::min<u64>(r.values[count], len));
        const std::size_t finest = len <= single_cut_limit ? 1 : std::max<std::size_t>(1, len / coarsest);
        for (std::size_t size = len / 2; size >= finest && size >= 1; size /= 2) {
            if (size > most) continue;
            for (std::size_t from = 0; from + size <= len; from += size)
                out.push_back([&r, count, &items = items, from, size] { return cut(r, count, items, from, from + size); });
            if (size == 1) break;
        }
    }
}

// Lowers every value of a kind to 0 at once (every price, every swap of a
// permutation); shifts them all down by one amount, so that their
// differences stay (the word \x80\x81 becomes ab); and halves them all.
void shift_kinds(const context& c, std::vector<edit>& out) {
    const record& r = c.r;
    for (const auto& [kind, at] : c.kinds) {
        if (at.size() > 1)
            out.push_back([&r, &at = at] {
                std::vector<u64> v = r.values;
                for (std::size_t i : at) v[i] = 0;
                return v;
            });
        u64 least = UINT64_MAX;
        for (std::size_t i : at) least = std::min(least, r.values[i]);
        for (const u64 to : lower(least))
            out.push_back([&r, &at = at, d = least - to] {
                std::vector<u64> v = r.values;
                for (std::size_t i : at) v[i] -= d;
                return v;
            });
        if (at.size() > 1)
            out.push_back([&r, &at = at] {
                std::vector<u64> v = r.values;
                for (std::size_t i : at) v[i] /= 2;
                return v;
            });
    }
}

// Lowers the equal values of a kind together: a participant's number in
// every record of it.
void lower_equal(const context& c, std::vector<edit>& out) {
    const record& r = c.r;
    std::map<std::pair<label, u64>, std::vector<std::size_t>> same;
    for (const auto& [kind, at] : c.kinds)
        for (std::size_t i : at) same[{kind, r.values[i]}].push_back(i);
    // The largest groups first, as many as are tried: those lowered
    // together save the most.
    std::vector<std::pair<u64, const std::vector<std::size_t>*>> groups;
    for (const auto& [key, at] : same)
        if (at.size() > 1 && key.second > 0) groups.emplace_back(key.second, &at);
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second->size() > b.second->size(); });
    if (groups.size() > equal_groups) groups.resize(equal_groups);
    for (const auto& [value, group] : groups)
        for (const u64 to : lower(value))
            out.push_back([&r, at = *group, to] {
                std::vector<u64> v = r.values;
                for (std::size_t i : at) v[i] = to;
                return v;
            });
}

// Lowers one value at a time.
void lower_each(const context& c, std::vector<edit>& out) {
    const record& r = c.r;
    if (r.values.size() > fine_limit) return;
    for (std::size_t i = 0; i < r.values.size(); ++i)
        for (const u64 to : lower(r.values[i]))
            out.push_back([&r, i, to] {
                std::vector<u64> v = r.values;
                v[i] = to;
                return v;
            });
}

constexpr pass passes[] = {truncate, cut_chunks, shift_kinds, lower_equal, lower_each};

// How many candidates are asked about at once: one after a step was
// taken (the next one often keeps the finding too, and the rest of a wide
// window would run for nothing), twice as many after each window that
// held none, up to `most`. The first that keeps it wins whatever the
// windows, so they change the time alone.
class widening {
public:
    explicit widening(std::size_t most) : most_(std::max<std::size_t>(1, most)) {}
    std::size_t now() const { return now_; }
    void kept() { now_ = 1; }
    void lost() { now_ = std::min(most_, 2 * now_); }

private:
    std::size_t most_, now_ = 1;
};

}  // namespace

record shrink_record(record r, shrink_target& t, std::size_t window, shrink_count& count) {
    widening w(window);
    for (bool changed = true; changed;) {
        changed = false;
        for (pass p : passes) {
            // A pass goes on, on every record it leads to, from where its
            // last step was found: its candidates before that one lost the
            // finding a moment ago, and most still do. The passes run again
            // until none takes a step, so nothing is passed over for good.
            std::size_t from = 0;
            for (bool again = true; again;) {
                again = false;
                const context ctx(r);
                std::vector<edit> edits;
                p(ctx, edits);
                for (std::size_t at = std::min(from, edits.size()), size = 0; at < edits.size() && !again; at += size) {
                    if (t.stop()) {
                        count.complete = false;
                        return r;
                    }
                    size = w.now();
                    std::vector<std::vector<u64>> cands;
                    for (std::size_t k = at; k < std::min(edits.size(), at + size); ++k) cands.push_back(edits[k]());
                    const std::size_t won = t.first_keeping(cands);
                    // Counted as one at a time would have: up to the winner.
                    count.tried += std::min(cands.size(), won + 1);
                    if (won >= cands.size()) {
                        w.lost();
                        continue;
                    }
                    w.kept();
                    from = at + won;
                    r = t.replay(cands[won]);
                    ++count.steps;
                    t.stepped(r);
                    again = changed = true;
                }
            }
        }
    }
    return r;
}

std::vector<std::size_t> shrink_list(std::size_t n,
                                     const std::function<std::size_t(const std::vector<std::vector<std::size_t>>&)>& first_keeping,
                                     std::size_t window, const std::function<bool()>& stop, shrink_count& count) {
    widening w(window);
    std::vector<std::size_t> kept(n);
    for (std::size_t i = 0; i < n; ++i) kept[i] = i;
    // Cut chunks of 1/2, 1/4, ... of what is kept, down to single items;
    // after a cut the same size is tried again from the start.
    for (std::size_t size = kept.size() / 2; size >= 1 && kept.size() > 1;) {
        std::vector<std::vector<std::size_t>> cands;
        for (std::size_t from = 0; from < kept.size(); from += size) {
            std::vector<std::size_t> c(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(from));
            c.insert(c.end(), kept.begin() + static_cast<std::ptrdiff_t>(std::min(kept.size(), from + size)), kept.end());
            if (!c.empty()) cands.push_back(std::move(c));
        }
        bool cut = false;
        for (std::size_t at = 0, take = 0; at < cands.size() && !cut; at += take) {
            if (stop()) {
                count.complete = false;
                return kept;
            }
            take = w.now();
            const std::vector<std::vector<std::size_t>> part(cands.begin() + static_cast<std::ptrdiff_t>(at),
                                                             cands.begin() + static_cast<std::ptrdiff_t>(std::min(cands.size(), at + take)));
            const std::size_t won = first_keeping(part);
            count.tried += std::min(part.size(), won + 1);
            if (won < part.size()) {
                kept = part[won];
                ++count.steps;
                cut = true;
                w.kept();
            } else {
                w.lost();
            }
        }
        if (!cut) {
            if (size == 1) break;
            size /= 2;
        } else {
            size = std::min(size, std::max<std::size_t>(1, kept.size() / 2));
        }
    }
    return kept;
}

}  // namespace hunt
