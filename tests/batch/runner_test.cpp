// The runner's standard output handed to a file, as batch --part hands its
// parts' programs theirs: the answers and, merged, the run report land in
// that file, whichever way the program is started.
#include "batch.hpp"

namespace {

using namespace batch_tests;

TEST(Runner, MergedErrorGoesWhereOutputGoes) {
    const std::string path = fresh_dir("merged") + ".out", input = "1\n2 1\n5 5\n1 2 3\n";
    const std::string answers = single("jumpdist_top50", input).out;
    enum way { pipe, descriptor, file };
    const struct {
        const char* what;
        way to;
    } rows[] = {{"a pipe", pipe}, {"a descriptor", descriptor}, {"a file by name", file}};
    for (const auto& row : rows) {
        // A limit, however high, starts the program by fork and exec.
        for (const std::size_t limit : {std::size_t{0}, std::size_t{1} << 62}) {
            SCOPED_TRACE(std::string(row.what) + (limit ? ", fork and exec" : ", spawned"));
            runner::options opt;
            opt.merge_stderr = true;
            opt.address_space = limit;
            const int fd = row.to == descriptor ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
            opt.stdout_fd = fd;
            if (row.to == file) opt.stdout_file = path;
            const runner::result r = single("jumpdist_top50", input, opt);
            if (fd >= 0) ::close(fd);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            const std::string got = row.to == pipe ? r.out : read(path);
            EXPECT_TRUE(!answers.empty() && got.starts_with(answers) && report::is_report(got.substr(answers.size()))) << got;
            if (row.to != pipe) {
                EXPECT_EQ(r.out, "");
            }
            std::filesystem::remove(path);
        }
    }
}

}  // namespace
