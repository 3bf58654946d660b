#pragma once
// The run report as the programs of driver variant A write it.
#include <string_view>

#include "frame/driver.hpp"

namespace report {

// True when s is exactly the run report: the frame's report line, then
// "Execution time: N ms" with N a whole, possibly negative, number of
// milliseconds (negative when the wall clock was set back during the run).
inline bool is_report(std::string_view s) {
    constexpr std::string_view time = "Execution time: ", tail = " ms\n";
    if (!s.starts_with(frame::report_line)) return false;
    s.remove_prefix(frame::report_line.size());
    if (!s.starts_with(time) || !s.ends_with(tail) || s.size() < time.size() + tail.size()) return false;
    std::string_view ms = s.substr(time.size(), s.size() - time.size() - tail.size());
    if (ms.starts_with('-')) ms.remove_prefix(1);
    return !ms.empty() && ms.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace report
