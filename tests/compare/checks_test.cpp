// The checkers of one answer line, by which compare and hunt judge the
// programs from outside the suite: every way an answer can be wrong is
// refused with its reason, and a right one passes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "permutation.hpp"
#include "scan.hpp"
#include "top_solvers.hpp"

namespace {

namespace perm = workbench::permutation;
using workbench::check;

perm::test_case permutation_case(const std::string& text) {
    workbench::scan in(text);
    return perm::read_one(in);
}

struct row {
    const char* name;
    std::string line;
    decltype(check::kind) kind;
    std::string why;
};

void expect_checks(const std::vector<row>& rows, auto check_line) {
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + ": \"" + r.line + "\"");
        const check c = check_line(r.line);
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(c.why, r.why);
    }
}

// p = 2 1 4 3, positions 1 and 2 bad: p itself is the one valid answer with
// no change. p = 2 1 3 4, no bad position: 2 1 4 3 changes the least, two.
TEST(Checks, PermutationAnswer) {
    const perm::test_case kept = permutation_case("4\n2 1 4 3\n2\n1 2\n");
    expect_checks({
        {"the least change count", "2 1 4 3", check::right, ""},
        {"other blanks", " 2\t1  4 3 ", check::right, ""},
        {"fixed points", "1 2 4 3", check::wrong, "not valid: fixed points at positions 1, 2; 2 changes"},
        {"values of the other class", "3 4 1 2", check::wrong,
         "not valid: values of the other class at positions 1, 2, 3, 4; 4 changes"},
        {"a value twice", "2 2 4 3", check::wrong, "not a permutation of 1..4"},
        {"a value beyond n", "2 1 4 5", check::wrong, "not a permutation of 1..4"},
        {"zero", "2 1 0 3", check::wrong, "not a permutation of 1..4"},
        {"a number short", "2 1 4", check::not_an_answer, "3 numbers for n = 4"},
        {"a number more", "2 1 4 3 1", check::not_an_answer, "5 numbers for n = 4"},
        {"nothing", "", check::not_an_answer, "0 numbers for n = 4"},
        {"a word", "2 1 4 three", check::not_an_answer, "a token that is not an integer"},
    }, [&](const std::string& l) { return perm::check_answer(kept, l); });

    const perm::test_case one_class = permutation_case("4\n2 1 3 4\n0\n");
    expect_checks({
        {"the least change count", "2 1 4 3", check::right, ""},
        {"valid, more changes than the least", "4 3 2 1", check::wrong, "valid, 4 changes, the least is 2"},
        {"p itself, its fixed points kept", "2 1 3 4", check::wrong, "not valid: fixed points at positions 3, 4; 0 changes"},
    }, [&](const std::string& l) { return perm::check_answer(one_class, l); });

    // A class of one position: no valid answer exists, and any line will do.
    const perm::test_case none = permutation_case("3\n1 2 3\n1\n2\n");
    expect_checks({
        {"nothing", "", check::right, ""},
        {"numbers", "3 1 2", check::right, ""},
    }, [&](const std::string& l) { return perm::check_answer(none, l); });
}

// The judge behind the check, which compare applies to the suite's own
// programs: valid only with no fixed point and every value in its class.
TEST(Checks, PermutationVerdict) {
    const perm::test_case g = permutation_case("4\n2 1 4 3\n2\n1 2\n");
    const struct {
        std::vector<perm::i64> q;
        bool valid;
        perm::i64 changes;  // -1: not a permutation, not counted
        std::vector<perm::i64> fixed;
    } rows[] = {
        {{2, 1, 4, 3}, true, 0, {}},
        {{1, 2, 4, 3}, false, 2, {1, 2}},
        {{3, 4, 1, 2}, false, 4, {}},
        {{2, 2, 4, 3}, false, -1, {}},
        {{2, 1, 4}, false, -1, {}},
    };
    for (const auto& r : rows) {
        const perm::verdict v = perm::judge(g, {true, r.q});
        SCOPED_TRACE(v.text);
        EXPECT_EQ(v.valid, r.valid);
        EXPECT_EQ(v.fits, r.valid);
        if (r.changes >= 0) {
            EXPECT_EQ(v.changes, r.changes);
        }
        EXPECT_EQ(v.fixed, r.fixed);
    }
}

TEST(Checks, TopSolverAnswer) {
    expect_checks({
        {"the count", "2", check::right, ""},
        {"blanks around it", " 2 ", check::right, ""},
        {"another count", "3", check::wrong, "3, exact 2"},
        {"two integers", "2 2", check::not_an_answer, "not one integer"},
        {"two integers, the first the count", "2 7", check::not_an_answer, "not one integer"},
        {"nothing", "", check::not_an_answer, "not one integer"},
        {"a word", "two", check::not_an_answer, "not one integer"},
        {"an integer and a word", "2 participants", check::not_an_answer, "not one integer"},
    }, [](const std::string& l) { return workbench::top_solvers::check_answer(2, l); });
}

// The counts under every reading against the plain one: a map from each
// participant's key to its set of accepted letters. Logs of numbers of
// four digits (the counting table) and of other bytes (the sorted path),
// with text before the last nine characters or none.
TEST(Checks, TopCountsAgreeWithAPlainMap) {
    namespace ts = workbench::top_solvers;
    std::mt19937_64 g(7);
    auto pick = [&](std::string_view from) { return from[g() % from.size()]; };
    for (int round = 0; round < 4000; ++round) {
        const bool digits = round % 2 == 0, prefixes = round % 4 >= 2;
        std::vector<std::string> texts(g() % 40);
        for (std::string& r : texts) {
            if (prefixes) r.append(g() % 3, pick("xy"));
            for (int d = 0; d < 4; ++d) r += digits ? pick("0129") : pick("0a-\x80");
            r += '-';
            r += pick("ABFGZa");
            r += '-';
            r += g() % 3 ? "OK" : "WA";
        }
        const std::vector<std::string_view> records(texts.begin(), texts.end());
        for (const ts::identity id : {ts::by_text, ts::by_number})
            for (const ts::letters ls : {ts::a_to_f, ts::any_letter}) {
                std::map<std::string_view, std::set<char>> solved;
                for (std::string_view r : records) {
                    auto& mine = solved[id == ts::by_text ? r.substr(0, r.size() - 5) : r.substr(r.size() - 9, 4)];
                    const char l = r[r.size() - 4];
                    if (r.ends_with("OK") && (ls == ts::any_letter || (l >= 'A' && l <= 'F'))) mine.insert(l);
                }
                std::size_t top = 0;
                ts::i64 with_top = 0;
                for (const auto& [key, set] : solved) {
                    if (set.size() > top) top = set.size(), with_top = 0;
                    with_top += set.size() == top;
                }
                ASSERT_EQ(ts::top_count(records, id, ls), with_top) << "round " << round << ", reading " << id << ls;
                ASSERT_EQ(ts::count_all(records).count[id][ls], with_top) << "round " << round << ", reading " << id << ls;
            }
    }
}

}  // namespace
