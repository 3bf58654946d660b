#pragma once
// What the hunt tests share: a hunt run into a directory of its own, its
// files read back, and the blocks its report names.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runner.hpp"

namespace hunt_run {

using kinds = std::set<std::pair<std::string, std::string>>;  // program and reason

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A block's head line: "PROGRAM: REASON", or the same after
// "FAULT of the suite: ".
struct head {
    std::string program, reason;
    bool fault = false;
};

// Every block the report names, in its order, repeats kept.
inline std::vector<head> block_heads(const std::string& report, const std::vector<std::string>& programs) {
    constexpr std::string_view fault = "FAULT of the suite: ";
    std::vector<head> out;
    std::istringstream lines(report);
    for (std::string l; std::getline(lines, l);) {
        const bool is_fault = l.starts_with(fault);
        const std::string rest = is_fault ? l.substr(fault.size()) : l;
        for (const std::string& p : programs)
            if (rest.starts_with(p + ": ")) out.push_back({p, rest.substr(p.size() + 2), is_fault});
    }
    return out;
}

// The kinds the report names, and its fault lines.
inline std::pair<kinds, std::vector<std::string>> heads(const std::string& report, const std::vector<std::string>& programs) {
    std::pair<kinds, std::vector<std::string>> out;
    for (const head& h : block_heads(report, programs)) {
        if (h.fault)
            out.second.push_back("FAULT of the suite: " + h.program + ": " + h.reason);
        else
            out.first.insert({h.program, h.reason});
    }
    return out;
}

// A directory of its own under /tmp, removed at the end.
class temp_dir {
public:
    temp_dir() {
        char name[] = "/tmp/hunt-test-XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~temp_dir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    std::string path;  // empty when it could not be made
};

// hunt PROBLEM for `seconds` and at least `cases` test cases at `seed`,
// writing to `dir`, with the arguments `more`.
inline runner::result hunt(const std::string& problem, const std::string& seconds, const std::string& cases,
                           const std::string& seed, const std::string& dir, const std::vector<std::string>& more = {}) {
    runner::options opt;
    opt.args = {problem, "--seconds", seconds, "--cases", cases, "--seed", seed, "--out", dir};
    opt.args.insert(opt.args.end(), more.begin(), more.end());
    // No store of findings unless the test names one: each hunt starts afresh.
    if (std::find(more.begin(), more.end(), "--store") == more.end()) opt.args.push_back("--no-store");
    opt.limit = std::chrono::minutes(5);
    return runner::run(runner::program("hunt"), "", opt);
}

}  // namespace hunt_run
