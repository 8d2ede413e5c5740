#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/debug/AnalyticsEnums.h"
#include "game/core/text/StringFormat.h"

// The id that ends an event text: numbers in decimal, texts as they are, enumeration values by their plain
// name, other objects by their text form; none leaves it out.
class AnalyticsId {
public:
    AnalyticsId() = default;
    AnalyticsId(std::nullopt_t) {}
    template <class T>
        requires std::constructible_from<core::FormatArg, const T&>
    AnalyticsId(const T& value) : text_(core::Format("{0}", value)) {}
    template <class T>
        requires(!std::constructible_from<core::FormatArg, const T&>) && requires(const T& value) {
            { value.ToString() } -> std::convertible_to<std::string>;
        }
    AnalyticsId(const T& value) : text_(value.ToString()) {}

    const std::optional<std::string>& Text() const { return text_; }

private:
    std::optional<std::string> text_;
};

// Which enumeration may head a parameter's text.
enum class AEKeysType : int32_t { Category = 0, Action = 1, Label = 2 };

// One named text parameter of an event.
struct AEParameter {
    AEKeysType type = AEKeysType::Category;
    std::string name;
    std::string param;
};

// The general analytics event: category, action and label texts and one number. The texts are made only of
// enumeration words and ids; setting a text replaces what it held, so one record may be sent again with
// another label. Setters chain.
class AnalyticsEventParameters {
public:
    static constexpr AEKeysType aECategoryKeysType = AEKeysType::Category;
    static constexpr AEKeysType aEActionKeysType = AEKeysType::Action;
    static constexpr AEKeysType aELabelKeysType = AEKeysType::Label;

    std::array<AEParameter, 3> aEParameters{{
        {aECategoryKeysType, "eventCategory", ""},
        {aEActionKeysType, "eventAction", ""},
        {aELabelKeysType, "eventLabel", ""},
    }};
    int64_t value = 0;
    std::string valueName = "eventValue";

    AnalyticsEventParameters& SetCategory(AnalyticsEnums::Category category, AnalyticsEnums::Subject subject,
                                          const AnalyticsId& id = {});
    AnalyticsEventParameters& SetCategory(AnalyticsEnums::Subject subject, const AnalyticsId& id = {});
    AnalyticsEventParameters& SetAction(AnalyticsEnums::Action action, AnalyticsEnums::Subject subject,
                                        const AnalyticsId& id = {});
    AnalyticsEventParameters& SetAction(AnalyticsEnums::Subject subject, const AnalyticsId& id = {});
    AnalyticsEventParameters& SetLabel(AnalyticsEnums::Label label, AnalyticsEnums::Subject subject,
                                       const AnalyticsId& id = {});
    AnalyticsEventParameters& SetLabel(AnalyticsEnums::Subject subject, const AnalyticsId& id = {});
    AnalyticsEventParameters& SetValue(int64_t number);

    const std::string& GetCategory() const { return aEParameters[0].param; }
    const std::string& GetAction() const { return aEParameters[1].param; }
    const std::string& GetLabel() const { return aEParameters[2].param; }

    // eventCategory="..."; eventAction="..."; eventLabel="..."; eventValue="..."
    std::string ToString() const;

private:
    // `head` is the words of the heading value, when there is one.
    AnalyticsEventParameters& SetParameter(AEKeysType type, const std::optional<std::string>& head,
                                           AnalyticsEnums::Subject subject, const AnalyticsId& id);
};
