/*
 * Turns the award documents of the weekly tournament into typed awards and writes a prize into a
 * row of widgets. AwardsFromJSON walks the known areas, looks up the list under the area's
 * lower-case key and hands its objects to WeeklyAward::Create, catching exceptions one award at a
 * time. With leagues on, Create picks the player's own prize while reading, so
 * ProfileInfo::League() must be set before a document is read. AwardForPlace::Show then puts a
 * chosen prize on the screen.
 */
#include "game/scores/WeeklyAward.h"

#include <cctype>
#include <memory>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/EnumText.h"
#include "game/data/Leagues.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/MoneyWidgets.h"

namespace HV::Models {
namespace {

using core::JsonNode;

// Copies the node into shared ownership, so the view does not depend on how long the caller's node
// lives.
JsonPrefs View(const JsonNode& node) {
    return JsonPrefs(std::make_shared<const JsonNode>(node));
}

}  // namespace

std::string WeeklyAwardsAreaKey(WeeklyAwardsArea area) {
    std::string key(engine::EnumName(area));
    // The cast to unsigned char matters: std::tolower is undefined for a negative char.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

WeeklyAward WeeklyAward::Create(WeeklyAwardsArea area, const JsonNode& award) {
    const JsonPrefs prefs = View(award);
    WeeklyAward read;
    read.Area = area;
    read.Place = prefs.ValueInt("place", 0);
    read.AreaName = prefs.ValueString("name");
    if (Leagues::Enabled()) {
        const JsonNode* prices = prefs.ValueObjectList("prices", nullptr);
        if (!prices)
            return read;
        // An empty list still creates the dictionary, while a missing list leaves it unset.
        read.LeagueAwardDict.emplace();
        for (const JsonNode& entry : *prices) {
            if (!entry.is_object() || !entry.contains("price"))
                continue;
            if (!entry["price"].is_object())
                return read;
            const JsonPrefs price = View(entry);
            const League league =
                core::ParseEnumText<League>(price.ValueString("league"), true).value_or(League::None);
            const std::string currency = price.ValueString("price/currency", "Silver");
            const ProfileInfo::PriceCurrency coin =
                core::ParseEnumText<ProfileInfo::PriceCurrency>(currency, true)
                    .value_or(ProfileInfo::PriceCurrency::Silver);
            // A league listed twice keeps its last price. A league text that does not parse goes
            // under League::None, and a price without a currency counts as Silver: {"value": 5} is
            // 5 Silver.
            read.LeagueAwardDict->insert_or_assign(
                league, ProfileInfo::Price(price.ValueInt("price/value", 0), coin));
        }
        // No price for the player's league is not an error: Award stays unset, the dictionary
        // keeps the others, and whoever shows the award has to check Award.
        const auto own = read.LeagueAwardDict->find(ProfileInfo::League());
        if (own != read.LeagueAwardDict->end())
            read.Award = own->second;
    } else {
        read.Award = prefs.ValuePrice<ProfileInfo::Price>("price");
    }
    if (read.Place < 1)
        throw std::invalid_argument("Cannot be zero or negative! (place)");
    return read;
}

WeeklyAwardsByArea AwardsFromJSON(const JsonNode* document) {
    WeeklyAwardsByArea awards;
    if (!document || !document->is_object())
        return awards;
    // The fixed area order rules, not the order in the document, and a key outside the four areas,
    // such as "city", is never looked up.
    for (WeeklyAwardsArea area : weeklyAwardsAreas) {
        const auto list = document->find(WeeklyAwardsAreaKey(area));
        if (list == document->end() || !list->is_array())
            continue;
        std::vector<WeeklyAward> read;
        for (const JsonNode& entry : *list) {
            if (!entry.is_object()) {
                engine::Debug::LogError("[WeeklyAwards] an award of " + WeeklyAwardsAreaKey(area) +
                                        " is not an object: " + entry.dump());
                continue;
            }
            try {
                read.push_back(WeeklyAward::Create(area, entry));
            } catch (const std::exception& e) {
                engine::Debug::LogError("[WeeklyAwards] an award of " + WeeklyAwardsAreaKey(area) +
                                        " is left out: " + e.what());
            }
        }
        if (!read.empty())
            awards[area] = std::move(read);
    }
    return awards;
}

void AwardForPlace::Show(const std::string& place, const ProfileInfo::Price& prize) const {
    if (LabelLocalizationAgent* agent = awardPlace.get())
        agent->SetParameter(place);
    if (engine::ui::Label* label = awardAmount.get())
        label->SetText(prize.LocalizedValue());
    if (::MoneyIcon* icon = moneyIcon.get())
        icon->SetIsGold(prize.currency == ProfileInfo::PriceCurrency::Gold);
}

void AwardForPlace::Fields(engine::FieldVisitor& f) {
    f("awardContainer", awardContainer);
    f("awardPlace", awardPlace);
    f("awardAmount", awardAmount);
    f("moneyIcon", moneyIcon);
}

}  // namespace HV::Models
