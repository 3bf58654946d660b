// shard: cuts a batch into parts at test-case boundaries, each part a
// complete input of its own, to be run anywhere and joined back with
// batch --join.
//
//   shard PROBLEM --parts N --to DIR < input
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"
#include "options.hpp"
#include "shard.hpp"

namespace {

using namespace workbench;

constexpr std::string_view help =
    "usage: shard PROBLEM --parts N --to DIR < input\n"
    "\n"
    "Cuts the input, a batch of test cases of PROBLEM (graph_jumps, permutation,\n"
    "letter_collapse, top_solvers), into N parts of consecutive test cases and\n"
    "about equal size: DIR/part-0001.in ... each a complete input with its own\n"
    "count, and DIR/index, which batch --join reads to put the parts' answers\n"
    "together as one run would have written them.\n"
    "\n"
    "  --parts N   how many parts, 1 to 9999 (parts past the last test case are empty)\n"
    "  --to DIR    where they go; made if missing\n"
    "  --help, -h  this text\n"
    "  --version   the suite's version\n"
    "\n"
    "Manual: docs/batch.md.\n";

int main_of(int argc, char** argv) {
    command_line cl("shard", help);
    cl.option("--parts").option("--to");
    if (!cl.parse(argc, argv)) return 0;
    const std::string_view name = cl.operands({"PROBLEM"})[0];
    const format& f = named_by_argument([&]() -> const format& { return find_format(name); });
    const std::int64_t parts = whole_number("--parts", cl.required("--parts"), 1, static_cast<std::int64_t>(max_parts));
    const std::string dir(cl.required("--to"));
    if (dir.empty()) throw usage_error{{"--to wants a directory"}};
    terminal_hint("shard");
    shard(f, 0, static_cast<std::size_t>(parts), dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("shard", main_of, argc, argv); }
