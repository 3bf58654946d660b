#pragma once
// The console driver around every program's per-test work: set-up, the
// count of test cases, the loop, the run report, and the error contract.
//
// Bad input ends the run with one line on standard error,
//   PROGRAM: test case K: WHAT (line L)
// and exit status 1, after every answer computed before it is on standard
// output. Lost output ends it likewise; a run never exits 0 after either.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

#include "error.hpp"
#include "input.hpp"
#include "manual.hpp"
#include "output.hpp"
#include "version.hpp"

namespace frame {

// What distinguishes the driver variants. The loop is the same in all of
// them: test cases 1..count, none for a count below 1.
struct variant {
    int count_bits;  // width of the count of test cases: 32 or 64
    bool tied;       // standard input tied to output: pending answers are flushed before a read may block
    bool report;     // the run report on standard error after the last test case
};

// What a program's --help says of it besides its name: what it answers
// and by which method, what a test case holds, what its answer is, and
// its problem's page of the manual (manual.hpp finds where that is).
struct about {
    std::string_view does, reads, writes, manual;
};

// A program's command line. It takes no arguments but --help and
// --version: the test cases come on standard input only.
struct command_line {
    int argc;
    char** argv;
    const about& info;
};

// The run report's first line; the elapsed milliseconds follow it.
inline constexpr std::string_view report_line = "Quenmarsh is the best\n";

// B and C are alike: their loops differ only in how they count down,
// which runs the same test cases for every count. Both are kept on
// purpose, so that each program names the variant it was designed with.
inline constexpr variant A{32, false, true};
inline constexpr variant B{32, false, false};
inline constexpr variant C{32, false, false};
inline constexpr variant D{64, false, false};
inline constexpr variant E{32, true, false};
inline constexpr variant F{64, true, false};

namespace detail {

// A standard descriptor that starts closed is held on /dev/null, opened the
// other way round, so that reading or writing it still fails as on a closed
// descriptor. Otherwise the first file a program opens would take its
// number, the answers would go into that file and the run would pass for a
// success. Runs before the globals of a program, which come after this
// header.
inline const bool standard_descriptors_held = [] {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int got = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (got >= 0 && got != fd) ::close(got);  // the lowest free number is fd itself
    }
    return true;
}();

// Set by idle_file.hpp where a program holds idle files: opens them. A run
// calls it before anything else, and only a run: --help, --version and a
// refused argument leave the working directory alone.
inline void (*open_idle_files)() = nullptr;

inline void write_all(int fd, std::string_view s) {
    while (!s.empty()) {
        ssize_t w = ::write(fd, s.data(), s.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;  // nowhere left to say it
        s.remove_prefix(static_cast<std::size_t>(w));
    }
}

// The count: empty input (or white space only) means no test case, as
// does a negative count; a first token that is not an integer, or one
// beyond the count's width, is an error.
inline std::int64_t read_count(const variant& v) {
    const std::string_view t = in.token();
    if (t.empty()) return 0;
    const std::int64_t c = v.count_bits == 32 ? reader::parse<std::int32_t>(t) : reader::parse<std::int64_t>(t);
    return c < 0 ? 0 : c;
}

// Memory set aside when the run starts and given back the first time an
// allocation fails, just before that failure is thrown as std::bad_alloc:
// the exception, and what unwinding it needs, can then be had even when the
// runtime's own emergency store for exceptions could not be set up because
// memory was short from the start.
inline void* reserve = nullptr;
inline constexpr std::size_t reserve_size = 64 << 10;

// The new-handler while the reserve is held.
[[noreturn]] inline void give_back_reserve() {
    std::free(reserve);
    reserve = nullptr;
    std::set_new_handler(nullptr);  // a later failure throws as usual
    throw std::bad_alloc();
}

// A vanished reader and a file-size limit show as failed writes (EPIPE,
// EFBIG), reported like any other, instead of a silent death: for the
// answers, the messages and --help alike.
inline void failed_writes_not_signals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

// The message line of a run that ends in an error, in fixed storage.
inline void say(std::string_view program, const text& line) {
    text t;
    t.add(program).add(": ").add(line.view()).add('\n');
    write_all(2, t.view());
}

// The pieces of one paragraph on standard output, broken into lines of
// at most 76 columns at blanks, then a line break.
inline void wrapped(std::initializer_list<std::string_view> pieces) {
    constexpr std::size_t width = 76;
    std::size_t column = 0;
    bool blank = false;  // a blank is due before the next word
    for (std::string_view piece : pieces) {
        for (std::size_t at = 0; at < piece.size();) {
            if (piece[at] == ' ') {
                blank = column > 0;
                ++at;
                continue;
            }
            const std::size_t end = std::min(piece.find(' ', at), piece.size());
            const std::size_t len = end - at;
            if (blank && column + 1 + len > width) {
                out.put('\n');
                column = 0;
            } else if (blank) {
                out.put(' ');
                ++column;
            }
            out.str(piece.substr(at, len));
            column += len;
            blank = false;
            at = end;
        }
    }
    out.put('\n');
}

// --help or --version on standard output and exit 0; any other argument
// is refused with exit 2 before anything is read.
inline int answer_arguments(std::string_view program, const command_line& cl) {
    failed_writes_not_signals();
    const std::string_view arg = cl.argc == 2 ? cl.argv[1] : "";
    if (arg != "--help" && arg != "--version") {
        say(program, format("takes no arguments; it reads the test cases from standard input (", program, " --help)"));
        return 2;
    }
    try {
        if (arg == "--version") {
            out.str(program);
            out.str(" " SUITE_VERSION "\n");
        } else {
            const about& a = cl.info;
            for (std::string_view s : std::initializer_list<std::string_view>{
                     "usage: ", program, " < input > output\n       ", program, " --help | --version\n\n"})
                out.str(s);
            wrapped({a.does});
            out.put('\n');
            wrapped({"Input: the count of test cases, then ", a.reads, "."});
            wrapped({"Output: ", a.writes, "."});
            wrapped({"Bad input ends the run with one line on standard error and exit status 1."});
            wrapped({"Manual: ", a.manual, " and programs.md in ", manual_dir(), "."});
        }
        out.flush();
    } catch (const output_error& e) {
        say(program, format("cannot write standard output: ", e.what()));
        return 1;
    } catch (const std::bad_alloc&) {
        say(program, format("out of memory"));
        return 1;
    }
    return 0;
}

}  // namespace detail

// Runs `work` once per test case under variant `v` and returns main's exit
// status. `program` names the program in messages. Every way out of the
// loop but the normal end says so in one line formatted without
// allocating, so it works when memory has run out.
template <class Work>
int run(std::string_view program, const variant& v, Work&& work) {
    if (detail::open_idle_files) detail::open_idle_files();
    detail::failed_writes_not_signals();
    // Without the reserve not even an exception could be made: the run ends
    // here, before anything is read. Taken from malloc, which fails with a
    // null pointer; the library's nothrow new throws and catches inside,
    // which needs the very memory that is missing.
    detail::reserve = std::malloc(detail::reserve_size);
    if (!detail::reserve) {
        detail::say(program, format("count of test cases: out of memory (line 1)"));
        return 1;
    }
    std::set_new_handler(detail::give_back_reserve);
    // Someone typing the test cases gets told how to end them.
    if (::isatty(0)) detail::say(program, format("reading test cases from the terminal; end with Ctrl-D"));
    if (v.tied) in.tie(&out);
    const auto start = std::chrono::system_clock::now();
    std::int64_t k = 0;  // the test case under way; 0 while the count is read
    text error;          // "WHERE: WHAT (line L)" once something went wrong
    auto fault = [&](std::string_view what) {
        if (k == 0)
            error.add("count of test cases: ");
        else
            error.add("test case ").add(k).add(": ");
        error.add(what).add(" (line ").add(in.line()).add(')');
    };
    try {
        const std::int64_t count = detail::read_count(v);
        for (k = 1; k <= count; ++k) {
            const auto before = in.tokens();
            try {
                work();
            } catch (const input_error&) {
                if (in.tokens() == before && in.exhausted()) throw input_error("input ends before the test case");
                throw;
            }
        }
        out.flush();
    } catch (const input_error& e) {
        fault(e.message.view());
    } catch (const std::bad_alloc&) {
        fault("out of memory");
    } catch (const std::length_error&) {
        fault("out of memory");  // a size no container can hold
    } catch (const output_error& e) {
        detail::say(program, format("cannot write standard output: ", e.what()));
        return 1;
    } catch (const std::exception& e) {
        fault(format("internal error: ", e.what()).view());
    }
    if (!error.view().empty()) {
        try {
            out.flush();  // the answers before the bad test case
        } catch (const output_error& e) {
            detail::say(program, error);
            detail::say(program, format("cannot write standard output: ", e.what()));
            return 1;
        }
        detail::say(program, error);
        return 1;
    }
    if (v.report) {
        detail::write_all(2, report_line);
        const auto end = std::chrono::system_clock::now();
        const std::int64_t ms =
            std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count() / 1000000;
        detail::write_all(2, format("Execution time: ", ms, " ms\n").view());
    }
    return 0;
}

// The same for a program's main: with no argument it runs as above, byte
// for byte; otherwise it answers its arguments and reads nothing.
template <class Work>
int run(std::string_view program, const variant& v, const command_line& cl, Work&& work) {
    if (cl.argc > 1) return detail::answer_arguments(program, cl);
    return run(program, v, std::forward<Work>(work));
}

}  // namespace frame
