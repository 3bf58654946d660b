#pragma once
// What the tests of the hostile-input suite share: the programs of the
// build and their input formats, the run report and the frame's message
// line taken apart, and runs spread over several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>
#include <stdlib.h>

#include "runner.hpp"
#include "support/report.hpp"

namespace contract {

using report::is_report;

// Every program of the build, from CMake.
inline std::vector<std::string> programs() {
    std::vector<std::string> list;
    std::string_view all = HOSTILE_PROGRAMS;
    while (!all.empty()) {
        const auto comma = all.find(',');
        list.emplace_back(all.substr(0, comma));
        all = comma == std::string_view::npos ? "" : all.substr(comma + 1);
    }
    return list;
}

enum class format { graph, permutation, words, log };

// A program's input format, told by its name.
inline std::optional<format> format_of(std::string_view program) {
    if (program.starts_with("jumpdist_")) return format::graph;
    if (program.starts_with("permfix_")) return format::permutation;
    if (program == "lettercollapse") return format::words;
    if (program.starts_with("topsolvers_")) return format::log;
    return std::nullopt;
}

// The count, then the first u of the test cases.
inline std::string batch(const std::vector<std::string>& cases, std::size_t u) {
    std::string s = std::to_string(u) + "\n";
    for (std::size_t i = 0; i < u; ++i) s += cases[i];
    return s;
}

// An input as it may appear in a message: printable, cut after 160 bytes.
inline std::string shown(std::string_view s) {
    std::string q;
    for (std::size_t i = 0; i < s.size() && i < 160; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') q += "\\n";
        else if (c >= 0x20 && c < 0x7f && c != '\\') q += static_cast<char>(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            q += hex;
        }
    }
    if (s.size() > 160) q += "... (" + std::to_string(s.size()) + " bytes)";
    return q;
}

inline bool digits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// The frame's message line, taken apart: "PROGRAM: test case K: WHAT (line L)"
// or "PROGRAM: count of test cases: WHAT (line L)"; K is 0 for the count.
struct message {
    std::size_t test_case;
    long line;
    std::string what;
};
inline std::optional<message> parse_message(std::string_view err, std::string_view program) {
    if (err.empty() || err.find('\n') != err.size() - 1) return std::nullopt;
    if (!err.starts_with(program) || !err.substr(program.size()).starts_with(": ")) return std::nullopt;
    err.remove_prefix(program.size() + 2);
    message m{0, 0, {}};
    if (err.starts_with("test case ")) {
        err.remove_prefix(10);
        const auto colon = err.find(": ");
        if (colon == std::string_view::npos || !digits(err.substr(0, colon)) || err[0] == '0') return std::nullopt;
        m.test_case = std::stoul(std::string(err.substr(0, colon)));
        err.remove_prefix(colon + 2);
    } else if (err.starts_with("count of test cases: ")) {
        err.remove_prefix(21);
    } else {
        return std::nullopt;
    }
    const auto at = err.rfind(" (line ");
    if (at == std::string_view::npos || at == 0 || !err.ends_with(")\n")) return std::nullopt;
    const std::string_view line = err.substr(at + 7, err.size() - at - 9);
    if (!digits(line) || line.size() > 12) return std::nullopt;
    m.line = std::stol(std::string(line));
    m.what = err.substr(0, at);
    return m;
}

// Calls task(i) for every i below count, as many at once as the cores this
// test may use, at most 8.
template <class Task>
void parallel(std::size_t count, Task&& task) {
    cpu_set_t cpus;
    const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 2;
    const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(std::clamp(usable, 1, 8)), count);
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < count;) task(i);
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& th : pool) th.join();
}

// A test of the program of the build that its parameter names, run in a
// working directory of its own that is removed afterwards.
class program_test : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        char name[] = "/tmp/hostile_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        path = runner::program(GetParam());
        const auto f = format_of(GetParam());
        ASSERT_TRUE(f) << "no input format known for " << GetParam();
        fmt = *f;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    std::string path;
    format fmt{};
};

}  // namespace contract
