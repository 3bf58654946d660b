#pragma once
// An input's test cases read in order from a descriptor, each handed to
// the caller from a text of whole test cases about a MiB long (or one test
// case, when it is longer), so that a tool holds one such batch and never
// the whole input. Reading stops where the count's last test case ends, as
// the programs' reading does. The bytes read may go on into a file as they
// pass, the spool from which the programs are then run.
#include <cstdint>
#include <functional>
#include <string>

#include "formats.hpp"
#include "scan.hpp"
#include "stream.hpp"

namespace workbench {

class case_texts {
public:
    // Reads `fd` by the format `f`, which cuts it into test cases; with
    // `spool` >= 0 (a file open for reading and writing, named `spool_path`
    // in messages) every byte read goes on into it.
    case_texts(const format& f, int fd, int spool = -1, std::string spool_path = {});

    // Reads the count of test cases, as the programs take it (none below
    // 1); a refusal in their own form when it is not one.
    std::int64_t count();

    // Hands every test case, after the count, to `one` as a scan that
    // stands at its start; a refusal in the programs' own form ("test case
    // K: WHAT (line L)") for what `one` cannot read.
    void each(const std::function<void(scan&)>& one);

    // Ends the spool after every test case: with a line break after the
    // last token, which the reading left unread, so that a program reading
    // the spool sees its last token end as it does in the input, without
    // waiting for more. Nothing when the input ended inside a test case.
    void end_spool();

private:
    // Bytes [from, to) of the input, read back from the spool or the input.
    void read_back(std::uint64_t from, std::uint64_t to, std::string& text);
    // Runs a step of the stream, whose failed write into the spool is a
    // refusal naming it.
    template <class F>
    auto spooling(F step);

    const format& f_;
    int fd_, spool_;
    std::string spool_path_;
    stream in_;
    std::int64_t count_ = 0;
    bool cut_ = true;  // the format found where every test case ends
};

}  // namespace workbench
