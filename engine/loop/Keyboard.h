#pragma once

#include "engine/base/EnumNames.h"

namespace engine {

// Keys of a keyboard: printable keys by their ASCII code (letters lower-case), function keys after them.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1 = 49,
    Alpha2 = 50,
    Alpha3 = 51,
    Alpha4 = 52,
    Alpha5 = 53,
    Alpha6 = 54,
    Alpha7 = 55,
    Alpha8 = 56,
    Alpha9 = 57,
    A = 97,
    B = 98,
    C = 99,
    D = 100,
    E = 101,
    F = 102,
    G = 103,
    H = 104,
    I = 105,
    J = 106,
    K = 107,
    L = 108,
    M = 109,
    N = 110,
    O = 111,
    P = 112,
    Q = 113,
    R = 114,
    S = 115,
    T = 116,
    U = 117,
    V = 118,
    W = 119,
    X = 120,
    Y = 121,
    Z = 122,
    F1 = 257,
    F2 = 258,
    F3 = 259,
    F4 = 260,
    F5 = 261,
    F6 = 262,
    F7 = 263,
    F8 = 264,
    F9 = 265,
    F10 = 266,
    F11 = 267,
    F12 = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    LeftShift = 304,
    LeftControl = 306,
};

constexpr auto EnumNameTable(KeyCode) {
    using enum KeyCode;
    return std::to_array<EnumEntry<KeyCode>>({
        {None, "None"},     {Backspace, "Backspace"},
        {Tab, "Tab"},       {Return, "Return"},
        {Escape, "Escape"}, {Space, "Space"},
        {Alpha0, "Alpha0"}, {Alpha1, "Alpha1"},
        {Alpha2, "Alpha2"}, {Alpha3, "Alpha3"},
        {Alpha4, "Alpha4"}, {Alpha5, "Alpha5"},
        {Alpha6, "Alpha6"}, {Alpha7, "Alpha7"},
        {Alpha8, "Alpha8"}, {Alpha9, "Alpha9"},
        {A, "A"},           {B, "B"},
        {C, "C"},           {D, "D"},
        {E, "E"},           {F, "F"},
        {G, "G"},           {H, "H"},
        {I, "I"},           {J, "J"},
        {K, "K"},           {L, "L"},
        {M, "M"},           {N, "N"},
        {O, "O"},           {P, "P"},
        {Q, "Q"},           {R, "R"},
        {S, "S"},           {T, "T"},
        {U, "U"},           {V, "V"},
        {W, "W"},           {X, "X"},
        {Y, "Y"},           {Z, "Z"},
        {F1, "F1"},         {F2, "F2"},
        {F3, "F3"},         {F4, "F4"},
        {F5, "F5"},         {F6, "F6"},
        {F7, "F7"},         {F8, "F8"},
        {F9, "F9"},         {F10, "F10"},
        {F11, "F11"},       {F12, "F12"},
        {KeypadMinus, "KeypadMinus"}, {KeypadPlus, "KeypadPlus"},
        {UpArrow, "UpArrow"},         {DownArrow, "DownArrow"},
        {RightArrow, "RightArrow"},   {LeftArrow, "LeftArrow"},
        {LeftShift, "LeftShift"},     {LeftControl, "LeftControl"},
    });
}

// The keyboard of the current engine as its frames see it. A press or release reported by the device (a
// headless driver, a test) takes effect when the next frame begins and holds for that whole frame, so
// every script of a frame sees the same keys.
class Keyboard {
public:
    Keyboard() = delete;

    // Held during this frame.
    static bool GetKey(KeyCode key);
    // Went down, or was released, as this frame began.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Some key is held during this frame.
    static bool AnyKey();

    // Reports of the device, in the order they happened; a press of a held key, or a release of a key
    // that is up, changes nothing.
    static void Press(KeyCode key);
    static void Release(KeyCode key);
};

}  // namespace engine
