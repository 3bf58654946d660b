// What the tools share of running the programs and reading their inputs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "frame/frame.hpp"
#include "interrupt.hpp"
#include "workbench.hpp"

namespace workbench {

// Looks in the error output for "PROGRAM: test case K:" and gives K, or 0 when the run did not end
// with status 1 or no such message is found. Callers can use 0 as "none" since answer_lines treats
// test cases as counted from 1.
std::size_t failed_case(const outcome& o) {
    if (o.how != outcome::state::ran || o.r.status != 1) return 0;
    const std::string prefix = o.program + ": test case ";
    const std::size_t at = o.r.err.find(prefix);
    if (at == std::string::npos) return 0;
    std::size_t k = 0;
    const char* p = o.r.err.data() + at + prefix.size();
    auto [end, ec] = std::from_chars(p, o.r.err.data() + o.r.err.size(), k);
    // Reading *end is in bounds even when the digits run to the end of the text: a std::string has
    // a null character there, which fails the comparison.
    return ec == std::errc{} && *end == ':' ? k : 0;
}

// The views point into o.r.out, so they last only as long as that outcome and its output stay
// unchanged.
std::vector<std::string_view> answer_lines(const outcome& o, std::size_t cases) {
    std::vector<std::string_view> lines;
    if (o.how != outcome::state::ran) return lines;
    // A failure in test case 7 leaves at most 6 lines that count. The check for 0 also keeps k - 1
    // from wrapping round.
    if (const std::size_t k = failed_case(o); k != 0) cases = std::min(cases, k - 1);
    std::string_view s = o.r.out;
    // Only a line closed by a line break is taken: a last line cut short could pass for a
    // different answer. checked_lines, by contrast, does take such a line.
    for (std::size_t nl; lines.size() < cases && (nl = s.find('\n')) != std::string_view::npos;) {
        lines.push_back(s.substr(0, nl));
        s.remove_prefix(nl + 1);
    }
    return lines;
}

// Also sets each run's answered count. The views point into the runs, so the vector must not be
// resized or reordered while they are in use.
std::vector<std::vector<std::string_view>> answer_lines(std::vector<outcome>& runs, std::size_t cases) {
    std::vector<std::vector<std::string_view>> lines;
    for (outcome& o : runs) {
        lines.push_back(answer_lines(o, cases));
        o.answered = lines.back().size();
    }
    return lines;
}

// An absent program gives runs.size(), which callers must test for before indexing; of two runs
// with one name the first is found.
std::size_t find(const std::vector<outcome>& runs, std::string_view program) {
    std::size_t i = 0;
    while (i < runs.size() && runs[i].program != program) ++i;
    return i;
}

// Each token must be a decimal integer within 64 bits; a leading "+" is refused, as from_chars
// takes only "-". A blank line succeeds with nothing in `out`, so callers check the size, and
// after a failure `out` still holds the numbers before the bad token.
bool numbers(std::string_view s, std::vector<i64>& out) {
    out.clear();
    for (std::string_view t : tokens(s)) {
        i64 v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc{} || p != t.data() + t.size()) return false;
        out.push_back(v);
    }
    return true;
}

// Items 4, 5, 6 with `shown` 2 give "4, 5 and 1 more".
std::string some(const std::vector<i64>& items, std::size_t shown) {
    std::string s;
    for (std::size_t i = 0; i < items.size() && i < shown; ++i) s += (i ? ", " : "") + std::to_string(items[i]);
    if (items.size() > shown) s += " and " + std::to_string(items.size() - shown) + " more";
    return s;
}

std::string differences(std::string_view program, std::size_t compared, std::size_t differ,
                        const std::vector<std::string>& found) {
    const std::string cases = std::to_string(compared) + (compared == 1 ? " test case" : " test cases");
    std::string s = std::string(program) + ": ";
    if (compared == 0) return s + "no test case to compare\n";
    if (differ == 0) return s + "no difference in " + cases + "\n";
    s += std::to_string(differ) + " of " + cases + (differ == 1 ? " differs\n" : " differ\n");
    for (const std::string& f : found) s += f + "\n";
    // `found` may hold fewer entries than differ: 5 differences with 3 described end in "and 2
    // more".
    if (differ > found.size()) s += "  and " + std::to_string(differ - found.size()) + " more\n";
    return s;
}

refusal bad_input(const scan& in, const frame::input_error& e) {
    // A current of 0 means that the reading failed before the first test case, at the count
    // itself.
    const std::string where = in.current == 0 ? "count of test cases" : "test case " + std::to_string(in.current);
    return {where + ": " + e.what() + " (line " + std::to_string(in.line()) + ")"};
}

entry suite_entry(std::string_view name) { return {std::string(name), runner::program(name)}; }

namespace {

// A file name of the path's own, made safe: what a shell and a directory
// take as they stand.
std::string safe_name(std::string_view path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the base
    // name.
    std::string_view base = path.substr(path.rfind('/') + 1);
    std::string s;
    for (char c : base.substr(0, 64)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-' || c == '+';
        s += plain ? c : '_';
    }
    if (s.empty()) s = "program";
    if (s[0] == '.') s[0] = '_';  // no hidden file, nor a hunt's temporary one
    return s;
}

}  // namespace

// Quotes, backslashes and bytes outside printable ASCII become \xNN, so the result stays on one
// line and a quote inside the path cannot end it early.
std::string quoted_path(std::string_view path) {
    std::string s = "\"";
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && c != '"' && c != '\\') {
            s += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            s += hex;
        }
    }
    return s + "\"";
}

entry contestant_entry(std::string_view option, std::string_view path, std::chrono::milliseconds limit, std::int64_t mib,
                       const std::vector<std::string>& taken) {
    const std::string given(path);
    struct stat st{};
    if (::stat(given.c_str(), &st) != 0)
        throw usage_error{{std::string(option) + " " + quoted_path(path) + ": " + std::strerror(errno)}};
    if (S_ISDIR(st.st_mode)) throw usage_error{{std::string(option) + " " + quoted_path(path) + " is a directory"}};
    if (!S_ISREG(st.st_mode) || ::access(given.c_str(), X_OK) != 0)
        throw usage_error{{std::string(option) + " " + quoted_path(path) + " is not an executable file"}};
    entry e;
    e.contestant = true;
    e.limit = limit;
    e.address_space = static_cast<std::size_t>(mib) << 20;
    std::error_code ec;
    // Made absolute so that the path still names the same file when the program is run from
    // another working directory.
    e.path = std::filesystem::absolute(given, ec).lexically_normal().string();
    if (ec) throw refusal{"cannot make " + given + " an absolute path: " + ec.message()};
    const std::string base = safe_name(path);
    // Names must be unique because runs are looked up by name: find would stop at the first of two
    // alike.
    auto free = [&](const std::string& n) {
        if (n == "kill-set" || std::find(taken.begin(), taken.end(), n) != taken.end()) return false;
        for (const problem& pb : problems())
            if (std::find(pb.programs.begin(), pb.programs.end(), n) != pb.programs.end()) return false;
        return true;
    };
    e.name = base;
    // With "sol" taken the next tries are "sol-2", then "sol-3".
    for (int k = 2; !free(e.name); ++k) e.name = base + "-" + std::to_string(k);
    return e;
}

// Works on its own copy of the options; a suite program gets them back unchanged.
runner::options limits_of(const entry& e, runner::options opt, std::uint64_t input_bytes) {
    if (!e.contestant) return opt;
    if (e.limit.count() > 0) opt.limit = e.limit;
    // Set after the line above, so the CPU limit follows the entry's own time limit where it has
    // one.
    opt.cpu = opt.limit;
    opt.address_space = e.address_space;
    opt.output_limit = output_bound(input_bytes);
    opt.error_limit = error_bound;
    opt.untrusted = true;
    opt.hide = scratch_of(opt.cwd);
    opt.memory = e.address_space;
    opt.processes = contestant_tasks;
    return opt;
}

bool built(const std::string& name) { return ::access(runner::program(name).c_str(), X_OK) == 0; }
bool built(const entry& e) { return ::access(e.path.c_str(), X_OK) == 0; }

outcome run_one(const std::string& name, std::string_view input, const runner::options& opt) {
    return run_one(suite_entry(name), input, opt);
}

// Does not throw for a program that fails to start: the exception's text is kept in
// why_not_started. A program that is not built returns early, with `how` at its initial value.
outcome run_one(const entry& e, std::string_view input, const runner::options& opt) {
    outcome o;
    o.program = e.name;
    o.contestant = e.contestant;
    // judge_run compares the peak with this when a run dies.
    if (e.contestant) o.memory = e.address_space;
    if (!built(e)) return o;
    try {
        // With standard input coming from a descriptor, input.size() says nothing about how much
        // the program reads, so limits_of is not applied here and the caller's options are used as
        // they stand.
        const bool given = opt.stdin_fd >= 0 || opt.stdin_feed >= 0;
        o.r = runner::run(e.path, input, given ? opt : limits_of(e, opt, input.size()));
        o.how = outcome::state::ran;
    } catch (const std::exception& x) {
        o.how = outcome::state::not_started;
        o.why_not_started = x.what();
    }
    return o;
}

std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && frame::is_space(line[i])) ++i;
        if (i == line.size()) return out;
        const std::size_t start = i;
        while (i < line.size() && !frame::is_space(line[i])) ++i;
        out.push_back(line.substr(start, i - start));
    }
}

// Blank lines count among the first `cases` lines but not beyond them: for 2 cases, "1\n2\n\n3"
// gives the lines "1" and "2" and one extra.
checked_output checked_lines(std::string_view out, std::size_t cases) {
    checked_output c;
    while (!out.empty()) {
        const std::size_t nl = out.find('\n');
        const std::string_view line = out.substr(0, nl);
        // At a last line without a line break nl + 1 would wrap to 0, nothing would be removed and
        // the loop would not end.
        out.remove_prefix(nl == std::string_view::npos ? out.size() : nl + 1);
        if (c.lines.size() < cases)
            c.lines.push_back(line);
        else if (!tokens(line).empty())
            ++c.extra;
    }
    return c;
}

// Returns the body's status, 2 for a usage error, or 1 for the other failures caught.
// interrupt::done is called on each of these ways out, after the message is written. The handler
// for bad_alloc must stay ahead of the one for std::exception, its base, or its own message would
// be lost.
int tool_main(std::string_view tool, int (*body)(int, char**), int argc, char** argv) {
    // A vanished reader and a file-size limit show as failed writes, each
    // reported with its cause; a signal that stops the tool cleans up first.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    interrupt::install(tool);
    std::string error;
    try {
        const int status = body(argc, argv);
        interrupt::done();
        return status;
    } catch (const usage_error& u) {
        const std::string t(tool);
        frame::detail::write_all(2, t + ": " + u.what + "\nTry '" + t + " --help'.\n");
        interrupt::done();
        return 2;
    } catch (const refusal& r) {
        error = r.what;
    } catch (const frame::output_error& e) {
        error = std::string("cannot write standard output: ") + e.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::exception& e) {
        error = e.what();
    }
    frame::detail::write_all(2, std::string(tool) + ": " + error + "\n");
    interrupt::done();
    return 1;
}

}  // namespace workbench
