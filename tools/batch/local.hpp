#pragma once
// batch on one machine: the input cut into parts as it arrives, each part
// run by the program as soon as it is cut, `jobs` programs at once, and the
// answers passed on in order as soon as the parts before them are done.
#include <cstddef>
#include <string>

#include "join.hpp"

namespace workbench {

// Runs `program` on standard input that way and writes what one run of it
// would have; how the joined run ends.
//
// Parts are of bounded size, since a pipe's size is not known before it
// ends: the first of 16 KiB, each next twice the one before, up to 4 MiB;
// from a regular file, whose size is known, a part is also no larger than
// the bytes left over `jobs` (but at least 256 KiB, or a quarter of a
// job's share of the file when that is less), so that the last parts finish
// together; under a file-size limit, at most half the limit. A part is also
// cut where a pipe pauses between test cases. At most 2 × jobs + 2 parts
// are cut and not yet joined. From a pipe each part is a file, removed once
// it has run, its answers once they are passed on, so that scratch holds
// some tens of MiB whatever the input's size; from a regular file a part is
// a range of it, fed to its program through a pipe, and nothing of the
// input is written. Reading stops at the count's last test case, or once a
// part has failed. Where the cut cannot go on (a length field the cutting
// cannot read, a count that is not one, a part file that cannot be
// written), the part under way takes the rest of the input through a pipe,
// fed for as long as the program reads; a part file whose closing says a
// write was lost ends the run with a refusal that names it.
ending run_local(const std::string& program, std::size_t jobs);

}  // namespace workbench
