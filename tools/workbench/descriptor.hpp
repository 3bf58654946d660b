#pragma once
// A file descriptor the workbench owns, and all of what one holds read at
// once.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace workbench {

// Closed at the end of its scope; -1 holds nothing.
struct descriptor {
    int fd;
    explicit descriptor(int f = -1) : fd(f) {}
    ~descriptor();
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    // Closes it, reporting what a late write error (a full disk, a network
    // file system) says only here: "cannot write PATH: REASON".
    void close(const std::string& path);
};

// Writes `text` to `fd` whole; false, with errno set, when a write fails.
bool write_whole(int fd, std::string_view text);

// The file `path` written whole with `text`: under a temporary name beside
// it, then renamed over it, so that a reader sees the old file or the new
// one, and a symbolic link at `path` is replaced, never written through. A
// refusal "cannot write PATH: REASON" when it cannot be, with nothing left
// of the attempt.
void write_file(const std::string& path, std::string_view text);

// The bytes of `fd` from where it stands to its end, at most `most` of
// them; a refusal "cannot read WHAT: REASON" when a read fails. O(bytes).
std::string read_all(int fd, std::string_view what, std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace workbench
