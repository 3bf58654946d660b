#pragma once
// The run report as the programs of driver variant A write it.
#include <string_view>

namespace report {

// True when s is exactly the run report: "Quenmarsh is the best", then
// "Execution time: N ms" with N a whole, possibly negative, number of
// milliseconds (negative when the wall clock was set back during the run).
inline bool is_report(std::string_view s) {
    constexpr std::string_view head = "Quenmarsh is the best\nExecution time: ", tail = " ms\n";
    if (!s.starts_with(head) || !s.ends_with(tail) || s.size() < head.size() + tail.size()) return false;
    std::string_view ms = s.substr(head.size(), s.size() - head.size() - tail.size());
    if (ms.starts_with('-')) ms.remove_prefix(1);
    return !ms.empty() && ms.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace report
