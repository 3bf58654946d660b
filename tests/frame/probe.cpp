// Test probe of one driver variant: each test case is a count k and k
// integers; the answer is their sum on a line of its own.
#include <cstdint>

#include "frame/frame.hpp"

int main() {
    return frame::run("probe", frame::VARIANT, [] {
        const std::int64_t k = frame::in.i64(0, 1000000, "k");
        std::int64_t sum = 0;
        for (std::int64_t i = 0; i < k; ++i) sum += frame::in.i32();
        frame::out.num(sum);
        frame::out.put('\n');
    });
}
