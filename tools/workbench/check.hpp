#pragma once
// A contestant's answer to one test case as a checker reads it: its tokens
// against the exact answer.
#include <string>

namespace workbench {

struct check {
    enum { right, wrong, not_an_answer } kind = right;
    std::string why;  // what is wrong with it
};

}  // namespace workbench
