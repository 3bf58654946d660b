#pragma once
// The directory a hunt writes its results to (--out DIR), kept whole:
// one hunt at a time (a lock on the directory itself, so nothing is left
// behind for it), every file written under a temporary name and then
// renamed, so that none is ever half written or written through a link,
// and afterwards DIR holds exactly this hunt's results and hunt.txt, which
// names the hunt. Files of DIR that are no hunt's results stay.
#include <string>
#include <utility>
#include <vector>

namespace hunt {

// The file that names the hunt whose results DIR holds.
inline constexpr std::string_view manifest = "hunt.txt";

class out_dir {
public:
    // Makes `dir` when it is missing (its parent must exist; made here, it
    // goes again when no results come into it), takes its lock, and
    // writes the start of hunt.txt, `head`, under a temporary name: so a directory that takes no file, or one another hunt is
    // writing, is refused before the search. Temporary files that a killed
    // hunt left are removed.
    out_dir(const std::string& dir, std::string head);
    ~out_dir();
    out_dir(const out_dir&) = delete;
    out_dir& operator=(const out_dir&) = delete;

    // Writes `files` (name, bytes) as the hunt's results: each whole under
    // a temporary name first; only then do the earlier hunt's results go
    // (those its hunt.txt lists, and every name of `same_problem`, which a
    // hunt of this problem may write) and these take their names, hunt.txt
    // last. A refusal naming the file that could not be written; then DIR
    // is as it was.
    void write(const std::vector<std::pair<std::string, std::string>>& files, const std::vector<std::string>& same_problem);

    const std::string& path() const { return dir_; }

private:
    // A new temporary file in DIR, held for the interrupt; its descriptor.
    int temp(std::string& path);
    void drop(const std::string& path);
    // Removes DIR when this hunt made it and wrote nothing to it.
    void unmake();

    std::string dir_;
    int lock_ = -1;
    std::string head_, manifest_temp_;
    std::vector<std::string> temps_;
    bool made_ = false;     // DIR was made here
    bool written_ = false;  // the results are in DIR
};

}  // namespace hunt
