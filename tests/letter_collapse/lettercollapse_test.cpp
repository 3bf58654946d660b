// lettercollapse: the words that matter, exact bytes, and its bad inputs.
#include <string>

#include "letter_collapse.hpp"
#include "support/tables.hpp"

namespace {

const char* prog = "lettercollapse";
// The limit is spelled again in the refusal text of BadInput, "longer than 200199 bytes", so the
// two change together.
constexpr std::size_t max_word = 200199;

// One test case per word, n given as the word's length.
std::string one(const std::string& word) { return "1\n" + std::to_string(word.size()) + " " + word + "\n"; }

// Of two letters whose codes differ by one the greater goes, and the walk then looks back: in
// "acb" the c goes before b, which leaves "ab", and then the b goes, leaving "a".
TEST(Lettercollapse, Words) {
    const struct {
        const char* word;
        const char* printed;
    } words[] = {
        {"abc", "ac"}, {"abcd", "ac"}, {"cba", "a"},   {"dcba", "a"}, {"bca", "a"},    {"acb", "a"},  {"bab", "a"},
        {"aab", "aa"}, {"abab", "aa"}, {"cab", "ca"}, {"xyzyx", "xx"}, {"az", "az"}, {"a", "a"},    {"12", "1"},
        {"ba", "a"},   {"aa", "aa"},   {"zyxwvutsrqponmlkjihgfedcba", "a"},
        {"Aa", "Aa"},  // 'A' and 'a' are 32 apart
        {"\x80\x81", "\x80"},  // codes -128 and -127
        {"\x7f\x80", "\x7f\x80"},  // codes 127 and -128: not neighbours as signed bytes
        {"\xfe\xff\xfe", "\xfe\xfe"},
    };
    std::vector<tables::row> rows;
    for (const auto& w : words) {
        // The word is read as a C string, so a NUL would cut it short; that input has its row in
        // BadInput.
        rows.push_back({w.word, one(w.word), std::string(w.printed) + "\n"});
        // The stress tests take walk as their reference, so it is held here to the same
        // hand-written answers as the program.
        EXPECT_EQ(workbench::letter_collapse::walk(w.word), w.printed) << "the workbench's walk on " << w.word;
    }
    tables::check(prog, rows);
}

TEST(Lettercollapse, Batches) {
    // Equal letters are not neighbours, so nothing is removed and the output is as long as the
    // longest input.
    const std::string longest(max_word, 'q');
    // In the last row the 100099 b's go one by one from the last to the first, each step back
    // meeting the next b before an a, and the 100100 a's stay.
    tables::check(prog, {
        {"the given length is ignored", "3\n1 abcd\n100 cba\n-5 12\n", "ac\na\n1\n"},
        {"a shorter word after a longer one", "2\n6 abcdef\n2 az\n", "ace\naz\n"},
        {"line breaks carry no meaning", "2 3\nabc\n\n 3\tcba", "ac\na\n"},
        {"count 0", "0\n3 abc\n", ""},
        {"negative count", "-2\n3 abc\n", ""},
        {"the longest word", one(longest), longest + "\n"},
        {"the longest word, one removal after another", one("a" + std::string(max_word - 1, 'b')), "a\n"},
        {"the longest word stepping back to its start", one(std::string(max_word / 2, 'b') + std::string(max_word - max_word / 2, 'a')),
         std::string(max_word - max_word / 2, 'a') + "\n"},
    });
}

TEST(Lettercollapse, BadInput) {
    const std::string before = "2\n3 abc\n";
    tables::check(prog, {
        {"word one character too long", before + "0 " + std::string(max_word + 1, 'a') + "\n", "ac\n", 1,
         "lettercollapse: test case 2: token longer than 200199 bytes (line 3)\n"},
        {"input ends before the word", before + "3\n", "ac\n", 1,
         "lettercollapse: test case 2: input ends inside the test case (line 3)\n"},
        {"input ends before the test case", before, "ac\n", 1,
         "lettercollapse: test case 2: input ends before the test case (line 2)\n"},
        {"NUL inside the word", before + "3 ab" + std::string(1, '\0') + "c\n", "ac\n", 1,
         "lettercollapse: test case 2: NUL byte inside the word \"ab\\x00c\" (line 3)\n"},
        {"length not a number", before + "three abc\n", "ac\n", 1,
         "lettercollapse: test case 2: expected an integer, found \"three\" (line 3)\n"},
        {"length beyond 32 bits", before + "2147483648 abc\n", "ac\n", 1,
         "lettercollapse: test case 2: \"2147483648\" is beyond the 32-bit range (line 3)\n"},
    });
}

}  // namespace
