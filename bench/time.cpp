// bench_time: times a program on a workload file, alternating with the
// I/O floor on the same file.
//   bench_time [--status S] RUNS INPUT PROGRAM [FLOOR MODE]
// One warm-up run of each, then RUNS rounds of (floor, program), standard
// input from INPUT, standard output and standard error to /dev/null; the
// floor is started with the one argument MODE.
// Prints one line of tab-separated fields:
//   median min max peak_kib [floor_median ratio]
// (seconds; peak resident memory of the program's largest run; ratio is the
// program's median over the floor's), or "failed STATUS" when a run of the
// program does not exit S (0 unless given: an input of bad data is timed
// to its error, status 1), or "timeout" when one takes longer than 300 s.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int limit_seconds = 300;

// The program under way, killed by the alarm when it runs too long.
volatile pid_t child = 0;
volatile std::sig_atomic_t timed_out = 0;

void on_alarm(int) {
    timed_out = 1;
    kill(child, SIGKILL);
}

struct sample {
    double seconds = 0;
    long peak_kib = 0;
    int status = 0;  // exit status, 128 + signal, or -1 for a timeout
};

// One run of `path` with `input` on standard input.
sample once(const char* path, const char* arg, const char* input) {
    sample s;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_time: fork");
        std::exit(2);
    }
    if (pid == 0) {
        int in = open(input, O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        if (in < 0 || null < 0) _exit(126);
        dup2(in, 0);
        dup2(null, 1);
        dup2(null, 2);
        close(in);
        close(null);
        execl(path, path, arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    int st = 0;
    rusage ru{};
    child = pid;
    timed_out = 0;
    alarm(static_cast<unsigned>(limit_seconds));
    while (wait4(pid, &st, 0, &ru) < 0) {
        if (errno != EINTR) {
            std::perror("bench_time: wait4");
            std::exit(2);
        }
    }
    alarm(0);
    if (timed_out) {
        s.status = -1;
        return s;
    }
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.peak_kib = ru.ru_maxrss;
    s.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int expected = 0;  // the exit status of every run of the program
    if (argc >= 3 && std::string(argv[1]) == "--status") {
        expected = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if ((argc != 4 && argc != 6) || std::atoi(argv[1]) < 1) {
        std::fputs("usage: bench_time [--status S] RUNS INPUT PROGRAM [FLOOR MODE]\n", stderr);
        return 2;
    }
    struct sigaction sa{};
    sa.sa_handler = on_alarm;
    sigaction(SIGALRM, &sa, nullptr);
    const int runs = std::atoi(argv[1]);
    const char* input = argv[2];
    const char* program = argv[3];
    const char* floor = argc == 6 ? argv[4] : nullptr;
    const char* mode = argc == 6 ? argv[5] : nullptr;

    std::vector<double> prog, flo;
    long peak = 0;
    auto take = [&](bool keep) {
        if (floor) {
            sample f = once(floor, mode, input);
            if (f.status != 0) {
                std::printf("floor failed %d\n", f.status);
                std::exit(1);
            }
            if (keep) flo.push_back(f.seconds);
        }
        sample p = once(program, nullptr, input);
        if (p.status == -1) {
            std::printf("timeout\n");
            std::exit(1);
        }
        if (p.status != expected) {
            std::printf("failed %d\n", p.status);
            std::exit(1);
        }
        peak = std::max(peak, p.peak_kib);
        if (keep) prog.push_back(p.seconds);
    };
    take(false);  // warm-up: page cache, binary, allocator
    for (int r = 0; r < runs; ++r) take(true);

    const double med = median(prog);
    std::printf("%.6f\t%.6f\t%.6f\t%ld", med, *std::min_element(prog.begin(), prog.end()),
                *std::max_element(prog.begin(), prog.end()), peak);
    if (floor) {
        const double fm = median(flo);
        std::printf("\t%.6f\t%.2f", fm, med / fm);
    }
    std::printf("\n");
    return 0;
}
