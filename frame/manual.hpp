#pragma once
// Where the suite's manual is, for --help: the program's own installation
// (PREFIX/share/doc/batch_solvers/docs beside PREFIX/bin/PROGRAM), which
// follows the installation wherever it is copied, or else the source tree
// the program was built from.
#include <climits>
#include <string>
#include <string_view>
#include <unistd.h>

#if !defined(SUITE_MANUAL_SOURCE) || !defined(SUITE_MANUAL_FROM_BIN)
#error "SUITE_MANUAL_SOURCE and SUITE_MANUAL_FROM_BIN come from the build (the frame target); build with CMake"
#endif

namespace frame::detail {

inline bool holds_manual(const std::string& dir) { return ::access((dir + "/programs.md").c_str(), R_OK) == 0; }

// The manual's directory, or "docs/ of the suite" when neither place holds
// it (a program copied out of its installation, a source tree gone).
inline std::string manual_dir() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof self) {
        // The program's directory, then the path from the installed bin/ to
        // the manual, each leading ".." taking one directory off.
        std::string dir(self, static_cast<std::size_t>(n));
        dir.resize(dir.rfind('/'));
        std::string_view rest = SUITE_MANUAL_FROM_BIN;
        while (rest.starts_with("../") && dir.rfind('/') != std::string::npos) {
            dir.resize(dir.rfind('/'));
            rest.remove_prefix(3);
        }
        dir.append("/").append(rest);
        if (holds_manual(dir)) return dir;
    }
    if (holds_manual(SUITE_MANUAL_SOURCE)) return SUITE_MANUAL_SOURCE;
    return "docs/ of the suite";
}

}  // namespace frame::detail
