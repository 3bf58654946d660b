// jumpdist_fullscan: the cases that matter, exact bytes.
#include "support/tables.hpp"

namespace {

// Checks parallel edges, the bounds and the width of the count in jumpdist_fullscan. The count
// 4294967297 is 2^32 + 1: cut to 32 bits it would be 1, and the run would end without an error.
TEST(JumpdistFullscan, Cases) {
    tables::check("jumpdist_fullscan", {
        {"parallel edges: the cheapest counts, any blocks the jump", "1\n3 3\n1 1 1\n1 2 60\n1 2 50\n2 3 100\n",
         "0 50 1 \n"},
        {"the count is 64-bit", "4294967297\n1 0\n5\n", "0 \n", 1,
         "jumpdist_fullscan: test case 2: input ends before the test case (line 3)\n"},
        {"weight and price at their bounds are exact",
         "1\n3 1\n36170086419038336 36170086419038336 0\n1 2 2147483647\n", "0 2147483647 36170086419038336 \n"},
    });
}

}  // namespace
