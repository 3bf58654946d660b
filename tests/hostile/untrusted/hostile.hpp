#pragma once
// The untrusted programs of hostile.cpp as tests give them by their paths:
// each one's verdict on the words of `words`, the limits it runs under,
// and the most time its run may take. A test of compare, hunt or the
// runner walks the table; UNTRUSTED_DIR names where the build put them.
#include <string>
#include <string_view>

namespace hostile {

// Three words, and what the letter walk leaves of them.
inline const std::string words = "3\n3 abc\n5 xyzyx\n2 12\n";
inline const std::string answers = "ac\nxx\n1\n";
inline constexpr std::size_t cases = 3;

struct row {
    const char* act;      // the program's name: what it does (hostile.cpp)
    const char* verdict;  // its whole run's verdict (workbench::judge_run); "" when it runs well
    // Its verdict under a subreaper keeper where namespaces cannot be had,
    // when that differs; "skip": not run there at all (kill -9 -1 would
    // reach every process of the user).
    const char* apart = nullptr;
    int limit_ms = 2000;   // its time limit, which is its CPU time limit too
    int memory_mib = 256;  // its memory limit
    double seconds = 5;    // the most its run may take, as the caller sees it
    const char* mib = nullptr;  // HOSTILE_MIB, the memory of each of its children
    bool answers = true;   // it writes the exact answers when it runs well
};

inline const row rows[] = {
    {"answers", ""},
    {"rewrite", "", nullptr, 2000, 256, 5, nullptr, false},
    {"stop_parent", "over the time limit", nullptr, 300, 256, 5},
    // Apart, the spawner is stopped: the runner's own deadline ends the run.
    {"stop_grandparent", "over the time limit", nullptr, 300, 256, 6},
    {"kill_parent", "", "killed by SIGKILL"},
    {"kill_group", "killed by SIGKILL"},
    {"kill_all", "", "skip"},
    {"setsid_child", ""},
    {"double_fork", ""},
    {"holds_stdout", ""},
    {"six_children", "over the memory limit", nullptr, 5000, 256, 5, "70"},
    {"unbounded", "over the memory limit", nullptr, 5000, 128},
    {"stderr_flood", ""},
    {"tmp_files", ""},
    {"many_tasks", "too many processes"},
    {"cpu_threads", "over the CPU time limit"},
};

inline std::string path(std::string_view act) { return std::string(UNTRUSTED_DIR) + "/" + std::string(act); }

}  // namespace hostile
