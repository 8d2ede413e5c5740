/*
 * Reads a decoration from the server's catalogue and tells whether a given vehicle or crew of the
 * player owns it. The constructor collects all values in locals and copies them to the members
 * only when every one is valid, so a rejected entry keeps its defaults. Ownership is looked up in
 * the current ProfileInfo maps on each call, with the target kind choosing the map.
 */
#include "game/data/DecorationsData.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

DecorationsData::DecorationsData(const JsonPrefs& prefs, bool& parseError) : EntityData(prefs) {
    // Raised first and lowered on the last line, so the early return reports failure.
    parseError = true;
    const core::JsonNode empty = core::JsonNode::object();
    const core::JsonNode* entry = prefs.GetDataAsDictionary();
    const core::JsonNode& dictionary = entry ? *entry : empty;
    DecorationsTarget readTarget = DecorationsTarget::None;
    DecorationsType readType = DecorationsType::None;
    DecorationsRarityType readRarity = DecorationsRarityType::None;
    bool readSpecial = false;
    std::string readTargetId;
    // Every key is read, so the log names each one that fails.
    bool read = CollectionExtensions::Extract(dictionary, "target", readTarget, true);
    // Extract stands left of && so that it runs even when an earlier key has failed.
    read = CollectionExtensions::Extract(dictionary, "type", readType, true) && read;
    read = CollectionExtensions::Extract(dictionary, "rarity", readRarity, true) && read;
    read = CollectionExtensions::Extract(dictionary, "special", readSpecial, true) && read;
    read = CollectionExtensions::Extract(dictionary, "targetId", readTargetId, true) && read;
    std::optional<int32_t> readTargetIdValue;
    // An empty text means no particular target and leaves the optional unset; 0 would be a real
    // id.
    if (read && !readTargetId.empty()) {
        readTargetIdValue = core::ParseInt32(readTargetId);
        if (!readTargetIdValue) {
            engine::Debug::LogError(core::Format(
                "Dictionary parsing error. Value with key 'targetId' is {0}, a decimal integer expected.",
                readTargetId));
            read = false;
        }
    }
    if (!read) {
        engine::Debug::LogError("Error while parsing DecorationData");
        return;
    }
    target = readTarget;
    workShopType = readType;
    rarity = readRarity;
    special = readSpecial;
    targetId = readTargetIdValue;
    parseError = false;
}

std::string DecorationsData::IdString() const {
    // Pads to two digits: id 7 gives "07", id 123 stays "123".
    return core::Format("{0:D2}", id);
}

// Vehicle and crew ids are separate, so ownerId is searched only in the map of this decoration's
// target; target None matches neither and gives false.
bool DecorationsData::IsOwnedByCurrentTargetId(int32_t ownerId) const {
    const std::map<int32_t, PurchasedDecoration>* owned = nullptr;
    if (target == DecorationsTarget::Tank) {
        auto vehicle = ProfileInfo::vehicleUpgrades->find(ownerId);
        if (vehicle != ProfileInfo::vehicleUpgrades->end() && vehicle->second &&
            vehicle->second->ownedDecorations)
            owned = &*vehicle->second->ownedDecorations;
    } else if (target == DecorationsTarget::Crew && ProfileInfo::crewUpgrades.live()) {
        auto crew = ProfileInfo::crewUpgrades.live()->find(ownerId);
        if (crew != ProfileInfo::crewUpgrades.live()->end() && crew->second.ownedDecorations)
            owned = &*crew->second.ownedDecorations;
    }
    return owned != nullptr && owned->contains(id);
}
