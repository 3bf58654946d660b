#include "shard.hpp"

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "descriptor.hpp"
#include "workbench.hpp"

namespace workbench {
namespace {

constexpr std::size_t copy_chunk = 1 << 20;

[[noreturn]] void cannot(const std::string& what, const std::string& path, int err = errno) {
    throw refusal{"cannot " + what + " " + path + ": " + std::strerror(err)};
}

void write_all(int fd, const char* p, std::size_t n, const std::string& path) {
    if (!write_whole(fd, {p, n})) cannot("write", path);
}

// Copies `from` (from offset `at` on, or from where it stands when `at` is
// negative) to the end into `to`; the bytes copied.
std::uint64_t copy(int from, off_t at, int to, const std::string& to_path) {
    std::vector<char> buf(copy_chunk);
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t r = at < 0 ? ::read(from, buf.data(), buf.size()) : ::pread(from, buf.data(), buf.size(), at);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw refusal{std::string("cannot read the input: ") + std::strerror(errno)};
        if (r == 0) return total;
        write_all(to, buf.data(), static_cast<std::size_t>(r), to_path);
        total += static_cast<std::uint64_t>(r);
        if (at >= 0) at += r;
    }
}

// part-0001 to part-9999.
std::string name_of(std::size_t i) {
    assert(i >= 1 && i <= max_parts);
    const std::string digits = std::to_string(i);
    return "part-" + std::string(4 - digits.size(), '0') + digits;
}

// Removes DIR/NAME unless it is not there.
void remove(int dir, const std::string& dir_path, const std::string& name) {
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) cannot("remove", dir_path + "/" + name);
}

// The number of a name shard gives a part's file, part-DDDD followed by one
// of its extensions (a temporary one too); 0 for any other name.
std::size_t part_number(std::string_view name) {
    if (!name.starts_with("part-") || name.size() < 9) return 0;
    std::size_t i = 0;
    const auto [p, ec] = std::from_chars(name.data() + 5, name.data() + 9, i);
    if (ec != std::errc{} || p != name.data() + 9) return 0;
    const std::string_view ext = name.substr(9);
    for (std::string_view e : {".in", ".out", ".err", ".status"})
        if (ext == e || ext == std::string(e) + ".tmp") return i;
    return 0;
}

// Removes what an earlier run left in DIR: the results of parts 1 to n,
// and every file of a part beyond n, so that DIR/part-*.in names exactly
// this shard's parts.
void clear_earlier(int dir, const std::string& dir_path, std::size_t n) {
    DIR* d = ::fdopendir(::dup(dir));
    if (!d) cannot("read", dir_path);
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        const std::size_t i = part_number(name);
        if (i > n || (i >= 1 && !name.ends_with(".in"))) gone.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : gone) remove(dir, dir_path, name);
}

// One part being written under a temporary name: the count's blanks first,
// its digits last, then renamed to its own; or, without a count, bytes as
// they come. Unfinished, it is removed.
class part_out {
public:
    part_out(int dir, const std::string& dir_path, const part& p, bool counted = true)
        : dir_(dir), name_(p.name + ".in"), path_(part_file(dir_path, p, "in")), counted_(counted) {
        // Never through a link: the directory may be shared.
        remove(dir, dir_path, name_ + ".tmp");
        out_.fd = ::openat(dir, (name_ + ".tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (out_.fd < 0) cannot("write", path_);
        const std::string blanks(counted ? count_width : 0, ' ');
        write_all(out_.fd, blanks.data(), blanks.size(), path_);
    }
    ~part_out() {
        if (!renamed_) ::unlinkat(dir_, (name_ + ".tmp").c_str(), 0);
    }
    int fd() const { return out_.fd; }
    const std::string& path() const { return path_; }
    void finish(i64 count = 0) {
        assert(count >= 0 && count <= max_count);
        const std::string digits = std::to_string(count);
        if (counted_ && ::pwrite(out_.fd, digits.data(), digits.size(), 0) != static_cast<ssize_t>(digits.size()))
            cannot("write", path_);
        out_.close(path_);
        if (::renameat(dir_, (name_ + ".tmp").c_str(), dir_, name_.c_str()) != 0) cannot("write", path_);
        renamed_ = true;
    }

private:
    int dir_;
    std::string name_, path_;
    bool counted_;
    bool renamed_ = false;
    descriptor out_;
};

std::string index_text(const shard_index& ix) {
    std::string s = ix.problem + " " + std::to_string(ix.parts.size()) + "\n";
    for (const part& p : ix.parts) s += p.name + " " + std::to_string(p.before) + " " + std::to_string(p.lines) + "\n";
    return s;
}

}  // namespace

std::string count_field(i64 count) {
    std::string s = std::to_string(count);
    s.resize(std::max(s.size(), count_width), ' ');
    return s;
}

std::string part_file(const std::string& dir, const part& p, std::string_view ext) {
    return dir + "/" + p.name + "." + std::string(ext);
}

shard_index shard(const format& f, int fd, std::size_t n, const std::string& dir) {
    assert(n >= 1 && n <= max_parts);
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) cannot("make", dir);
    descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd < 0) cannot("open", dir);

    // No index while the parts are unfinished, and no result of an earlier
    // run to be joined with these parts.
    shard_index ix{std::string(f.problem), {}};
    remove(d.fd, dir, "index");
    clear_earlier(d.fd, dir, n);
    for (std::size_t i = 1; i <= n; ++i) ix.parts.push_back({name_of(i)});

    // The input as a file from `base` on, and its size, which sets the cuts.
    int in = fd;
    off_t base = 0;
    std::uint64_t total = 0;
    descriptor spool;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (base = ::lseek(fd, 0, SEEK_CUR)) >= 0) {
        total = st.st_size > base ? static_cast<std::uint64_t>(st.st_size - base) : 0;
        for (const part& p : ix.parts) {
            struct stat ps{};
            if (::fstatat(d.fd, (p.name + ".in").c_str(), &ps, AT_SYMLINK_NOFOLLOW) == 0 && ps.st_dev == st.st_dev &&
                ps.st_ino == st.st_ino)
                throw refusal{"the input is " + part_file(dir, p, "in") + ", which would be overwritten"};
        }
    } else {
        const std::string spool_path = dir + "/(input)";
        spool.fd = ::openat(d.fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (spool.fd < 0) {
            // No unnamed files here: a named one, gone from the directory at once.
            const std::string name = ".input-" + std::to_string(::getpid());
            spool.fd = ::openat(d.fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (spool.fd < 0) cannot("write", spool_path);
            remove(d.fd, dir, name);
        }
        total = copy(fd, -1, spool.fd, spool_path);
        in = spool.fd;
        base = 0;
        if (::lseek(in, 0, SEEK_SET) != 0) cannot("read", spool_path);
    }

    std::deque<part_out> outs;  // never moved: each holds its file open until finished
    stream s(in);
    try {
        const auto count = s.integer();
        if (!count || *count < 1 || *count > max_count) {
            // Nothing to cut: part 1 is the input itself, the others empty.
            outs.emplace_back(d.fd, dir, ix.parts[0], false);
            copy(in, base, outs[0].fd(), outs[0].path());
            outs[0].finish();
        } else {
            const std::uint64_t start = s.offset(), body = total > start ? total - start : 0;
            // Part p (0-based) ends after the first test case that ends at
            // or beyond its share of the bytes, unless it is the last one.
            auto target = [&](std::size_t p) { return start + body / n * (p + 1) + body % n * (p + 1) / n; };
            std::size_t p = 0;
            i64 k = 0;
            outs.emplace_back(d.fd, dir, ix.parts[0]);
            s.sink(outs[0].fd());
            ix.parts[0].lines = static_cast<i64>(s.lines());
            while (k < *count && f.next(s)) {
                ++k;
                if (k < *count && p + 1 < n && s.offset() >= target(p)) {
                    outs.emplace_back(d.fd, dir, ix.parts[p + 1]);
                    s.sink(outs[p + 1].fd());
                    outs[p].finish(k - ix.parts[p].before);
                    // The copy of a pipe's bytes that are cut is given back, so
                    // DIR needs room for about one copy of the input, not two.
                    if (spool.fd >= 0)
                        ::fallocate(spool.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(s.offset()));
                    ++p;
                    ix.parts[p].before = k;
                    ix.parts[p].lines = static_cast<i64>(s.lines());
                }
            }
            // What the format could not read, or anything after the last
            // test case, stays with this part.
            s.rest();
            s.sink(-1);
            outs[p].finish(*count - ix.parts[p].before);
            for (std::size_t q = p + 1; q < n; ++q) {
                ix.parts[q].before = *count;
                ix.parts[q].lines = static_cast<i64>(s.lines());
            }
        }
        for (std::size_t q = outs.size(); q < n; ++q) {
            outs.emplace_back(d.fd, dir, ix.parts[q]);
            outs[q].finish(0);
        }
    } catch (const std::system_error& e) {
        // The stream's sink is the last part opened.
        throw refusal{"cannot write " + (outs.empty() ? dir : outs.back().path()) + ": " + std::strerror(e.code().value())};
    }

    write_file(dir + "/index", index_text(ix));
    return ix;
}

shard_index read_index(const std::string& dir) {
    const std::string path = dir + "/index";
    descriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) cannot("read", path);
    const std::string text = read_all(in.fd, path);
    const refusal bad{path + " is not an index that shard wrote"};
    shard_index ix;
    scan words(text);
    ix.problem = std::string(words.token());
    try {
        const i64 n = words.i64(1, static_cast<i64>(max_parts), "parts");
        for (i64 i = 1; i <= n; ++i) {
            part p{std::string(words.token())};
            if (p.name != name_of(static_cast<std::size_t>(i))) throw bad;
            p.before = words.i64(0, max_count, "before");
            p.lines = words.i64(0, INT64_MAX, "lines");
            ix.parts.push_back(std::move(p));
        }
    } catch (const frame::input_error&) {
        throw bad;
    }
    if (!words.at_end()) throw bad;
    find_format(ix.problem);
    return ix;
}

}  // namespace workbench
