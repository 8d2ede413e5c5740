/*
 * Supplies names for bots, read from the server's reply or made up as numbered placeholders. The
 * list works as a ring: GetName turns it by one place for each name it tries, so a name comes
 * round again only after the others have had their turn. When uniqueness is asked for, a candidate
 * is held against the player names of the vehicles now in the battle.
 */
#include "game/battle/bots/BotNames.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Localizer.h"

namespace {

constexpr int TUTORIAL_DUMMY_COUNT = 4;
// The server's list is bounded: a room never holds more bots than seats, so a longer list only costs memory.
constexpr std::size_t MAX_SERVER_NAMES = 1024;

// Changes only A to Z, whatever the locale, and leaves other bytes as they are.
std::string ToLowerInvariant(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

BotNames::BotNames(const core::JsonNode& json) {
    // An end iterator stands for both a wrong type and a missing key, so one comparison covers the
    // two cases.
    const auto bots = json.is_object() ? json.find("bots") : json.end();
    if (bots == json.end()) {
        engine::Debug::LogError("There is no 'bots' section in parsed data");
        return;
    }
    const auto list = bots->is_object() ? bots->find("names") : bots->end();
    if (list == bots->end()) {
        engine::Debug::LogError("There is no 'names' section in parsed data");
        return;
    }
    if (!list->is_array()) {
        engine::Debug::LogError("Invalid bot names format!");
        return;
    }
    for (const core::JsonNode& element : *list) {
        const auto name = element.is_object() ? element.find("name") : element.end();
        const auto country = element.is_object() ? element.find("countryCode") : element.end();
        // The iterators are tested before they are dereferenced. The size limit shares this exit:
        // a 1025th element logs the same error, and the 1024 names already read stay unshuffled.
        if (name == element.end() || country == element.end() || !name->is_string() ||
            !country->is_string() || names.size() >= MAX_SERVER_NAMES) {
            engine::Debug::LogError("Error while parsing separate bot name");
            return;
        }
        names.push_back({name->get<std::string>(), ToLowerInvariant(country->get<std::string>())});
    }
    MiscTools::Shuffle(names);
}

BotNames BotNames::GetDummyNames() {
    const int count = ProfileInfo::IsBattleTutorial() ? TUTORIAL_DUMMY_COUNT : GameData::maxPlayers;
    const std::string text = Localizer::GetText("tutorialBotName");
    std::vector<BotName> dummies;
    for (int i = 1; i <= count; ++i)
        dummies.push_back({core::Format("{0} {1}", text, i), "xx"});
    return BotNames(std::move(dummies));
}

// Turns the list before looking, so names passed over as borne move to the end too. After a search
// in vain the list has made a full turn and stands in its old order.
std::optional<BotName> BotNames::GetName(bool uniqueForBattle) {
    for (std::size_t tried = 0; tried < names.size(); ++tried) {
        std::rotate(names.begin(), names.begin() + 1, names.end());
        const BotName& name = names.back();
        if (!uniqueForBattle || CheckBotNameForUnique(name))
            return name;
    }
    return std::nullopt;
}

// Without a registry there is no vehicle to bear the name, so it counts as unique. The comparison
// is exact, including case.
bool BotNames::CheckBotNameForUnique(const BotName& botName) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return true;
    return std::none_of(vehicles->begin(), vehicles->end(), [&](const auto& entry) {
        const VehicleController* vehicle = entry.second.get();
        return vehicle != nullptr && vehicle->data && vehicle->data->playerName == botName.Name;
    });
}
