#pragma once

#include <algorithm>
#include <functional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/fwd.h"
#include "game/core/debug/DT.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/tools/Hook.h"

namespace engine {
class Transform;
}

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class HelpTools {
public:
    // This client's share of the statics below.
    struct State {
        std::string m_currentGame;
    };
    // The member name of the build's Interface value ("DeepReign"). Core cannot ask the game data for it,
    // so the client's root hands it over.
    static void SetInterfaceNameSource(std::function<std::string()> source);
    // "deepreign/" followed by the name as given. The prefix is made on the first call and kept; asked
    // before the game data has handed over the title, it logs an error and gives the name alone.
    static std::string GameBundle(std::string_view bundleName);
    static void OpenURL(const std::string& address);

    // True when the difference is strictly below the tolerance.
    static bool Approximately(float a, float b, float tolerance);
    static bool Approximately(double a, double b, double tolerance);
    // Reshapes a stick value (-1 to 1) by a sensitivity (0 to 1): 0.5 leaves it, below blends towards a
    // cubic curve, above towards a cube-root curve.
    static float ApplySensitivity(float value, float sensitivity);
    // A fast, rough a to the power b by arithmetic on the bits of a.
    static double PowerA(double a, double b);
    // Min when it lies ahead of the value by less than half a turn, else max when it lies behind,
    // else the value as it is.
    static float ClampAngle(float value, float min, float max);
    // Degrees in (-180, 180], positive when the axis points the way of Cross(from, to).
    static float SignedAngle(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis);
    static float AngleSigned(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 n);

    // Drops characters from the end of the label's text until its mesh fits the width; no ellipsis.
    static void ClampLabelText(engine::ui::Label* label, float width);
    // The prefix and RRGGBBAA of the components times 255, truncated and unclamped: "^CFF0000FF".
    static std::string To2DToolKitColorFormatString(engine::Color color, std::string_view prefix);
    // The text in lower case with its first character in upper case.
    static std::string MakeFirstLetterBigAndSmallAnother(std::string_view text);

    // The setters skip elements that have been destroyed.
    static void SetTextToAllLabelsInCollection(std::span<const engine::Ref<engine::ui::Label>> labels,
                                               const std::string& text);
    static void SetSpriteToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                  const std::string& spriteName);
    static void SetColorToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                 engine::Color color);
    static void SetScaleToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                 engine::Vector3 scale);
    // Each sprite keeps its z scale.
    static void SetScaleToAllSpritesInCollection(std::span<const engine::Ref<engine::ui::Sprite>> sprites,
                                                 float x, float y);
    static void SetRotationToAllObjectsInCollection(
        std::span<const engine::Ref<engine::Transform>> transforms, engine::Quaternion rotation);
    // Interface elements are handles (pointers) to objects with GetColor and SetColor; empty ones are
    // skipped.
    template <class Elements>
    static void SetColorToAllInterfaceElementsInCollection(const Elements& elements, engine::Color color) {
        for (const auto& element : elements) {
            if (element)
                element->SetColor(color);
        }
    }
    template <class Elements>
    static void SetAlphaToAllInterfaceElementsInCollection(const Elements& elements, float alpha) {
        for (const auto& element : elements) {
            if (!element)
                continue;
            engine::Color color = element->GetColor();
            color.a = alpha;
            element->SetColor(color);
        }
    }
    template <std::ranges::range Sequence>
    static bool IsEmptyCollection(const Sequence* sequence) {
        return sequence == nullptr || std::ranges::empty(*sequence);
    }

    // Only a member name parses, exactly or ignoring ASCII case; numbers never do. On failure the value is
    // the default and, with showWarning, "Can't parse value {0} to enum of type {1}" goes to DT.LogError.
    template <engine::NamedEnum T>
    static bool TryParseToEnum(std::string_view text, T& value, T defaultValue, bool showWarning,
                               bool ignoreCase);
    // The default is the lowest value of the enumeration; no warning.
    template <engine::NamedEnum T>
    static bool TryParseToEnum(std::string_view text, T& value, bool ignoreCase);
    template <engine::NamedEnum T>
    static T GetParsedEnumValue(std::string_view text, T defaultValue, bool showWarning, bool ignoreCase) {
        T value = defaultValue;
        TryParseToEnum(text, value, defaultValue, showWarning, ignoreCase);
        return value;
    }

    // The same elements with the same counts in any order; false when either list is missing.
    template <class T>
    static bool CompareLists(const std::vector<T>* a, const std::vector<T>* b);

    // Forgets the prefix and its source, so a test can start from a process that has not asked yet.
    static void ResetForTests();

private:
    static std::string TypeName(const std::type_info& type);

    static constexpr auto m_currentGame = engine::LiveField{&State::m_currentGame};
    static inline core::Hook<std::string()> interfaceNameSource{"HelpTools::interfaceNameSource"};
};

template <engine::NamedEnum T>
bool HelpTools::TryParseToEnum(std::string_view text, T& value, T defaultValue, bool showWarning,
                               bool ignoreCase) {
    value = defaultValue;
    for (const auto& entry : EnumNameTable(T{})) {
        if (ignoreCase ? core::EqualsOrdinalIgnoreCase(entry.name, text) : entry.name == text) {
            value = entry.value;
            return true;
        }
    }
    if (showWarning)
        DT::LogError("Can't parse value {0} to enum of type {1}", text, TypeName(typeid(T)));
    return false;
}

template <engine::NamedEnum T>
bool HelpTools::TryParseToEnum(std::string_view text, T& value, bool ignoreCase) {
    constexpr auto table = EnumNameTable(T{});
    static_assert(!table.empty(), "an enumeration without members has no first value");
    T lowest = table.front().value;
    for (const auto& entry : table) {
        if (entry.value < lowest)
            lowest = entry.value;
    }
    return TryParseToEnum(text, value, lowest, false, ignoreCase);
}

template <class T>
bool HelpTools::CompareLists(const std::vector<T>* a, const std::vector<T>* b) {
    if (a == nullptr || b == nullptr || a->size() != b->size())
        return false;
    // Counts by element equality alone, so T needs neither a hash nor an order.
    std::vector<std::pair<const T*, int>> counts;
    for (const T& element : *a) {
        auto found = std::ranges::find_if(counts, [&](const auto& count) { return *count.first == element; });
        if (found == counts.end())
            counts.emplace_back(&element, 1);
        else
            ++found->second;
    }
    for (const T& element : *b) {
        auto found = std::ranges::find_if(counts, [&](const auto& count) { return *count.first == element; });
        if (found == counts.end())
            return false;
        if (--found->second == 0)
            counts.erase(found);
    }
    return counts.empty();
}
