// The letter walk with one fault: the codes compared as unsigned bytes, so
// that 127 and 128 count as neighbours. Flipping the top bit of every byte
// turns the walk's signed comparison into just that.
#include <string>

#include "frame/frame.hpp"
#include "letter_collapse.hpp"

int main() {
    return frame::run("lettercollapse_unsigned", frame::C, [] {
        frame::in.i32();
        std::string w(frame::in.token(200199));
        if (w.empty()) frame::fail("input ends inside the test case");
        for (char& c : w) c = static_cast<char>(c ^ 0x80);
        w = workbench::letter_collapse::walk(w);
        for (char& c : w) c = static_cast<char>(c ^ 0x80);
        frame::out.str(w);
        frame::out.put('\n');
    });
}
