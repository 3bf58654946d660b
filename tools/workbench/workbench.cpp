// What the tools share of running the programs and reading their inputs.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <charconv>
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

std::size_t failed_case(const outcome& o) {
    if (o.how != outcome::state::ran || o.r.status != 1) return 0;
    const std::string prefix = o.program + ": test case ";
    const std::size_t at = o.r.err.find(prefix);
    if (at == std::string::npos) return 0;
    std::size_t k = 0;
    const char* p = o.r.err.data() + at + prefix.size();
    auto [end, ec] = std::from_chars(p, o.r.err.data() + o.r.err.size(), k);
    return ec == std::errc{} && *end == ':' ? k : 0;
}

std::vector<std::string_view> answer_lines(const outcome& o, std::size_t cases) {
    std::vector<std::string_view> lines;
    if (o.how != outcome::state::ran) return lines;
    if (const std::size_t k = failed_case(o); k != 0) cases = std::min(cases, k - 1);
    std::string_view s = o.r.out;
    for (std::size_t nl; lines.size() < cases && (nl = s.find('\n')) != std::string_view::npos;) {
        lines.push_back(s.substr(0, nl));
        s.remove_prefix(nl + 1);
    }
    return lines;
}

std::vector<std::vector<std::string_view>> answer_lines(std::vector<outcome>& runs, std::size_t cases) {
    std::vector<std::vector<std::string_view>> lines;
    for (outcome& o : runs) {
        lines.push_back(answer_lines(o, cases));
        o.answered = lines.back().size();
    }
    return lines;
}

std::size_t find(const std::vector<outcome>& runs, std::string_view program) {
    std::size_t i = 0;
    while (i < runs.size() && runs[i].program != program) ++i;
    return i;
}

bool numbers(std::string_view s, std::vector<i64>& out) {
    out.clear();
    scan words(s);
    for (std::string_view t = words.token(); !t.empty(); t = words.token()) {
        i64 v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc{} || p != t.data() + t.size()) return false;
        out.push_back(v);
    }
    return true;
}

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
    if (differ > found.size()) s += "  and " + std::to_string(differ - found.size()) + " more\n";
    return s;
}

refusal bad_input(const scan& in, const frame::input_error& e) {
    const std::string where = in.current == 0 ? "count of test cases" : "test case " + std::to_string(in.current);
    return {where + ": " + e.what() + " (line " + std::to_string(in.line()) + ")"};
}

bool built(const std::string& name) { return ::access(runner::program(name).c_str(), X_OK) == 0; }

outcome run_one(const std::string& name, std::string_view input, const runner::options& opt) {
    outcome o;
    o.program = name;
    const std::string path = runner::program(name);
    if (!built(name)) return o;
    try {
        o.r = runner::run(path, input, opt);
        o.how = outcome::state::ran;
    } catch (const std::exception& e) {
        o.how = outcome::state::not_started;
        o.why_not_started = e.what();
    }
    return o;
}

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
