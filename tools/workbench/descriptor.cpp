/*
 * Owns file descriptors and moves whole texts through them, turning failed system calls into
 * refusals that carry the reason. Reads and writes loop, since one call may transfer only part of
 * the bytes, and start again when a signal interrupts them. write_file builds on write_whole and
 * on the descriptor's destructor, which closes the file if a step fails before the explicit close.
 */
#include "descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "workbench.hpp"

namespace workbench {

descriptor::~descriptor() {
    if (fd >= 0) ::close(fd);
}

void descriptor::close(const std::string& path) {
    if (::close(std::exchange(fd, -1)) != 0 && errno != EINTR) {
        const int code = errno;
        throw refusal{"cannot write " + path + ": " + std::strerror(code)};
    }
}

bool write_whole(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t w = ::write(fd, text.data(), text.size());
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        text.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

void write_file(const std::string& path, std::string_view text) {
    const std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());  // an earlier attempt's, or a link of that name
    descriptor out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    int code = 0;
    if (out.fd < 0 || !write_whole(out.fd, text)) code = errno;
    // The exchange empties `out` before the result is known, so the destructor cannot close the
    // same number twice. Closing before the rename lets a late write error stop it while the old
    // file still stands.
    if (code == 0 && ::close(std::exchange(out.fd, -1)) != 0 && errno != EINTR) code = errno;
    if (code == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(tmp.c_str());
        throw refusal{"cannot write " + path + ": " + std::strerror(code)};
    }
}

std::string read_all(int fd, std::string_view what, std::size_t most) {
    std::string s;
    char buf[1 << 16];
    while (s.size() < most) {
        const ssize_t r = ::read(fd, buf, std::min(sizeof buf, most - s.size()));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            const int code = errno;
            throw refusal{"cannot read " + std::string(what) + ": " + std::strerror(code)};
        }
        if (r == 0) break;
        s.append(buf, static_cast<std::size_t>(r));
    }
    return s;
}

}  // namespace workbench
