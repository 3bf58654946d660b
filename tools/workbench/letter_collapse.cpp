// The letter-chain problem: every answer against the letter walk.
#include "letter_collapse.hpp"

#include <memory>
#include <string>
#include <vector>

#include "frame/frame.hpp"
#include "workbench.hpp"

namespace workbench {
namespace letter_collapse {

std::string walk(std::string w) {
    auto code = [](char c) { return static_cast<int>(static_cast<signed char>(c)); };
    std::size_t cursor = 0;
    while (cursor + 1 < w.size()) {
        const int a = code(w[cursor]), b = code(w[cursor + 1]);
        if (a + 1 == b) {
            w.erase(cursor + 1, 1);
        } else if (a == b + 1) {
            w.erase(cursor, 1);
            if (cursor > 0) --cursor;
        } else {
            ++cursor;
        }
    }
    return w;
}

std::vector<test_case> read(scan& in) {
    return each_case(in, [](scan& in) {
        test_case t;
        t.n = frame::reader::parse<std::int32_t>(in.word());
        const std::string_view w = in.word();
        if (w.find('\0') != std::string_view::npos) frame::fail("NUL byte inside the word ", frame::quoted{w});
        t.word = w;
        return t;
    });
}

std::string text(const test_case& t) { return std::to_string(t.n) + " " + t.word + "\n"; }

}  // namespace letter_collapse

namespace {

using namespace letter_collapse;

class letter_collapse_bench : public cases_of<test_case> {
public:
    std::string measure(std::vector<outcome>& runs) const override {
        const auto lines = answer_lines(runs, tests.size());
        std::vector<std::string> walked;
        for (const test_case& t : tests) walked.push_back(walk(t.word));
        std::string s = "Exact answer: the letter walk, the workbench's own.\n";
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].how != outcome::state::ran) continue;
            std::vector<std::string> found;
            for (std::size_t k = 0; k < lines[i].size(); ++k)
                if (lines[i][k] != walked[k])
                    found.push_back("  test case " + std::to_string(k + 1) + ": " + frame::quote(lines[i][k]) +
                                    ", the walk leaves " + frame::quote(walked[k]));
            runs[i].differ = std::to_string(found.size());
            s += differences(runs[i].program, lines[i].size(), found);
        }
        return s;
    }
};

}  // namespace

std::unique_ptr<cases_read> read_letter_collapse(scan& in) {
    auto wb = std::make_unique<letter_collapse_bench>();
    wb->tests = letter_collapse::read(in);
    return wb;
}

}  // namespace workbench
