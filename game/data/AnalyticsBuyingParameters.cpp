/*
 * Builds one purchase record through chained setters and turns it into a JSON object. Enum values
 * are stored as friendly text when they are set, so later reads and the JSON output need no
 * conversion. The overloads for prices and categories funnel into the simpler setters, which keeps
 * one conversion path for each field.
 */
#include "game/data/AnalyticsBuyingParameters.h"

#include "game/core/json/Json.h"
#include "game/core/text/EnumExtensions.h"
#include "game/data/SimplePrice.h"

namespace {

// Removes each occurrence, wherever it stands. After an erase the search resumes at the same
// position, since the following text has moved there.
void RemoveAll(std::string& text, const std::string& part) {
    // An empty part is found at every position and erasing it changes nothing, so the loop would
    // never end.
    if (part.empty())
        return;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetId(const std::optional<std::string>& value) {
    if (value)
        buyingId = *value;
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetId(int64_t value) {
    buyingId = std::to_string(value);
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetType(AnalyticsEnums::Category category) {
    // The friendly text has blanks between its words, and the excluded endings begin with one:
    // "Module Delivery Buying" loses " Buying" and becomes "Module Delivery" without a trailing
    // blank.
    std::string text = EnumExtensions::ToFriendlyString(category);
    for (const std::string& postfix : excludePostfix)
        RemoveAll(text, postfix);
    buyingType = std::move(text);
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetType(AnalyticsEnums::Category category,
                                                              const std::vector<std::string>& subTypes) {
    SetType(category);
    buyingType += " ";
    // The first sub-type needs no blank of its own because the line above has added it: "Module",
    // then "Module ", then "Module Gun Main".
    for (std::size_t i = 0; i < subTypes.size(); ++i)
        buyingType += (i > 0 ? " " : "") + subTypes[i];
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetType(const std::optional<std::string>& value) {
    if (value)
        buyingType = *value;
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetAmount(int32_t value) {
    buyingAmount = value;
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetPrice(int32_t value) {
    buyingPrice = value;
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetCurrency(ProfileInfo::PriceCurrency value) {
    buyingCurrency = EnumExtensions::ToFriendlyString(value);
    return *this;
}

AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetCurrencyAndPrice(const ProfileInfo::Price& price) {
    buyingPrice = price.value;
    return SetCurrency(price.currency);
}

// Converts first, so both kinds of price set the amount and the currency together.
AnalyticsBuyingParameters& AnalyticsBuyingParameters::SetCurrencyAndPrice(const SimplePrice& price) {
    return SetCurrencyAndPrice(price.ToPrice());
}

// The keys are written in the order of these assignments.
core::JsonNode AnalyticsBuyingParameters::ToDictionary() const {
    core::JsonNode dictionary = core::JsonNode::object();
    dictionary["buyingId"] = buyingId;
    dictionary["buyingType"] = buyingType;
    dictionary["buyingAmount"] = buyingAmount;
    dictionary["buyingPrice"] = buyingPrice;
    dictionary["buyingCurrency"] = buyingCurrency;
    return dictionary;
}
