#pragma once
// What the tools' command lines share.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/frame.hpp"
#include "workbench.hpp"

namespace workbench {

// The value of option `name`, a whole number from lo to hi; a refusal
// saying so otherwise.
inline std::int64_t whole_number(std::string_view name, std::string_view text, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size() || v < lo || v > hi)
        throw refusal{std::string(name) + " wants a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", found " + frame::quote(text)};
    return v;
}

// The value of option `name`, a number of seconds above 0 and at most
// `most` (fractions allowed); a refusal saying so otherwise.
inline double seconds(std::string_view name, std::string_view text, std::int64_t most) {
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc{} || p != text.data() + text.size() || !(v > 0) || v > static_cast<double>(most))
        throw refusal{std::string(name) + " wants a number of seconds above 0 and at most " + std::to_string(most) +
                      ", found " + frame::quote(text)};
    return v;
}

// True, once `help` is on standard output, when one of the arguments is
// --help.
inline bool help_asked(int argc, char** argv, std::string_view help) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") {
            frame::out.str(help);
            frame::out.flush();
            return true;
        }
    return false;
}

}  // namespace workbench
