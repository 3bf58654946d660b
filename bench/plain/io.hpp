#pragma once
// Input and output of the plain implementations, with the standard library
// alone: a 64 KiB buffer refilled by std::fread with integers parsed by
// std::from_chars, and a 64 KiB output buffer written by std::fwrite. Fast
// enough that a plain program's time shows its containers and allocator
// rather than stream extraction, which alone would take several times
// the suite's whole run on the large graph workloads. Well-formed input only.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

namespace plain {

struct reader {
    char buf[1 << 16];
    std::size_t pos = 0, len = 0;
    bool eof = false;

    // Keeps the unread tail and appends what standard input holds next.
    void refill() {
        std::memmove(buf, buf + pos, len - pos);
        len -= pos;
        pos = 0;
        const std::size_t got = std::fread(buf + len, 1, sizeof buf - len, stdin);
        len += got;
        eof = got == 0;
    }

    template <class T>
    T num() {
        for (;;) {
            while (pos < len && (buf[pos] == ' ' || buf[pos] == '\n' || buf[pos] == '\t' || buf[pos] == '\r')) ++pos;
            if (pos < len || eof) break;
            refill();
        }
        if (len - pos < 32 && !eof) refill();  // a whole token in the buffer
        T v{};
        pos = static_cast<std::size_t>(std::from_chars(buf + pos, buf + len, v).ptr - buf);
        return v;
    }
};

struct writer {
    char buf[1 << 16];
    std::size_t len = 0;

    void flush() {
        std::fwrite(buf, 1, len, stdout);
        std::fflush(stdout);
        len = 0;
    }
    void num(long long v) {
        if (sizeof buf - len < 24) flush();
        len = static_cast<std::size_t>(std::to_chars(buf + len, buf + sizeof buf, v).ptr - buf);
    }
    void put(char c) {
        if (len == sizeof buf) flush();
        buf[len++] = c;
    }
    // The answer line: every value followed by one blank, then a newline.
    void line(std::span<const std::int64_t> values) {
        for (std::int64_t v : values) {
            num(v);
            put(' ');
        }
        put('\n');
    }
    ~writer() { flush(); }
};

inline reader in;
inline writer out;

}  // namespace plain
