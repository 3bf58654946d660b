#pragma once
// Errors that end a run: bad input and lost output. The driver turns them
// into one message line on standard error and exit status 1.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace frame {

// Input outside what the program accepts.
struct input_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Standard output could not take what was written (closed, full, no reader).
struct output_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ends the current test case with a message saying what is wrong.
[[noreturn]] inline void fail(const std::string& what) { throw input_error(what); }

// A token as it may appear in a message: quoted, cut after 32 bytes,
// bytes outside printable ASCII written as \xNN, so the message stays one line.
inline std::string quote(std::string_view t) {
    constexpr std::size_t shown = 32;
    static constexpr char hex[] = "0123456789abcdef";
    std::string q = "\"";
    for (std::size_t i = 0; i < t.size() && i < shown; ++i) {
        auto c = static_cast<unsigned char>(t[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            q += static_cast<char>(c);
        } else {
            q += "\\x";
            q += hex[c >> 4];
            q += hex[c & 15];
        }
    }
    q += '"';
    if (t.size() > shown) q += "... (" + std::to_string(t.size()) + " bytes)";
    return q;
}

// Fails unless lo <= v <= hi; `what` names the field ("weight", "n").
template <class T>
T check(T v, T lo, T hi, std::string_view what) {
    if (v < lo || v > hi)
        fail(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) +
             ".." + std::to_string(hi));
    return v;
}

}  // namespace frame
