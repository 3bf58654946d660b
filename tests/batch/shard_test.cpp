// shard: parts that are complete inputs, cut where test cases end, so that
// the program run on each part in turn writes the whole input's answers.
#include "batch.hpp"

#include <algorithm>
#include <random>
#include <sstream>

namespace {

using namespace batch_tests;

// Shards `input` into `parts`, runs every program on each part in turn and
// expects the answers of one run on the whole input; at least `cut` parts
// must hold test cases, so that the input was really cut.
void through_the_parts(const std::string& problem, const std::vector<std::string>& programs, const std::string& input,
                       int parts, std::size_t cut) {
    const std::string dir = fresh_dir("parts");
    const runner::result r = tool("shard", {problem, "--parts", std::to_string(parts), "--to", dir}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto index = index_of(dir);
    ASSERT_EQ(index.size(), static_cast<std::size_t>(parts));
    std::size_t holding = 1;
    while (holding < index.size() && index[holding].before > index[holding - 1].before) ++holding;
    EXPECT_GE(holding, cut);
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        std::string joined;
        for (const index_row& row : index) {
            runner::options opt;
            const int fd = ::open((dir + "/" + row.name + ".in").c_str(), O_RDONLY);
            opt.stdin_fd = fd;
            const runner::result part = single(program, "", opt);
            ::close(fd);
            EXPECT_EQ(part.status, 0) << row.name << ": " << part.err;
            joined += part.out;
        }
        EXPECT_EQ(joined, single(program, input).out);
    }
    std::filesystem::remove_all(dir);
}

TEST(Shard, PartsThroughTheProgramGiveTheWholeAnswer) {
    for (const problem& pb : problems) {
        SCOPED_TRACE(pb.name);
        through_the_parts(pb.name, pb.programs, join("240", cases(pb.name, 240, 21)), 5, 5);
    }
}

// Separators of every kind and length, lengths padded with tens of
// thousands of zeros and words of up to 200000 letters, through the whole
// tool: a miscounted token would move a cut off a test case's end. (The
// tool reads 1 MiB at a time, so few chunk ends fall in these inputs; the
// case readers at small chunks are tested on their own.)
TEST(Shard, AnyWhiteSpaceAndLongTokens) {
    std::mt19937_64 g(7);
    const char* separators[] = {" ", "\t", "\n", "\r\n", "\v", "\f", "  \n\t\r", "\n\n\n"};
    auto spaced = [&](const std::string& text) {
        std::string s;
        for (char c : text) s += c == ' ' || c == '\n' ? separators[g() % 8] : std::string(1, c);
        return s;
    };
    // Graphs whose n and m are written with up to 60000 leading zeros.
    std::string graphs = "60\n";
    for (const std::string& c : cases("graph_jumps", 60, 9)) {
        std::istringstream in(c);
        std::string n, m;
        in >> n >> m;
        std::string rest;
        std::getline(in, rest, '\0');
        graphs += std::string(g() % 60000, '0') + n + " " + std::string(g() % 60000, '0') + m + spaced(rest);
    }
    through_the_parts("graph_jumps", {"jumpdist_setsweep", "jumpdist_top50"}, graphs, 7, 4);

    // Words of up to 200000 letters; a long word also gets a zero-padded length.
    std::string words = "30\n";
    for (int k = 0; k < 30; ++k) {
        const std::size_t len = 1 + g() % 200000;
        std::string w(len, 'a');
        for (char& c : w) c = static_cast<char>('a' + g() % 26);
        words += std::string(g() % 3 == 0 ? 40000 : 0, '0') + std::to_string(len) + separators[g() % 8] + w +
                 separators[g() % 8];
    }
    through_the_parts("letter_collapse", {"lettercollapse"}, words, 6, 4);
}

// The parts of an input read from a file, in one pass, are those of the
// same bytes through a pipe, copied first.
TEST(Shard, FileAndPipeGiveTheSameParts) {
    const std::string input = join("240", cases("permutation", 240, 11));
    const std::string piped = fresh_dir("piped"), filed = fresh_dir("filed"), file = filed + ".txt";
    ASSERT_EQ(tool("shard", {"permutation", "--parts", "4", "--to", piped}, input).status, 0);
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(fd);
    }
    runner::options opt;
    const int fd = ::open(file.c_str(), O_RDONLY);
    opt.stdin_fd = fd;
    ASSERT_EQ(tool("shard", {"permutation", "--parts", "4", "--to", filed}, "", opt).status, 0);
    ::close(fd);
    for (const char* f : {"index", "part-0001.in", "part-0002.in", "part-0003.in", "part-0004.in"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(read(filed + "/" + f), read(piped + "/" + f));
        EXPECT_FALSE(read(filed + "/" + f).empty());
    }
    for (const std::string& d : {piped, filed, file}) std::filesystem::remove_all(d);
}

// A part's count: its digits in the first of ten places.
std::string count_of(const std::string& digits) { return digits + std::string(10 - digits.size(), ' '); }

// Graphs 1 and 2, the second ending past a third of the input, then 500
// bytes that are no test case.
std::string trailing_junk() {
    std::string s = "2\n1 0\n5\n1 30\n5\n";
    for (int e = 0; e < 30; ++e) s += "1 1 1000000\n";
    for (int w = 0; w < 100; ++w) s += "junk ";
    return s;
}

// Part line L is whole line L + lines, and the part's count is on its
// first line with the rest of the whole input's line where it begins.
// Bytes after the last test case go with the part that holds it.
TEST(Shard, PartLayout) {
    const std::string junk = trailing_junk();
    std::string eight_words = "8";
    for (int w = 0; w < 8; ++w) eight_words += "\n1 a";
    eight_words += "\n  ";
    const struct {
        const char* what;
        const char* problem;
        std::string input;
        int parts;
        std::string index;
        std::vector<std::string> files;
    } rows[] = {
        {"lines before the count and across the cuts", "letter_collapse", "\n3 1 a\n2\nbc 1\nd\n", 3,
         "letter_collapse 3\npart-0001 0 1\npart-0002 1 1\npart-0003 2 3\n",
         {count_of("1") + " 1 a", count_of("1") + "\n2\nbc", count_of("1") + " 1\nd\n"}},
        // 8 words of 4 bytes and 2 bytes after them: 39 bytes after the
        // count, so each share is 9 bytes and 3 of remainder; without the
        // remainder's part of each share the cuts fall after words 2, 4, 6.
        {"cuts where the remainder of the shares moves them", "letter_collapse", eight_words, 4,
         "letter_collapse 4\npart-0001 0 0\npart-0002 2 2\npart-0003 5 5\npart-0004 7 7\n",
         {count_of("2") + "\n1 a\n1 a", count_of("3") + "\n1 a\n1 a\n1 a", count_of("2") + "\n1 a\n1 a",
          count_of("1") + "\n1 a\n  "}},
        {"the last test case ends past a part's share", "graph_jumps", junk, 3,
         "graph_jumps 3\npart-0001 0 0\npart-0002 2 35\npart-0003 2 35\n",
         {count_of("2") + junk.substr(1), count_of("0"), count_of("0")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string dir = fresh_dir("layout");
        ASSERT_EQ(tool("shard", {row.problem, "--parts", std::to_string(row.parts), "--to", dir}, row.input).status, 0);
        EXPECT_EQ(read(dir + "/index"), row.index);
        for (std::size_t i = 0; i < row.files.size(); ++i)
            EXPECT_EQ(read(dir + "/part-000" + std::to_string(i + 1) + ".in"), row.files[i]) << i + 1;
        std::filesystem::remove_all(dir);
    }
}

// A second shard into the same directory with fewer parts leaves only its
// own: the earlier parts beyond it, their results and their temporary
// files go, so that DIR/part-*.in is this shard's; other files stay.
TEST(Shard, FewerPartsOverAnEarlierShard) {
    const std::string dir = fresh_dir("fewer");
    const std::string input = join("240", cases("graph_jumps", 240, 5));
    ASSERT_EQ(tool("shard", {"graph_jumps", "--parts", "5", "--to", dir}, input).status, 0);
    for (const char* name : {"part-0004.out", "part-0005.status", "part-0005.in.tmp", "part-0001.err", "notes.txt"}) {
        const int fd = ::open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
        ::close(fd);
    }
    ASSERT_EQ(tool("shard", {"graph_jumps", "--parts", "2", "--to", dir}, input).status, 0);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"index", "notes.txt", "part-0001.in", "part-0002.in"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
