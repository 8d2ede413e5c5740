/*
 * Gathers helpers for bundle names, input curves, angles, label text and bulk changes to interface
 * objects. Text work goes through one path: DecodeAt reads a UTF-8 sequence, MapCase looks its
 * code point up in a case table, and AppendUtf8 writes it back, while malformed bytes pass through
 * untouched. GameBundle keeps the title folder once it has been built, so SetInterfaceNameSource
 * has to come before the first call that needs the folder.
 */
#include "game/core/tools/HelpTools.h"

#include <cxxabi.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/base/ClientState.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"

namespace {

// Simple (one to one) case mappings of the scripts the game's languages are written in: Latin with its
// extensions (Vietnamese included), Greek and Cyrillic. An alternating range maps every other code point,
// starting with its first; the others map by the fixed delta.
struct CaseRange {
    char32_t first;
    char32_t last;
    int delta;
    bool alternating;
};

// Ranges must not overlap, as the first one holding a code point decides. Alternating runs are
// split where the parity of the capitals changes: 0x0132 starts on an even code point, 0x0139 on
// an odd one.
constexpr auto lowerCaseRanges = std::to_array<CaseRange>({
    {0x0041, 0x005A, 32, false}, {0x00C0, 0x00D6, 32, false},   {0x00D8, 0x00DE, 32, false},
    {0x0100, 0x012F, 1, true},   {0x0130, 0x0130, -199, false}, {0x0132, 0x0137, 1, true},
    {0x0139, 0x0148, 1, true},   {0x014A, 0x0177, 1, true},     {0x0178, 0x0178, -121, false},
    {0x0179, 0x017E, 1, true},   {0x01A0, 0x01A5, 1, true},     {0x01AF, 0x01AF, 1, false},
    {0x0386, 0x0386, 38, false}, {0x0388, 0x038A, 37, false},   {0x038C, 0x038C, 64, false},
    {0x038E, 0x038F, 63, false}, {0x0391, 0x03A1, 32, false},   {0x03A3, 0x03AB, 32, false},
    {0x0400, 0x040F, 80, false}, {0x0410, 0x042F, 32, false},   {0x0460, 0x0481, 1, true},
    {0x048A, 0x04BF, 1, true},   {0x04C0, 0x04C0, 15, false},   {0x04C1, 0x04CE, 1, true},
    {0x04D0, 0x04FF, 1, true},   {0x1E00, 0x1E95, 1, true},     {0x1EA0, 0x1EFF, 1, true},
});

// Not an exact inverse of the lower case table: 0x03C2 - 31 and 0x03C3 - 32 both give 0x03A3, so a
// round trip can change a letter.
constexpr auto upperCaseRanges = std::to_array<CaseRange>({
    {0x0061, 0x007A, -32, false}, {0x00E0, 0x00F6, -32, false},  {0x00F8, 0x00FE, -32, false},
    {0x00FF, 0x00FF, 121, false}, {0x0101, 0x012F, -1, true},    {0x0131, 0x0131, -232, false},
    {0x0133, 0x0137, -1, true},   {0x013A, 0x0148, -1, true},    {0x014B, 0x0177, -1, true},
    {0x017A, 0x017E, -1, true},   {0x017F, 0x017F, -300, false}, {0x01A1, 0x01A5, -1, true},
    {0x01B0, 0x01B0, -1, false},  {0x03AC, 0x03AC, -38, false},  {0x03AD, 0x03AF, -37, false},
    {0x03B1, 0x03C1, -32, false}, {0x03C2, 0x03C2, -31, false},  {0x03C3, 0x03CB, -32, false},
    {0x03CC, 0x03CC, -64, false}, {0x03CD, 0x03CE, -63, false},  {0x0430, 0x044F, -32, false},
    {0x0450, 0x045F, -80, false}, {0x0461, 0x0481, -1, true},    {0x048B, 0x04BF, -1, true},
    {0x04C2, 0x04CE, -1, true},   {0x04CF, 0x04CF, -15, false},  {0x04D1, 0x04FF, -1, true},
    {0x1E01, 0x1E95, -1, true},   {0x1EA1, 0x1EFF, -1, true},
});

// A code point outside the ranges is returned as it is, so digits, punctuation and other scripts
// pass through.
template <std::size_t N>
char32_t MapCase(char32_t codePoint, const std::array<CaseRange, N>& ranges) {
    for (const CaseRange& range : ranges) {
        if (codePoint < range.first || codePoint > range.last)
            continue;
        // With the lower case table, 0x0100 is at offset 0 and becomes 0x0101; 0x0101 is at offset
        // 1, already lower case, and stays.
        if (range.alternating && (codePoint - range.first) % 2 != 0)
            return codePoint;
        // Widened to a signed type because the code point is unsigned and the delta may be
        // negative.
        return static_cast<char32_t>(static_cast<std::int64_t>(codePoint) + range.delta);
    }
    return codePoint;
}

// One UTF-8 sequence; a malformed byte stands for itself and is copied as it is.
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};

// The index must lie inside the text. The lead byte gives the sequence length and the first
// payload bits, and each continuation byte adds six more. A failed check returns length 1, so a
// caller's loop still moves forward.
Utf8Char DecodeAt(std::string_view text, std::size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The smallest code point that needs this length; anything below it is an overlong form.
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, lowest = 0x10000;
    } else {
        return {lead, 1, false};
    }
    // Must come before the loop, which would otherwise read past the end of a text cut off in
    // mid-sequence.
    if (index + length > text.size())
        return {lead, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[index + i]);
        if ((next & 0xC0) != 0x80)
            return {lead, 1, false};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The bytes C0 80, for example, decode to 0, which is below 0x80 and so refused. Surrogates
    // and values beyond 0x10FFFF are no characters either.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {lead, 1, false};
    return {codePoint, length, true};
}

// Does no checking, so the code point must be valid already. The thresholds pick the shortest
// form: 0xE9 is below 0x800 and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The byte length of the text without its last character.
std::size_t WithoutLastCharacter(std::string_view text) {
    // The text must not be empty, or the subtraction wraps around; ClampLabelText tests for that
    // before each call.
    std::size_t end = text.size() - 1;
    // Steps back over continuation bytes to the lead byte. Three steps are enough, as the longest
    // sequence has four bytes.
    for (std::size_t back = 0; back < 3 && end > 0; ++back) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
            break;
        --end;
    }
    Utf8Char last = DecodeAt(text, end);
    // If the sequence found is malformed or doesn't reach the end exactly, just the last byte is
    // dropped, so a caller's loop still gets shorter text each time.
    return last.valid && end + last.length == text.size() ? end : text.size() - 1;
}

std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
        // Bytes of multi-byte UTF-8 characters are 0x80 or above and never match, so they stay
        // intact.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void HelpTools::SetInterfaceNameSource(std::function<std::string()> source) {
    interfaceNameSource = std::move(source);
}

std::string HelpTools::GameBundle(std::string_view bundleName) {
    // The source is asked only while no folder is stored; a later change of its answer has no
    // effect on a stored one.
    if (m_currentGame->empty()) {
        if (!interfaceNameSource) {
            engine::Debug::LogError(
                "HelpTools.GameBundle: the title is not known yet, the bundle name has no title folder");
            // Nothing is stored here, so a later call can still pick up the folder once a source
            // is set.
            return std::string(bundleName);
        }
        m_currentGame = ToLowerAscii(interfaceNameSource()) + "/";
    }
    return m_currentGame + std::string(bundleName);
}

void HelpTools::OpenURL(const std::string& address) {
    engine::Application::OpenURL(address);
}

void HelpTools::ResetForTests() {
    engine::Live<State>() = State{};
    interfaceNameSource = nullptr;
}

// The comparison is strict: a tolerance of 0 rejects even equal values, and NaN is never
// approximately equal to anything.
bool HelpTools::Approximately(float a, float b, float tolerance) {
    return std::fabs(a - b) < tolerance;
}

bool HelpTools::Approximately(double a, double b, double tolerance) {
    return std::fabs(a - b) < tolerance;
}

// Bends a value's response curve, meant for values in -1..1. Sensitivity 0.5 leaves it straight,
// lower blends in the cube and higher the cube root, with a as the blend weight. For 0.25, a is
// 0.5, and a value of 0.5 becomes 0.25 + 0.0625 = 0.3125.
float HelpTools::ApplySensitivity(float value, float sensitivity) {
    if (Approximately(sensitivity, 0.5F, 0.000001F))
        return value;
    const float a = std::fabs(1.0F - 2.0F * sensitivity);
    if (sensitivity < 0.5F)
        return (1.0F - a) * value + a * value * value * value;
    // The root is taken of the magnitude, and the sign is put back in the result below.
    const float cubeRoot = static_cast<float>(PowerA(std::fabs(value), static_cast<double>(1.0F / 3.0F)));
    return engine::Mathf::Sign(value) * ((1.0F - a) * std::fabs(value) + a * cubeRoot);
}

// A fast estimate of a to the power b, not an exact one. The bits of a positive double, read as an
// integer, grow roughly like its logarithm, so scaling their distance from k by b approximates the
// power. With b = 0 the result is the double whose bits are k, whatever a is.
double HelpTools::PowerA(double a, double b) {
    constexpr std::int64_t k = 4606921280493453312;
    // The bits of a negative a would overflow a signed subtraction; this one wraps.
    const auto difference =
        static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(k));
    const double scaled = static_cast<double>(difference) * b + static_cast<double>(k);
    return std::bit_cast<double>(core::TruncateToInt64(scaled));
}

// Decides by the sign of the angle differences, not by comparing the numbers, since the same
// direction can be written as different angles. Min is tested first and wins if both tests hold.
float HelpTools::ClampAngle(float value, float min, float max) {
    if (engine::Mathf::DeltaAngle(value, min) > 0.0F)
        return min;
    if (engine::Mathf::DeltaAngle(value, max) < 0.0F)
        return max;
    return value;
}

// The lengths of from and to scale both atan2 arguments alike and cancel out, but axis must have
// unit length or the angle is skewed. From x to y around z gives 90 degrees; reversing the axis
// gives -90. The factor turns radians into degrees.
float HelpTools::SignedAngle(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis) {
    const float y = engine::Vector3::Dot(axis, engine::Vector3::Cross(from, to));
    return std::atan2(y, engine::Vector3::Dot(from, to)) * 57.29578F;
}

float HelpTools::AngleSigned(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 n) {
    return SignedAngle(v1, v2, n);
}

void HelpTools::ClampLabelText(engine::ui::Label* label, float width) {
    if (label == nullptr) {
        engine::Debug::LogError("ClampLabelText. lbl is NULL!");
        return;
    }
    std::string_view text = label->text();
    const std::size_t fullLength = text.size();
    // Measures again after each character removed, so the cost grows with the excess text. It ends
    // with an empty text if not even one character fits.
    while (!text.empty() && label->MeshDimensionsForString(text).x > width)
        text = text.substr(0, WithoutLastCharacter(text));
    // A text that already fits is not set again.
    if (text.size() != fullLength)
        label->SetText(std::string(text));
}

std::string HelpTools::To2DToolKitColorFormatString(engine::Color color, std::string_view prefix) {
    // Cuts rather than rounds, so 0.5 gives 127, written 7F. Components should lie in 0..1, as
    // nothing clamps them to two hex digits.
    auto byte = [](float component) { return core::TruncateToInt32(component * 255.0F); };
    return core::Format("{0}{1:X2}{2:X2}{3:X2}{4:X2}", prefix, byte(color.r), byte(color.g), byte(color.b),
                        byte(color.a));
}

// Only the very first character is raised, not the first of each word: "hELLO wORLD" becomes
// "Hello world". If the text begins with a malformed byte, nothing is raised.
std::string HelpTools::MakeFirstLetterBigAndSmallAnother(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char character = DecodeAt(text, i);
        if (!character.valid) {
            result += text[i];
        } else if (i == 0) {
            // Lowering first brings special capitals to a plain letter: 0x0130 becomes i and then
            // I.
            AppendUtf8(result, MapCase(MapCase(character.codePoint, lowerCaseRanges), upperCaseRanges));
        } else {
            AppendUtf8(result, MapCase(character.codePoint, lowerCaseRanges));
        }
        // Advances by the source length, as the mapped character may take a different number of
        // bytes.
        i += character.length;
    }
    return result;
}

void HelpTools::SetTextToAllLabelsInCollection(std::span<const engine::Ref<engine::ui::Label>> labels,
                                               const std::string& text) {
    // Empty references are skipped, here and in the setters below, so a collection may have gaps.
    for (const auto& label : labels) {
        if (label)
            label->SetText(text);
    }
}

void HelpTools::SetSpriteToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                  const std::string& spriteName) {
    for (const auto& sprite : sprites) {
        if (sprite)
            sprite->SetSprite(spriteName);
    }
}

void HelpTools::SetColorToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                 engine::Color color) {
    for (const auto& sprite : sprites) {
        if (sprite)
            sprite->SetColor(color);
    }
}

void HelpTools::SetScaleToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                 engine::Vector3 scale) {
    for (const auto& sprite : sprites) {
        if (sprite)
            sprite->SetScale(scale);
    }
}

void HelpTools::SetScaleToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                 float x, float y) {
    for (const auto& sprite : sprites) {
        // Each sprite keeps its own z scale.
        if (sprite)
            sprite->SetScale({x, y, sprite->scale().z});
    }
}

void HelpTools::SetRotationToAllObjectsInCollection(
    std::span<const engine::Ref<engine::Transform>> transforms, engine::Quaternion rotation) {
    for (const auto& transform : transforms) {
        if (transform)
            transform->SetLocalRotation(rotation);
    }
}

std::string HelpTools::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails, the raw name from type_info is returned instead.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
