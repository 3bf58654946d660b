#pragma once
// What the runner and its spawner say to each other. One request per run on
// the spawner's socket, with the run's own reply socket and the program's
// standard descriptors attached; on the reply socket the spawner answers
// twice: once the program has started (or could not), and once it has
// ended, with its own figures.
#include <cstdint>

namespace runner::wire {

// Followed by NUL-terminated strings: the program's path, its working
// directory (empty: the spawner's), `args` arguments after the path, and
// `env` strings of its environment. Descriptors attached, in order: the
// reply socket, standard input, standard output unless `close_stdout`,
// standard error.
struct request {
    std::int64_t limit_ms;        // killed after this long
    std::uint64_t address_space;  // RLIMIT_AS in bytes; 0: left as it is
    std::uint64_t file_size;      // RLIMIT_FSIZE in bytes; 0: left as it is
    std::uint32_t close_stdout;   // start with standard output closed
    std::uint32_t args, env;
};

struct started {
    std::int32_t pid;    // the program, leader of its own process group
    std::int32_t error;  // errno of a start that failed; then pid is -1
};

struct ended {
    std::int32_t status;     // as wait4 gives it
    std::int32_t timed_out;  // killed at the limit
    std::int64_t wall_ns;    // from just before its start to its end
    std::int64_t peak_kib;   // its own ru_maxrss
};

// The largest request: what a socket buffer takes in one message.
inline constexpr std::size_t max_request = 200000;

}  // namespace runner::wire
