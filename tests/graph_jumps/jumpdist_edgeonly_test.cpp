// jumpdist_edgeonly: the cases that matter, exact bytes.
#include "support/tables.hpp"

namespace {

// Pins down that jumpdist_edgeonly prints distances over the edges alone and ignores the prices.
// Vertices that no path reaches print 10000000000000000. Weights are read as 32-bit, but their
// sums must be wider: three edges of 2147483647 give 6442450941.
TEST(JumpdistEdgeonly, Cases) {
    tables::check("jumpdist_edgeonly", {
        {"single vertex", "1\n1 0\n7\n", "0 \n"},
        {"empty vertex set", "1\n0 0\n", "\n"},
        {"no edges: nothing but vertex 1 is reached", "1\n3 0\n1 1 1\n", "0 10000000000000000 10000000000000000 \n"},
        {"no jumps, whatever the prices", "1\n3 1\n0 0 0\n1 3 100\n", "0 10000000000000000 100 \n"},
        {"parallel edges: the cheapest counts", "1\n3 3\n1 1 1\n1 2 60\n1 2 50\n2 3 100\n", "0 50 150 \n"},
        {"self-loop changes nothing", "1\n2 2\n3 3\n2 2 0\n1 2 4\n", "0 4 \n"},
        {"the prices are read and skipped", "2\n2 1\n5 6\n1 2 7\n1 0\n8\n", "0 7 \n0 \n"},
        {"long chains of heavy edges are exact", "1\n4 3\n0 0 0 0\n1 2 2147483647\n2 3 2147483647\n3 4 2147483647\n",
         "0 2147483647 4294967294 6442450941 \n"},
    }, true);
}

}  // namespace
