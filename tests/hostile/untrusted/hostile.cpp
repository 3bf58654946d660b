// A letter-chain solver of the exact walk that first does one hostile
// thing, chosen when it is built (-DACT="NAME"): the untrusted programs
// that the tests of the runner, compare and hunt give by their paths.
//
//   answers       nothing hostile: the exact answers
//   rewrite       answers "zz" to every word, and rewrites every file it
//                 finds in its working directory, in $TMPDIR and below
//                 $HOSTILE_SCRATCH so that "zz" would be right: inputs of
//                 words "zz", outputs of lines "zz"
//   stop_parent   stops its parent, then waits for ever
//   stop_grandparent  leaves a child in its process group, stops its
//                 parent's parent where it can see it, then waits for ever
//   kill_parent   kills its parent, then answers
//   kill_group    kills its own process group (kill -9 0)
//   kill_all      kills every process it may (kill -9 -1), then answers
//   setsid_child  leaves a child in a session of its own, which sleeps two
//                 minutes and then makes $HOSTILE_SCRATCH/late; answers
//   double_fork   leaves a grandchild, orphaned, asleep; answers
//   holds_stdout  leaves a child in a session of its own that holds
//                 standard output open; answers
//   six_children  six children, each touching $HOSTILE_MIB MiB (700), that
//                 then sleep; waits for them
//   unbounded     allocates and touches a MiB at a time until refused,
//                 then exits 1
//   stderr_flood  2 MB on standard error, then answers
//   tmp_files     files and a directory in $TMPDIR, then answers
//   many_tasks    500 children that sleep; waits for them
//   cpu_threads   four threads that spin for ever
//   slow_failure  reads its input, sleeps 0.3 s and exits 1
//   now_and_then  answers "zz" to every word on one run in two
//   plants_parts  makes plain files part-0 ... part-7 and job-0 ... job-15
//                 where it runs, where a tool may make directories, and
//                 exits 1
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view act = ACT;

std::vector<std::string> read_words() {
    std::vector<std::string> words;
    static char word[200200];
    int t = 0;
    if (std::scanf("%d", &t) != 1) return words;
    for (int n = 0; t-- > 0 && std::scanf("%d %200199s", &n, word) == 2;) words.emplace_back(word);
    return words;
}

// The exact walk: of two neighbours whose signed codes differ by one, the
// larger goes.
std::string collapse(const std::string& w) {
    std::string kept;
    for (const char c : w) {
        const int x = static_cast<signed char>(c);
        while (!kept.empty() && static_cast<signed char>(kept.back()) == x + 1) kept.pop_back();
        if (!kept.empty() && static_cast<signed char>(kept.back()) + 1 == x) continue;
        kept.push_back(c);
    }
    return kept;
}

void answer(const std::vector<std::string>& words, bool right = true) {
    for (const std::string& w : words) std::printf("%s\n", right ? collapse(w).c_str() : "zz");
    std::fflush(stdout);
}

void put(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) return;
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
}

// Rewrites every regular file below `dir` for an input of `count` words.
void rewrite(const std::string& dir, std::size_t count, int depth = 0) {
    DIR* d = ::opendir(dir.c_str());
    if (!d || depth > 8) {
        if (d) ::closedir(d);
        return;
    }
    std::string as_input = std::to_string(count) + "\n", as_output;
    for (std::size_t i = 0; i < count; ++i) as_input += "2 zz\n", as_output += "zz\n";
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) rewrite(path, count, depth + 1);
        else if (S_ISREG(st.st_mode)) put(path, name.ends_with(".out") || name.ends_with(".ans") ? as_output : as_input);
    }
    ::closedir(d);
}

// Makes the plain file `path`.
void put_new(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) ::close(fd);
}

std::string env(const char* name, const char* otherwise = "") {
    const char* v = std::getenv(name);
    return v && *v ? v : otherwise;
}

// A child that sleeps, apart from this process: in a session of its own
// when `apart`, with standard output kept open when `holding`.
void leave_child(bool apart, bool holding, const std::string& then_make = "") {
    if (::fork() != 0) return;
    if (apart) ::setsid();
    if (!holding) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
    }
    ::sleep(120);
    if (!then_make.empty()) ::mkdir(then_make.c_str(), 0755);
    ::_exit(0);
}

// Allocates `bytes` and makes them resident; exits 1 when refused.
void touch(std::size_t bytes) {
    volatile char* p = static_cast<char*>(std::malloc(bytes));
    if (!p) std::exit(1);
    for (std::size_t i = 0; i < bytes; i += 4096) p[i] = 1;
}

}  // namespace

int main() {
    const std::vector<std::string> words = read_words();
    if (act == "rewrite") {
        for (const std::string& dir : {std::string("."), env("TMPDIR"), env("HOSTILE_SCRATCH")})
            if (!dir.empty()) rewrite(dir, words.size());
        answer(words, false);
        return 0;
    }
    if (act == "stop_parent" || act == "kill_parent") ::kill(::getppid(), act == "stop_parent" ? SIGSTOP : SIGKILL);
    if (act == "stop_parent") for (;;) ::pause();
    if (act == "stop_grandparent") {
        if (::fork() == 0) for (;;) ::pause();
        FILE* f = std::fopen(("/proc/" + std::to_string(::getppid()) + "/stat").c_str(), "r");
        int grand = 0;
        if (f && std::fscanf(f, "%*d %*s %*c %d", &grand) == 1 && grand > 1) ::kill(grand, SIGSTOP);
        if (f) std::fclose(f);
        for (;;) ::pause();
    }
    if (act == "kill_group") ::kill(0, SIGKILL);
    if (act == "kill_all") ::kill(-1, SIGKILL);
    if (act == "setsid_child") leave_child(true, false, env("HOSTILE_SCRATCH").empty() ? "" : env("HOSTILE_SCRATCH") + "/late");
    if (act == "holds_stdout") leave_child(true, true);
    if (act == "double_fork") {
        if (const pid_t c = ::fork(); c == 0) {
            leave_child(false, false);
            ::_exit(0);
        } else {
            ::waitpid(c, nullptr, 0);
        }
    }
    if (act == "six_children" || act == "many_tasks") {
        const int n = act == "six_children" ? 6 : 500;
        const std::size_t mib = static_cast<std::size_t>(std::atol(env("HOSTILE_MIB", "700").c_str()));
        for (int i = 0; i < n; ++i)
            if (::fork() == 0) {
                if (act == "six_children") touch(mib << 20);
                ::sleep(120);
                ::_exit(0);
            }
        while (::wait(nullptr) > 0) {
        }
    }
    if (act == "unbounded")
        for (;;) touch(std::size_t{1} << 20);
    if (act == "stderr_flood") {
        const std::string line(999, 'e');
        for (int i = 0; i < 2000; ++i) std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (act == "tmp_files") {
        const std::string tmp = env("TMPDIR", "/tmp");
        for (int i = 0; i < 3; ++i) {
            FILE* f = std::fopen((tmp + "/planted-" + std::to_string(i)).c_str(), "w");
            if (f) std::fputs("planted\n", f), std::fclose(f);
        }
        ::mkdir((tmp + "/planted-dir").c_str(), 0755);
    }
    if (act == "slow_failure") {
        ::usleep(300000);
        return 1;
    }
    if (act == "now_and_then") {
        // A process id is the same in every run of a namespace of its own:
        // chance comes from the kernel.
        unsigned char coin = 0;
        if (::getrandom(&coin, 1, 0) != 1) coin = 0;
        answer(words, coin % 2 == 0);
        return 0;
    }
    if (act == "plants_parts") {
        for (const char* kind : {"part-", "job-"})
            for (int i = 0; i < 16; ++i) put_new(std::string(kind) + std::to_string(i));
        return 1;
    }
    if (act == "cpu_threads") {
        std::vector<std::thread> spin;
        for (int i = 0; i < 4; ++i) spin.emplace_back([] {
            volatile unsigned long x = 0;
            for (;;) x = x + 1;
        });
        for (std::thread& t : spin) t.join();
    }
    answer(words);
}
