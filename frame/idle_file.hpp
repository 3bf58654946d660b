#pragma once
// A file held open for the whole run without any data passing through it.
// Only a regular file is held: a FIFO, a device or a directory of that name
// is left alone, and opening never blocks (a FIFO without a peer would
// otherwise stop the program before it reads anything).
//
// A program declares its idle files as globals; they are opened when its
// run starts, in the order declared, and never for --help, --version or a
// refused argument.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Closed standard descriptors are held before any file is opened here.
#include "driver.hpp"

namespace frame {

class idle_file {
public:
    enum mode { read, append };

    // `path` in the working directory, opened when the run starts: for
    // reading when it exists, or for appending, created when missing, its
    // contents untouched. A name that cannot be opened, or is not a regular
    // file, is not held.
    idle_file(const char* path, mode m) : path_(path), mode_(m) {
        (last_ ? last_->next_ : first_) = this;
        last_ = this;
        detail::open_idle_files = open_all;
    }
    ~idle_file() { close(); }
    idle_file(const idle_file&) = delete;
    idle_file& operator=(const idle_file&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    static void open_all() {
        for (idle_file* f = first_; f; f = f->next_) f->open();
    }

    void open() {
        struct stat st{};
        const bool exists = ::stat(path_, &st) == 0;
        if (exists && !S_ISREG(st.st_mode)) return;
        if (!exists && mode_ == read) return;
        const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (mode_ == read ? O_RDONLY : O_WRONLY | O_APPEND | O_CREAT);
        fd_ = ::open(path_, flags, 0666);
        // The name may have changed between the two looks: keep only a
        // regular file.
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close();
    }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // The program's idle files in the order they were declared.
    static inline idle_file* first_ = nullptr;
    static inline idle_file* last_ = nullptr;

    const char* path_;
    mode mode_;
    idle_file* next_ = nullptr;
    int fd_ = -1;
};

}  // namespace frame
