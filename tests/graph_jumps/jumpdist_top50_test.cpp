// jumpdist_top50: the cases that matter, exact bytes, and the random choice
// among equal prices.
#include <set>
#include <sstream>
#include <string>

#include "runner.hpp"
#include "support/tables.hpp"

namespace {

const char* prog = "jumpdist_top50";

// 52 vertices: vertex 1 (price 1000) reaches vertices 2..51 (prices 100 to
// 149, the 50 cheapest) by edges of weight 10000 and vertex 52 (price 500)
// by an edge of weight 0. Only a jump from vertex 52 would reach 2..51 for
// 500, and vertex 52 is not among the sources.
std::string beyond_the_sources() {
    std::string s = "1\n52 51\n1000 ";
    for (int v = 2; v <= 51; ++v) s += std::to_string(98 + v) + " ";
    s += "500\n1 52 0\n";
    for (int v = 2; v <= 51; ++v) s += "1 " + std::to_string(v) + " 10000\n";
    return s;
}

std::string repeated(const std::string& word, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += word;
    return s;
}

TEST(JumpdistTop50, Cases) {
    tables::check(prog, {
        {"blocked from every source, reached by the second search",
         "1\n4 3\n1 1 1 1\n1 3 100\n2 3 5\n4 3 5\n", "0 1 6 1 \n"},
        {"parallel edges: the cheapest counts, any blocks the jump", "1\n3 3\n1 1 1\n1 2 60\n1 2 50\n2 3 100\n",
         "0 50 1 \n"},
        {"no jump from beyond the 50 cheapest", beyond_the_sources(),
         "0 " + repeated("10000 ", 50) + "0 \n"},
    }, true);
}

// Vertices 51 and 52 share the price of the 50th and 51st cheapest, so the
// random keys pick one of them. Both are joined to vertex 1 at no cost and
// either hands 100 to vertices 3..50; an edge to vertex 51 keeps vertex 2
// from its jump, so vertex 2 prints 100 when vertex 52 is chosen and its
// edge distance 10000 otherwise. The generator
// runs on across test cases, so a batch of copies shows both.
TEST(JumpdistTop50, EqualPricesAreBrokenAtRandom) {
    std::string one = "52 52\n1000 ";
    for (int v = 2; v <= 50; ++v) one += "1 ";
    one += "100 100\n1 51 0\n1 52 0\n51 2 10000\n";
    for (int v = 2; v <= 50; ++v) one += "1 " + std::to_string(v) + " 10000\n";
    const int copies = 60;
    auto r = runner::run(runner::program(prog), std::to_string(copies) + "\n" + repeated(one, copies));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tail = repeated("100 ", 48) + "0 0 \n";
    const std::string with_52 = "0 100 " + tail, with_51 = "0 10000 " + tail;
    std::istringstream lines(r.out);
    std::set<std::string> seen;
    int count = 0;
    for (std::string l; std::getline(lines, l); ++count) {
        l += "\n";
        EXPECT_TRUE(l == with_52 || l == with_51) << l;
        seen.insert(l);
    }
    EXPECT_EQ(count, copies);
    EXPECT_EQ(seen.size(), 2u) << "one choice in " << copies << " test cases";
}

}  // namespace
