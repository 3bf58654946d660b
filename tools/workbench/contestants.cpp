/*
 * Keeps one tally per run, by position, and judges only the runs marked as contestants. The
 * constructor notes who they are and whether they ran, judge is called for the test cases in order
 * with readers in the order of the runs, and finish turns the tallies into report text and writes
 * the counts back into the runs.
 */
#include "contestants.hpp"

#include "verdict.hpp"

namespace workbench {

std::string check_text(const check& c) {
    const std::string kind = c.kind == check::right ? "right" : c.kind == check::wrong ? "wrong answer" : "not an answer";
    return c.why.empty() ? kind : kind + ": " + c.why;
}

contestant_rows::contestant_rows(std::size_t cases, const std::vector<outcome>& runs) : cases_(cases), rows_(runs.size()) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        rows_[i].contestant = runs[i].contestant;
        rows_[i].ran = runs[i].how == outcome::state::ran;
        any_ = any_ || runs[i].contestant;
    }
}

void contestant_rows::judge(std::vector<answer_reader>& outs, std::size_t k,
                            const std::function<check(std::string_view)>& check) {
    for (std::size_t i = 0; i < outs.size() && i < rows_.size(); ++i) {
        row& r = rows_[i];
        // The tests go before the read, so a line is taken only from a contestant that ran.
        if (!r.contestant || !r.ran || !outs[i].line(line_)) continue;
        ++r.answered;
        const workbench::check c = check(line_);
        // The increment counts every line that is not right, while only the first ten are kept
        // with their text.
        if (c.kind != check::right && ++r.differ <= shown)
            r.found.push_back("  test case " + std::to_string(k) + ": " + check_text(c));
        // Only after the last test case's line has been taken is what remains surplus output.
        if (k == cases_) r.beyond = !outs[i].at_end();
    }
}

std::string contestant_rows::finish(std::vector<outcome>& runs, std::string_view exact) const {
    if (!any_) return "";
    std::string s = "Programs from outside the suite, against " + std::string(exact) + ":\n";
    for (std::size_t i = 0; i < runs.size() && i < rows_.size(); ++i) {
        const row& r = rows_[i];
        if (!r.contestant) continue;
        runs[i].answered = r.answered;
        if (!r.ran) {
            s += runs[i].program + ": did not run\n";
            continue;
        }
        runs[i].differ = std::to_string(r.differ);
        // A run that went wrong as a whole is named so first, as the table
        // names it; its answers, if any, are judged all the same.
        const whole_run w = judge_run(runs[i], cases_);
        const bool fault = w.how != whole_run::well && w.how != whole_run::missing && w.how != whole_run::extra;
        if (fault) s += runs[i].program + ": " + w.reason + (r.answered == 0 ? ", no test case answered\n" : "\n");
        // A faulty run without answers has had its one line above; differences would only add an
        // empty tally.
        if (!fault || r.answered > 0) s += differences(runs[i].program, r.answered, r.differ, r.found);
        if (r.beyond) s += "  and its output goes on after the last answer\n";
    }
    return s;
}

}  // namespace workbench
