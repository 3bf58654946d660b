#pragma once
// Where the tools keep their scratch files: TMPDIR as they read it, and a
// private directory in it that goes on every way out.
#include <string>

namespace workbench {

// The directory TMPDIR names, made absolute against the working directory
// (the programs a tool starts may run elsewhere); /tmp when it is unset or
// empty. A refusal naming the path when it is no directory this process
// can write in. The first call also sets TMPDIR to that absolute path, so
// that the processes the tool starts find the same directory.
const std::string& temp_root();

// A private directory under temp_root(), removed with everything in it at
// the end of its scope and, until then, on an interrupt: one of the
// programs creates files in its working directory, and the caller's
// directory is no place for them.
struct scratch {
    std::string dir;
    scratch();
    ~scratch();
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
};

// The live scratch directory that holds `path` (or is it); `path` itself
// when none does: what a contestant running in `path` must not see.
std::string scratch_of(const std::string& path);

}  // namespace workbench
