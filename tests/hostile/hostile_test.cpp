// Every program of the suite against hostile input. Valid inputs of each
// format are cut, bent and stuffed with bad tokens; whatever the input, a
// run ends in time, either with exit 0 or with exit 1 and one message line
// in the frame's form, and its standard output starts with the answers of
// the test cases that the damage did not reach. Never a signal, a sanitizer
// report or another status. Lost output (full disk, closed descriptor, a
// pipe with no reader) is never reported as success.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "contract.hpp"
#include "runner.hpp"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using namespace contract;
namespace fs = std::filesystem;

// Bound on one run, generous for a loaded machine and a sanitizer build:
// a run that takes longer is a hang.
constexpr auto run_bound = 60s;

// Valid inputs of a format, as lists of test cases (the count goes in
// front). Graphs keep below 51 vertices, so that the cheapest-source program
// tries every source and answers alike on every run.
std::vector<std::vector<std::string>> valid_inputs(format f) {
    switch (f) {
    case format::graph:
        return {
            {"3 1\n1 1 5\n1 3 100\n"},
            {"4 3\n7 2 9 4\n1 2 5\n2 3 12\n3 4 1\n", "1 0\n42\n",
             "6 7\n3 0 8 2147483647 25 6\n1 2 4\n1 3 2\n2 3 1\n3 3 9\n4 5 10\n5 6 31\n4 5 2\n"},
        };
    case format::permutation:
        return {
            {"4\n2 1 4 3\n2\n1 3\n", "4\n2 1 4 3\n2\n1 2\n"},
            {"6\n4 3 2 1 6 5\n3\n1 2 3\n", "7\n2 1 4 3 6 7 5\n3\n1 3 5\n", "3\n1 3 2\n0\n"},
            {"0\n0\n", "5\n5 4 3 2 1\n2\n2 4\n", "4\n2 3 4 1\n2\n1 3\n"},
        };
    case format::words:
        return {
            {"3 abc\n", "5 xyzyx\n", "2 12\n", "3 cab\n"},
            {"8 abcdefgh\n", "6 zyxwvu\n", "1 a\n"},
            {"5 AbBcC\n", "3 bab\n", "4 aab9\n"},
        };
    case format::log:
        return {
            {"4\n0001-A-OK 0001-B-OK 0002-C-OK 0002-C-WA\n", "3\n0007-A-WA 0008-B-TL 0007-C-RE\n"},
            {"0\n", "5\n1234-A-OK 1234-A-OK 0042-F-OK xyz9999-B-OK 9999-B-WA\n", "2\n0001-A-WA 0001-B-CE\n"},
            {"6\n0003-A-OK 0003-B-OK 0004-A-OK 0004-C-OK 0005-D-OK 0005-E-OK\n", "1\n9999-Z-ok\n"},
        };
    }
    return {};
}

// Inputs outside the format that no mutation of a valid input is likely to
// reach: the program's limits and the meaning of the numbers.
std::vector<std::string> out_of_format(format f) {
    switch (f) {
    case format::graph:
        return {
            "1\n0 0\n", "1\n-1 0\n", "1\n1 -1\n42\n", "1\n1 0\n-5\n", "1\n2 1\n1 1\n1 3 5\n",
            "1\n2 1\n1 1\n0 1 5\n", "1\n2 1\n1 1\n1 2 -1\n", "1\n2 1\n1 1\n1 2 2147483648\n",
            "1\n2147483647 0\n", "1\n1073741824 0\n1\n", "1\n200011 0\n", "1\n200201 0\n",
            "1\n32769 0\n1\n", "1\n3 2147483647\n1 1 1\n1 2 3\n", "2\n2 0\n1 1\n2 0\n1\n",
            "1\n2 1\n9223372036854775807 9223372036854775807\n1 2 9223372036854775807\n",
        };
    case format::permutation:
        return {
            "1\n2\n2 1\n1\n1\n", "1\n2\n2 1\n1\n2\n", "1\n1\n1\n0\n", "1\n1\n1\n1\n1\n", "1\n3\n1 1 2\n0\n",
            "1\n3\n0 1 2\n0\n", "1\n3\n1 2 4\n0\n", "1\n3\n2 3 1\n1\n4\n", "1\n3\n2 3 1\n1\n0\n",
            "1\n3\n2 3 1\n-1\n", "1\n3\n2 3 1\n5\n1 1 1 1 1\n", "1\n-1\n0\n", "1\n2147483647\n",
            "1\n100101\n1\n", "1\n3\n2 3 1\n2147483647\n1\n",
            "1\n13\n2 1 4 3 6 5 8 7 10 9 12 11 13\n0\n",
        };
    case format::words:
        return {
            "1\n3\n", "1\nx abc\n", "1\n3 ab" + std::string(1, '\0') + "c\n",
            "1\n0 " + std::string(200199, 'b') + "\n", "1\n0 " + std::string(200200, 'b') + "\n",
            "2\n1 " + std::string(200199, 'z') + "\n1 a\n", "1\n99999999999 a\n",
        };
    case format::log:
        return {
            "1\n1\nabc\n", "1\n1\n0001-A-O\n", "1\n1\n0000-G-OK\n", "1\n1\nabcd-A-OK\n", "1\n1\n-001-A-OK\n",
            "1\n6\n0001-A-OK 0001-B-OK 0001-C-OK 0001-D-OK 0001-E-OK 0001-F-OK\n",
            "2\n7\n0001-A-OK 0001-B-OK 0001-C-OK 0001-D-OK 0001-E-OK 0001-F-OK 0002-A-OK\n1\n0002-A-OK\n",
            "1\n-5\n", "1\n2147483648\n0001-A-OK\n", "1\n2\n" + std::string(1, '\0') + "001-A-OK 0001-A-OK\n",
        };
    }
    return {};
}

// Tokens put in the place of a token of a valid input: widths and their
// edges, signs and zeros, things that are not decimal integers, capacities
// of the programs just above and at their bound.
const std::vector<std::string>& bad_tokens() {
    static const std::vector<std::string> tokens = {
        "0", "-1", "+0", "-0", "007", "+7", "-007", "00000000000000000000000000000000000001",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551616", "99999999999999999999999999999999999999999999",
        "12", "13", "100100", "100101", "200010", "200011", "200199", "200200", "200201", "32768", "32769",
        "1073741823", "1073741824",
        "x", "1x", "x1", "-", "+", "--1", "+-1", "0x10", "1e9", "1.5", "1,5",
        std::string(1, '\0'), std::string("1\0", 2), std::string("\0" "1", 2), "\x7f", "\xff",
        "\xc2\xa0", "\xd9\xa1",  // a no-break space and a digit one, both in UTF-8
        "0000-G-OK", "9999-A-OK", "1234567-", "abcdefghijklmnop",
    };
    return tokens;
}
// Always tried at every token; the others by a seeded draw.
constexpr std::size_t always = 4;
const char* const always_tokens[always] = {"x", "-1", "2147483648", "9223372036854775808"};
constexpr std::size_t drawn_per_token = 3;

struct span {
    std::size_t begin, end;
};

// Token spans of a text, separated by the frame's white space.
std::vector<span> tokens_of(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    std::vector<span> t;
    for (std::size_t i = 0; i < s.size();) {
        if (space(s[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && !space(s[j])) ++j;
        t.push_back({i, j});
        i = j;
    }
    return t;
}

// A valid input and what the program answers to each prefix of it.
struct sample {
    std::string text;
    std::vector<span> tokens;
    std::vector<std::size_t> case_end;  // end of the last token of each test case
    std::vector<std::string> answers;   // answers[u]: standard output for the first u test cases
};

// One input to try, and how many leading test cases it keeps intact.
struct job {
    std::string what;
    std::string input;
    const sample* from = nullptr;
    std::size_t intact = 0;
    bool same = false;  // only white space or what follows the last test case changed
};


// Derives the hostile inputs of one valid input: cut at and inside every
// token, every byte deleted, doubled and changed, every token replaced,
// dropped and doubled, huge tokens (if `huge`), and the changes that must
// change nothing.
void derive(const sample& s, bool huge, std::mt19937& g, std::vector<job>& jobs) {
    const std::string& t = s.text;
    auto intact_before = [&](std::size_t p, bool cut) {
        return static_cast<std::size_t>(std::count_if(s.case_end.begin(), s.case_end.end(),
                                                      [&](std::size_t e) { return cut ? e <= p : e < p; }));
    };
    auto add = [&](std::string what, std::string input, std::size_t intact) {
        jobs.push_back({std::move(what), std::move(input), &s, intact});
    };
    // Cuts at both ends of every token and in its middle.
    std::vector<std::size_t> cuts{0, t.size()};
    for (const auto [b, e] : s.tokens) cuts.insert(cuts.end(), {b, e, b + (e - b) / 2});
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t p : cuts) add("cut at byte " + std::to_string(p), t.substr(0, p), intact_before(p, true));
    for (std::size_t p = 0; p < t.size(); ++p) {
        const std::size_t k = intact_before(p, false);
        std::string x = t;
        x.erase(p, 1);
        add("byte " + std::to_string(p) + " deleted", x, k);
        x = t;
        x.insert(p, 1, t[p]);
        add("byte " + std::to_string(p) + " doubled", x, k);
        // A neighbouring code at even places, any other byte at odd ones.
        x = t;
        const char c = static_cast<char>(g() & 0xff);
        x[p] = p % 2 == 0 ? static_cast<char>(t[p] ^ 1) : c == t[p] ? static_cast<char>(c ^ 0x80) : c;
        add("byte " + std::to_string(p) + " changed", x, k);
    }
    const auto& bad = bad_tokens();
    for (std::size_t j = 0; j < s.tokens.size(); ++j) {
        const auto [b, e] = s.tokens[j];
        const std::size_t k = intact_before(b, false);
        auto put = [&](const std::string& what, const std::string& token) {
            add("token " + std::to_string(j) + " " + what, t.substr(0, b) + token + t.substr(e), k);
        };
        for (const char* x : always_tokens) put("replaced by " + shown(x), x);
        for (std::size_t d = 0; d < drawn_per_token; ++d) {
            const std::string& x = bad[g() % bad.size()];
            put("replaced by " + shown(x), x);
        }
        put("dropped", "");
        put("doubled", t.substr(b, e - b) + " " + t.substr(b, e - b));
    }
    // Huge tokens at the count, at the first token of the first test case
    // and at the last token: beyond any width, and past the frame's bound.
    for (std::size_t j : {std::size_t{0}, std::size_t{1}, s.tokens.size() - 1}) {
        if (!huge || j >= s.tokens.size()) continue;
        const auto [b, e] = s.tokens[j];
        for (const auto& [what, token] : {std::pair<const char*, std::string>{"a 10^6-digit number", std::string(1000000, '7')},
                                          {"10^6 letters", std::string(1000000, 'q')},
                                          {"a token one byte beyond 2^20", std::string((1 << 20) + 1, '1')}})
            add(std::string("token ") + std::to_string(j) + " replaced by " + what, t.substr(0, b) + token + t.substr(e),
                intact_before(b, false));
    }
    auto same = [&](std::string what, std::string input) {
        jobs.push_back({std::move(what), std::move(input), &s, s.case_end.size(), true});
    };
    std::string crlf;
    for (char c : t) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    same("CR-LF line ends", crlf);
    std::string tabs = t;
    std::replace(tabs.begin(), tabs.end(), ' ', '\t');
    same("tabs for blanks", tabs);
    std::string one_line = t;
    std::replace(one_line.begin(), one_line.end(), '\n', ' ');
    same("one line, no newline at the end", one_line.substr(0, one_line.size() - 1));
    same("white space in front", " \n\t\r\v\f" + t);
    same("words after the last test case", t + "trailing words 1 2 x -");
}

// Runs every job, several at once; an error of the runner itself is kept
// as a failure of that job.
std::vector<runner::result> run_all(const std::string& path, const std::vector<job>& jobs, const std::string& dir) {
    std::vector<runner::result> results(jobs.size());
    runner::options o;
    o.cwd = dir;
    o.limit = run_bound;
    contract::parallel(jobs.size(), [&](std::size_t i) {
        try {
            results[i] = runner::run(path, jobs[i].input, o);
        } catch (const std::exception& e) {
            results[i].err = std::string("runner: ") + e.what();
            results[i].status = -2;
        }
    });
    return results;
}

// What is wrong with a run, or empty.
std::string judge(const std::string& program, bool reports, const job& j, const runner::result& r) {
    if (r.status == -2) return r.err;
    if (r.timed_out) return "still running after " + std::to_string(run_bound.count()) + " s";
    if (r.signal != 0) return "ended by signal " + std::to_string(r.signal) + " (" + strsignal(r.signal) + ")";
    if (r.err.find("Sanitizer") != std::string::npos || r.err.find("runtime error") != std::string::npos)
        return "sanitizer report: " + shown(r.err);
    if (r.status != 0 && r.status != 1) return "exit status " + std::to_string(r.status) + ", stderr " + shown(r.err);
    const std::string& before = j.from ? j.from->answers[j.intact] : std::string();
    if (r.out.compare(0, before.size(), before) != 0)
        return "standard output " + shown(r.out) + " does not start with the answers of the " +
               std::to_string(j.intact) + " intact test cases " + shown(before);
    if (j.same && (r.status != 0 || r.out != before))
        return "a change of white space or of what follows the last test case changed the outcome: exit " +
               std::to_string(r.status) + ", stdout " + shown(r.out) + ", stderr " + shown(r.err);
    if (r.status == 0) {
        if (r.err.empty() || (reports && is_report(r.err))) return "";
        return "exit 0 with standard error " + shown(r.err);
    }
    const auto m = parse_message(r.err, program);
    if (!m) return "exit 1 without one message line in the frame's form: " + shown(r.err);
    const long lines = 1 + std::count(j.input.begin(), j.input.end(), '\n');
    if (m->line < 1 || m->line > lines)
        return "message names line " + std::to_string(m->line) + " of an input of " + std::to_string(lines);
    if (m->test_case == 0 && j.intact > 0) return "error reported in the count, which is intact: " + shown(r.err);
    if (m->test_case != 0 && m->test_case <= j.intact)
        return "error reported in test case " + std::to_string(m->test_case) + ", which is intact: " + shown(r.err);
    return "";
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs `path` on `input` with standard output a pipe whose reading end is
// closed before the program starts, and with SIGPIPE at its default
// action, as in a pipeline whose reader has gone.
runner::result run_into_closed_pipe(const std::string& path, const std::string& input, const fs::path& dir) {
    const fs::path in = dir / "pipe_input", err = dir / "pipe_stderr";
    std::ofstream(in, std::ios::binary) << input;
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    ::close(p[0]);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &pipe_only);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    ::close(p[1]);
    runner::result r;
    if (rc != 0) throw std::runtime_error("cannot start " + path);
    const auto start = std::chrono::steady_clock::now();
    int st = 0;
    while (waitpid(pid, &st, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > run_bound) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            break;
        }
        usleep(1000);
    }
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
    r.err = slurp(err);
    return r;
}

class Hostile : public program_test {
protected:
    void SetUp() override {
        program_test::SetUp();
        if (HasFatalFailure()) return;
        // Each valid input must run cleanly; each prefix of it gives the
        // answers that a damaged input must keep.
        runner::options o;
        o.cwd = dir;
        for (const auto& cases : valid_inputs(fmt)) {
            sample s;
            s.text = batch(cases, cases.size());
            s.tokens = tokens_of(s.text);
            std::size_t token = 0;
            for (const auto& c : cases) {
                token += tokens_of(c).size();
                s.case_end.push_back(s.tokens[token].end);
            }
            for (std::size_t u = 0; u <= cases.size(); ++u) {
                const auto r = runner::run(path, batch(cases, u), o);
                ASSERT_EQ(r.status, 0) << "valid input " << shown(batch(cases, u)) << ": " << r.err;
                const bool report = is_report(r.err);
                ASSERT_TRUE(r.err.empty() || report) << r.err;
                reports = report;
                s.answers.push_back(r.out);
            }
            samples.push_back(std::move(s));
        }
    }
    bool reports = false;
    std::vector<sample> samples;
};

// A seed per program, from its name, so that adding a program changes no
// other program's inputs.
std::uint32_t seed_of(const std::string& program) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : program) h = (h ^ c) * 16777619u;
    return h;
}

TEST_P(Hostile, EndsCleanlyAndKeepsTheEarlierAnswers) {
    const std::string& program = GetParam();
    std::mt19937 g(seed_of(program));
    std::vector<job> jobs;
    for (const sample& s : samples) derive(s, &s == &samples.front(), g, jobs);
    for (const std::string& x : std::vector<std::string>{"", " ", "\n\n\t \r\n\v\f", "\r\n", std::string("\0", 1), "1\n"})
        jobs.push_back({"the input " + shown(x), x});
    // A count far beyond the test cases present: the answers, then the end.
    const sample& first = samples.front();
    const std::size_t after_count = first.tokens[0].end;
    jobs.push_back({"a count of 2^31 - 1", "2147483647" + first.text.substr(after_count), &first, first.case_end.size()});
    for (const auto& x : out_of_format(fmt)) jobs.push_back({"outside the format: " + shown(x), x});
    // Inputs that fuzzing once found: each file of found/PROGRAM.
    const fs::path found = fs::path(HOSTILE_FOUND_DIR) / program;
    if (fs::is_directory(found))
        for (const auto& e : fs::directory_iterator(found)) jobs.push_back({"found/" + program + "/" + e.path().filename().string(), slurp(e.path())});

    const auto results = run_all(path, jobs, dir);
    std::size_t failures = 0, exit0 = 0;
    double slowest = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto& r = results[i];
        exit0 += r.status == 0;
        slowest = std::max(slowest, r.seconds);
        const std::string wrong = judge(program, reports, jobs[i], r);
        if (wrong.empty()) continue;
        if (++failures <= 10)
            ADD_FAILURE() << jobs[i].what << ": " << wrong << "\n  input: " << shown(jobs[i].input);
    }
    EXPECT_EQ(failures, 0u) << "of " << jobs.size() << " hostile inputs";
    std::cout << program << ": " << jobs.size() << " hostile inputs, " << exit0 << " ended with exit 0, slowest run "
              << slowest << " s\n";
}

TEST_P(Hostile, LostOutputIsNeverSuccess) {
    const std::string& program = GetParam();
    const std::string& input = samples.back().text;
    const std::string prefix = program + ": cannot write standard output: ";
    runner::options full, closed;
    full.stdout_file = "/dev/full";
    closed.close_stdout = true;
    struct {
        const char* what;
        runner::options o;
        std::string err;
    } cases[] = {
        {"full disk", full, prefix + std::strerror(ENOSPC) + "\n"},
        {"standard output closed", closed, prefix + std::strerror(EBADF) + "\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.o.cwd = dir;
        const auto r = runner::run(path, input, c.o);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    SCOPED_TRACE("a pipe without a reader");
    const auto r = run_into_closed_pipe(path, input, dir);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0) << strsignal(r.signal);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, prefix + std::strerror(EPIPE) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Every, Hostile, testing::ValuesIn(programs()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
