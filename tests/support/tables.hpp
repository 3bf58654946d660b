#pragma once
// A row of a program's table: input, expected standard output, status, and
// for a failing run the expected standard error, all exact bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.hpp"

namespace tables {

struct row {
    const char* name;
    std::string input;
    std::string out;
    int status = 0;
    std::string err = "";
};

// Runs every row through `program` and compares all three results.
inline void check(const std::string& program, const std::vector<row>& rows, bool report = false) {
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto got = runner::run(runner::program(program), r.input);
        EXPECT_EQ(got.out, r.out);
        EXPECT_EQ(got.status, r.status);
        if (r.status != 0 || !report) {
            EXPECT_EQ(got.err, r.err);
        }
    }
}

}  // namespace tables
