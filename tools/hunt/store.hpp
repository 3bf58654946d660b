#pragma once
// The store of findings: every shrunk finding of a hunt kept as a plain
// input file, STORE/PROBLEM/NAME/HASH.in (HASH the input's own), beside a
// note of what it showed (HASH.txt), so that the next hunt of the same
// program replays it first, and a user can add cases of their own and keep
// the store in version control. Writes go under a temporary name and are
// renamed; no symbolic link is followed on the way in or out; hunts at once
// on one store lose nothing (the same input has the same name, and a name
// is taken whole).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace hunt {

class store {
public:
    // The store at `root`, for `problem`; nothing is made until a finding
    // is kept. `warn` gets one line for every file that cannot be read or
    // kept.
    store(std::string root, std::string problem, std::function<void(const std::string&)> warn);

    struct entry {
        std::string path;   // as messages name it
        std::string input;  // the count, then the test cases
        bool kept = false;  // a hunt kept it, shrunk (its note is beside it); else a user's own
    };
    // The stored inputs of program `name`, in the order of their names; a
    // file that cannot be read is warned of and left out.
    std::vector<entry> inputs(const std::string& name) const;

    // Keeps `input` for program `name`, with `note` beside it; false (and a
    // warning) when it cannot be kept. Nothing is written when it is there.
    bool keep(const std::string& name, const std::string& input, const std::string& note) const;

    const std::string& root() const { return root_; }

private:
    std::string root_, problem_;
    std::function<void(const std::string&)> warn_;
};

// The largest stored input read: a larger file is no finding of a hunt's.
inline constexpr std::size_t largest_stored = std::size_t{64} << 20;

}  // namespace hunt
