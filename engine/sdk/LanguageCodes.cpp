/*
 * Turns a language code of two or three letters into a lower-case three-letter one, using a fixed
 * table for the two-letter codes.
 */
#include "engine/sdk/LanguageCodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine::sdk {
namespace {

// The platform's terminology codes: "deu", "fra", "zho", never the bibliographic "ger", "fre", "chi".
constexpr auto kCodes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"ar", "ara"}, {"az", "aze"}, {"ba", "bak"}, {"be", "bel"}, {"bg", "bul"}, {"bn", "ben"}, {"ca", "cat"},
    {"cs", "ces"}, {"da", "dan"}, {"de", "deu"}, {"el", "ell"}, {"en", "eng"}, {"es", "spa"}, {"et", "est"},
    {"fa", "fas"}, {"fi", "fin"}, {"fr", "fra"}, {"he", "heb"}, {"hi", "hin"}, {"hr", "hrv"}, {"hu", "hun"},
    {"hy", "hye"}, {"id", "ind"}, {"in", "ind"}, {"it", "ita"}, {"iw", "heb"}, {"ja", "jpn"}, {"ka", "kat"},
    {"kk", "kaz"}, {"ko", "kor"}, {"ky", "kir"}, {"lt", "lit"}, {"lv", "lav"}, {"mn", "mon"}, {"ms", "msa"},
    {"nb", "nob"}, {"nl", "nld"}, {"no", "nor"}, {"pl", "pol"}, {"pt", "por"}, {"ro", "ron"}, {"ru", "rus"},
    {"sk", "slk"}, {"sl", "slv"}, {"sr", "srp"}, {"sv", "swe"}, {"tg", "tgk"}, {"th", "tha"}, {"tk", "tuk"},
    {"tr", "tur"}, {"tt", "tat"}, {"uk", "ukr"}, {"uz", "uzb"}, {"vi", "vie"}, {"zh", "zho"},
});

}  // namespace

std::optional<std::string> ThreeLetterLanguageCode(std::string_view language) {
    std::string lower(language);
    // tolower needs a value in the unsigned char range, so the lambda takes its argument as one; a
    // negative char would be undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Three letters pass through without a table lookup, so "DEU" gives "deu" and an unknown "xyz"
    // stays "xyz".
    if (lower.size() == 3 &&
        std::all_of(lower.begin(), lower.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return lower;
    // "DE" arrives here as "de" and gives "deu". The older "iw" and "in" give the same results as
    // "he" and "id". An empty text or a tag with a region, such as "en-US", matches no entry and
    // yields none.
    for (const auto& [two, three] : kCodes) {
        if (two == lower)
            return std::string(three);
    }
    return std::nullopt;
}

}  // namespace engine::sdk
