#pragma once
// A run's standard output read from its file one answer at a time, so that
// a measure holds one test case's answers, not the whole output.
#include <cstddef>
#include <string>
#include <vector>

#include "workbench.hpp"

namespace workbench {

class answer_reader {
public:
    // The output of `o`, a run on an input of `cases` test cases, in the
    // file `path`; it gives no answer for a run that did not run, nor from
    // the test case its message names onwards.
    answer_reader(const outcome& o, std::size_t cases, const std::string& path);
    // The same from the output the run kept in memory (o.r.out), which
    // must outlive it.
    answer_reader(const outcome& o, std::size_t cases);
    ~answer_reader();
    answer_reader(answer_reader&& other) noexcept;
    answer_reader& operator=(answer_reader&&) = delete;

    // The next complete line, without its newline; false when there is
    // none or it would answer a test case the run did not answer. A
    // contestant's last line counts without its newline too, as a checker
    // reads it.
    bool line(std::string& s);

    // The next `n` numbers, wherever the line breaks stand, for output that
    // runs on without them; false when fewer are left, a token is not a
    // number, or it would answer a test case the run did not answer. After
    // a false, always false.
    bool numbers(std::size_t n, std::vector<i64>& out);

    // True when nothing but white space is left.
    bool at_end();

    // Gives nothing more.
    void stop() { most_ = given_; }

    std::size_t given() const { return given_; }

private:
    // Makes a byte available at pos_; false at the end of the file.
    bool fill();

    int fd_ = -1;  // -1: the bytes are all in b_ already
    std::string path_;
    std::vector<char> buf_;
    const char* b_ = nullptr;
    std::size_t pos_ = 0, end_ = 0;
    std::size_t most_ = 0, given_ = 0;
    bool last_unended_ = false;  // the last line counts without its newline
};

}  // namespace workbench
