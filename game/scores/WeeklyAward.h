#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/League.h"
#include "game/data/ProfileInfo.h"

class LabelLocalizationAgent;
class MoneyIcon;

namespace engine {
class FieldVisitor;
}

// What the weekly tournament pays: its areas and one award won or offered for a place.
namespace HV::Models {

enum class WeeklyAwardsArea : int32_t { World = 0, Country = 1, Region = 2, Clans = 3 };

constexpr auto EnumNameTable(WeeklyAwardsArea) {
    using enum WeeklyAwardsArea;
    return std::to_array<engine::EnumEntry<WeeklyAwardsArea>>(
        {{World, "World"}, {Country, "Country"}, {Region, "Region"}, {Clans, "Clans"}});
}

inline constexpr WeeklyAwardsArea weeklyAwardsAreas[] = {WeeklyAwardsArea::World, WeeklyAwardsArea::Country,
                                                         WeeklyAwardsArea::Region, WeeklyAwardsArea::Clans};

// "world", "country", ... as the documents key them.
std::string WeeklyAwardsAreaKey(WeeklyAwardsArea area);

struct WeeklyAward {
    WeeklyAwardsArea Area = WeeklyAwardsArea::World;
    std::string AreaName;
    std::optional<ProfileInfo::Price> Award;
    int32_t Place = 0;
    std::optional<std::map<League, ProfileInfo::Price>> LeagueAwardDict;

    // An award object of the profile or the options: "place", "name" and "price", or with leagues "prices"
    // ([{"league", "price"}]) with the player's league choosing the award. Throws std::invalid_argument for
    // a place below 1 once a price is read.
    static WeeklyAward Create(WeeklyAwardsArea area, const core::JsonNode& award);
};

using WeeklyAwardsByArea = std::map<WeeklyAwardsArea, std::vector<WeeklyAward>>;

// The awards of an award-lists document by area, each area present only with at least one award. An entry
// that is not an object or an award that cannot be read is left out with an error line, so one bad entry
// does not cost the others.
WeeklyAwardsByArea AwardsFromJSON(const core::JsonNode* document);

// One prize row of the award pages.
struct AwardForPlace {
    engine::Ref<engine::GameObject> awardContainer;
    engine::Ref<LabelLocalizationAgent> awardPlace;
    engine::Ref<engine::ui::Label> awardAmount;
    engine::Ref<::MoneyIcon> moneyIcon;

    // Shows the place text and the prize.
    void Show(const std::string& place, const ProfileInfo::Price& prize) const;
    void Fields(engine::FieldVisitor& f);
};

}  // namespace HV::Models
