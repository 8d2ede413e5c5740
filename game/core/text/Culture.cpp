/*
 * Formats numbers, money and short dates by the conventions of a culture, taken from constant
 * tables. The format methods round a DecimalDigits, lay its digits out with the culture's
 * separators, and then place the amount, sign and currency symbol through a pattern chosen by
 * index. Find looks a culture up by name, and Current and SetCurrent keep the chosen one in
 * per-client state. That state holds a pointer, which starts at the invariant culture.
 */
#include "game/core/text/Culture.h"

#include <array>

#include "engine/base/ClientState.h"
#include "game/core/time/DateTime.h"
#include "game/core/text/DecimalDigits.h"
#include "game/core/text/OrdinalIgnoreCase.h"

namespace core {
namespace {

// In UTF-8 these separators take more than one byte, so they are kept as text and not as a char.
constexpr std::string_view Nbsp = "\u00A0";
constexpr std::string_view NarrowNbsp = "\u202F";

// Has static storage like the table below, so references and pointers to it stay valid. Its name
// is empty, and Find answers an empty name with it.
constexpr Culture InvariantCulture{
    "", "Invariant Language (Invariant Country)", ",", ".", 3, 1, "XDR", "\u00A4", 2, 0, 0, "MM/dd/yyyy"};

// Sorted by name, as the platform lists them; a currency shared by several regions maps to the first.
constexpr std::array<Culture, 17> Specific{{
    {"ar-SA", "Arabic (Saudi Arabia)", ",", ".", 3, 3, "SAR", "\u0631.\u0633.\u200F", 2, 2, 3, "dd/MM/yy"},
    {"de-DE", "German (Germany)", ".", ",", 3, 1, "EUR", "\u20AC", 2, 3, 8, "dd.MM.yyyy"},
    {"en-GB", "English (United Kingdom)", ",", ".", 3, 1, "GBP", "\u00A3", 2, 0, 1, "dd/MM/yyyy"},
    {"en-US", "English (United States)", ",", ".", 3, 1, "USD", "$", 2, 0, 0, "M/d/yyyy"},
    {"es-ES", "Spanish (Spain)", ".", ",", 3, 1, "EUR", "\u20AC", 2, 3, 8, "dd/MM/yyyy"},
    {"fr-FR", "French (France)", NarrowNbsp, ",", 3, 1, "EUR", "\u20AC", 2, 3, 8, "dd/MM/yyyy"},
    {"it-IT", "Italian (Italy)", ".", ",", 3, 1, "EUR", "\u20AC", 2, 3, 8, "dd/MM/yyyy"},
    {"ja-JP", "Japanese (Japan)", ",", ".", 3, 1, "JPY", "\u00A5", 0, 0, 1, "yyyy/MM/dd"},
    {"ko-KR", "Korean (Korea)", ",", ".", 3, 1, "KRW", "\u20A9", 0, 0, 1, "yyyy-MM-dd"},
    {"pl-PL", "Polish (Poland)", Nbsp, ",", 3, 1, "PLN", "z\u0142", 2, 3, 8, "dd.MM.yyyy"},
    {"pt-BR", "Portuguese (Brazil)", ".", ",", 3, 1, "BRL", "R$", 2, 2, 9, "dd/MM/yyyy"},
    {"ru-RU", "Russian (Russia)", Nbsp, ",", 3, 1, "RUB", "\u20BD", 2, 3, 8, "dd.MM.yyyy"},
    {"tr-TR", "Turkish (Turkey)", ".", ",", 3, 1, "TRY", "\u20BA", 2, 0, 1, "d.MM.yyyy"},
    {"uk-UA", "Ukrainian (Ukraine)", Nbsp, ",", 3, 1, "UAH", "\u20B4", 2, 3, 8, "dd.MM.yyyy"},
    {"vi-VN", "Vietnamese (Vietnam)", ".", ",", 3, 1, "VND", "\u20AB", 0, 3, 8, "dd/MM/yyyy"},
    {"zh-CN", "Chinese (Simplified, PRC)", ",", ".", 3, 1, "CNY", "\u00A5", 2, 0, 2, "yyyy/M/d"},
    {"zh-TW", "Chinese (Traditional, Taiwan)", ",", ".", 3, 1, "TWD", "NT$", 2, 0, 1, "yyyy/M/d"},
}};

// The position in these tables is what a culture stores, so entries must not be reordered. In a
// pattern n stands for the amount and $ for the currency symbol.
constexpr std::array<std::string_view, 5> NumberNegativePatterns{"(n)", "-n", "- n", "n-", "n -"};
constexpr std::array<std::string_view, 4> CurrencyPositivePatterns{"$n", "n$", "$ n", "n $"};
// Index 8, for example, is "-n $": the minus, the amount, a space and the symbol.
constexpr std::array<std::string_view, 17> CurrencyNegativePatterns{
    "($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",   "n-$",   "n$-", "-n $",
    "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)", "$- n"};

// Each client formats in a culture of its own.
struct CurrentCulture {
    const Culture* culture = &InvariantCulture;
};

// Walks the pattern once and doesn't scan inserted text again, so a symbol that itself contains
// '$', such as "R$" or "NT$", is copied whole.
std::string Substitute(std::string_view pattern, std::string_view amount, std::string_view symbol) {
    std::string text;
    for (char c : pattern) {
        if (c == 'n')
            text += amount;
        else if (c == '$')
            text += symbol;
        else
            text += c;
    }
    return text;
}

// The width is a minimum: 5 at width 2 gives "05", while 12 at width 1 stays "12".
void AppendPadded(std::string& text, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        text.append(width - digits.size(), '0');
    text += digits;
}

}  // namespace

// The number is taken by value, so the rounding changes just this copy and not the caller's
// number.
std::string Culture::FormatNumber(DecimalDigits number, int decimals) const {
    number.RoundTo(number.Scale + decimals);
    std::string amount =
        LayoutDigits(number, decimals, NumberGroupSeparator, NumberGroupSize, NumberDecimalSeparator);
    // The symbol is empty because no number pattern contains '$'.
    return number.Negative ? Substitute(NumberNegativePatterns[NumberNegativePattern], amount, "") : amount;
}

// Shares the separators and group size with plain numbers but takes its decimal count from the
// currency: none for the yen, two for the euro.
std::string Culture::FormatCurrency(DecimalDigits number) const {
    number.RoundTo(number.Scale + CurrencyDecimalDigits);
    std::string amount =
        LayoutDigits(number, CurrencyDecimalDigits, NumberGroupSeparator, NumberGroupSize, NumberDecimalSeparator);
    std::string_view pattern = number.Negative ? CurrencyNegativePatterns[CurrencyNegativePattern]
                                               : CurrencyPositivePatterns[CurrencyPositivePattern];
    return Substitute(pattern, amount, CurrencySymbol);
}

std::string Culture::FormatFixed(DecimalDigits number, int decimals) const {
    number.RoundTo(number.Scale + decimals);
    // An empty separator and a group size of 0 leave the integer digits ungrouped.
    std::string amount = LayoutDigits(number, decimals, "", 0, NumberDecimalSeparator);
    // A negative number left without digits after the rounding gets no minus sign.
    return number.Negative && !number.Digits.empty() ? "-" + amount : amount;
}

std::string Culture::FormatShortDate(const DateTime& date) const {
    std::string text;
    std::string_view pattern = ShortDatePattern;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // Equal letters are taken as one run whose length is the padding width: "d.MM.yyyy" turns
        // 5 March 2024 into "5.03.2024".
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        int width = static_cast<int>(run);
        if (c == 'd') {
            AppendPadded(text, date.Day(), width);
        } else if (c == 'M') {
            AppendPadded(text, date.Month(), width);
        } else if (c == 'y') {
            // One or two letters give the year within its century, so 2005 under "yy" becomes
            // "05".
            AppendPadded(text, width <= 2 ? date.Year() % 100 : date.Year(), width);
        } else {
            // Separators and other characters are copied as they stand.
            text.append(pattern.substr(i, run));
        }
        i += run;
    }
    return text;
}

const Culture& Culture::Invariant() {
    return InvariantCulture;
}

std::span<const Culture> Culture::SpecificCultures() {
    return Specific;
}

// Letter case is ignored, so "EN-us" finds en-US. An unknown name gives null, which the caller has
// to handle; there is no fallback to the invariant culture.
const Culture* Culture::Find(std::string_view name) {
    if (name.empty())
        return &InvariantCulture;
    for (const Culture& culture : Specific) {
        if (EqualsOrdinalIgnoreCase(culture.Name, name))
            return &culture;
    }
    return nullptr;
}

const Culture& Culture::Current() {
    return *engine::Live<CurrentCulture>().culture;
}

// Stores the address and not a copy, so the culture passed in must outlive its use as the current
// one; those from Find, Invariant and SpecificCultures do.
void Culture::SetCurrent(const Culture& culture) {
    engine::Live<CurrentCulture>().culture = &culture;
}

}  // namespace core
