/*
 * Settles one absolute temporary root for the process and makes private directories under it that
 * live as long as their objects. Each object lists its path under a mutex, and takes it off before
 * deleting the tree. The lookup by path searches that same list, so it finds only directories
 * whose objects are alive.
 */
#include "scratch.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "interrupt.hpp"
#include "workbench.hpp"

namespace workbench {

const std::string& temp_root() {
    // Worked out once; a refusal leaves the static unset, so the next call tries again.
    static const std::string root = [] {
        const char* env = std::getenv("TMPDIR");
        std::string dir = env && *env ? env : "/tmp";
        if (dir[0] != '/') {
            std::error_code ec;
            const std::filesystem::path here = std::filesystem::current_path(ec);
            if (ec) throw refusal{"TMPDIR " + dir + " is relative, and the working directory is unknown: " + ec.message()};
            // With TMPDIR "../t" in /home/u this gives /home/t.
            dir = (here / dir).lexically_normal().string();
        }
        struct stat st{};
        if (::stat(dir.c_str(), &st) != 0)
            throw refusal{"TMPDIR " + dir + " cannot be used: " + std::strerror(errno)};
        if (!S_ISDIR(st.st_mode)) throw refusal{"TMPDIR " + dir + " cannot be used: not a directory"};
        if (::access(dir.c_str(), W_OK | X_OK) != 0)
            throw refusal{"TMPDIR " + dir + " cannot be used: " + std::strerror(errno)};
        ::setenv("TMPDIR", dir.c_str(), 1);
        return dir;
    }();
    return root;
}

namespace {

struct live_scratches {
    std::mutex lock;
    std::vector<std::string> dirs;
};

live_scratches& live() {
    static live_scratches* l = new live_scratches;  // never destroyed: runs may end while the process exits
    return *l;
}

}  // namespace

std::string scratch_of(const std::string& path) {
    const std::lock_guard hold(live().lock);
    // The slash test keeps /tmp/workbench-abc1234 from matching /tmp/workbench-abc123; a longer
    // path is certain there, as equality was tested first.
    for (const std::string& d : live().dirs)
        if (path == d || (path.starts_with(d) && path[d.size()] == '/')) return d;
    return path;
}

scratch::scratch() {
    const std::string pattern = temp_root() + "/workbench-XXXXXX";
    dir = interrupt::hold_new([&] {
        // mkdtemp writes the chosen name over the X's, so it needs a writable copy.
        std::string t = pattern;
        if (!::mkdtemp(t.data()))
            throw refusal{"cannot make a scratch directory in " + temp_root() + ": " + std::strerror(errno)};
        return t;
    });
    const std::lock_guard hold(live().lock);
    live().dirs.push_back(dir);
}

scratch::~scratch() {
    {
        const std::lock_guard hold(live().lock);
        std::erase(live().dirs, dir);
    }
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    interrupt::release(dir);
}

}  // namespace workbench
