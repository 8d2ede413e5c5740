/*
 * Turns a platoon record from JSON into a Platoon and back, and holds the platoon settings of the
 * options. Both Create overloads end in the one for JsonPrefs, which builds the object first and
 * then refuses it unless its map name parses as a MapId. The settings sit in one SettingsState
 * reached through engine::Live: Load writes it and the static getters read it, so before the first
 * Load they report disabled, zeros and no price.
 */
#include "game/chat/Platoon.h"

#include <functional>
#include <memory>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/MapId.h"

namespace HV::Platoons::Models {

namespace {

struct SettingsState {
    bool enabled = false;
    std::int64_t lifeTime = 0;
    int roomLevel = 0;
    std::optional<ProfileInfo::Price> price;
};

// A missing player, or one that is no object, gives the default player. Otherwise the nested node
// is copied, since the JsonPrefs made here shares ownership of its node and must not point into
// the outer record.
HV::Models::Player Creator(const JsonPrefs& dictionary) {
    const core::JsonNode* player = dictionary.Value("player");
    if (!player || !player->is_object())
        return HV::Models::Player();
    return HV::Models::Player(JsonPrefs(std::make_shared<const core::JsonNode>(*player)));
}

}  // namespace

// Takes the values as they come, without checking the map name; Create is the way to a checked
// platoon.
Platoon::Platoon(const JsonPrefs& dictionary)
    : ID(dictionary.ValueInt("id")),
      RoomLevel(dictionary.ValueInt("roomLevel")),
      MapName(dictionary.ValueString("mapName")),
      CreateTime(dictionary.ValueLong("createTime")),
      ExpirationTime(dictionary.ValueLong("expirationTime")),
      Player(Creator(dictionary)) {}

std::optional<Platoon> Platoon::Create(const JsonPrefs& dictionary) {
    Platoon platoon(dictionary);
    if (platoon.MapName.empty()) {
        engine::Debug::LogError(core::Format("Platoon {0} is null or empty: {1}", "MapName", platoon.ToString()));
        return std::nullopt;
    }
    // The parsed value is only a test and is dropped; the platoon keeps the name as text.
    if (!engine::EnumParse<MapId>(platoon.MapName)) {
        engine::Debug::LogError(core::Format("Platoon {0} is wrong: {1}", "MapName", platoon.ToString()));
        return std::nullopt;
    }
    return platoon;
}

std::optional<Platoon> Platoon::Create(const core::JsonNode& dictionary) {
    // An element that is no object is passed over without an error line, unlike a record with a
    // bad map name.
    if (!dictionary.is_object())
        return std::nullopt;
    return Create(JsonPrefs(std::make_shared<const core::JsonNode>(dictionary)));
}

std::string Platoon::ToString() const {
    return core::Format("[Platoon: Id={0}, RoomLevel={1}, MapName={2}, ", ID, RoomLevel, MapName) +
           core::Format("CreateTime={0}, ExpirationTime={1}, Player={2}]", CreateTime, ExpirationTime,
                        Player.ToString());
}

core::JsonNode Platoon::ToJson() const {
    // Uses the keys the constructor reads. Of the player only the id and the nickname are written.
    return core::JsonNode{{"id", ID},
                          {"roomLevel", RoomLevel},
                          {"mapName", MapName},
                          {"createTime", CreateTime},
                          {"expirationTime", ExpirationTime},
                          {"player", {{"id", Player.Id()}, {"nickName", Player.NickName()}}}};
}

// May use only fields that operator== compares. Mixing in CreateTime would give two equal platoons
// different hashes and break lookups in unordered containers.
std::size_t PlatoonHash::operator()(const Platoon& platoon) const {
    std::size_t hash = std::hash<int>()(platoon.ID);
    for (std::size_t part :
         {std::hash<int>()(platoon.RoomLevel), std::hash<std::string>()(platoon.MapName),
          std::hash<std::int64_t>()(platoon.ExpirationTime), std::hash<int>()(platoon.Player.Id())})
        hash = hash * 31 + part;
    return hash;
}

bool PlatoonSettings::Enabled() {
    return engine::Live<SettingsState>().enabled;
}

std::int64_t PlatoonSettings::LifeTime() {
    return engine::Live<SettingsState>().lifeTime;
}

int PlatoonSettings::RoomLevel() {
    return engine::Live<SettingsState>().roomLevel;
}

const std::optional<ProfileInfo::Price>& PlatoonSettings::Price() {
    return engine::Live<SettingsState>().price;
}

void PlatoonSettings::Load(const core::JsonNode* section) {
    // A null or non-object section is replaced by an empty object, so the three reads below fall
    // back to their defaults: loading options without the section switches platoons off again.
    JsonPrefs prefs(std::make_shared<const core::JsonNode>(section && section->is_object() ? *section
                                                                                          : core::JsonNode::object()));
    SettingsState& state = engine::Live<SettingsState>();
    state.enabled = prefs.ValueBool("isEnabled", false);
    state.lifeTime = prefs.ValueLong("lifetime", 0);
    state.roomLevel = prefs.ValueInt("roomLevel", 0);
    if (const core::JsonNode* price = prefs.Value("price"); price && price->is_object())
        state.price = ProfileInfo::Price::FromDictionary(price);
}

}  // namespace HV::Platoons::Models
