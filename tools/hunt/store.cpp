/*
 * Reads and writes stored inputs through directory descriptors: both paths open the root, then the
 * problem's directory, then the program's, each relative to the one before. Reading lists the
 * names first, sorts them, then checks and loads each file; a bad file costs a warning, not the
 * whole list. Writing names a file by a hash of its content and puts the note in place before the
 * input. That order matters, since a reader takes an input without a note for a user's own.
 */
#include "store.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "descriptor.hpp"
#include "interrupt.hpp"
#include "workbench.hpp"

namespace hunt {
namespace {

using workbench::descriptor;

// The directory `name` in `at`, made when missing and `make`: never a
// link. -1 with errno set otherwise.
int open_dir(int at, const std::string& name, bool make) {
    int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && make) {
        // Another hunt may make the directory between the two calls, so EEXIST is no failure. The
        // second open applies the same flags, and so still refuses a link or a plain file by that
        // name.
        if (::mkdirat(at, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
        fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return fd;
}

// Always 16 digits, zero-padded, so names have one length. The bytes are taken as unsigned, or
// those above 127 would be sign-extended and change the hash.
std::string hex_hash(const std::string& s) {
    std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
    return b;
}

std::string reason(int e) { return std::strerror(e); }

}  // namespace

// `warn` must be callable: it is called without a check, and an empty std::function would throw.
store::store(std::string root, std::string problem, std::function<void(const std::string&)> warn)
    : root_(std::move(root)), problem_(std::move(problem)), warn_(std::move(warn)) {}

std::vector<store::entry> store::inputs(const std::string& name) const {
    std::vector<entry> out;
    const descriptor top(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.fd < 0) {
        // A store not made yet is simply empty, so ENOENT gives no warning here or at the two
        // levels below.
        if (errno != ENOENT) warn_("the store " + root_ + " cannot be read: " + reason(errno));
        return out;
    }
    const std::string where = root_ + "/" + problem_ + "/" + name;
    const descriptor pd(open_dir(top.fd, problem_, false));
    if (pd.fd < 0) {
        if (errno != ENOENT) warn_("the store's " + root_ + "/" + problem_ + " cannot be read: " + reason(errno));
        return out;
    }
    const descriptor nd(open_dir(pd.fd, name, false));
    if (nd.fd < 0) {
        if (errno != ENOENT) warn_("the store's " + where + " cannot be read: " + reason(errno));
        return out;
    }
    // closedir() closes the descriptor it was given; the duplicate leaves nd.fd open for the
    // openat and fstatat calls below.
    DIR* d = ::fdopendir(::dup(nd.fd));
    if (!d) {
        warn_("the store's " + where + " cannot be read: " + reason(errno));
        return out;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > 3 && n.ends_with(".in") && n[0] != '.') names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::string path = where + "/" + n;
        // Without O_NONBLOCK, opening a FIFO would wait for a writer before the type check below
        // could reject it.
        const descriptor f(::openat(nd.fd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (f.fd < 0 || ::fstat(f.fd, &st) != 0) {
            warn_("store file " + path + " skipped: " + reason(errno));
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            warn_("store file " + path + " skipped: not a plain file");
            continue;
        }
        if (static_cast<std::uint64_t>(st.st_size) > largest_stored) {
            warn_("store file " + path + " skipped: larger than " + std::to_string(largest_stored >> 20) + " MiB");
            continue;
        }
        std::string input;
        try {
            input = workbench::read_all(f.fd, "it", static_cast<std::size_t>(st.st_size));  // "cannot read it: REASON"
        } catch (const workbench::refusal& e) {
            warn_("store file " + path + " skipped: " + e.what);
            continue;
        }
        // A file that shrinks after fstat gives fewer bytes; part of an input would be a different
        // test.
        if (input.size() != static_cast<std::size_t>(st.st_size)) {
            warn_("store file " + path + " skipped: it could not be read whole");
            continue;
        }
        struct stat note {};
        // "ab.in" loses its last three characters and looks for "ab.txt". A missing note is no
        // error, it only leaves `kept` false.
        const std::string note_name = n.substr(0, n.size() - 3) + ".txt";
        const bool kept = ::fstatat(nd.fd, note_name.c_str(), &note, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(note.st_mode);
        out.push_back({path, std::move(input), kept});
    }
    return out;
}

bool store::keep(const std::string& name, const std::string& input, const std::string& note) const {
    const std::string where = root_ + "/" + problem_ + "/" + name;
    auto fail = [&](const std::string& what) {
        warn_("cannot keep a finding in the store " + where + ": " + what);
        return false;
    };
    // Makes only the last component of the root; its parent must exist.
    if (::mkdir(root_.c_str(), 0777) != 0 && errno != EEXIST) return fail(reason(errno));
    const descriptor top(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.fd < 0) return fail(reason(errno));
    const descriptor pd(open_dir(top.fd, problem_, true));
    if (pd.fd < 0) return fail(reason(errno));
    const descriptor nd(open_dir(pd.fd, name, true));
    if (nd.fd < 0) return fail(reason(errno));
    const std::string hash = hex_hash(input);
    struct stat st {};
    // The input is renamed last, so finding it means an earlier call finished. The first note
    // stays, even if this one differs.
    if (::fstatat(nd.fd, (hash + ".in").c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) return true;
    // Each file whole under a name of its own first, then renamed: a rename
    // takes the place of a link by that name, never writes through it.
    static std::atomic<unsigned> serial{0};
    // Note first: a stop between the two leaves a lone .txt, which inputs() ignores and a later
    // keep() replaces.
    for (const auto& [file, bytes] : {std::pair<std::string, const std::string*>{hash + ".txt", &note}, {hash + ".in", &input}}) {
        // The pid separates processes and the serial separates calls within one, as in .tmp-4321-0
        // and .tmp-4321-1.
        const std::string temp = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        int fd = -1;
        const std::string held = workbench::interrupt::hold_new([&] {
            fd = ::openat(nd.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            return where + "/" + temp;
        });
        if (fd < 0) {
            workbench::interrupt::release(held);
            return fail(reason(errno));
        }
        bool ok = workbench::write_whole(fd, *bytes);
        const int e = errno;
        // close() stands first so that it runs even after a failed write.
        ok = ::close(fd) == 0 && ok;
        if (!ok || ::renameat(nd.fd, temp.c_str(), nd.fd, file.c_str()) != 0) {
            const int why = ok ? errno : e;
            ::unlinkat(nd.fd, temp.c_str(), 0);
            workbench::interrupt::release(held);
            return fail(file + ": " + reason(why));
        }
        workbench::interrupt::release(held);
    }
    return true;
}

}  // namespace hunt
