#pragma once
// A tool's table of command lines: the arguments, the exit status, standard
// error exactly, and standard output exactly or its first line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.hpp"

namespace command_line {

struct call {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string out = "";
    bool out_begins = false;  // `out` is only the start of standard output (a help text)
    std::string input = "";
};

// What a usage mistake writes: the line naming it, then where the help is.
inline std::string mistake(const std::string& tool, const std::string& what) {
    return tool + ": " + what + "\nTry '" + tool + " --help'.\n";
}

// The arguments as a shell would show them, for a failure's trace.
inline std::string shown(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += " '" + a + "'";
    return s;
}

// Runs `path` with every call's arguments and input.
inline void check(const std::string& path, const std::vector<call>& calls, const runner::options& base = {}) {
    for (const call& c : calls) {
        SCOPED_TRACE(path + shown(c.args));
        runner::options opt = base;
        opt.args = c.args;
        const runner::result r = runner::run(path, c.input, opt);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        if (c.out_begins)
            EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
        else
            EXPECT_EQ(r.out, c.out);
    }
}

}  // namespace command_line
