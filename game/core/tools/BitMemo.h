#pragma once

#include <cstring>
#include <type_traits>

// What a piece of a frame's work came to, kept with the inputs it was worked out from, compared to the bit (a
// zero's sign counts): a frame that moved none of them, as one without a fixed step, comes to the same. The
// inputs are floats alone, so no padding takes part in the compare.
template <class Inputs, class Result>
struct BitMemo {
    static_assert(std::is_trivially_copyable_v<Inputs> && sizeof(Inputs) % sizeof(float) == 0 &&
                  alignof(Inputs) == alignof(float));

    bool Holds(const Inputs& now) const { return known && std::memcmp(&inputs, &now, sizeof(Inputs)) == 0; }
    void Keep(const Inputs& now, const Result& cameTo) {
        known = true;
        inputs = now;
        result = cameTo;
    }

    bool known = false;
    Inputs inputs;
    Result result;
};
