// Micro-benchmarks of the frame's reader and writer against standard
// stream extraction and insertion (synchronisation off) on the same bytes:
// the integers of workload g1 (n = m = 200000), read from a file and
// written to /dev/null. Reported as integers per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/frame.hpp"
#include "workloads.hpp"

namespace {

// g1 written once to a temporary file, with its integers for checking.
struct g1_file {
    std::string path;
    std::vector<std::int64_t> values;

    g1_file() {
        const std::string text = workloads::named("g1", 1);
        char name[] = "/tmp/bench_frame_g1_XXXXXX";
        // mkstemp fills in the X's of name in place, so the path is taken from name only after the
        // call.
        int fd = mkstemp(name);
        if (fd < 0) throw std::runtime_error("cannot create a temporary file");
        path = name;
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("cannot write the temporary file");
        ::close(fd);
        std::int64_t v = 0;
        // std::from_chars skips no white space, so the loop steps over the blanks after each
        // number itself. It relies on the text starting with an integer and holding nothing but
        // integers and white space.
        for (const char* p = text.data(); p < text.data() + text.size();) {
            auto r = std::from_chars(p, text.data() + text.size(), v);
            values.push_back(v);
            p = r.ptr;
            while (p < text.data() + text.size() && frame::is_space(*p)) ++p;
        }
    }
    // The one instance is static in g1(), so the file outlives the benchmarks and goes at normal
    // program exit.
    ~g1_file() { ::unlink(path.c_str()); }
};

// Built on the first call. Each benchmark calls this before its timed loop, so making the workload
// and the file is not measured.
const g1_file& g1() {
    static const g1_file f;
    return f;
}

void frame_reader(benchmark::State& state) {
    const g1_file& f = g1();
    std::int64_t sum = 0;
    for (auto _ : state) {
        // A fresh descriptor and reader start every pass at the first byte; opening and set-up
        // count in the time.
        int fd = ::open(f.path.c_str(), O_RDONLY);
        frame::reader r(fd);
        for (std::size_t i = 0; i < f.values.size(); ++i) sum += r.i64();
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    std::int64_t want = 0;
    for (auto v : f.values) want += v;
    // sum runs on across passes without a reset, so it is held against the file's total times the
    // passes: a total of 10 over 3 passes must give 30.
    if (sum != want * static_cast<std::int64_t>(state.iterations())) state.SkipWithError("wrong sum");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.values.size()));
}

void stream_extraction(benchmark::State& state) {
    const g1_file& f = g1();
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::int64_t sum = 0;
    for (auto _ : state) {
        std::filebuf buf;
        buf.open(f.path, std::ios::in);
        // Swapping the buffer also clears the stream's state flags, so an end-of-file mark from
        // the pass before cannot stop this one.
        std::streambuf* old = std::cin.rdbuf(&buf);
        std::int64_t v = 0;
        for (std::size_t i = 0; i < f.values.size(); ++i) {
            std::cin >> v;
            sum += v;
        }
        // buf dies at the end of this pass, so std::cin must let go of it first.
        std::cin.rdbuf(old);
        benchmark::DoNotOptimize(sum);
    }
    std::int64_t want = 0;
    for (auto v : f.values) want += v;
    if (sum != want * static_cast<std::int64_t>(state.iterations())) state.SkipWithError("wrong sum");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.values.size()));
}

void frame_writer(benchmark::State& state) {
    const g1_file& f = g1();
    int fd = ::open("/dev/null", O_WRONLY);
    frame::writer w(fd);
    for (auto _ : state) {
        for (auto v : f.values) {
            w.num(v);
            w.put(' ');
        }
        w.flush();
    }
    ::close(fd);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.values.size()));
}

void stream_insertion(benchmark::State& state) {
    const g1_file& f = g1();
    std::ios::sync_with_stdio(false);
    std::filebuf buf;
    buf.open("/dev/null", std::ios::out);
    std::streambuf* old = std::cout.rdbuf(&buf);  // the reporter writes after the loop
    for (auto _ : state) {
        for (auto v : f.values) std::cout << v << ' ';
        std::cout.flush();
    }
    // buf is local, so std::cout must get its own buffer back before the return.
    std::cout.rdbuf(old);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.values.size()));
}

}  // namespace

BENCHMARK(frame_reader)->Unit(benchmark::kMillisecond);
BENCHMARK(stream_extraction)->Unit(benchmark::kMillisecond);
BENCHMARK(frame_writer)->Unit(benchmark::kMillisecond);
BENCHMARK(stream_insertion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
