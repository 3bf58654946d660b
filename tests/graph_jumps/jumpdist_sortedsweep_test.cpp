// jumpdist_sortedsweep: the cases that matter, exact bytes, the two idle
// files in the working directory, and the flush after every line.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
