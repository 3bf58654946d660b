#pragma once
// Errors that end a run: bad input and lost output. The driver turns them
// into one message line on standard error and exit status 1.
//
// Nothing on this path allocates: a message is formatted into fixed storage
// inside the exception, so that a run that has used up its memory still
// says what went wrong, in one line.
#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace frame {

// A token as it may appear in a message: quoted, cut after 32 bytes, bytes
// outside printable ASCII written as \xNN, so the message stays one line.
struct quoted {
    std::string_view token;
};

// One line of text in fixed storage; what does not fit is cut off.
class text {
public:
    static constexpr std::size_t capacity = 480;

    text& add(std::string_view s) {
        const std::size_t k = std::min(s.size(), capacity - len_);
        std::memcpy(buf_ + len_, s.data(), k);
        len_ += k;
        buf_[len_] = '\0';
        return *this;
    }
    text& add(const char* s) { return add(std::string_view(s)); }
    text& add(const std::string& s) { return add(std::string_view(s)); }
    text& add(char c) { return add(std::string_view(&c, 1)); }
    template <std::integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    text& add(T v) {
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, v);
        return add(std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
    }
    text& add(const quoted& q) {
        constexpr std::size_t shown = 32;
        static constexpr char hex[] = "0123456789abcdef";
        add('"');
        for (std::size_t i = 0; i < q.token.size() && i < shown; ++i) {
            const auto c = static_cast<unsigned char>(q.token[i]);
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
                add(static_cast<char>(c));
            } else {
                const char esc[4] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
                add(std::string_view(esc, 4));
            }
        }
        add('"');
        if (q.token.size() > shown) add("... (").add(q.token.size()).add(" bytes)");
        return *this;
    }

    std::string_view view() const { return {buf_, len_}; }
    const char* c_str() const { return buf_; }

private:
    char buf_[capacity + 1] = {};
    std::size_t len_ = 0;
};

// The pieces, one after another.
template <class... P>
text format(const P&... pieces) {
    text t;
    (t.add(pieces), ...);
    return t;
}

// Input outside what the program accepts.
struct input_error : std::exception {
    text message;
    explicit input_error(const text& m) : message(m) {}
    explicit input_error(std::string_view m) { message.add(m); }
    const char* what() const noexcept override { return message.c_str(); }
};

// Standard output could not take what was written (closed, full, no reader).
struct output_error : std::exception {
    int code;  // errno of the failed write
    explicit output_error(int e) : code(e) {}
    const char* what() const noexcept override { return std::strerror(code); }
};

// Ends the current test case with a message made of the pieces (strings,
// integers, quoted tokens) saying what is wrong.
template <class... P>
[[noreturn]] void fail(const P&... pieces) {
    throw input_error(format(pieces...));
}

// The quoted form of a token as a string, for tools that build messages
// of their own.
inline std::string quote(std::string_view t) { return std::string(text().add(quoted{t}).view()); }

// Fails unless lo <= v <= hi; `what` names the field ("weight", "n").
template <class T>
T check(T v, T lo, T hi, std::string_view what) {
    if (v < lo || v > hi) fail(what, " ", v, " is outside ", lo, "..", hi);
    return v;
}

}  // namespace frame
