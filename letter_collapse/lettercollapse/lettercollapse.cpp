// lettercollapse: of every neighbouring pair whose character codes differ by
// exactly 1, the larger character is removed, again and again, until no such
// pair is left; what remains is printed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/frame.hpp"

// The word of the current test case and the length the input gives for it
// (read, and otherwise unused: the word's own end counts).
constexpr std::size_t max_word = 200199;
char s[max_word + 1];
std::int32_t n;

// Codes compare as signed bytes widened to int.
int code(char c) { return static_cast<signed char>(c); }

// What --help says.
constexpr frame::about about{
    "Letter-chain collapse: of every two neighbouring characters whose codes, "
    "as signed bytes, differ by exactly 1 the larger is removed, again and "
    "again; a cursor walk over one array, linear.",
    "per test case a length (read and ignored) and a word",
    "per test case the word that remains, then a newline", "letter_collapse.md"};

int main(int argc, char** argv) {
    return frame::run("lettercollapse", frame::C, {argc, argv, about}, [] {
        n = frame::in.i32();
        const std::string_view word = frame::in.token(max_word);
        if (word.empty()) frame::fail("input ends inside the test case");
        if (word.find('\0') != std::string_view::npos) frame::fail("NUL byte inside the word ", frame::quoted{word});
        word.copy(s, word.size());
        const std::ptrdiff_t len = static_cast<std::ptrdiff_t>(word.size());

        // The cursor walk, one step per comparison. s[0..cursor] is what the
        // walk has kept so far, cursor its last character; s[next..len) is
        // the part not yet reached. A removal only moves one of the two
        // bounds, so nothing is shifted and a word costs O(len). next is
        // always past cursor, so the kept part never overwrites unread text.
        std::ptrdiff_t cursor = 0;
        std::ptrdiff_t next = 1;
        while (next < len) {
            const int a = code(s[cursor]);
            const int b = code(s[next]);
            if (a + 1 == b) {
                ++next;  // the right one goes; the pair on the left is unchanged
            } else if (a == b + 1) {
                // The left one goes; the smaller meets a new left neighbour.
                if (cursor > 0) {
                    --cursor;
                } else {
                    s[0] = s[next++];
                }
            } else {
                s[++cursor] = s[next++];
            }
        }
        frame::out.str(std::string_view(s, static_cast<std::size_t>(cursor) + 1));
        frame::out.put('\n');
    });
}
