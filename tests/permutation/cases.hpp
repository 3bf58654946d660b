#pragma once
// Permutation test cases for the tests: the data, its text, and the test
// cases of a whole input read back.
#include <sstream>
#include <string>
#include <vector>

namespace permutation {

using perm = std::vector<int>;  // 1-based values

struct test_case {
    int n = 0;
    perm p;
    std::vector<int> bad_list;  // as given: any order, repeats allowed
};

// The test case as input text (without the count).
inline std::string text(const test_case& t) {
    std::string s = std::to_string(t.n) + "\n";
    for (int v : t.p) s += std::to_string(v) + " ";
    s += '\n';
    s += std::to_string(t.bad_list.size()) + '\n';
    for (int b : t.bad_list) s += std::to_string(b) + " ";
    return s + "\n";
}

// The test cases of a whole input (the count first), as the tests and the
// generators write them: well-formed, nothing to check.
inline std::vector<test_case> parse_batch(const std::string& input) {
    std::istringstream in(input);
    std::size_t count = 0;
    in >> count;
    std::vector<test_case> ts(count);
    for (test_case& t : ts) {
        in >> t.n;
        t.p.resize(static_cast<std::size_t>(t.n));
        for (int& v : t.p) in >> v;
        std::size_t k = 0;
        in >> k;
        t.bad_list.resize(k);
        for (int& b : t.bad_list) in >> b;
    }
    return ts;
}

}  // namespace permutation
