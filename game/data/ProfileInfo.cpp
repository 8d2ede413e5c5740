#include "game/data/ProfileInfo.h"

#include <cctype>
#include <limits>
#include <map>
#include <memory>

#include "game/core/CollectionExtensions.h"
#include "game/core/Dispatcher.h"
#include "game/core/EventInfo.h"
#include "game/core/Json.h"
#include "game/core/JsonPrefs.h"
#include "game/core/MiscTools.h"
#include "game/core/StringFormat.h"
#include "game/data/GameData.h"

using core::JsonNode;
using Currency = ProfileInfo::PriceCurrency;

namespace {

constexpr engine::Color Bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return engine::Color(engine::Color32(r, g, b, 255));
}

const std::map<Interface, std::map<Currency, engine::Color>>& MoneyColors() {
    static const std::map<Interface, std::map<Currency, engine::Color>> colors = {
        {Interface::RotorQuarrel,
         {{Currency::Gold, engine::Color(1.0F, 0.64F, 0.2F, 1.0F)},
          {Currency::Silver, engine::Color::white()}}},
        {Interface::HoverLance,
         {{Currency::Gold, engine::Color::white()}, {Currency::Silver, engine::Color::white()}}},
        {Interface::Velmora,
         {{Currency::Gold, Bytes(210, 135, 55)}, {Currency::Silver, Bytes(130, 175, 175)}}},
        {Interface::CloudDuelist,
         {{Currency::Gold, Bytes(255, 194, 95)}, {Currency::Silver, Bytes(206, 206, 206)}}},
        {Interface::SkyLancer,
         {{Currency::Gold, Bytes(245, 225, 135)}, {Currency::Silver, Bytes(206, 206, 206)}}},
        {Interface::GrimHammer,
         {{Currency::Gold, Bytes(191, 151, 107)}, {Currency::Silver, Bytes(184, 177, 158)}}},
        {Interface::BeastQuarrels,
         {{Currency::Gold, Bytes(146, 222, 255)}, {Currency::Silver, Bytes(253, 206, 26)}}},
    };
    return colors;
}

// The first band whose upper bound holds the amount, else the last name.
template <std::size_t N>
const char* Band(int32_t amount, const std::array<int32_t, N - 1>& upperBounds,
                 const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < upperBounds.size(); ++i) {
        if (amount <= upperBounds[i])
            return names[i];
    }
    return names.back();
}

}  // namespace

JsonNode ProfileInfo::Price::ToDictionary() const {
    JsonNode dictionary = JsonNode::object();
    dictionary["currency"] = engine::EnumName(currency);
    dictionary["value"] = std::to_string(value);
    return dictionary;
}

ProfileInfo::Price ProfileInfo::Price::FromDictionary(const JsonNode* dictionary) {
    if (dictionary == nullptr || !dictionary->is_object())
        return Silver(0);
    JsonPrefs prefs(std::shared_ptr<const JsonNode>(std::shared_ptr<const JsonNode>(), dictionary));
    return {prefs.ValueInt("value", 0),
            CollectionExtensions::ExtractOrDefault(*dictionary, "currency", Currency::Silver)};
}

std::string ProfileInfo::Price::ToString() const {
    return core::Format("(currency: {0}, value = {1})", currency, value);
}

std::string ProfileInfo::Price::LocalizedValue() const {
    return MiscTools::GetCultureSpecificFormatOfNumber(value);
}

std::string ProfileInfo::Price::SpriteName() const {
    std::string name = engine::EnumName(currency);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool ProfileInfo::Price::PlayerHasThisMoney() const {
    return GetMoneyValue(currency) >= value;
}

engine::Color ProfileInfo::Price::MoneySpecificColor() const {
    const auto& colors = MoneyColors();
    auto title = colors.find(GameData::CurInterface());
    if (title == colors.end())
        return engine::Color::white();
    auto color = title->second.find(currency);
    return color == title->second.end() ? engine::Color::white() : color->second;
}

std::string ProfileInfo::Price::GetBankSpriteByPriceRange() const {
    if (value < 0)
        return "gold_0";
    bool isGold = currency == Currency::Gold;
    if (GameData::IsGame(Game::BeastQuarrels)) {
        if (!isGold)
            return "bonus_silver";
        return Band<6>(value, {4, 5, 7, 9, 10},
                       {"bonus_diamond02", "bonus_diamond03", "bonus_diamond04", "bonus_diamond05",
                        "bonus_diamond06", "bonus_diamond07"});
    }
    if (isGold)
        return Band<6>(value, {5, 10, 15, 20, 25},
                       {"gold_0", "gold_1", "gold_2", "gold_3", "gold_4", "gold_5"});
    return Band<6>(value, {1000, 2000, 3000, 4000, 5000},
                   {"silver_0", "silver_1", "silver_2", "silver_3", "silver_4", "silver_5"});
}

int32_t ProfileInfo::GetMoneyValue(PriceCurrency currency) {
    const int32_t* balance = Balance(currency);
    return balance ? *balance : 0;
}

bool ProfileInfo::CanBuy(const Price& price) {
    const int32_t* balance = Balance(price.currency);
    return balance != nullptr && *balance >= price.value;
}

bool ProfileInfo::ReplenishBalance(const Price& price) {
    if (GameData::isBattleTutorial && GameData::isBattleTutorial())
        return false;
    int32_t* balance = Balance(price.currency);
    if (balance == nullptr || price.value < 0 || *balance > std::numeric_limits<int32_t>::max() - price.value)
        return false;
    *balance += price.value;
    SendMoneyChange();
    return true;
}

bool ProfileInfo::WriteoffBalance(const Price& price) {
    if (price.value < 0 || !CanBuy(price))
        return false;
    *Balance(price.currency) -= price.value;
    SendMoneyChange();
    return true;
}

int32_t* ProfileInfo::Balance(PriceCurrency currency) {
    switch (currency) {
        case PriceCurrency::Gold:
            return &gold;
        case PriceCurrency::Silver:
            return &silver;
    }
    return nullptr;
}

void ProfileInfo::SendMoneyChange() {
    EventInfo_II info(gold, silver);
    Dispatcher::Send(EventId::ProfileMoneyChange, &info, Dispatcher::EventTargetType::Local);
}
