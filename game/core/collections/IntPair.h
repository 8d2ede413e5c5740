/*
 * Two ints compared by value, both zero by default, usable in constant expressions.
 */
#pragma once

struct IntPair {
    int x = 0;
    int y = 0;

    constexpr IntPair() = default;
    constexpr IntPair(int x, int y) : x(x), y(y) {}

    friend constexpr bool operator==(const IntPair&, const IntPair&) = default;
};
