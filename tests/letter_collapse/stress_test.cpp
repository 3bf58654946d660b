// lettercollapse against the literal shifting walk, the workbench's model
// of the rule, on thousands of random words over small alphabets, sent as
// one batch per run.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/worst.hpp"
#include "letter_collapse.hpp"
#include "runner.hpp"

namespace {

// Runs `cases` random words drawn from `alphabet` and compares line by line;
// on a mismatch reports the seed and the shortest failing word.
void stress(const std::string& alphabet, std::uint64_t seed, int cases, int max_len) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    std::uniform_int_distribution<int> length(1, max_len);
    std::uniform_int_distribution<int> given(-3, max_len + 3);  // n is ignored, so any value goes
    std::vector<std::string> words;
    std::string input = std::to_string(cases) + "\n";
    for (int i = 0; i < cases; ++i) {
        std::string w(static_cast<std::size_t>(length(rng)), ' ');
        for (char& c : w) c = alphabet[static_cast<std::size_t>(pick(rng))];
        input += std::to_string(given(rng)) + " " + w + "\n";
        words.push_back(std::move(w));
    }
    auto r = runner::run(runner::program("lettercollapse"), input);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    const std::string* smallest = nullptr;
    std::string want_small, got_small;
    int failures = 0;
    for (const std::string& w : words) {
        std::string got;
        std::getline(lines, got);
        const std::string want = workbench::letter_collapse::walk(w);
        if (got != want) {
            ++failures;
            if (!smallest || w.size() < smallest->size()) {
                smallest = &w;
                want_small = want;
                got_small = got;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "seed " << seed << "; shortest failing word: " << *smallest << "\nexpected "
                           << want_small << "\nprinted  " << got_small;
    std::string rest;
    EXPECT_FALSE(std::getline(lines, rest)) << "more lines than words";
}

TEST(LettercollapseStress, AgainstTheLiteralWalk) {
    stress("ab", 20261220, 3000, 12);
    stress("abc", 1, 4000, 24);
    stress("abcde", 2, 4000, 40);
    stress("0123456789", 3, 3000, 40);
    stress("abcxyz89:;", 4, 3000, 60);
    stress("\x7e\x7f\x80\x81\xfe\xff\x01", 5, 3000, 30);  // around the signed byte's ends
    stress("cba", 6, 500, 2000);                           // long chains stepping back
}

// The words that step the cursor back the furthest, at lengths the
// literal walk can follow: from one block to several and a cut one.
TEST(LettercollapseStress, BackAndForthWords) {
    for (std::int64_t len : {1, 2, 999, 1000, 1001, 2000, 4321}) {
        SCOPED_TRACE("length " + std::to_string(len));
        const std::string input = workloads::back_and_forth_at(2, len);
        std::istringstream in(input);
        std::string count, given, word, want;
        in >> count;
        while (in >> given >> word) want += workbench::letter_collapse::walk(word) + "\n";
        const auto r = runner::run(runner::program("lettercollapse"), input);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, want);
    }
}

}  // namespace
