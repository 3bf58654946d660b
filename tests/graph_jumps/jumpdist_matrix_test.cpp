// jumpdist_matrix: the cases that matter, exact bytes.
#include "support/tables.hpp"

namespace {

TEST(JumpdistMatrix, Cases) {
    tables::check("jumpdist_matrix", {
        {"parallel edges: the one read last counts", "1\n3 2\n5 5 5\n1 2 1\n2 1 7\n", "0 7 5 \n"},
    }, true);
}

}  // namespace
