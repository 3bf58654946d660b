#pragma once
// What the tools' command lines share: one reading of options and operands
// in any order, and the checks of their values.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "workbench.hpp"

namespace workbench {

// A tool's command line. Options and operands come in any order; an option
// takes its value as the next argument or after "=" (--jobs 4,
// --jobs=4), and the next argument is no value when it is an option
// itself; "--" ends the options. --help and -h print the tool's help,
// --version the suite's version, on standard output. A mistake is a
// usage_error that names it: an unknown option, an option without its
// value or given twice, a missing or extra operand, a missing option.
class command_line {
public:
    command_line(std::string_view tool, std::string_view help) : tool_(tool), help_(help) {}

    // An option that takes a value, named as it is typed ("--jobs");
    // `repeated`: it may be given more than once, each value kept in order.
    command_line& option(std::string_view name, bool repeated = false);
    // An option that takes none.
    command_line& flag(std::string_view name);

    // What --help adds after the help, from the operands given beside it
    // (a problem's own names, say).
    command_line& more_help(std::function<std::string(const std::vector<std::string_view>&)> more) {
        more_help_ = std::move(more);
        return *this;
    }

    // Reads the arguments; false when --help or --version was asked and is
    // answered. A usage_error for the first mistake otherwise.
    bool parse(int argc, char** argv);

    // The operands, exactly as many as `names` ("PROBLEM", ...): a missing
    // one is "PROBLEM is missing", one too many "unexpected argument "X"".
    std::vector<std::string_view> operands(std::initializer_list<std::string_view> names) const;
    // All the operands, for a tool whose forms take different numbers.
    const std::vector<std::string_view>& operands() const { return operands_; }

    bool given(std::string_view name) const { return values_.count(name) != 0; }
    // The value of an option given once; nothing when it was not given.
    std::optional<std::string_view> value(std::string_view name) const;
    // The value of an option that must be given: "--to is missing".
    std::string_view required(std::string_view name) const;
    // Every value of a repeated option, in order.
    std::vector<std::string_view> values(std::string_view name) const;

private:
    // True for an argument that is one of the options, so that it is not
    // taken for the value of the option before it.
    bool is_option(std::string_view arg) const;

    struct kind_of_option {
        bool takes_value;
        bool repeated;
    };
    std::string_view tool_, help_;
    std::function<std::string(const std::vector<std::string_view>&)> more_help_;
    std::map<std::string_view, kind_of_option, std::less<>> known_;
    std::map<std::string_view, std::vector<std::string_view>, std::less<>> values_;
    std::vector<std::string_view> operands_;
};

// Runs `lookup`, which finds what an argument names; its refusal (an
// unknown name) is a usage mistake.
template <class Lookup>
decltype(auto) named_by_argument(Lookup lookup) {
    try {
        return lookup();
    } catch (const usage_error&) {
        throw;
    } catch (const refusal& r) {
        throw usage_error{{r.what}};
    }
}

// The value of option `name`, a whole number from lo to hi; a usage error
// saying so otherwise. For std::int64_t and std::uint64_t.
template <class T = std::int64_t>
T whole_number(std::string_view name, std::string_view text, std::type_identity_t<T> lo, std::type_identity_t<T> hi);

// The cores this process may run on: the default of a tool's --jobs.
std::size_t cores();

// The value of option `name`, a number of seconds above 0 and at most
// `most` (fractions allowed); a usage error saying so otherwise.
double seconds(std::string_view name, std::string_view text, std::int64_t most);

// The value of --limit, a time per run: seconds above 0 and at most
// 2000000, since the runner's limit is milliseconds that fit in 32 bits;
// as whole milliseconds, the nearest, and 1 at least: a limit below a
// millisecond is one, neither an instant kill nor the tool's default.
std::chrono::milliseconds limit_option(std::string_view text);

// The --memory of a tool's command line, MiB of address space for each
// program given by its path: from 1 to 1048576, by default
// contestant_mib; a usage error when it is given without such a program
// (`for_paths` false).
std::int64_t memory_option(const command_line& cl, bool for_paths);

// A line on standard error when standard input is a terminal, so that
// someone who did not mean to type the test cases knows what is waited for.
void terminal_hint(std::string_view tool);

// A tool's help, then how a program given by its path runs on this
// machine (runner::isolation()).
std::string untrusted_help(std::string_view help);

}  // namespace workbench
