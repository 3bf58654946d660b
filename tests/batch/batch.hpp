#pragma once
// What the shard and batch tests share: batches of each problem's test
// cases, damaged ones, and the runs of a tool and of a program on them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bench/workloads.hpp"
#include "runner.hpp"
#include "support/report.hpp"

namespace batch_tests {

struct problem {
    const char* name;
    std::vector<std::string> programs;
};

inline void PrintTo(const problem& p, std::ostream* os) { *os << p.name; }

inline const std::vector<problem> problems = {
    {"graph_jumps",
     {"jumpdist_setsweep", "jumpdist_fullscan", "jumpdist_top50", "jumpdist_matrix", "jumpdist_edgeonly",
      "jumpdist_sortedsweep"}},
    {"permutation", {"permfix_classmatch", "permfix_dequepair", "permfix_exhaustive"}},
    {"letter_collapse", {"lettercollapse"}},
    {"top_solvers", {"topsolvers_map", "topsolvers_table"}},
};

// The text of a generated one-case input less its count line.
inline std::string without_count(const std::string& input) { return input.substr(input.find('\n') + 1); }

// `count` small test cases of `problem`, each its own text, drawn from the
// benchmark's seeded generators. Prices and weights are drawn from 1..10^9,
// so no tie among the cheapest jump prices decides an answer.
inline std::vector<std::string> cases(const std::string& problem, int count, std::uint64_t seed) {
    workloads::draw g(seed);
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) {
        const std::uint64_t s = g.next();
        if (problem == "graph_jumps") {
            workloads::text t;
            const std::int64_t n = g.between(1, 9), m = g.between(0, 14);
            workloads::graph_case(t, g, n, m);
            out.push_back(t.s);
        } else if (problem == "permutation") {
            // Both classes hold two positions or more, so every program has an answer.
            out.push_back(without_count(workloads::permutation(1, 2 * g.between(2, 3), s)));
        } else if (problem == "letter_collapse") {
            out.push_back(without_count(workloads::words(1, g.between(1, 40), s)));
        } else {
            const std::int64_t records = g.between(0, 25), people = g.between(1, 6);
            out.push_back(without_count(workloads::logs(1, records, people, s)));
        }
    }
    return out;
}

inline std::string join(const std::string& count, const std::vector<std::string>& cs) {
    std::string s = count + "\n";
    for (const std::string& c : cs) s += c;
    return s;
}

// Case k's first token replaced by `with`.
inline std::string first_token(std::vector<std::string> cs, std::size_t k, const std::string& with) {
    cs[k] = with + cs[k].substr(cs[k].find_first_of(" \n"));
    return join(std::to_string(cs.size()), cs);
}

// Case k's last token replaced by `with`.
inline std::string last_token(std::vector<std::string> cs, std::size_t k, const std::string& with) {
    const std::size_t end = cs[k].find_last_not_of(" \n") + 1;
    const std::size_t start = cs[k].find_last_of(" \n", end - 1) + 1;
    cs[k] = cs[k].substr(0, start) + with + cs[k].substr(end);
    return join(std::to_string(cs.size()), cs);
}

// The input cut after the first token of case k, the count unchanged.
inline std::string cut_inside(const std::vector<std::string>& cs, std::size_t k) {
    std::vector<std::string> head(cs.begin(), cs.begin() + static_cast<long>(k));
    head.push_back(cs[k].substr(0, cs[k].find_first_of(" \n")));
    return join(std::to_string(cs.size()), head);
}

inline runner::result tool(const std::string& name, const std::vector<std::string>& args, const std::string& input,
                           runner::options opt = {}) {
    opt.args = args;
    opt.limit = std::chrono::milliseconds(300000);
    return runner::run(runner::program(name), input, opt);
}

inline runner::result single(const std::string& program, const std::string& input, runner::options opt = {}) {
    return tool(program, {}, input, opt);
}

// Whether `name` is an executable on the PATH.
inline bool on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', at), dirs.size());
        const std::string p = dirs.substr(at, colon - at) + "/" + name;
        if (::access(p.c_str(), X_OK) == 0) return true;
        at = colon + 1;
    }
    return false;
}

// A batch run against one run of the program on the same input: the same
// output bytes, status and standard error (a run report in the same form,
// its time aside); then batch PROGRAM --jobs N so.
inline void ends_as(const runner::result& many, const runner::result& one) {
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.status, one.status);
    if (one.status == 0 && report::is_report(one.err))
        EXPECT_TRUE(report::is_report(many.err)) << many.err;
    else
        EXPECT_EQ(many.err, one.err);
}

// From a pipe, batch cuts parts of its own as they arrive; from a regular
// file, ranges of it: both ways.
inline void same_as_one_run(const std::string& program, const std::string& input, int jobs = 4) {
    SCOPED_TRACE(program);
    const runner::result one = single(program, input);
    ends_as(tool("batch", {program, "--jobs", std::to_string(jobs)}, input), one);
    SCOPED_TRACE("from a file");
    const int fd = ::memfd_create("input", MFD_CLOEXEC);
    ASSERT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::lseek(fd, 0, SEEK_SET);
    runner::options opt;
    opt.stdin_fd = fd;
    ends_as(tool("batch", {program, "--jobs", std::to_string(jobs)}, "", opt), one);
    ::close(fd);
}

// A fresh directory under the test's temporary directory.
inline std::string fresh_dir(const std::string& name) {
    const std::string dir = (std::filesystem::temp_directory_path() / ("batch_test-" + std::to_string(::getpid()) + "-" + name)).string();
    std::filesystem::remove_all(dir);
    return dir;
}

inline std::string read(const std::string& path) {
    std::string s;
    const int fd = ::open(path.c_str(), O_RDONLY);
    char buf[1 << 16];
    for (ssize_t r; fd >= 0 && (r = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(r));
    if (fd >= 0) ::close(fd);
    return s;
}

// A row of the index shard writes: a part's name, the test cases and the
// line breaks of the whole input before it.
struct index_row {
    std::string name;
    long before = 0, lines = 0;
};

// The rows of DIR/index, read on their own from its text.
inline std::vector<index_row> index_of(const std::string& dir) {
    std::istringstream in(read(dir + "/index"));
    std::string problem;
    std::size_t n = 0;
    in >> problem >> n;
    std::vector<index_row> rows(n);
    for (index_row& r : rows) in >> r.name >> r.before >> r.lines;
    return rows;
}

}  // namespace batch_tests
