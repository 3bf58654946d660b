// The main of every test binary: GoogleTest's own, and a record of each
// test it skips, with the reason it gave, for the summary that ends a
// ctest run (tests/skipped.cmake). A record is one file per test in
// SKIP_DIR, which ctest empties before it runs the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class skip_record : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& t) override {
        const testing::TestResult& r = *t.result();
        if (!r.Skipped()) return;
        std::string reason;
        for (int i = 0; i < r.total_part_count(); ++i)
            if (r.GetTestPartResult(i).skipped()) reason = r.GetTestPartResult(i).message();
        for (char& c : reason)
            if (c == '\n' || c == '\t') c = ' ';
        std::string name = std::string(t.test_suite_name()) + "." + t.name();
        std::string file = name;
        for (char& c : file)
            if (c == '/') c = '_';
        std::error_code ec;
        std::filesystem::create_directories(SKIP_DIR, ec);
        std::ofstream(std::string(SKIP_DIR) + "/" + file) << name << '\t' << reason << '\n';
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new skip_record);
    return RUN_ALL_TESTS();
}
