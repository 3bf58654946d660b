/*
 * Settles one absolute temporary root for the process on first use, then gives each scratch object
 * its own new directory under it, removed with the object.
 */
#include "scratch.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "interrupt.hpp"
#include "workbench.hpp"

namespace workbench {

const std::string& temp_root() {
    // Runs on the first call only; if it throws, root stays unset and the next call tries again.
    static const std::string root = [] {
        const char* env = std::getenv("TMPDIR");
        std::string dir = env && *env ? env : "/tmp";
        if (dir[0] != '/') {
            std::error_code ec;
            const std::filesystem::path here = std::filesystem::current_path(ec);
            if (ec) throw refusal{"TMPDIR " + dir + " is relative, and the working directory is unknown: " + ec.message()};
            // Works on the text alone: from /w, "a/../b" becomes "/w/b", with symbolic links not
            // resolved.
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

scratch::scratch() {
    const std::string pattern = temp_root() + "/workbench-XXXXXX";
    dir = interrupt::hold_new([&] {
        // mkdtemp writes the chosen name over the X's, so it needs a modifiable copy.
        std::string t = pattern;
        if (!::mkdtemp(t.data()))
            throw refusal{"cannot make a scratch directory in " + temp_root() + ": " + std::strerror(errno)};
        return t;
    });
}

scratch::~scratch() {
    std::error_code ec;
    // With ec given, a failed removal is ignored instead of being thrown out of the destructor.
    std::filesystem::remove_all(dir, ec);
    interrupt::release(dir);
}

}  // namespace workbench
