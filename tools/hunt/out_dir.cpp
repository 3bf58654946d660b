#include "out_dir.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "frame/frame.hpp"
#include "interrupt.hpp"
#include "workbench.hpp"

namespace hunt {
namespace {

using workbench::refusal;

constexpr std::string_view temp_prefix = ".hunt-";

[[noreturn]] void cannot_write(const std::string& path, int code = errno) {
    throw refusal{"cannot write " + path + ": " + std::strerror(code)};
}

void write_all(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) cannot_write(path);
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
}

// Writes `bytes` to fd and closes it, also when the write fails; a late
// write error (a full disk on some file systems) shows only on the close.
void write_and_close(int fd, std::string_view bytes, const std::string& path) {
    try {
        write_all(fd, bytes, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR) cannot_write(path);
}

// A name a hunt may have written: a plain file name in DIR, no hidden one,
// ending in .in, .ans or .dot. Nothing else is removed on an earlier
// hunt.txt's word.
bool result_name(std::string_view n) {
    return !n.empty() && n[0] != '.' && n.find('/') == std::string_view::npos &&
           (n.ends_with(".in") || n.ends_with(".ans") || n.ends_with(".dot"));
}

// The files an earlier hunt.txt in `dir` lists.
std::vector<std::string> listed_in(int dir) {
    std::vector<std::string> names;
    const int fd = ::openat(dir, std::string(manifest).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return names;
    std::string text;
    char buf[4096];
    for (ssize_t r; (r = ::read(fd, buf, sizeof buf)) > 0 && text.size() < (1 << 20);) text.append(buf, static_cast<std::size_t>(r));
    ::close(fd);
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        if (!l.starts_with("files:")) continue;
        std::istringstream words(l.substr(6));
        for (std::string w; words >> w;)
            if (result_name(w)) names.push_back(w);
    }
    return names;
}

}  // namespace

out_dir::out_dir(const std::string& dir, std::string head) : dir_(dir), head_(std::move(head)) {
    // A directory made here goes again unless results are written to it:
    // on every way out, the interrupt's too.
    workbench::interrupt::hold_new([&] {
        if (::mkdir(dir.c_str(), 0777) == 0) {
            made_ = true;
            return dir;
        }
        if (errno != EEXIST) throw refusal{"cannot make the directory " + dir + ": " + std::strerror(errno)};
        return std::string();
    });
    lock_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0) {
        if (errno == ENOTDIR) throw refusal{"--out " + dir + " is not a directory"};
        throw refusal{"cannot open --out " + dir + ": " + std::strerror(errno)};
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) throw refusal{"--out " + dir + " is being written by another hunt"};
        throw refusal{"cannot lock --out " + dir + ": " + std::strerror(errno)};
    }
    // Holding the lock, any temporary file here is one a killed hunt left.
    if (DIR* d = ::fdopendir(::dup(lock_))) {
        std::vector<std::string> left;
        while (const dirent* e = ::readdir(d))
            if (std::string_view(e->d_name).starts_with(temp_prefix)) left.emplace_back(e->d_name);
        ::closedir(d);
        for (const std::string& n : left) ::unlinkat(lock_, n.c_str(), 0);
    }
    const int fd = temp(manifest_temp_);
    try {
        write_and_close(fd, head_, dir_ + "/" + std::string(manifest));
    } catch (...) {
        drop(manifest_temp_);
        ::close(lock_);
        lock_ = -1;
        unmake();
        throw;
    }
}

out_dir::~out_dir() {
    for (const std::string& t : std::vector<std::string>(temps_)) drop(t);
    if (lock_ >= 0) ::close(lock_);
    if (!written_) unmake();
}

void out_dir::unmake() {
    if (!made_) return;
    ::rmdir(dir_.c_str());  // only when empty: nothing of anyone else's goes
    workbench::interrupt::release(dir_);
    made_ = false;
}

int out_dir::temp(std::string& path) {
    int fd = -1;
    path = workbench::interrupt::hold_new([&] {
        std::string t = dir_ + "/" + std::string(temp_prefix) + "XXXXXX";
        fd = ::mkostemp(t.data(), O_CLOEXEC);
        if (fd < 0) throw refusal{"cannot write in --out " + dir_ + ": " + std::strerror(errno)};
        return t;
    });
    ::fchmod(fd, 0644);
    temps_.push_back(path);
    return fd;
}

void out_dir::drop(const std::string& path) {
    ::unlink(path.c_str());
    workbench::interrupt::release(path);
    std::erase(temps_, path);
}

void out_dir::write(const std::vector<std::pair<std::string, std::string>>& files,
                    const std::vector<std::string>& same_problem) {
    std::vector<std::pair<std::string, std::string>> placed;  // temporary name, final name
    std::string names;
    for (const auto& [name, bytes] : files) {
        std::string t;
        write_and_close(temp(t), bytes, dir_ + "/" + name);
        placed.emplace_back(t, name);
        names += " " + name;
    }
    const std::string manifest_path = dir_ + "/" + std::string(manifest);
    const int fd = ::open(manifest_temp_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) cannot_write(manifest_path);
    write_and_close(fd, "files:" + names + "\n", manifest_path);
    placed.emplace_back(manifest_temp_, std::string(manifest));
    // A directory in a result's place would stop a rename halfway.
    for (const auto& [t, name] : placed) {
        struct stat st{};
        if (::fstatat(lock_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            cannot_write(dir_ + "/" + name, EISDIR);
    }
    // Every new file is whole: the earlier results go, these take their
    // places, all of it or (on an interrupt before it) none. A rename
    // replaces a link of that name, never what it points to.
    std::vector<std::string> earlier = listed_in(lock_);
    earlier.insert(earlier.end(), same_problem.begin(), same_problem.end());
    workbench::interrupt::uninterrupted([&] {
        for (const std::string& n : earlier) {
            const bool kept = std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.first == n; });
            if (!kept && result_name(n) && ::unlinkat(lock_, n.c_str(), 0) != 0 && errno != ENOENT && errno != EISDIR)
                throw refusal{"cannot remove " + dir_ + "/" + n + " of an earlier hunt: " + std::strerror(errno)};
        }
        for (const auto& [t, name] : placed)
            if (::rename(t.c_str(), (dir_ + "/" + name).c_str()) != 0) cannot_write(dir_ + "/" + name);
    });
    for (const auto& [t, name] : placed) {
        workbench::interrupt::release(t);
        std::erase(temps_, t);
    }
    written_ = true;
    if (made_) workbench::interrupt::release(dir_);
}

}  // namespace hunt
