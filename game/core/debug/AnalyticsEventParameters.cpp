/*
 * Builds the texts of an analytics event out of enumeration words and ids. The public setters for
 * category, action and label differ only in the slot they name and in whether a heading word is
 * passed; they all end in SetParameter, which joins the pieces and stores them in the matching
 * entry of aEParameters. ToString then writes the entries in array order, followed by the number.
 */
#include "game/core/debug/AnalyticsEventParameters.h"

#include "game/core/text/EnumExtensions.h"

AnalyticsEventParameters& AnalyticsEventParameters::SetCategory(AnalyticsEnums::Category category,
                                                                AnalyticsEnums::Subject subject,
                                                                const AnalyticsId& id) {
    return SetParameter(aECategoryKeysType, EnumExtensions::ToFriendlyString(category), subject, id);
}

AnalyticsEventParameters& AnalyticsEventParameters::SetCategory(AnalyticsEnums::Subject subject,
                                                                const AnalyticsId& id) {
    // Without a head the text starts directly with the subject, with no blank before it.
    return SetParameter(aECategoryKeysType, std::nullopt, subject, id);
}

AnalyticsEventParameters& AnalyticsEventParameters::SetAction(AnalyticsEnums::Action action,
                                                              AnalyticsEnums::Subject subject,
                                                              const AnalyticsId& id) {
    return SetParameter(aEActionKeysType, EnumExtensions::ToFriendlyString(action), subject, id);
}

AnalyticsEventParameters& AnalyticsEventParameters::SetAction(AnalyticsEnums::Subject subject,
                                                              const AnalyticsId& id) {
    return SetParameter(aEActionKeysType, std::nullopt, subject, id);
}

AnalyticsEventParameters& AnalyticsEventParameters::SetLabel(AnalyticsEnums::Label label,
                                                             AnalyticsEnums::Subject subject,
                                                             const AnalyticsId& id) {
    return SetParameter(aELabelKeysType, EnumExtensions::ToFriendlyString(label), subject, id);
}

AnalyticsEventParameters& AnalyticsEventParameters::SetLabel(AnalyticsEnums::Subject subject,
                                                             const AnalyticsId& id) {
    return SetParameter(aELabelKeysType, std::nullopt, subject, id);
}

AnalyticsEventParameters& AnalyticsEventParameters::SetValue(int64_t number) {
    value = number;
    return *this;
}

AnalyticsEventParameters& AnalyticsEventParameters::SetParameter(AEKeysType type,
                                                                 const std::optional<std::string>& head,
                                                                 AnalyticsEnums::Subject subject,
                                                                 const AnalyticsId& id) {
    // The blank after a head stays even when nothing follows it: the services have always seen it so.
    std::string text;
    if (head)
        text = *head + " ";
    // Subject::None adds nothing, so Category::Tutorials with no subject and no id stays
    // "Tutorials " with its closing blank.
    if (subject != AnalyticsEnums::Subject::None)
        text += EnumExtensions::ToFriendlyString(subject);
    // The id brings its own blank, whatever stands before it: PlayerLevel with 7 gives "Player
    // Level 7", while the id "map_1" alone gives " map_1".
    if (id.Text())
        text += " " + *id.Text();
    // The slot is found by its type here, but GetCategory, GetAction and GetLabel read positions
    // 0, 1 and 2, so the array must keep that order.
    for (AEParameter& parameter : aEParameters) {
        if (parameter.type == type) {
            // Replaces the old text rather than adding to it. The text is moved away, so the loop
            // has to stop at this match.
            parameter.param = std::move(text);
            break;
        }
    }
    return *this;
}

std::string AnalyticsEventParameters::ToString() const {
    std::string text;
    for (const AEParameter& parameter : aEParameters) {
        // Only the first entry finds the text empty, as each entry adds at least its equals sign
        // and quotes.
        if (!text.empty())
            text += "; ";
        text += parameter.name + "=\"" + parameter.param + "\"";
    }
    return text + "; " + valueName + "=\"" + std::to_string(value) + "\"";
}
