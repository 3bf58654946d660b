// One reading of every tool's command line.
#include "options.hpp"

#include "runner.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "frame/frame.hpp"

namespace workbench {

// The affinity mask is asked first, so a process pinned to 2 of 16 cores gets 2. The call can
// fail, for one when the machine has more CPUs than the fixed-size set holds; then the hardware
// count stands in. That count may be 0 when unknown, hence the floor of 1 on both paths.
std::size_t cores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The map keeps a view of the name, not a copy, so the characters must outlive this object; string
// literals do.
command_line& command_line::option(std::string_view name, bool repeated) {
    known_[name] = {true, repeated};
    return *this;
}

command_line& command_line::flag(std::string_view name) {
    known_[name] = {false, false};
    return *this;
}

// Cutting at "=" makes "--jobs=4" count as "--jobs". Only registered names and the built-in three
// match, so "-5" can still be the value of the option before it.
bool command_line::is_option(std::string_view arg) const {
    const std::string_view name = arg.substr(0, arg.find('='));
    return name == "--help" || name == "-h" || name == "--version" || known_.count(name);
}

bool command_line::parse(int argc, char** argv) {
    // The first mistake is kept, not thrown at once: --help anywhere is
    // answered however wrong the rest of the line.
    std::optional<usage_error> mistake;
    auto wrong = [&](std::string what) {
        if (!mistake) mistake = usage_error{{std::move(what)}};
    };
    bool help = false, version = false, options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" is an operand, and after "--" so is everything else, even "--help".
        if (options_end || arg == "-" || !arg.starts_with("-")) {
            operands_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else {
            const std::size_t eq = arg.find('=');
            const std::string_view name = arg.substr(0, eq);
            const auto s = known_.find(name);
            if (s == known_.end()) {
                wrong("unknown option " + frame::quote(name));
                continue;
            }
            std::string_view v;
            // v stays empty for a flag; it is stored all the same, which is how given() sees the
            // flag.
            if (!s->second.takes_value) {
                if (eq != std::string_view::npos) wrong(std::string(name) + " takes no value");
            } else if (eq != std::string_view::npos) {
                // "--name=" gives an empty value, which counts as given.
                v = arg.substr(eq + 1);
            } else if (i + 1 < argc && !is_option(argv[i + 1])) {
                // The extra step of i consumes the value, so the loop does not read it again as an
                // operand.
                v = argv[++i];
            } else {
                wrong(std::string(name) + " wants a value");
                continue;
            }
            // A push follows each time an entry is made here, so no list in values_ is ever empty;
            // value() relies on that when it takes front().
            auto& kept = values_[s->first];
            if (!kept.empty() && !s->second.repeated) wrong(std::string(name) + " given twice");
            kept.push_back(v);
        }
    }
    // This must come before the throw below, or a mistake elsewhere on the line would hide the
    // help. With both asked for, help wins.
    if (help || version) {
        frame::out.str(help ? std::string(help_) + (more_help_ ? more_help_(operands_) : "") : std::string(tool_) + " " SUITE_VERSION "\n");
        frame::out.flush();
        return false;
    }
    if (mistake) throw *mistake;
    return true;
}

std::vector<std::string_view> command_line::operands(std::initializer_list<std::string_view> names) const {
    // The count of operands given is also the index of the first missing name: with one operand
    // for two names, names[1] is reported.
    if (operands_.size() < names.size()) throw usage_error{{std::string(names.begin()[operands_.size()]) + " is missing"}};
    if (operands_.size() > names.size())
        throw usage_error{{"unexpected argument " + frame::quote(operands_[names.size()])}};
    return operands_;
}

std::optional<std::string_view> command_line::value(std::string_view name) const {
    const auto v = values_.find(name);
    if (v == values_.end()) return std::nullopt;
    return v->second.front();
}

// Only absence is refused here; an empty value passes through to the caller.
std::string_view command_line::required(std::string_view name) const {
    const auto v = value(name);
    if (!v) throw usage_error{{std::string(name) + " is missing"}};
    return *v;
}

std::vector<std::string_view> command_line::values(std::string_view name) const {
    const auto v = values_.find(name);
    return v == values_.end() ? std::vector<std::string_view>{} : v->second;
}

template <class T>
T whole_number(std::string_view name, std::string_view text, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
    T v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars skips no blanks and takes no leading "+". The end check refuses "4x", and a
    // number too large for T comes back as an error in ec.
    if (ec != std::errc{} || p != text.data() + text.size() || v < lo || v > hi)
        throw usage_error{{std::string(name) + " wants a whole number from " + std::to_string(lo) + " to " +
                           std::to_string(hi) + ", found " + frame::quote(text)}};
    return v;
}
// The template's body is in this source file, so other files can link only against the two types
// instantiated here.
template std::int64_t whole_number<std::int64_t>(std::string_view, std::string_view, std::int64_t, std::int64_t);
template std::uint64_t whole_number<std::uint64_t>(std::string_view, std::string_view, std::uint64_t, std::uint64_t);

double seconds(std::string_view name, std::string_view text, std::int64_t most) {
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // The fixed format leaves the exponent of "1e3" unread, so the end check refuses it. Writing
    // !(v > 0) rather than v <= 0 also refuses "nan", which from_chars accepts.
    if (ec != std::errc{} || p != text.data() + text.size() || !(v > 0) || v > static_cast<double>(most))
        throw usage_error{{std::string(name) + " wants a number of seconds above 0 and at most " +
                           std::to_string(most) + ", found " + frame::quote(text)}};
    return v;
}

std::chrono::milliseconds limit_option(std::string_view text) {
    constexpr std::int64_t most = 2000000;
    // 0.25 becomes 250 ms; 0.0004 rounds to 0 and is raised to 1. The largest value gives
    // 2000000000 ms, below 2^31.
    return std::chrono::milliseconds(std::max(1LL, std::llround(seconds("--limit", text, most) * 1000)));
}

std::int64_t memory_option(const command_line& cl, bool for_paths) {
    const auto v = cl.value("--memory");
    // The default is returned before for_paths is looked at, so leaving the option out is never a
    // mistake.
    if (!v) return contestant_mib;
    if (!for_paths) throw usage_error{{"--memory is for a program given by its path (--program PATH)"}};
    return whole_number("--memory", *v, 1, 1 << 20);
}

void terminal_hint(std::string_view tool) {
    if (::isatty(0)) frame::detail::write_all(2, std::string(tool) + ": reading test cases from the terminal; end with Ctrl-D\n");
}

std::string untrusted_help(std::string_view help) {
    return std::string(help) + "\nA program given by its path runs as untrusted code: " + runner::isolation() + ".\n";
}

}  // namespace workbench
