#include "descriptor.hpp"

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
