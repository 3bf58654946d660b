// The search, the catch of a finding (confirmed, shrunk, confirmed again),
// the kill set and the report of a hunt, the same for every problem; what
// differs per problem is its four pieces (problem.hpp).
#include "hunt.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "engine/shrinker.hpp"
#include "frame/frame.hpp"
#include "interrupt.hpp"
#include "out_dir.hpp"
#include "progress.hpp"
#include "store.hpp"

namespace hunt {
namespace {

using workbench::outcome;
using workbench::refusal;
using clock = std::chrono::steady_clock;

// A finding must show on this many runs of its input alone (one over the
// time limit on two: each takes the limit).
constexpr std::size_t confirmations = 5, timed_confirmations = 2;
// The level of the sizes rises by one every this many batches.
constexpr std::size_t batches_per_level = 4;
// A contestant's address space on the run that tells a fault over its
// memory limit from others: this many times its limit.
constexpr std::size_t more_room = 4;
// Batches judged ahead of the one committed next, per job: enough that one
// slow batch (a test case at the capacity) leaves the other jobs work.
constexpr std::size_t ahead_per_job = 8;

double since(clock::time_point t) { return std::chrono::duration<double>(clock::now() - t).count(); }

// Runs fn(i, job) for i in [0, n), `jobs` at a time, each job on one thread
// with its own slot (0 .. jobs - 1); the first exception passes on once all
// have ended.
void parallel(std::size_t n, std::size_t jobs, const std::function<void(std::size_t, std::size_t)>& fn) {
    if (n == 0) return;
    jobs = std::clamp<std::size_t>(jobs, 1, n);
    if (jobs == 1) {
        for (std::size_t i = 0; i < n; ++i) fn(i, 0);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failed(jobs);
    std::vector<std::thread> threads;
    for (std::size_t j = 0; j < jobs; ++j)
        threads.emplace_back([&, j] {
            try {
                for (std::size_t i; (i = next++) < n;) fn(i, j);
            } catch (...) {
                failed[j] = std::current_exception();
                next = n;
            }
        });
    for (std::thread& t : threads) t.join();
    // A stop asked by the interrupt comes first: the others are its fallout.
    for (const std::exception_ptr& e : failed)
        if (e) try {
                std::rethrow_exception(e);
            } catch (const stopped&) {
                throw;
            } catch (...) {
            }
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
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

std::vector<const test*> pointers(const std::vector<test>& tests) {
    std::vector<const test*> p;
    for (const test& t : tests) p.push_back(&t);
    return p;
}

std::string texts(const std::vector<test>& tests) {
    std::string s = std::to_string(tests.size()) + "\n";
    for (const test& t : tests) s += t.text;
    return s;
}

// What one program showed on one batch of the search: per test case its
// finding, and the runs it was judged in (the test cases of each, in
// order), so that a finding that needs the test cases before it has them.
struct judged {
    std::vector<finding> per;
    std::vector<std::vector<std::size_t>> runs;
    std::vector<int> run_of;
    double slowest_clean = 0;  // seconds of its slowest run that went well
};

struct batch_out {
    std::vector<test> tests;
    std::vector<judged> progs;
    std::exception_ptr failed;
};

class hunter {
public:
    hunter(problem& pb, const bounds& b, const options& o, summary& s) : pb_(pb), b_(b), o_(o), s_(s) {}

    void run() {
        start_ = clock::now();
        jobs_ = std::max<std::size_t>(1, o_.jobs);
        s_.jobs = jobs_;
        if (o_.watch) o_.watch->jobs = jobs_;
        // Each job runs its programs in a directory of its own: a program may
        // write files where it runs.
        for (std::size_t j = 0; j < jobs_; ++j) {
            const std::string d = dir_.dir + "/job-" + std::to_string(j);
            if (::mkdir(d.c_str(), 0700) != 0) throw refusal{"cannot make " + d + ": " + std::strerror(errno)};
            cwd_.push_back(d);
        }
        base_.limit = std::chrono::minutes(2);
        pick_programs();
        // A program that cannot start stops the hunt before it starts.
        try {
            for (const workbench::entry& e : progs_) {
                const outcome r = workbench::run_one(e, "0\n", at(0));
                if (workbench::interrupt::asked()) throw stopped{};
                if (r.how == outcome::state::not_started) throw refusal{e.name + ": " + r.why_not_started};
            }
            pb_.prepare(at(0));
            if (workbench::interrupt::asked()) throw stopped{};
            slowest_ = std::vector<std::atomic<double>>(progs_.size());
            timed_ = std::vector<std::atomic<bool>>(progs_.size());
            if (!o_.store.empty()) {
                store_.emplace(o_.store, std::string(pb_.name), [this](const std::string& l) { warn(l); });
                replay_store(o_.replay);
            }
            search_start_ = clock::now();
            if (!o_.replay) search();
        } catch (const stopped&) {
            s_.stopped_by = workbench::interrupt::asked();
        }
        // Each program's findings in the order of the programs.
        for (const workbench::entry& e : progs_)
            for (catch_of& c : caught_)
                if (c.program == e.name) (c.f.fault ? s_.faults : s_.catches).push_back(std::move(c));
        if (!o_.out.empty()) kill_set();
        s_.seconds = since(start_);
    }

private:
    runner::options at(std::size_t job) const {
        runner::options opt = base_;
        opt.cwd = cwd_[job % cwd_.size()];
        return opt;
    }

    // The programs hunted, the suite's in the problem's order, then the
    // contestants in theirs; one that is not built is left out.
    void pick_programs() {
        std::vector<workbench::entry> given = o_.programs;
        if (given.empty())
            for (const std::string& p : pb_.programs) given.push_back(workbench::suite_entry(p));
        for (const std::string& p : pb_.programs)
            for (const workbench::entry& e : given)
                if (!e.contestant && e.name == p) add(e);
        for (const workbench::entry& e : given)
            if (e.contestant) add(e);
        if (s_.hunted.empty()) throw refusal{"nothing to hunt: " + s_.left_out.front()};
    }

    void add(const workbench::entry& e) {
        if (!workbench::built(e)) {
            s_.left_out.push_back(e.name + " is not built (cmake --build build/release --target " + e.name + ")");
            return;
        }
        progs_.push_back(e);
        s_.hunted.push_back(e.name);
        if (e.contestant) s_.contestants.push_back(e);
    }

    // --- The search ---------------------------------------------------------

    // The batches run on every job at once, each one whole (its test cases
    // drawn, every program run and judged); they are taken in order, so that
    // a finding is the first in batch order whatever the number of jobs.
    void search() {
        std::mutex m;
        std::condition_variable cv;
        std::map<std::size_t, batch_out> ready;
        std::size_t dispatched = 0, committed = 0, in_flight = 0;
        bool paused = false;
        std::atomic<bool> finished{false};
        const std::size_t ahead = ahead_per_job * jobs_;
        std::vector<std::thread> workers;
        for (std::size_t j = 0; j < jobs_; ++j)
            workers.emplace_back([&, j] {
                for (;;) {
                    std::size_t b = 0;
                    {
                        std::unique_lock l(m);
                        cv.wait(l, [&] { return finished || (!paused && dispatched < committed + ahead); });
                        if (finished) return;
                        b = dispatched++;
                        ++in_flight;
                    }
                    batch_out out;
                    try {
                        out = make_batch(b, j, finished);
                    } catch (...) {
                        out.failed = std::current_exception();
                    }
                    {
                        const std::lock_guard l(m);
                        ready[b] = std::move(out);
                        --in_flight;
                    }
                    cv.notify_all();
                }
            });
        // The workers wait while a finding is caught, which then has every job.
        pause_ = [&] {
            std::unique_lock l(m);
            paused = true;
            cv.wait(l, [&] { return in_flight == 0; });
        };
        resume_ = [&] {
            {
                const std::lock_guard l(m);
                paused = false;
            }
            cv.notify_all();
        };
        std::exception_ptr failed;
        try {
            for (bool more = true; more;) {
                batch_out out;
                {
                    std::unique_lock l(m);
                    cv.wait(l, [&] { return ready.count(committed) != 0; });
                    out = std::move(ready[committed]);
                    ready.erase(committed);
                }
                if (out.failed) std::rethrow_exception(out.failed);
                commit(out);
                {
                    const std::lock_guard l(m);
                    ++committed;
                }
                more = !enough();
                cv.notify_all();
            }
        } catch (...) {
            failed = std::current_exception();
        }
        {
            const std::lock_guard l(m);
            finished = true;
        }
        cv.notify_all();
        for (std::thread& t : workers) t.join();
        // They held this search's state; a catch after it has no workers.
        pause_ = resume_ = [] {};
        if (failed) std::rethrow_exception(failed);
    }

    // True once the search has done what it was asked: the time is up and
    // enough test cases were tried, or every program has a finding.
    bool enough() {
        s_.searching = since(search_start_) - catching_;
        if (o_.watch) {
            o_.watch->cases = s_.cases;
            o_.watch->searching = s_.searching;
        }
        if (workbench::interrupt::asked()) throw stopped{};
        if (o_.first && std::all_of(progs_.begin(), progs_.end(), [&](const workbench::entry& e) {
                return std::any_of(caught_.begin(), caught_.end(), [&](const catch_of& c) { return c.program == e.name; });
            }))
            return true;
        return s_.searching >= o_.seconds && s_.cases >= o_.cases;
    }

    // Batch b: its test cases from the seed and b alone, and what every
    // program showed on them.
    batch_out make_batch(std::size_t b, std::size_t job, const std::atomic<bool>& finished) {
        batch_out out;
        workloads::draw g(o_.seed ^ (0x9e3779b97f4a7c15ULL * (b + 1)));
        const int level = static_cast<int>(b / batches_per_level);
        for (std::size_t at = 0; at < pb_.batch; ++at) out.tests.push_back(fresh(pb_, b_, pb_.regime_of(b, at), level, g));
        for (std::size_t i = 0; i < progs_.size() && !finished; ++i) out.progs.push_back(judge_batch(i, out.tests, job));
        return out;
    }

    // What program i shows on a batch. A suite program runs once on the
    // test cases within its reach. A contestant runs once on all; a run that
    // goes wrong as a whole tells nothing sure of its test cases, so the
    // shortest part from the start that goes wrong is sought (parts of 1,
    // 2, 4, ... test cases, then halving between): the run before it judges
    // its test cases, and the fault is pinned on the test case after them.
    // The rest of the batch runs once more, and is judged when it goes well.
    judged judge_batch(std::size_t i, const std::vector<test>& tests, std::size_t job) {
        workbench::entry e = progs_[i];
        // Once a program is known to run over its time limit, the search
        // stops its runs after ten times its slowest run that went well (50
        // ms at least): a run that hangs then costs that, not the limit.
        if (e.contestant && timed_[i])
            e.limit = std::clamp(std::chrono::milliseconds(std::llround(10000 * slowest_[i])), std::chrono::milliseconds(50), e.limit);
        judged j;
        j.per.assign(tests.size(), {});
        j.run_of.assign(tests.size(), -1);
        const runner::options opt = at(job);
        auto run = [&](std::size_t from, std::size_t to, std::vector<std::size_t> idx = {}) {
            if (idx.empty())
                for (std::size_t k = from; k < to; ++k) idx.push_back(k);
            std::vector<const test*> part;
            for (std::size_t k : idx) part.push_back(&tests[k]);
            shown s = run_tests(pb_, e, part, opt);
            if (!s.whole) j.slowest_clean = std::max(j.slowest_clean, s.o.r.seconds);
            return std::make_pair(std::move(s), std::move(idx));
        };
        auto take = [&](const shown& s, const std::vector<std::size_t>& idx, std::size_t count) {
            j.runs.push_back(idx);
            for (std::size_t k = 0; k < count; ++k) {
                j.per[idx[k]] = s.per[k];
                j.run_of[idx[k]] = static_cast<int>(j.runs.size() - 1);
            }
        };
        if (!e.contestant) {
            std::vector<std::size_t> idx;
            for (std::size_t k = 0; k < tests.size(); ++k)
                if (pb_.within(e.name, *tests[k].solved)) idx.push_back(k);
            if (idx.empty()) return j;
            auto [s, ix] = run(0, 0, idx);
            take(s, ix, ix.size());
            return j;
        }
        std::size_t from = 0;
        for (int round = 0; round < 2 && from < tests.size(); ++round) {
            auto [all, idx] = run(from, tests.size());
            if (!all.whole) {
                take(all, idx, idx.size());
                break;
            }
            if (round == 1) break;  // the rest goes unjudged
            std::size_t good = 0, bad = tests.size() - from;
            std::optional<std::pair<shown, std::vector<std::size_t>>> last_good;
            finding fault = *all.whole;
            for (std::size_t len = 1; len < bad; len *= 2) {
                auto r = run(from, from + len);
                if (r.first.whole) {
                    bad = len;
                    fault = *r.first.whole;
                    break;
                }
                good = len;
                last_good = std::move(r);
            }
            while (bad - good > 1) {
                const std::size_t mid = good + (bad - good) / 2;
                auto r = run(from, from + mid);
                if (r.first.whole) {
                    bad = mid;
                    fault = *r.first.whole;
                } else {
                    good = mid;
                    last_good = std::move(r);
                }
            }
            std::vector<std::size_t> upto;
            for (std::size_t k = from; k <= from + good; ++k) upto.push_back(k);
            if (last_good) take(last_good->first, last_good->second, good);
            j.runs.push_back(upto);
            j.per[from + good] = fault;
            j.run_of[from + good] = static_cast<int>(j.runs.size() - 1);
            from += good + 1;
        }
        return j;
    }

    // Takes a batch's findings in order: the first of each program and
    // reason is caught.
    void commit(batch_out& out) {
        const std::size_t first_case = s_.cases;
        s_.cases += out.tests.size();
        // The search stands still while the batch's findings are caught: the
        // jobs end the batches they hold and take no more, and every job is
        // the catches'. Its time is theirs.
        struct standing_still {
            hunter& h;
            bool on = false;
            clock::time_point t0{};
            void hold() {
                if (on) return;
                t0 = clock::now();
                h.pause_();
                on = true;
            }
            ~standing_still() {
                if (!on) return;
                h.catching_ += since(t0);
                h.resume_();
            }
        } still{*this};
        for (std::size_t i = 0; i < progs_.size() && i < out.progs.size(); ++i) {
            judged& j = out.progs[i];
            slowest_[i] = std::max(slowest_[i].load(), j.slowest_clean);
            for (std::size_t c = 0; c < out.tests.size(); ++c) {
                const finding& f = j.per[c];
                if (!f.found() || f.chance || seen_.count({progs_[i].name, f.reason})) continue;
                std::vector<test> before;
                if (j.run_of[c] >= 0)
                    for (std::size_t k : j.runs[static_cast<std::size_t>(j.run_of[c])]) {
                        if (k == c) break;
                        before.push_back(out.tests[k]);
                    }
                still.hold();
                catch_one(i, f, out.tests[c], std::move(before), first_case + c + 1);
            }
        }
        for (const test& t : out.tests)
            if (!t.solved->sizes.empty()) s_.largest = std::max(s_.largest, t.solved->sizes[0]);
    }

    // --- The catch ----------------------------------------------------------

    // True when program i shows `f` on `tests` run as one input; `seen`,
    // when given, gets what the run showed.
    // `margin`: while shrinking, a fault of time must show within half
    // again the limit, so that the input it shrinks to is over the limit on
    // every run, not one that ends near it now within and now without.
    bool shows(std::size_t i, const finding& f, const std::vector<test>& tests, std::size_t job, shown* seen = nullptr,
               bool margin = false) {
        workbench::entry e = progs_[i];
        if (!e.contestant)
            for (const test& t : tests)
                if (!pb_.within(e.name, *t.solved)) return false;
        if (margin && e.contestant && f.reason == contestant::time) e.limit = e.limit * 3 / 2;
        shown s = run_tests(pb_, e, pointers(tests), at(job));
        bool yes = false;
        if (is_whole(f)) {
            yes = s.whole && (s.whole->reason == f.reason ||
                              (f.reason == contestant::memory && ended_badly(*s.whole) && roomy(i, tests, job)));
        } else {
            yes = !s.whole && std::find(s.per.begin(), s.per.end(), f) != s.per.end();
        }
        if (yes && seen) *seen = std::move(s);
        return yes;
    }

    // True when program i runs well on `tests` with more room than its
    // memory limit: then a run that failed within the limit was over it.
    bool roomy(std::size_t i, const std::vector<test>& tests, std::size_t job) {
        workbench::entry e = progs_[i];
        if (e.address_space == 0) return false;
        e.address_space *= more_room;
        const shown s = run_tests(pb_, e, pointers(tests), at(job));
        return !s.whole;
    }

    // Of `cands`, the first on which program i shows `f`, all run at once;
    // cands.size() for none. Results are kept by input, so that no input
    // runs twice while one finding is shrunk.
    std::size_t first_showing(std::size_t i, const finding& f, const std::vector<std::vector<test>>& cands) {
        std::vector<char> yes(cands.size(), 0);
        std::vector<std::size_t> keys(cands.size());
        parallel(cands.size(), jobs_, [&](std::size_t k, std::size_t) { keys[k] = std::hash<std::string>{}(texts(cands[k])); });
        std::vector<std::size_t> todo;
        for (std::size_t k = 0; k < cands.size(); ++k) {
            const auto hit = known_.find(keys[k]);
            if (hit != known_.end())
                yes[k] = hit->second;
            else if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(k), keys[k]) == keys.begin() + static_cast<std::ptrdiff_t>(k))
                todo.push_back(k);
        }
        std::vector<shown> seen(cands.size());
        parallel(todo.size(), jobs_,
                 [&](std::size_t t, std::size_t job) { yes[todo[t]] = shows(i, f, cands[todo[t]], job, &seen[todo[t]], true); });
        for (std::size_t k : todo) known_[keys[k]] = yes[k];
        for (std::size_t k = 0; k < cands.size(); ++k) {
            const auto hit = known_.find(keys[k]);  // a repeat of an earlier one in the window
            if (yes[k] || (hit != known_.end() && hit->second)) {
                // What the step taken showed, for the report should the
                // shrinking end here.
                if (yes[k]) last_shown_ = std::move(seen[k]);
                return k;
            }
        }
        return cands.size();
    }

    // How many of `runs` runs of `tests` alone show `f`, all at once; one
    // that showed it is kept in `example`.
    std::size_t confirm(std::size_t i, const finding& f, const std::vector<test>& tests, std::size_t runs, shown& example) {
        std::vector<char> yes(runs, 0);
        std::vector<shown> got(runs);
        parallel(runs, jobs_, [&](std::size_t r, std::size_t job) { yes[r] = shows(i, f, tests, job, &got[r]); });
        std::size_t n = 0;
        for (std::size_t r = 0; r < runs; ++r)
            if (yes[r]) {
                if (n++ == 0) example = std::move(got[r]);
            }
        return n;
    }

    void shrinking(const std::string& what) {
        if (!o_.watch) return;
        const std::lock_guard l(o_.watch->lock);
        o_.watch->shrinking = what;
    }

    // A shrink target for test case `j` of `seq`: its record's candidates,
    // each with the other test cases as they are.
    class case_target : public shrink_target {
    public:
        case_target(hunter& h, std::size_t prog, const finding& f, std::vector<test>& seq, std::size_t j, clock::time_point until,
                    std::string label)
            : h_(h), prog_(prog), f_(f), seq_(seq), j_(j), until_(until), label_(std::move(label)) {}

        record replay(const std::vector<u64>& values) override {
            for (test& t : window_)
                if (t.rec.values == values) {
                    seq_[j_] = std::move(t);
                    return seq_[j_].rec;
                }
            seq_[j_] = hunt::replay(h_.pb_, h_.b_, values);
            return seq_[j_].rec;
        }

        std::size_t first_keeping(const std::vector<std::vector<u64>>& window) override {
            // Drawn and read on every job, as they then run.
            window_.assign(window.size(), {});
            parallel(window.size(), h_.jobs_, [&](std::size_t k, std::size_t) { window_[k] = hunt::replay(h_.pb_, h_.b_, window[k]); });
            std::vector<std::vector<test>> cands;
            for (const test& t : window_) {
                cands.push_back(seq_);
                cands.back()[j_] = t;
            }
            return h_.first_showing(prog_, f_, cands);
        }

        bool stop() override { return clock::now() >= until_ || workbench::interrupt::asked(); }

        void stepped(const record&) override {
            h_.shrinking(label_ + h_.pb_.size(*seq_[j_].solved));
        }

    private:
        hunter& h_;
        std::size_t prog_;
        const finding& f_;
        std::vector<test>& seq_;
        std::size_t j_;
        clock::time_point until_;
        std::string label_;
        std::vector<test> window_;
    };

    // Shrinks `seq` while program i shows `f` on it: the test cases before
    // the last by delta debugging over the list, then each one by its
    // record, until neither makes it smaller or the time is up.
    void shrink(std::size_t i, const finding& f, std::vector<test>& seq, catch_of& c) {
        const auto t0 = clock::now();
        const double budget = o_.shrink_seconds > 0 ? o_.shrink_seconds : std::max(10.0, o_.seconds / 2);
        const auto until = t0 + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(budget));
        const std::string label = progs_[i].name + ": " + pb_.size(*seq.back().solved) + " -> ";
        shrinking(label + pb_.size(*seq.back().solved));
        shrink_count count;
        auto stop = [&] { return clock::now() >= until || workbench::interrupt::asked(); };
        // Its figures also when a stop asked by the interrupt ends it.
        struct figures {
            catch_of& c;
            shrink_count& count;
            clock::time_point t0;
            std::function<bool()> stopped;
            ~figures() {
                c.steps = count.steps;
                c.candidates = count.tried;
                c.complete = count.complete && !stopped();
                c.shrink_seconds = since(t0);
            }
        } at_end{c, count, t0, stop};
        for (bool again = true; again && !stop();) {
            again = false;
            if (seq.size() > 1) {
                const std::vector<std::size_t> kept = shrink_list(
                    seq.size(),
                    [&](const std::vector<std::vector<std::size_t>>& window) {
                        std::vector<std::vector<test>> cands;
                        for (const auto& idx : window) {
                            cands.emplace_back();
                            for (std::size_t k : idx) cands.back().push_back(seq[k]);
                        }
                        return first_showing(i, f, cands);
                    },
                    jobs_, stop, count);
                if (kept.size() < seq.size()) {
                    std::vector<test> next;
                    for (std::size_t k : kept) next.push_back(seq[k]);
                    seq = std::move(next);
                }
            }
            for (std::size_t j = seq.size(); j-- > 0 && !stop();) {
                if (seq[j].rec.values.empty() && seq[j].rec.items.empty()) continue;  // stored as text: no record to shrink
                const std::size_t before = count.steps;
                case_target t(*this, i, f, seq, j, until, label);
                shrink_record(seq[j].rec, t, jobs_, count);
                again = again || (count.steps > before && seq.size() > 1);
            }
        }
    }

    // Catches what program i showed on `t`, after the test cases `before`
    // in its run: alone, or with them when it needs them; confirmed on runs
    // of its own, shrunk, confirmed again. A suite program's finding that
    // does not show on every run depends on chance, and is dropped.
    void catch_one(std::size_t i, finding f, const test& t, std::vector<test> before, std::size_t tried,
                   const std::string& from_store = {}, bool shrunk_already = false) {
        const workbench::entry& e = progs_[i];
        shrinking(e.name + ": confirming");
        const auto t0 = clock::now();
        struct at_end {
            hunter& h;
            clock::time_point t0;
            ~at_end() {
                h.s_.shrinking += since(t0);
                h.known_.clear();
                h.shrinking("");
            }
        } tidy{*this, t0};
        std::vector<test> seq{t};
        std::vector<test> with = before;
        with.push_back(t);
        shown example;
        // A fault of a whole run that more room mends was over the memory
        // limit: told once, when it is caught.
        if (e.contestant && ended_badly(f)) {
            if (roomy(i, shows(i, f, seq, 0) ? seq : with, 0)) f.reason = contestant::memory;
        }
        if (seen_.count({e.name, f.reason})) return;
        const bool timing = f.reason == contestant::time;
        // A limit of time binds a run, and a run of many test cases may pass
        // it where none of them alone would: such a fault is one test case's
        // only when that test case alone shows it.
        if (timing && !before.empty() && !shows(i, f, seq, 0)) return;
        seen_.insert({e.name, f.reason});
        if (timing) timed_[i] = true;
        const std::size_t runs = timing ? timed_confirmations : confirmations;
        catch_of c;
        c.program = e.name;
        c.contestant = e.contestant;
        c.f = f;
        c.tried = tried;
        c.from_store = from_store;
        c.runs = runs;
        c.found = c.shrunk = with;
        bool shrink_begun = false;
        try {
            if (!shows(i, f, seq, 0, &example) && !before.empty() && !timing) seq = with;
            c.found = c.shrunk = seq;
            c.shows = confirm(i, f, seq, runs, example);
            // One that shows now and then may have missed its run alone: the
            // test case alone is kept when it shows as often.
            if (c.shows < runs && seq.size() > 1) {
                shown alone;
                const std::size_t n = confirm(i, f, {t}, runs, alone);
                if (n > 0 && n >= c.shows) {
                    c.found = c.shrunk = seq = {t};
                    c.shows = n;
                    example = std::move(alone);
                }
            }
            if (c.shows < runs && !e.contestant && !f.fault) {
                ++s_.dropped;
                return;
            }
            if (c.shows == runs) {
                last_shown_ = example;
                shrink_begun = true;
                // A hunt's own stored finding was shrunk when it was kept.
                if (!shrunk_already) shrink(i, f, c.shrunk, c);
                if (workbench::interrupt::asked()) throw stopped{};
                shown again;
                const std::size_t shrunk_shows = confirm(i, f, c.shrunk, runs, again);
                if (shrunk_shows == runs) {
                    example = std::move(again);
                } else {
                    c.shrunk = c.found;
                    c.shrunk_steady = false;
                }
            }
        } catch (const stopped&) {
            // Asked to end: the smallest input so far, with what it showed
            // on its last run that showed it.
            c.complete = false;
            if (!shrink_begun) c.shows = c.runs = 0;  // not confirmed
            finish(i, c, shrink_begun ? last_shown_ : example, false);
            caught_.push_back(std::move(c));
            if (o_.watch) ++o_.watch->found;
            throw;
        }
        finish(i, c, example, true);
        if (store_ && c.steady() && c.shrunk_steady)
            store_->keep(e.name, texts(c.shrunk),
                         "problem: " + std::string(pb_.name) + "\nprogram: " + e.name + "\nfinding: " + c.f.reason + "\nwithin: " + b_.stated() + "\nfound by: hunt " +
                             std::string(pb_.name) + ", seed " + std::to_string(o_.seed) + "\n");
        caught_.push_back(std::move(c));
        if (o_.watch) ++o_.watch->found;
    }

    // --- The store ----------------------------------------------------------

    // Replays every program's stored inputs, those within the bounds in
    // force: each one that still shows a finding is caught as the search's
    // are, before any search. With `only`, nothing more: each stored input
    // is said to fail or pass.
    void replay_store(bool only) {
        for (std::size_t i = 0; i < progs_.size(); ++i) {
            const workbench::entry& e = progs_[i];
            for (const store::entry& stored : store_->inputs(e.name)) {
                std::vector<test> seq;
                // One that cannot be read is damaged or no input at all; one
                // that breaks the bounds in force is no test case of this hunt.
                if (const std::string why = pb_.validate(stored.input, bounds(pb_.table, true)); !why.empty()) {
                    warn("store file " + stored.path + " skipped: " + why);
                    continue;
                }
                const std::vector<std::string> ones = pb_.split(stored.input);
                if (const std::string why = pb_.validate(stored.input, b_); !why.empty()) {
                    ++s_.store_skipped;
                    s_.replayed.push_back({stored.path, e.name, "skipped: outside the bounds in force (" + why + ")", false, true});
                    continue;
                }
                for (const std::string& one : ones) seq.push_back(from_text(pb_, b_, one));
                if (seq.empty()) continue;
                if (!e.contestant && std::any_of(seq.begin(), seq.end(), [&](const test& t) { return !pb_.within(e.name, *t.solved); })) {
                    ++s_.store_skipped;
                    s_.replayed.push_back({stored.path, e.name, "skipped: beyond what the program reads", false, true});
                    continue;
                }
                const shown s = run_tests(pb_, e, pointers(seq), at(0));
                std::optional<finding> f = s.whole;
                for (const finding& x : s.per)
                    if (!f && x.found() && !x.chance) f = x;
                ++s_.store_replayed;
                s_.replayed.push_back({stored.path, e.name, f ? "still fails: " + f->reason : "now passes", f.has_value(), false});
                if (!f || only || seen_.count({e.name, f->reason})) continue;
                const test last = seq.back();
                seq.pop_back();
                catch_one(i, *f, last, std::move(seq), 0, stored.path, stored.kept);
            }
        }
    }

    void warn(const std::string& line) {
        const std::lock_guard l(warn_lock_);
        frame::detail::write_all(2, "hunt: " + escaped(line) + "\n");
    }

    // The answers to the test case that shows the finding, its exact answer
    // and its drawing. `example` is a run of program i on c.shrunk that
    // showed it (or on c.found, when nothing was shrunk).
    void finish(std::size_t i, catch_of& c, const shown& example, bool may_run) {
        const workbench::entry& e = progs_[i];
        c.at = c.shrunk.size() - 1;
        for (std::size_t k = 0; k < example.per.size() && k < c.shrunk.size(); ++k)
            if (example.per[k] == c.f) {
                c.at = k;
                break;
            }
        const test& shows_it = c.shrunk[c.at];
        c.exact = escaped(summarised(trimmed(pb_.exact(*shows_it.solved)))) + " (the workbench's exact answer)";
        const std::string* line = c.at < example.lines.size() ? &example.lines[c.at] : nullptr;
        if (e.contestant || !may_run) {
            c.answered_by = {e.name};
            const std::string a = example.o.how != outcome::state::ran
                                      ? (workbench::interrupt::asked() ? "(not run again: the hunt was asked to end)"
                                                                       : "(not seen again on its runs alone)")
                                  : e.contestant ? contestant_answer(pb_, shows_it, example.o, line, c.shrunk.size())
                                  : line         ? trimmed(*line)
                                                 : ending(example.o);
            c.answers = {escaped(summarised(a))};
        } else {
            // Every program of the suite that reaches it, on it alone.
            std::vector<std::string> names;
            for (const std::string& p : pb_.programs)
                if (workbench::built(p) && pb_.within(p, *shows_it.solved)) names.push_back(p);
            std::vector<std::string> answers(names.size());
            parallel(names.size(), jobs_, [&](std::size_t k, std::size_t job) {
                const shown s = run_tests(pb_, workbench::suite_entry(names[k]), {&shows_it}, at(job));
                answers[k] = s.lines.empty() ? ending(s.o) : escaped(summarised(trimmed(s.lines[0])));
            });
            c.answered_by = names;
            c.answers = answers;
        }
        // Every test case it needs drawn, the one that shows it with the
        // program's answer.
        c.picture.clear();
        for (std::size_t k = 0; k < c.shrunk.size(); ++k) {
            const test& t = c.shrunk[k];
            const std::string title = e.name + ": " + c.f.reason + " (" + pb_.size(*t.solved) + ")" +
                                      (c.shrunk.size() > 1 ? ", test case " + std::to_string(k + 1) + " of " + std::to_string(c.shrunk.size()) : "");
            const std::string id = "c" + std::to_string(++clusters_);
            c.picture += pb_.picture(*t.solved, id, title, k == c.at ? line : nullptr);
        }
    }

    // --- The kill set -------------------------------------------------------

    // Every program's file of its findings (and their drawing), the kill set
    // of all of them, each once (those that need several test cases first,
    // so that what runs before them is theirs), and what every program
    // hunted does on it.
    void kill_set() {
        std::vector<const catch_of*> all;
        for (const auto* list : {&s_.catches, &s_.faults})
            for (const catch_of& c : *list) all.push_back(&c);
        std::stable_sort(all.begin(), all.end(), [](const catch_of* a, const catch_of* b) { return a->shrunk.size() > b->shrunk.size(); });
        std::vector<test> tests;
        std::set<std::string> had;
        for (const catch_of* c : all)
            if (had.insert(texts(c->shrunk)).second) tests.insert(tests.end(), c->shrunk.begin(), c->shrunk.end());
        const std::string head = "hunt " + std::string(pb_.name) + ", seed " + std::to_string(o_.seed);
        for (const workbench::entry& e : progs_) {
            std::vector<test> mine;
            std::string clusters;
            std::set<std::string> own;
            for (const catch_of* c : all)
                if (c->program == e.name && own.insert(texts(c->shrunk)).second) {
                    mine.insert(mine.end(), c->shrunk.begin(), c->shrunk.end());
                    clusters += c->picture;
                }
            if (mine.empty()) continue;
            s_.files.emplace_back(e.name + ".in", texts(mine));
            if (!clusters.empty())
                s_.files.emplace_back(e.name + ".dot", "graph \"" + e.name + "\" {\n  label=\"" + head + ": " + e.name +
                                                           "\";\n  labelloc=t;\n  node [shape=box];\n" + clusters + "}\n");
        }
        std::string answers;
        for (const test& t : tests) answers += pb_.exact(*t.solved) + "\n";
        s_.files.emplace_back("kill-set.in", texts(tests));
        s_.files.emplace_back("kill-set.ans", answers);
        s_.kill_cases = tests.size();
        if (s_.stopped_by) {
            s_.kill = "  not run: the hunt was asked to end\n";
            return;
        }
        std::vector<char> passes(progs_.size(), 0);
        try {
            parallel(progs_.size(), jobs_, [&](std::size_t i, std::size_t job) {
                const workbench::entry& e = progs_[i];
                std::vector<const test*> part;
                for (const test& t : tests)
                    if (e.contestant || pb_.within(e.name, *t.solved)) part.push_back(&t);
                const shown s = run_tests(pb_, e, part, at(job));
                passes[i] = !s.whole && std::none_of(s.per.begin(), s.per.end(), [](const finding& f) { return f.found(); });
            });
        } catch (const stopped&) {
            s_.stopped_by = workbench::interrupt::asked();
            s_.kill = "  not run: the hunt was asked to end\n";
            return;
        }
        std::vector<std::string> fail, pass, missed, unfound, now_and_then, wrong;
        for (std::size_t i = 0; i < progs_.size(); ++i) {
            const workbench::entry& e = progs_[i];
            auto mine = [&](const catch_of* c) { return c->program == e.name; };
            const bool found = std::any_of(all.begin(), all.end(), mine);
            const bool steady = std::any_of(all.begin(), all.end(), [&](const catch_of* c) { return mine(c) && c->steady(); });
            if (!passes[i]) {
                fail.push_back(e.name);
                if (!found) s_.fails_unfound.push_back(e.name);
            } else if (!found) {
                pass.push_back(e.name);
                if (!e.contestant && !pb_.exact_program(e.name)) missed.push_back(e.name);
            } else {
                (steady ? unfound : now_and_then).push_back(e.name);
            }
            if (!passes[i] && !e.contestant && pb_.exact_program(e.name) && !found) wrong.push_back(e.name);
        }
        std::string& k = s_.kill;
        if (!fail.empty()) k += "  fail it: " + listed(fail) + "\n";
        if (!pass.empty()) k += "  pass it: " + listed(pass) + "\n";
        if (!missed.empty()) k += "  not exact, yet pass it: " + listed(missed) + " (nothing was found for them)\n";
        if (!unfound.empty())
            k += "  found, yet pass it: " + listed(unfound) + " (what runs before their own test cases changes what they do; run NAME.in alone)\n";
        if (!now_and_then.empty())
            k += "  found now and then, and not on its run of it: " + listed(now_and_then) + "\n";
        if (!wrong.empty()) k += "  FAULT of the suite: exact, yet fail it: " + listed(wrong) + "\n";
    }

    problem& pb_;
    const bounds& b_;
    const options& o_;
    summary& s_;
    workbench::scratch dir_;
    std::vector<std::string> cwd_;
    runner::options base_;
    std::size_t jobs_ = 1;
    std::vector<workbench::entry> progs_;
    // Read by the jobs while the search commits batches.
    std::vector<std::atomic<double>> slowest_;
    std::vector<std::atomic<bool>> timed_;
    std::set<std::pair<std::string, std::string>> seen_;  // program and reason
    std::vector<catch_of> caught_;
    // The inputs of this shrink, by the hash of their text, and whether
    // they showed it.
    std::unordered_map<std::size_t, char> known_;
    clock::time_point start_, search_start_;
    double catching_ = 0;
    std::function<void()> pause_ = [] {}, resume_ = [] {};
    std::optional<store> store_;
    std::mutex warn_lock_;
    std::size_t clusters_ = 0;  // of the drawings so far
    shown last_shown_;          // the run of the last shrink step taken
};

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

}  // namespace

std::string escaped(std::string_view text) {
    std::string s;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 0x20 && b < 0x7f) || c == '\n') {
            s += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            s += hex;
        }
    }
    return s;
}

namespace {

// A long token as its runs of one byte ("U×50288 A×50288") when they are
// few, else its first and last bytes and its length.
std::string token_summary(std::string_view t) {
    constexpr std::size_t shown = 60, runs_shown = 8;
    if (t.size() <= shown) return std::string(t);
    std::vector<std::pair<char, std::size_t>> runs;
    for (char c : t) {
        if (!runs.empty() && runs.back().first == c)
            ++runs.back().second;
        else if (runs.size() <= runs_shown)
            runs.emplace_back(c, 1);
        else
            break;
    }
    std::size_t covered = 0;
    for (const auto& r : runs) covered += r.second;
    if (runs.size() <= runs_shown && covered == t.size()) {
        std::string s;
        for (const auto& [c, n] : runs) s += (s.empty() ? "" : " ") + std::string(1, c) + (n > 1 ? "*" + std::to_string(n) : "");
        return s;
    }
    return std::string(t.substr(0, 24)) + "..." + std::string(t.substr(t.size() - 24)) + " (" + std::to_string(t.size()) + " characters)";
}

}  // namespace

std::string summarised(std::string_view text) {
    constexpr std::size_t line_bytes = 200, lines_shown = 12;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl == text.npos ? text.npos : nl - at));
        at = nl == text.npos ? text.size() : nl + 1;
    }
    auto line = [&](std::string_view l) {
        if (l.size() <= line_bytes) return std::string(l);
        std::string s;
        std::size_t tokens = 0;
        for (std::string_view t : workbench::tokens(l)) {
            ++tokens;
            if (s.size() < line_bytes) s += (s.empty() ? "" : " ") + token_summary(t);
        }
        if (s.size() >= line_bytes) s = s.substr(0, line_bytes) + "... (" + std::to_string(tokens) + " tokens)";
        return s;
    };
    std::string s;
    const bool cut = lines.size() > lines_shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (cut && i == lines_shown - 2) {
            s += "... (" + std::to_string(lines.size()) + " lines in all)\n";
            i = lines.size() - 2;
        }
        s += line(lines[i]);
        if (i + 1 < lines.size() || text.ends_with('\n')) s += '\n';
    }
    return s;
}

std::vector<finding> judge(const problem& pb, const workbench::entry& who, const std::vector<test>& tests) {
    workbench::scratch dir;
    runner::options opt;
    opt.cwd = dir.dir;
    opt.limit = std::chrono::minutes(2);
    shown s = run_tests(pb, who, pointers(tests), opt);
    if (s.whole) {
        std::vector<finding> out(tests.size());
        if (!out.empty()) out.back() = *s.whole;
        return out;
    }
    return s.per;
}

summary run(problem& pb, const bounds& b, const options& o) {
    summary s;
    hunter h(pb, b, o, s);
    h.run();
    return s;
}

std::string report(const problem& pb, const bounds& b, const options& o, const summary& s) {
    std::size_t fails = 0;  // stored inputs that still fail
    for (const summary::replayed_input& x : s.replayed) fails += x.fails;
    if (o.replay) {
        std::string r = "hunt " + std::string(pb.name) + ", the store " + escaped(o.store) + " replayed: " +
                        plural(s.store_replayed, "input", "inputs") + ", " + std::to_string(fails) + (fails == 1 ? " still fails" : " still fail") +
                        (s.store_skipped ? ", " + std::to_string(s.store_skipped) + " skipped" : "") + "\nWithin: " + b.stated() + "\n";
        for (const summary::replayed_input& x : s.replayed) r += "  " + x.program + ": " + escaped(x.path) + ": " + escaped(x.what) + "\n";
        if (s.replayed.empty()) r += "  nothing stored for " + listed(s.hunted) + "\n";
        if (s.stopped_by) r += "Stopped before the end\n";
        return r;
    }
    char rate[160];
    std::snprintf(rate, sizeof rate, "%.1f s, %.1f s of it searching (%.0f a second on %zu %s), %.1f s shrinking", s.seconds,
                  s.searching, static_cast<double>(s.cases) / std::max(s.searching, 1e-3), s.jobs, s.jobs == 1 ? "job" : "jobs",
                  s.shrinking);
    std::string r = "hunt " + std::string(pb.name) + ", seed " + std::to_string(o.seed) + ": " +
                    plural(s.cases, "test case", "test cases") + " in " + rate + ", " + std::string(pb.table[0].name) +
                    " up to " + std::to_string(s.largest) + "\n";
    r += "Within: " + b.stated() + "\n";
    if (s.stopped_by) r += "Stopped by " + workbench::signal_name(s.stopped_by) + ": what was found so far\n";
    if (!o.store.empty() && (s.store_replayed || s.store_skipped)) {
        r += "Store " + escaped(o.store) + ": " + plural(s.store_replayed, "input", "inputs") + " replayed, " + std::to_string(fails) +
             (fails == 1 ? " still fails" : " still fail") +
             (s.store_skipped ? ", " + std::to_string(s.store_skipped) + " skipped: outside the bounds in force" : "") + "\n";
    }
    for (const std::string& l : s.left_out) r += "Left out: " + l + "\n";
    for (const workbench::entry& e : s.contestants) {
        char limits[96];
        std::snprintf(limits, sizeof limits, "each run within %g s and %zu MiB of address space",
                      static_cast<double>(e.limit.count()) / 1000, e.address_space >> 20);
        r += "From outside the suite: " + e.name + " (" + escaped(e.path) + "), " + limits + "\n";
    }
    auto block = [&](const catch_of& c, std::string_view head) {
        std::string bl(1, '\n');
        bl.append(head).append(c.program).append(": ").append(c.f.reason).append("\n");
        const test& found = c.found.back();
        bl += c.from_store.empty() ? "  found at test case " + std::to_string(c.tried) + " (" + pb.size(*found.solved) + ")"
                                   : "  found in the store, " + escaped(c.from_store) + " (" + pb.size(*found.solved) + ")";
        const std::string sizes = c.shrunk.size() == 1 ? pb.size(*c.shrunk[0].solved) : plural(c.shrunk.size(), "test case", "test cases");
        if (c.runs == 0)
            bl += ", not confirmed on runs of its own: the hunt was asked to end";
        else if (!c.steady())
            bl += ", not shrunk: it showed on " + std::to_string(c.shows) + " of " + std::to_string(c.runs) + " runs of this input alone";
        else if (!c.shrunk_steady)
            bl += ", not shrunk: the smaller inputs showed it only now and then";
        else
            bl += ", shrunk in " + plural(c.steps, "step", "steps") + " (" + plural(c.candidates, "input", "inputs") + " tried) to " + sizes;
        if (c.shrunk.size() == 1)
            bl += ":\n";
        else if (c.steady())
            bl += ":\n  it needs " + plural(c.shrunk.size(), "test case", "test cases") + ", and shows on test case " + std::to_string(c.at + 1) + ":\n";
        else
            bl += ":\n  on test case " + std::to_string(c.at + 1) + " of a run of these " + std::to_string(c.shrunk.size()) + ":\n";
        bl += indented(escaped(summarised(texts(c.shrunk))), "    ");
        bl += "  answers:\n";
        std::size_t w = 0;
        for (const std::string& p : c.answered_by) w = std::max(w, p.size());
        for (std::size_t i = 0; i < c.answers.size() && i < c.answered_by.size(); ++i)
            bl += "    " + c.answered_by[i] + std::string(w + 2 - c.answered_by[i].size(), ' ') + c.answers[i] + "\n";
        bl += "  exact answer: " + c.exact + "\n";
        if (!c.complete && c.shrunk_steady && c.runs > 0)
            bl += "  (not fully shrunk: " + std::string(s.stopped_by ? "the hunt was asked to end" : "its time for shrinking ran out") + ")\n";
        return bl;
    };
    for (const catch_of& c : s.catches) r += block(c, "");
    for (const catch_of& c : s.faults) r += block(c, "FAULT of the suite: ");
    std::vector<std::string> nothing;
    for (const std::string& p : s.hunted) {
        auto of = [&](const catch_of& c) { return c.program == p; };
        if (std::none_of(s.catches.begin(), s.catches.end(), of) && std::none_of(s.faults.begin(), s.faults.end(), of))
            nothing.push_back(p);
    }
    if (!nothing.empty()) {
        r += "\nNothing found within the time:\n";
        for (const std::string& p : nothing) {
            const bool theirs = std::any_of(s.contestants.begin(), s.contestants.end(), [&](const workbench::entry& e) { return e.name == p; });
            r += "  " + p + ": no difference in " + plural(s.cases, "test case", "test cases") +
                 (theirs ? " from the exact answer" : pb.exact_program(p) ? " (exact)" : "") +
                 (std::find(s.fails_unfound.begin(), s.fails_unfound.end(), p) != s.fails_unfound.end()
                      ? "; yet it fails the kill set, on the test cases found for the others"
                      : "") +
                 "\n";
        }
    }
    if (s.dropped)
        r += "\n" + plural(s.dropped, "finding of the suite's programs was", "findings of the suite's programs were") +
             " dropped: they did not show on every run.\n";
    if (!o.out.empty()) {
        const bool drawn = std::any_of(s.files.begin(), s.files.end(), [](const auto& f) { return f.first.ends_with(".dot"); });
        r += "\nKill set " + std::string(s.written ? "in " : "for ") + o.out + (s.written ? "" : ", not written") + ": " +
             plural(s.kill_cases, "test case", "test cases") +
             (s.kill_cases == 0 ? " (kill-set.in, kill-set.ans): nothing was found.\n"
              : drawn           ? " (kill-set.in, kill-set.ans, and PROGRAM.in and PROGRAM.dot for each program above).\n"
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
    return escaped(s);
}

int hunt_and_report(problem& pb, const bounds& b, const options& o, const std::vector<std::string>& command,
                    const std::function<std::string(double)>& line) {
    std::optional<out_dir> dir;
    if (!o.out.empty())
        dir.emplace(o.out, "hunt " + std::string(pb.name) + ", seed " + std::to_string(o.seed) + "\ncommand: " + command_line(command) +
                               "\nwithin: " + b.text() + "\n");
    summary s;
    {
        // The progress line is erased before the report.
        std::optional<workbench::progress> shown;
        if (line) shown.emplace(line);
        s = run(pb, b, o);
    }
    std::optional<refusal> failed;
    if (dir) {
        // What a hunt of this problem may have written before.
        std::vector<std::string> same_problem = {"kill-set.in", "kill-set.ans"};
        for (const std::string& p : pb.programs) {
            same_problem.push_back(p + ".in");
            same_problem.push_back(p + ".dot");
        }
        try {
            dir->write(s.files, same_problem);
            s.written = true;
        } catch (const refusal& e) {
            failed = e;  // the report first: the search is not lost with the files
        }
    }
    frame::out.str(report(pb, b, o, s));
    frame::out.flush();
    if (failed) throw *failed;
    if (o.replay && !s.stopped_by)
        return std::any_of(s.replayed.begin(), s.replayed.end(), [](const summary::replayed_input& x) { return x.fails; }) ? 1 : 0;
    if (s.stopped_by) {
        frame::detail::write_all(2, "hunt: stopped by " + workbench::signal_name(s.stopped_by) + "; the report holds what was found\n");
        return 128 + s.stopped_by;
    }
    return 0;
}

}  // namespace hunt
