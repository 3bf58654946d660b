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

constexpr std::string_view usage = "usage: shard PROBLEM --parts N --to DIR < input";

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
    "  --help      this text\n";

int main_of(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (help_asked(argc, argv, help)) return 0;
    if (args.empty() || args[0].starts_with("-")) throw refusal{std::string(usage)};
    const format& f = find_format(args[0]);
    std::int64_t parts = 0;
    std::string dir;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--parts" && i + 1 < args.size() && parts == 0) {
            parts = whole_number("--parts", args[++i], 1, static_cast<std::int64_t>(max_parts));
        } else if (args[i] == "--to" && i + 1 < args.size() && dir.empty() && !args[i + 1].empty()) {
            dir = args[++i];
        } else {
            throw refusal{std::string(usage)};
        }
    }
    if (parts == 0 || dir.empty()) throw refusal{std::string(usage)};
    shard(f, 0, static_cast<std::size_t>(parts), dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return workbench::tool_main("shard", main_of, argc, argv); }
