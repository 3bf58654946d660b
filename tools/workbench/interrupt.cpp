#include "interrupt.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "frame/frame.hpp"
#include "progress.hpp"
#include "runner.hpp"
#include "verdict.hpp"

namespace workbench::interrupt {
namespace {

struct held_paths {
    std::mutex lock;
    std::set<std::string> paths;
    enum { working, leaving, ended } state = working;
};

// Never destroyed: the way out may be taken while the process exits.
held_paths& held() {
    static held_paths* h = new held_paths;
    return *h;
}

std::string tool_name;
std::atomic<bool> ask_mode{false};
std::atomic<int> asked_by{0};

sigset_t taken() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&s, sig);
    return s;
}

// Waits here for the process to end, with no lock held.
[[noreturn]] void wait_for_the_end() {
    for (;;) ::pause();
}

// The lock on the held paths, unless the way out has begun: then the held
// paths may be gone already, and this waits for the end.
std::unique_lock<std::mutex> unless_leaving() {
    std::unique_lock h(held().lock);
    if (held().state == held_paths::leaving) {
        h.unlock();
        wait_for_the_end();
    }
    return h;
}

// Waits for one of the signals, then leaves.
[[noreturn]] void watch(sigset_t set) {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    if (ask_mode && asked_by == 0 && sig != SIGHUP) {
        // The first signal only asks; the tool reports and ends itself.
        asked_by = sig;
        runner::stop_all();
        while (sigwait(&set, &sig) != 0) {
        }
    }
    {
        std::unique_lock h(held().lock);
        if (held().state == held_paths::ended) {
            // The tool has said its last word and is ending: let it.
            h.unlock();
            wait_for_the_end();
        }
        held().state = held_paths::leaving;
    }
    // Nothing more on standard output or error from any other thread: both
    // now lead nowhere; this thread keeps standard error for its own line.
    const int err = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    runner::stop_all();
    {
        const std::lock_guard hold(held().lock);
        for (const std::string& p : held().paths) {
            // A program killed a moment ago, or a thread of the tool, may
            // still make a file in it: try again until it is gone.
            std::error_code ec;
            for (int tries = 0; tries < 200; ++tries) {
                std::filesystem::remove_all(p, ec);
                if (!ec && !std::filesystem::exists(std::filesystem::symlink_status(p, ec))) break;
                ::usleep(5000);
            }
        }
        held().paths.clear();
    }
    // A progress line on a terminal is erased before the last word.
    if (::isatty(err)) frame::detail::write_all(err, erase_line);
    frame::detail::write_all(err, tool_name + ": stopped by " + signal_name(sig) + "\n");
    ::_exit(128 + sig);
}

}  // namespace

void install(std::string_view tool) {
    tool_name = tool;
    const sigset_t set = taken();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(watch, set).detach();
}

void ask_first() { ask_mode = true; }

int asked() { return asked_by; }

void done() {
    const auto h = unless_leaving();
    held().state = held_paths::ended;
}

std::string hold_new(const std::function<std::string()>& make) {
    const auto h = unless_leaving();
    std::string path = make();
    if (!path.empty()) held().paths.insert(path);
    return path;
}

void uninterrupted(const std::function<void()>& step) {
    const auto h = unless_leaving();
    step();
}

void release(const std::string& path) {
    const std::lock_guard h(held().lock);
    held().paths.erase(path);
}

}  // namespace workbench::interrupt
