// jumpdist_sortedsweep: the cases that matter, exact bytes, the two idle
// files in the working directory, and the flush after every line.
#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runner.hpp"
#include "support/tables.hpp"

namespace {

const char* prog = "jumpdist_sortedsweep";

TEST(JumpdistSortedsweep, Cases) {
    tables::check(prog, {
        {"parallel edges: the first read counts", "1\n3 2\n5 5 5\n1 2 7\n2 1 1\n", "0 7 5 \n"},
        {"the sweep order, not the input order, picks the source", "1\n4 2\n100 1 5 5\n1 2 1\n2 4 50\n",
         "0 1 2 51 \n"},
        {"joined to every other vertex: improved only through a neighbour",
         "1\n4 4\n1 1 1 1\n1 3 100\n2 3 5\n4 3 5\n1 2 100\n", "0 11 6 1 \n"},
        {"long chains of heavy edges are exact",
         "1\n4 3\n9213372036854775807 9213372036854775807 9213372036854775807 9213372036854775807\n"
         "1 2 2147483647\n2 3 2147483647\n3 4 2147483647\n",
         "0 2147483647 4294967294 6442450941 \n"},
        {"a jump dearer than the no-route value prints it", "1\n2 0\n9213372036854775807 0\n",
         "0 10000000000000000 \n"},
        {"a negative count runs nothing", "-3\n1 0\n5\n", ""},
    });
}

std::filesystem::path fresh_dir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string contents(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The program opens input.txt and output.txt where it runs and passes no
// data through them: a missing output.txt is created, an existing one keeps
// what it holds, and input.txt is never read.
TEST(JumpdistSortedsweep, IdleFilesInTheWorkingDirectory) {
    const auto dir = fresh_dir("jumpdist_sortedsweep_files");
    runner::options opt;
    opt.cwd = dir.string();
    auto r = runner::run(runner::program(prog), "1\n2 0\n4 4\n", opt);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 4 \n");
    ASSERT_TRUE(std::filesystem::exists(dir / "output.txt"));
    EXPECT_EQ(contents(dir / "output.txt"), "");

    std::ofstream(dir / "output.txt") << "kept 1 2 3\n";
    std::ofstream(dir / "input.txt") << "1\n1 0\n99\n";
    r = runner::run(runner::program(prog), "1\n2 0\n6 6\n", opt);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 6 \n");
    EXPECT_EQ(contents(dir / "output.txt"), "kept 1 2 3\n");
    EXPECT_EQ(contents(dir / "input.txt"), "1\n1 0\n99\n");

    // A file that cannot be opened changes nothing else.
    std::filesystem::remove(dir / "output.txt");
    std::filesystem::create_directory(dir / "output.txt");
    r = runner::run(runner::program(prog), "1\n2 0\n7 7\n", opt);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 7 \n");
    EXPECT_EQ(r.err, "");
    std::filesystem::remove_all(dir);
}

// The program running with its working directory `dir`: its descriptors from
// 3 on (beyond its own, any the caller let it inherit), each as the file it
// names and its open flags.
std::map<int, std::pair<std::string, int>> held_files(const std::filesystem::path& dir) {
    std::map<int, std::pair<std::string, int>> held;
    for (const auto& p : std::filesystem::directory_iterator("/proc")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(p.path() / "cwd", ec) != dir || ec) continue;
        for (const auto& fd : std::filesystem::directory_iterator(p.path() / "fd", ec)) {
            const int n = std::stoi(fd.path().filename().string());
            if (n < 3) continue;
            std::ifstream info(p.path() / "fdinfo" / fd.path().filename());
            std::string key;
            int flags = 0;
            while (info >> key && key != "flags:") info.ignore(1 << 10, '\n');
            info >> std::oct >> flags;
            held[n] = {std::filesystem::read_symlink(fd.path(), ec).string(), flags};
        }
    }
    return held;
}

// The idle files belong to a run: --help, --version and a refused argument
// leave the working directory as it was; every run, also one with no test
// case or a bad one, creates output.txt, and holds input.txt for reading and
// output.txt for appending, on the first descriptors after the standard ones.
TEST(JumpdistSortedsweep, IdleFilesOnlyForARun) {
    const auto dir = fresh_dir("jumpdist_sortedsweep_run");
    runner::options opt;
    opt.cwd = dir.string();
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        bool run;
    } calls[] = {
        {{"--help"}, "", 0, false},
        {{"--version"}, "", 0, false},
        {{"--help", "--version"}, "", 2, false},
        {{"output.txt"}, "", 2, false},
        {{}, "", 0, true},
        {{}, "x\n", 1, true},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.args.empty() ? "a run on " + c.input : c.args[0]);
        std::filesystem::remove(dir / "output.txt");
        opt.args = c.args;
        const runner::result r = runner::run(runner::program(prog), c.input, opt);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(std::filesystem::exists(dir / "output.txt"), c.run);
        if (c.run) {
            EXPECT_EQ(contents(dir / "output.txt"), "");
        } else {
            EXPECT_TRUE(std::filesystem::is_empty(dir));
        }
    }

    std::ofstream(dir / "input.txt") << "1\n1 0\n99\n";
    opt.args = {};
    runner::process p(runner::program(prog), opt);
    p.write("2\n2 0\n3 3\n");
    EXPECT_EQ(p.read_stdout(5, std::chrono::seconds(10)), "0 3 \n");  // it runs, waiting for the next test case
    const auto held = held_files(dir);
    ASSERT_TRUE(held.count(3) && held.count(4)) << held.size() << " descriptors from 3 on";
    EXPECT_EQ(held.at(3).first, (dir / "input.txt").string());
    EXPECT_EQ(held.at(3).second & (O_ACCMODE | O_APPEND | O_NONBLOCK), O_RDONLY | O_NONBLOCK);
    EXPECT_EQ(held.at(4).first, (dir / "output.txt").string());
    EXPECT_EQ(held.at(4).second & (O_ACCMODE | O_APPEND | O_NONBLOCK), O_WRONLY | O_APPEND | O_NONBLOCK);
    p.write("1 0\n8\n");
    const runner::result r = p.finish();
    EXPECT_EQ(r.out, "0 3 \n0 \n");
    std::filesystem::remove_all(dir);
}

// Each answer line reaches standard output before the next test case is read.
TEST(JumpdistSortedsweep, FlushesEveryLine) {
    const auto dir = fresh_dir("jumpdist_sortedsweep_flush");
    runner::options opt;
    opt.cwd = dir.string();
    runner::process p(runner::program(prog), opt);
    p.write("2\n2 0\n3 3\n");
    EXPECT_EQ(p.read_stdout(5, std::chrono::seconds(10)), "0 3 \n");
    p.write("1 0\n8\n");
    auto r = p.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 3 \n0 \n");
    std::filesystem::remove_all(dir);
}

}  // namespace
