#pragma once
// A file held open for the whole run without any data passing through it.
// Only a regular file is held: a FIFO, a device or a directory of that name
// is left alone, and opening never blocks (a FIFO without a peer would
// otherwise stop the program before it reads anything).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Closed standard descriptors are held before any file is opened here.
#include "driver.hpp"

namespace frame {

class idle_file {
public:
    enum mode { read, append };

    // Opens `path` in the working directory: for reading when it exists,
    // or for appending, created when missing, its contents untouched.
    // A name that cannot be opened, or is not a regular file, is not held.
    idle_file(const char* path, mode m) {
        struct stat st{};
        const bool exists = ::stat(path, &st) == 0;
        if (exists && !S_ISREG(st.st_mode)) return;
        if (!exists && m == read) return;
        const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (m == read ? O_RDONLY : O_WRONLY | O_APPEND | O_CREAT);
        fd_ = ::open(path, flags, 0666);
        // The name may have changed between the two looks: keep only a
        // regular file.
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close();
    }
    ~idle_file() { close(); }
    idle_file(const idle_file&) = delete;
    idle_file& operator=(const idle_file&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

}  // namespace frame
