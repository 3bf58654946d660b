// jumpdist_setsweep: the cases that matter, exact bytes, and its bad inputs.
#include "support/tables.hpp"

namespace {

// Runs jumpdist_setsweep on small inputs, first for exact answers, then for exact refusals. An
// answer is the least cost from vertex 1 with at most one jump, where a jump costs the price of
// the vertex it starts from and cannot lead to a neighbour of that vertex. Both tests pass this
// name to tables::check, and the messages expected for bad input begin with it too.
const char* prog = "jumpdist_setsweep";

// In the case of the cheaper later vertex, vertex 2 costs 1 by its edge and jumps to vertex 3 for
// 1 + 1 = 2. Vertex 4 is its neighbour, so it is reached by the edge for 1 + 50 = 51; going on
// from vertex 3 for 2 + 5 = 7 would take a second jump.
TEST(JumpdistSetsweep, Cases) {
    // The cost bound 6723372036854775807 plus the no-route value 2500000000000000000 is exactly
    // the signed 64-bit maximum, so raising either one would let their sum overflow.
    tables::check(prog, {
        {"single vertex", "1\n1 0\n7\n", "0 \n"},
        {"no edges: one jump from vertex 1", "1\n4 0\n5 1 1 1\n", "0 5 5 5 \n"},
        {"no second jump", "1\n3 1\n1 1 5\n1 3 100\n", "0 1 100 \n"},
        {"complete graph: plain distances", "1\n3 3\n0 0 0\n1 2 4\n2 3 1\n1 3 9\n", "0 4 5 \n"},
        {"parallel edges keep a neighbour a neighbour", "1\n3 3\n1 1 1\n1 2 50\n1 2 60\n2 3 100\n", "0 50 1 \n"},
        {"self-loop changes nothing", "1\n2 1\n3 3\n1 1 0\n", "0 3 \n"},
        {"jump from a vertex reached by edges", "1\n3 1\n10 1 1\n1 2 2\n", "0 2 3 \n"},
        {"jump then edges", "1\n4 3\n1 9 9 9\n1 2 100\n2 3 100\n1 4 100\n", "0 100 1 100 \n"},
        {"jump from a later vertex is cheaper", "1\n4 2\n100 1 5 5\n1 2 1\n2 4 50\n", "0 1 2 51 \n"},
        {"two test cases, line breaks carry no meaning", "2 2 1 4 4 1 2 3 1 0 9", "0 3 \n0 \n"},
        {"empty vertex set", "1\n0 0\n", "\n"},
        {"costs at the bound reach the no-route value", "1\n2 1\n6723372036854775807 0\n1 2 6723372036854775807\n",
         "0 2500000000000000000 \n"},
    });
}

TEST(JumpdistSetsweep, BadInput) {
    const std::string before = "2\n1 0\n5\n";  // one good test case first
    // The n bound 1073741823 is the largest for which 2n + 1 fits a signed 32-bit integer. An n of
    // 1000000000 passes it, so that case fails on the missing prices. With n = 0 the range 1..0 is
    // empty and refuses every endpoint.
    tables::check(prog, {
        {"negative n", before + "-1 0\n", "0 \n", 1, "jumpdist_setsweep: test case 2: n -1 is outside 0..1073741823 (line 4)\n"},
        {"n beyond 32-bit node numbers", before + "1073741824 0\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: n 1073741824 is outside 0..1073741823 (line 4)\n"},
        {"negative m", before + "2 -3\n", "0 \n", 1, "jumpdist_setsweep: test case 2: m -3 is outside 0..2147483647 (line 4)\n"},
        {"endpoint 0", before + "2 1\n1 1\n0 2 5\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: edge endpoint 0 is outside 1..2 (line 6)\n"},
        {"endpoint above n", before + "2 1\n1 1\n1 3 5\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: edge endpoint 3 is outside 1..2 (line 6)\n"},
        {"negative weight", before + "2 1\n1 1\n1 2 -5\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: weight -5 is outside 0..6723372036854775807 (line 6)\n"},
        {"weight that could overflow", before + "2 1\n1 1\n1 2 6723372036854775808\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: weight 6723372036854775808 is outside 0..6723372036854775807 (line 6)\n"},
        {"negative price", before + "2 0\n1 -1\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: jump price -1 is outside 0..6723372036854775807 (line 5)\n"},
        {"endpoint beyond 32 bits", before + "2 1\n1 1\n1 4294967296 5\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: \"4294967296\" is beyond the 32-bit range (line 6)\n"},
        {"input ends inside the edges", before + "3 2\n1 1 1\n1 2 3\n2\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: input ends inside the test case (line 7)\n"},
        {"huge n with the prices missing", before + "1000000000 0\n1 2 3\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: input ends inside the test case (line 5)\n"},
        {"edges without vertices", before + "0 1\n1 1 5\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: edge endpoint 1 is outside 1..0 (line 5)\n"},
        {"not a number", before + "2 0\n1 one\n", "0 \n", 1,
         "jumpdist_setsweep: test case 2: expected an integer, found \"one\" (line 5)\n"},
    });
}

}  // namespace
