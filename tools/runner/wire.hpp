#pragma once
// What the runner and its spawner say to each other. One request per run on
// the spawner's socket, with the run's own reply socket and the program's
// standard descriptors attached; on the reply socket the runner hears
// twice: once the program has started (or could not), and once it has
// ended, with its own figures.
#include <cstddef>
#include <cstdint>

namespace runner::wire {

// How a program runs: as it is (the suite's own), or as untrusted code
// under a keeper of its run, in namespaces of its own or, where the kernel
// allows none, under a keeper that is a subreaper.
enum class means : std::uint32_t { plain = 0, namespaces = 1, subreaper = 2 };

// Followed by NUL-terminated strings: the program's path, its working
// directory (empty: the spawner's), the directory covered by its private
// file system (namespaces alone), `args` arguments after the path, and
// `env` strings of its environment. Descriptors attached, in order: the
// reply socket, standard input, standard output unless `close_stdout`,
// standard error.
struct request {
    std::int64_t limit_ms;        // killed after this long
    std::int64_t cpu_ms;          // CPU time of its whole tree; 0: none
    std::uint64_t address_space;  // RLIMIT_AS in bytes; 0: left as it is
    std::uint64_t file_size;      // RLIMIT_FSIZE in bytes; 0: left as it is
    std::uint64_t memory;         // resident memory of its whole tree in bytes; 0: none (untrusted alone)
    std::uint64_t private_bytes;  // the size of its private file system (namespaces)
    std::uint32_t processes;      // tasks of its whole tree; 0: none (untrusted alone)
    std::uint32_t close_stdout;   // start with standard output closed
    means how;
    std::uint32_t args, env;
};

struct started {
    std::int32_t pid;    // the program, leader of its own process group; or its keeper
    std::int32_t group;  // the program's process group where the caller can reach it, or 0
    std::int32_t error;  // errno of a start that failed; then pid is -1
};

// Why a keeper ended a run before the program ended of itself.
enum stop : std::int32_t { none = 0, wall = 1, cpu = 2, memory = 4, processes = 8 };

struct ended {
    std::int32_t status;     // as wait4 gives it
    std::int32_t stopped;    // the stop bits
    std::int64_t wall_ns;    // from just before its start to its end
    std::int64_t peak_kib;   // its own ru_maxrss
    std::int64_t tree_peak_kib;  // the largest resident sum of its tree seen, or 0
    std::int64_t cpu_ns;     // its tree's CPU time, as far as it was seen
};

// The largest request: what a socket buffer takes in one message.
inline constexpr std::size_t max_request = 200000;

}  // namespace runner::wire
