/*
 * Splits enum names into words and picks out their capitals, judging each character by its ASCII
 * class and its neighbours.
 */
#include "game/core/text/EnumExtensions.h"

namespace {

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsLetter(char c) {
    return IsUpper(c) || IsLower(c);
}

bool IsWordCharacter(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string EnumExtensions::FriendlyText(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i > 0) {
            char previous = name[i - 1];
            char current = name[i];
            // The last capital of a run starts the next word: in VIPStatus the S is followed by a
            // lower-case t, so the space goes before the S.
            bool capitalStartsWord =
                IsUpper(previous) && IsUpper(current) && i + 1 < name.size() && IsLower(name[i + 1]);
            // Digits and underscores count as not upper case, so Step2Done breaks on both sides of
            // the 2, while the 10 of Level10 stays whole.
            bool capitalAfterOther = !IsUpper(previous) && IsUpper(current);
            bool letterBeforeOther = IsLetter(previous) && !IsLetter(current);
            if (capitalStartsWord || capitalAfterOther || letterBeforeOther)
                text += ' ';
        }
        text += name[i];
    }
    return text;
}

std::string EnumExtensions::AbbreviationText(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == 0 ? IsWordCharacter(name[i]) : IsUpper(name[i]))
            text += name[i];
    }
    return text;
}
