/*
 * Works out whether a friend who wrote in the friends room has made a platoon the player has not
 * looked at yet. CheckNewPlatoons matches the senders of the room's messages with the controller's
 * own platoons and fills newPlatoonIds; Compare then sets the flag by holding that map against
 * lastPlatoonIds. MarkPlatoonsAsViewed copies the found map over the seen one, stores it in the
 * preferences as JSON and drops the flag, and the constructor reads it back on the next start.
 * Inject has to run before the checks, since without a controller no sender matches.
 */
#include "game/chat/MyNewPlatoonsHandler.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/debug/ILogger.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/social/ChatModels.h"

namespace {

// The result is both log text and the stored form. JSON keys are strings, so 1042 -> 77 becomes
// {"1042":77}; an unset map gives null, an empty one an empty object.
std::string MapText(const std::optional<MyNewPlatoonsHandler::PlatoonIds>& ids) {
    if (!ids)
        return "null";
    core::JsonNode object = core::JsonNode::object();
    for (const auto& [friendId, platoonId] : *ids)
        object[std::to_string(friendId)] = platoonId;
    return core::WriteJson(object);
}

// A decimal key and a whole number value; anything else fails the whole map.
MyNewPlatoonsHandler::PlatoonIds ReadIds(const core::JsonNode& object, std::string& failure) {
    MyNewPlatoonsHandler::PlatoonIds ids;
    for (const auto& [key, value] : object.items()) {
        std::size_t used = 0;
        int friendId = 0;
        try {
            friendId = std::stoi(key, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // std::stoi stops at the first character that is no digit, so "10x" yields 10 with used at
        // 1 against a length of 3 and is refused. A key it throws on arrives here with used at 0.
        if (used == 0 || used != key.size()) {
            failure = "LastPlatoonIds: the key \"" + key + "\" is not a number";
            return {};
        }
        if (!value.is_number_integer()) {
            failure = "LastPlatoonIds: the value of " + key + " is not a whole number";
            return {};
        }
        ids[friendId] = value.get<int>();
    }
    return ids;
}

}  // namespace

MyNewPlatoonsHandler::MyNewPlatoonsHandler() {
    if (!engine::PlayerPrefs::HasKey(LAST_PLATOON_IDS_PREFS_KEY))
        return;
    // Set before the parsing, so that each early return below leaves an empty map. Only a device
    // without the key keeps lastPlatoonIds unset; Compare treats both as nothing seen.
    lastPlatoonIds.emplace();
    core::JsonNode stored;
    std::string failure;
    if (!core::ParseJson(engine::PlayerPrefs::GetString(LAST_PLATOON_IDS_PREFS_KEY), stored, failure)) {
        engine::Debug::LogError(failure);
        return;
    }
    if (!stored.is_object())
        return;
    PlatoonIds read = ReadIds(stored, failure);
    if (!failure.empty()) {
        engine::Debug::LogError(failure);
        return;
    }
    lastPlatoonIds = std::move(read);
}

void MyNewPlatoonsHandler::Inject(engine::di::Container& container) {
    platoonsController = container.TryResolve<HV::Platoons::PlatoonsController>();
    logger = container.TryResolve<HV::ILogger>("chat");
}

void MyNewPlatoonsHandler::Verbose(const std::string& text) const {
    if (logger)
        logger->Verbose(text);
}

// Only a change is logged, so repeated checks with the same outcome add no line here.
void MyNewPlatoonsHandler::SetIsNewPlatoon(bool value) {
    if (value == isNewPlatoon)
        return;
    isNewPlatoon = value;
    Verbose(core::Format("Setting IsNewPlatoon to {0}", value ? "True" : "False"));
}

void MyNewPlatoonsHandler::CheckNewPlatoons(const HV::Models::FriendsRoom* friendsRoom) {
    if (!friendsRoom)
        return;
    // Emptied before the search, so a friend who left the room or whose platoon is gone no longer
    // counts. The optional itself stays set from the first match on.
    if (newPlatoonIds)
        newPlatoonIds->clear();
    const HV::Platoons::PlatoonsController::PlatoonList* mine =
        platoonsController ? platoonsController->MyPlatoons() : nullptr;
    for (const HV::Models::Message& message : friendsRoom->Messages) {
        // A message without a sender reads with the default player, whose id is no one's.
        const int senderId = message.Sender().Id();
        if (!mine || senderId == 0)
            continue;
        // The first own platoon of a creator decides: with 77 and 78 by the same friend, in that
        // order, 77 is the one recorded.
        const auto made = std::find_if(mine->begin(), mine->end(), [senderId](const auto& platoon) {
            return platoon.Player.Id() == senderId;
        });
        if (made == mine->end())
            continue;
        if (!newPlatoonIds)
            newPlatoonIds.emplace();
        // A sender with several messages arrives here again with the same pair, and emplace leaves
        // the existing entry alone.
        newPlatoonIds->emplace(senderId, made->ID);
    }
    Compare();
    Verbose(core::Format("{0}(): LastPlatoonIdsPrefs = {1}; lastPlatoonIds = {2}; newPlatoonIds = {3}; "
                         "IsNewPlatoon: {4}",
                         "CheckNewPlatoons", engine::PlayerPrefs::GetString(LAST_PLATOON_IDS_PREFS_KEY),
                         MapText(lastPlatoonIds), MapText(newPlatoonIds), isNewPlatoon ? "True" : "False"));
}

void MyNewPlatoonsHandler::Compare() {
    if (!newPlatoonIds || newPlatoonIds->empty()) {
        SetIsNewPlatoon(false);
        return;
    }
    if (!lastPlatoonIds || lastPlatoonIds->empty()) {
        SetIsNewPlatoon(true);
        return;
    }
    // With 1042 -> 77 seen, a found 1042 -> 77 is no news, while 1042 -> 78 or 1043 -> 90 is.
    // Entries that are only in the seen map play no part.
    SetIsNewPlatoon(std::any_of(newPlatoonIds->begin(), newPlatoonIds->end(), [this](const auto& entry) {
        const auto seen = lastPlatoonIds->find(entry.first);
        return seen == lastPlatoonIds->end() || seen->second != entry.second;
    }));
}

void MyNewPlatoonsHandler::SaveLastPlatoonIds() {
    Verbose(core::Format("{0}(): lastPlatoonIds = {1}; newPlatoonIds = {2}; IsNewPlatoon: {3}",
                         "SaveLastPlatoonIds", MapText(lastPlatoonIds), MapText(newPlatoonIds),
                         isNewPlatoon ? "True" : "False"));
    // The found map replaces the seen one and is not merged into it: seen 1042 -> 77 and found
    // 1043 -> 90 leave only 1043 -> 90. If nothing was ever found, "null" is stored, which the
    // constructor reads as an empty map.
    lastPlatoonIds = newPlatoonIds;
    engine::PlayerPrefs::SetString(LAST_PLATOON_IDS_PREFS_KEY, MapText(lastPlatoonIds));
    engine::PlayerPrefs::Save();
}

void MyNewPlatoonsHandler::MarkPlatoonsAsViewed() {
    SaveLastPlatoonIds();
    SetIsNewPlatoon(false);
}
