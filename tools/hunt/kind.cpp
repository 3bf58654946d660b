// What the kinds of every problem share.
#include "kind.hpp"

#include <cmath>
#include <string>
#include <string_view>

namespace hunt {

std::unique_ptr<kind> kind_of(std::string_view name) {
    const workbench::problem& pb = workbench::find_problem(name);
    if (pb.name == "graph_jumps") return graph_kind(pb);
    if (pb.name == "permutation") return permutation_kind(pb);
    if (pb.name == "letter_collapse") return letter_collapse_kind(pb);
    return top_solvers_kind(pb);
}

std::string batch_input(const std::vector<std::string>& tests) {
    std::string s = std::to_string(tests.size()) + "\n";
    for (const std::string& t : tests) s += t;
    return s;
}

std::string ending(const workbench::outcome& o) {
    using workbench::outcome;
    if (o.how == outcome::state::not_built) return "not built";
    if (o.how == outcome::state::not_started) return "cannot start: " + o.why_not_started;
    if (o.r.timed_out) return "stopped after " + std::to_string(std::lround(o.r.seconds)) + " s";
    if (o.r.signal) return "ended by signal " + std::to_string(o.r.signal);
    if (o.r.status == 0) return "exit 0 before every answer";
    std::string_view e = o.r.err;
    e = e.substr(0, e.find('\n'));
    // "PROGRAM: test case K: WHAT (line L)" becomes "WHAT".
    if (e.starts_with(o.program + ": ")) e.remove_prefix(o.program.size() + 2);
    if (e.starts_with("test case ")) {
        const std::size_t colon = e.find(": ");
        if (colon != std::string_view::npos) e.remove_prefix(colon + 2);
    }
    if (const std::size_t at = e.rfind(" (line "); at != std::string_view::npos && e.ends_with(")")) e = e.substr(0, at);
    return "exit " + std::to_string(o.r.status) + (e.empty() ? "" : ": " + std::string(e));
}

std::string first_lines(const workbench::outcome& o, std::size_t t) {
    std::string s;
    for (std::string_view l : workbench::answer_lines(o, t)) s += std::string(l) + "\n";
    return s;
}

std::string trimmed(std::string_view line) {
    while (line.ends_with(' ')) line.remove_suffix(1);
    return std::string(line);
}

std::vector<std::string> first_answers(const std::vector<workbench::outcome>& runs,
                                       std::string (*shown)(std::string_view line)) {
    std::vector<std::string> out;
    for (const workbench::outcome& o : runs) {
        const auto lines = workbench::answer_lines(o, 1);
        out.push_back(lines.empty() ? ending(o) : shown(lines[0]));
    }
    return out;
}

std::vector<std::string> kind::steps_part(std::string_view one, bool coarse, std::size_t from, std::size_t bytes,
                                          bool& more) const {
    std::vector<std::string> all = steps(one, coarse);
    step_list part(from, bytes);
    for (std::string& s : all) part.add([&] { return std::move(s); });
    return part.take(more);
}

bool kind::passes(std::string_view input, const workbench::outcome& got, std::string_view answers) const {
    return first_lines(got, split(input).size()) == answers;
}

}  // namespace hunt
