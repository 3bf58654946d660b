// The cases of the graph format on which every program that takes jumps
// prints the same bytes, whatever its method; each program's own table holds
// what sets it apart.
#include "support/tables.hpp"

namespace {

struct program {
    const char* name;
    bool report;
};

const program programs[] = {
    {"jumpdist_setsweep", false}, {"jumpdist_fullscan", false}, {"jumpdist_top50", true},
    {"jumpdist_matrix", true},     {"jumpdist_sortedsweep", false},
};

TEST(GraphFormat, SameBytesFromEveryJumpingProgram) {
    for (const program& p : programs) {
        SCOPED_TRACE(p.name);
        tables::check(p.name, {
            {"single vertex", "1\n1 0\n7\n", "0 \n"},
            {"empty vertex set", "1\n0 0\n", "\n"},
            {"no edges: one jump from vertex 1", "1\n4 0\n5 1 1 1\n", "0 5 5 5 \n"},
            {"no second jump", "1\n3 1\n1 1 5\n1 3 100\n", "0 1 100 \n"},
            {"complete graph: plain distances", "1\n3 3\n0 0 0\n1 2 4\n2 3 1\n1 3 9\n", "0 4 5 \n"},
            {"self-loop changes nothing", "1\n2 2\n3 3\n2 2 0\n1 1 0\n", "0 3 \n"},
            {"jump from a later vertex is cheaper", "1\n4 2\n100 1 5 5\n1 2 1\n2 4 50\n", "0 1 2 51 \n"},
            {"two test cases, line breaks carry no meaning", "2 2 1 4 4 1 2 3 1 0 9", "0 3 \n0 \n"},
            {"a smaller test case after a larger one starts afresh",
             "2\n4 3\n1 1 1 1\n1 2 1\n2 3 1\n3 4 1\n2 0\n9 9\n", "0 1 1 1 \n0 9 \n"},
            {"a larger test case after a smaller one starts afresh", "2\n2 1\n4 4\n1 2 3\n3 0\n4 4 4\n",
             "0 3 \n0 4 4 \n"},
        }, p.report);
    }
}

}  // namespace
