#pragma once
// An input read once from start to end, in chunks, with the programs' token
// rules (the white space set, the integer syntax, the token limit), for
// tools that must see every byte but may not hold the input: each byte
// consumed is handed on to a sink (a file descriptor) unchanged, and the
// caller moves the sink at a point between two tokens. Memory stays at one
// chunk plus one integer token, whatever the input's size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbench.hpp"

namespace workbench {

// The input could not be read: a refusal "cannot read the input: REASON",
// with the error number for a caller that words it its own way.
struct unreadable : refusal {
    int code = 0;
};

// Reading was called off through the stream's cancel descriptor.
struct cancelled {};

class stream {
public:
    // Reads from `fd`, which stays the caller's.
    explicit stream(int fd, std::size_t chunk = 1 << 20);
    stream(const stream&) = delete;
    stream& operator=(const stream&) = delete;

    // From here on the consumed bytes go to `fd` (-1: nowhere); what was
    // consumed before goes to the previous sink first. O(bytes pending).
    // A failed write throws std::system_error, the bytes it did not take
    // still pending; a failed read, `unreadable`.
    void sink(int fd);

    // The sink replaced by `fd`, which also takes the bytes still pending:
    // the way on after the previous sink failed.
    void resink(int fd) { sink_ = fd; }

    // From here on a read that would wait first waits also on `fd`, and
    // throws `cancelled` once that is readable.
    void cancel_on(int fd) { cancel_ = fd; }

    // True when every byte read so far is consumed and no more arrives
    // within `ms` milliseconds: the input has paused (a pipe whose writer is
    // slow). Never true for a regular file.
    bool paused(int ms);

    // Skips `k` tokens of any length, none of them buffered; false when the
    // input ends first. Eight bytes a step.
    bool skip(std::uint64_t k);

    // Next token as an integer, optional sign and decimal digits within 64
    // bits; nothing when the input ends, the token is no such integer, or it
    // is longer than the programs read (then reading stops one byte past
    // that length, however long the token runs on).
    std::optional<std::int64_t> integer();

    // The bytes of the token integer() last read, up to one byte past the
    // programs' limit; valid until the next read.
    std::string_view last_token() const { return last_; }

    // Hands every remaining byte to the sink.
    void rest();

    // Bytes consumed so far.
    std::uint64_t offset() const { return consumed_ + pos_; }

    // Line breaks among the bytes consumed so far, so that the next byte is
    // on line lines() + 1. O(bytes consumed since the sink last moved or the
    // last chunk was read): at most a chunk, at every call.
    std::uint64_t lines();

private:
    // Passes buf_[done_, pos_) to the sink and counts its line breaks.
    void pass();
    // Reads the next chunk once everything before end_ is consumed; false at
    // the end of input.
    bool fill();

    int fd_;
    int sink_ = -1;
    int cancel_ = -1;
    std::vector<char> buf_;
    std::size_t pos_ = 0, end_ = 0, done_ = 0;
    std::uint64_t consumed_ = 0;  // bytes of earlier chunks
    std::uint64_t lines_ = 0;     // line breaks before done_
    bool in_token_ = false;       // the byte before pos_ ends no token yet
    bool eof_ = false;
    std::string token_;           // an integer token cut by a chunk's end
    std::string_view last_;       // the token integer() read last
};

}  // namespace workbench
