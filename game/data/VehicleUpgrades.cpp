/*
 * Keeps a player's progress on one vehicle: its module levels, the module being delivered, and the
 * camouflages, decals and decorations owned. FromDictionary reads a stored record and ToDictionary
 * writes one. The delivery queries compare the ready time with GameData's current time stamp, so
 * their answers change as time passes, without any write. Level limits, delivery times and the
 * goods on offer come from GameData's tables, and the two static counters add up all vehicles in
 * ProfileInfo.
 */
#include "game/data/VehicleUpgrades.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"

namespace {

// None is included, so a loop over this array must either skip it or rely on GetModuleLevel giving
// 0 for it.
constexpr ModuleType allModuleTypes[] = {ModuleType::None,  ModuleType::Cannon, ModuleType::Reloader,
                                         ModuleType::Armor, ModuleType::Engine, ModuleType::Tracks};

template <class Rental>
void ReadRentals(const JsonPrefs& prefs, std::string_view key, std::map<int32_t, Rental>& rentals) {
    for (const core::JsonNode& element : prefs.ValueObjectList(key)) {
        // List elements that are not objects are passed over without a message.
        if (!element.is_object())
            continue;
        Rental rental = PurchasedPattern::FromDictionary<Rental>(element);
        // The rental is filed under its own id, so if the list repeats an id, the last one stays.
        rentals.insert_or_assign(rental.id, rental);
    }
}

template <class Rental>
core::JsonNode WriteRentals(const std::map<int32_t, Rental>& rentals) {
    core::JsonNode list = core::JsonNode::array();
    // The map is walked in ascending id order, so the list written may be ordered differently from
    // the one read.
    for (const auto& [id, rental] : rentals)
        list.push_back(rental.ToDictionary());
    return list;
}

// A value as the server's runtime prints it: a whole number without a fraction.
std::string TextOf(const core::JsonNode& value) {
    switch (value.type()) {
        case core::JsonNode::value_t::string:
            return value.get<std::string>();
        case core::JsonNode::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case core::JsonNode::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case core::JsonNode::value_t::number_float:
            // A level stored as 3.0 becomes "3" here, so ParseModules can still read it as an
            // integer.
            return core::ToInvariantString(value.get<double>());
        case core::JsonNode::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        default:
            return CollectionExtensions::ToJsonString(value);
    }
}

int32_t CeilingToInt(float value) {
    // Rounding up makes 0.2 seconds count as 1, so a countdown does not show 0 while time is left.
    return core::TruncateToInt32(std::ceil(static_cast<double>(value)));
}

}  // namespace

VehicleUpgrades::VehicleUpgrades(const VehicleInfo& info, std::optional<ModuleLevelMap> levels,
                                 ModuleType awaited, double readyTime, int32_t camouflageId, int32_t decalId)
    : vehicleId(info.Id()) {
    Init(std::move(levels), awaited, readyTime, camouflageId, decalId);
}

VehicleUpgrades::VehicleUpgrades(int32_t vehicleId, int32_t battlesCount,
                                 std::optional<ModuleLevelMap> levels, ModuleType awaited, double readyTime,
                                 int32_t camouflageId, int32_t decalId)
    : vehicleId(vehicleId), battlesCount(battlesCount) {
    Init(std::move(levels), awaited, readyTime, camouflageId, decalId);
}

void VehicleUpgrades::Init(std::optional<ModuleLevelMap> levels, ModuleType awaited, double readyTime,
                           int32_t camouflage, int32_t decal) {
    // Without levels all five modules start at 0. An empty map that was passed in stays empty;
    // GetModuleLevel reads 0 in both cases, but ToDictionary then writes no levels.
    moduleLevels = levels ? std::move(*levels)
                          : ModuleLevelMap{{ModuleType::Reloader, 0},
                                           {ModuleType::Armor, 0},
                                           {ModuleType::Cannon, 0},
                                           {ModuleType::Engine, 0},
                                           {ModuleType::Tracks, 0}};
    awaitedModule = awaited;
    moduleReadyTime = readyTime;
    // The ids are stored unchecked, since FromDictionary fills the owned lists only after
    // construction. CamouflageId and DecalId check ownership when they are read.
    camouflageId = camouflage;
    decalId = decal;
}

VehicleUpgrades VehicleUpgrades::FromDictionary(const core::JsonNode* record, int32_t keyId) {
    static const core::JsonNode emptyRecord = core::JsonNode::object();
    // A null record reads like an empty object, giving default values and the vehicle id from
    // keyId.
    JsonPrefs prefs = JsonView(record ? *record : emptyRecord);
    // Missing or unknown text gives None, which means that nothing is on its way.
    ModuleType awaited =
        engine::EnumParse<ModuleType>(prefs.ValueString("awaitedModule", "None")).value_or(ModuleType::None);
    // The test is for presence, not for a non-zero value, so a tankId of 0 in the record is kept
    // and does not give way to keyId.
    const int32_t vehicleId = prefs.Contains("tankId") ? prefs.ValueInt("tankId") : keyId;
    VehicleUpgrades upgrades(vehicleId, prefs.ValueInt("battlesCount"),
                             ParseModules(&prefs.ValueObjectDict("moduleLevels")), awaited,
                             prefs.ValueDouble("moduleReadyTime"), prefs.ValueInt("camouflageId"),
                             prefs.ValueInt("decalId"));
    ReadRentals(prefs, "ownedCamouflages", upgrades.ownedCamouflages);
    ReadRentals(prefs, "ownedDecals", upgrades.ownedDecals);
    upgrades.ownedDecorations =
        PurchasedDecoration::GetDictionaryFromList(prefs.ValueObjectList("ownedDecorations"));
    if (prefs.Contains("crew/crewId")) {
        // The id is read as text and assigned only if it parses, so a malformed one leaves crewID
        // at its initial value.
        if (auto crewId = core::ParseInt32(prefs.ValueString("crew/crewId")))
            upgrades.crewID = *crewId;
    }
    return upgrades;
}

std::optional<VehicleUpgrades::ModuleLevelMap> VehicleUpgrades::ParseModules(const core::JsonNode* levels) {
    // No object at all gives nullopt, which makes Init fill in zeros. An object without a usable
    // entry gives an empty map instead.
    if (levels == nullptr || !levels->is_object())
        return std::nullopt;
    ModuleLevelMap parsed;
    for (const auto& [name, value] : levels->items()) {
        auto type = core::ParseEnumText<ModuleType>(name, true);
        std::string text = TextOf(value);
        auto level = core::ParseInt32(text);
        // An entry needs a known module name and an integer level. A bad one is logged and skipped
        // while the rest are kept, so one wrong entry does not lose the others.
        if (type && !engine::FindEnumName(*type).empty() && level) {
            parsed[*type] = *level;
            continue;
        }
        engine::Debug::LogWarning("Can't parse module level: " + name + " - " + text);
    }
    return parsed;
}

core::JsonNode VehicleUpgrades::ToDictionary() const {
    core::JsonNode dictionary = core::JsonNode::object();
    dictionary["tankId"] = vehicleId;
    dictionary["awaitedModule"] = engine::EnumName(awaitedModule);
    // This is the raw stored time, without the offset that ModuleReadyTime adds, so it can be read
    // back unchanged.
    dictionary["moduleReadyTime"] = moduleReadyTime;
    // The accessors are used here, so a selected camouflage or decal that is not owned is written
    // as 0.
    dictionary["camouflageId"] = CamouflageId();
    dictionary["decalId"] = DecalId();
    dictionary["battlesCount"] = battlesCount;
    dictionary["ownedCamouflages"] = WriteRentals(ownedCamouflages);
    dictionary["ownedDecals"] = WriteRentals(ownedDecals);
    core::JsonNode levels = core::JsonNode::object();
    for (const auto& [type, level] : moduleLevels)
        levels[engine::EnumName(type)] = level;
    dictionary["moduleLevels"] = std::move(levels);
    return dictionary;
}

double VehicleUpgrades::ModuleReadyTime() const {
    // A stored time of practically 0 stays 0; adding the offset would turn it into a real-looking
    // moment.
    if (std::abs(moduleReadyTime) < 0.000001)
        return 0;
    return moduleReadyTime + GameData::TIME_BUGFIX_1970_SECONDS;
}

int64_t VehicleUpgrades::ModuleReadyTimeCeiling() const {
    return core::TruncateToInt64(std::ceil(ModuleReadyTime()));
}

float VehicleUpgrades::ModuleDeliveryRemainingTimeInSecondsFloat() const {
    // The difference is taken before narrowing to float. A float keeps about seven digits, too few
    // for a present-day time stamp in seconds, while the remaining time fits well. The result is
    // negative once the ready time has passed.
    return core::ToSingle(moduleReadyTime - GameData::CurrentTimeStamp());
}

int32_t VehicleUpgrades::ModuleDeliveryRemainingTimeInSecondsCeilingInt() const {
    return CeilingToInt(ModuleDeliveryRemainingTimeInSecondsFloat());
}

float VehicleUpgrades::ModuleDeliveryRemainingTimeInMinutes() const {
    return ModuleDeliveryRemainingTimeInSecondsFloat() / 60;
}

int32_t VehicleUpgrades::AwaitedModuleLevel() const {
    return GetModuleLevel(awaitedModule);
}

float VehicleUpgrades::AwaitedModuleDeliveryProgress() const {
    // The current level is also the index of the delivery time for the next one, so a module at
    // level 0 uses entry 0.
    const int32_t step = AwaitedModuleLevel();
    // A table that is not loaded, or a level outside it, gives 0.
    if (!GameData::moduleInventionTimes || step < 0 ||
        static_cast<std::size_t>(step) >= GameData::moduleInventionTimes->size())
        return 0;
    const float minutes = (*GameData::moduleInventionTimes)[step];
    // This is the share of time still left, so it falls as the delivery advances: 30 minutes left
    // of 120 give 0.25. The test for a positive time avoids dividing by zero.
    return minutes > 0 ? ModuleDeliveryRemainingTimeInMinutes() / minutes : 0;
}

bool VehicleUpgrades::IsWaitingForAnyModule() const {
    // Both conditions matter: awaitedModule may still be set after the ready time has passed, and
    // then the wait counts as over.
    return awaitedModule != ModuleType::None && ModuleDeliveryRemainingTimeInSecondsFloat() > 0;
}

bool VehicleUpgrades::IsWaitingForNeededModule(ModuleType type) const {
    return type == awaitedModule && ModuleDeliveryRemainingTimeInSecondsFloat() > 0;
}

std::string VehicleUpgrades::GetRemainingTimeString() const {
    if (!IsWaitingForAnyModule())
        return {};
    int64_t seconds = ModuleDeliveryRemainingTimeInSecondsCeilingInt();
    // The game clock moves in whole-second steps and starts from the server's whole second, so it reads up
    // to a second or two behind the server that fixed the ready time: a delivery never has more time left
    // than it takes.
    const int32_t step = AwaitedModuleLevel();
    if (GameData::moduleInventionTimes && step >= 0 &&
        static_cast<std::size_t>(step) < GameData::moduleInventionTimes->size()) {
        // With a delivery time of 2 minutes, a reading of 121 seconds is cut to 120, while 90
        // stays 90. An entry of 0 sets no limit.
        const double minutes = (*GameData::moduleInventionTimes)[step];
        if (minutes > 0)
            seconds = std::min(seconds, core::TruncateToInt64(std::ceil(minutes * 60)));
    }
    return Clock::GetTimerString(seconds, false);
}

ProfileInfo::Price VehicleUpgrades::GetQuickDeliveryPrice() const {
    if (!IsWaitingForAnyModule())
        return ProfileInfo::Price::Gold(0);
    // The price depends on the minutes left, so it is worked out anew on each call.
    return ProfileInfo::Price::Gold(GameData::GetQuickDeliveryPrice(ModuleDeliveryRemainingTimeInMinutes()));
}

bool VehicleUpgrades::IsModuleUpgradedMaximally(ModuleType type) const {
    auto info = GameData::vehicleInfos->find(vehicleId);
    // A vehicle missing from the catalogue counts as fully upgraded, and so does a module type
    // without a limit, so no upgrade is offered for them. An empty gain list has limit 0, which
    // level 0 already meets.
    if (info == GameData::vehicleInfos->end())
        return true;
    auto maxLevel = info->second.moduleUpgradesMaxLevel.find(type);
    return maxLevel == info->second.moduleUpgradesMaxLevel.end() || GetModuleLevel(type) >= maxLevel->second;
}

bool VehicleUpgrades::IsAnyModuleCanBePurchasedOrDelivered() const {
    for (ModuleType type : allModuleTypes) {
        // Only levels are compared, so a module on its way still counts while its level is below
        // the limit.
        if (type != ModuleType::None && !IsModuleUpgradedMaximally(type))
            return true;
    }
    return false;
}

int32_t VehicleUpgrades::GetModuleLevel(ModuleType type) const {
    if (type == ModuleType::None)
        return 0;
    auto level = moduleLevels.find(type);
    // A module missing from the map counts as level 0, so callers need not check for it.
    return level == moduleLevels.end() ? 0 : level->second;
}

std::optional<VehicleUpgrades> VehicleUpgrades::GetFullModuleUpgrades(int32_t vehicleId) {
    auto info = GameData::vehicleInfos->find(vehicleId);
    if (info == GameData::vehicleInfos->end())
        return std::nullopt;
    // The catalogue's limits are passed as the levels, so each module stands at its maximum and
    // nothing is awaited. The result is a separate object and is not added to the profile.
    return VehicleUpgrades(info->second, info->second.moduleUpgradesMaxLevel, ModuleType::None, 0, 0, 0);
}

int32_t VehicleUpgrades::PurchasedUpgradesCount() {
    int32_t count = 0;
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades) {
        for (ModuleType type : allModuleTypes)
            count += upgrades->GetModuleLevel(type);
    }
    return count;
}

int32_t VehicleUpgrades::PurchasedDecorationsCount() {
    int32_t count = 0;
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades)
        count += static_cast<int32_t>(upgrades->ownedCamouflages.size() + upgrades->ownedDecals.size());
    return count;
}

int32_t VehicleUpgrades::CamouflageId() const {
    // The stored selection is left alone, so it shows again if that camouflage is owned later.
    return ownedCamouflages.contains(camouflageId) ? camouflageId : 0;
}

int32_t VehicleUpgrades::DecalId() const {
    return ownedDecals.contains(decalId) ? decalId : 0;
}

PurchasedPattern* VehicleUpgrades::GetPurchasedBodykit(ShopItemType kind, int32_t id) {
    if (kind == ShopItemType::Decal) {
        auto decal = ownedDecals.find(id);
        // The pointer leads into the map, so changes through it alter the stored rental. It stays
        // valid when other entries are added, but not once this one is erased.
        return decal == ownedDecals.end() ? nullptr : &decal->second;
    }
    if (kind == ShopItemType::Pattern) {
        auto camouflage = ownedCamouflages.find(id);
        return camouflage == ownedCamouflages.end() ? nullptr : &camouflage->second;
    }
    return nullptr;
}

void VehicleUpgrades::SetCamouflageById(int32_t id) {
    camouflageId = id;
    // An id below 1 only changes the selection. A camouflage already owned keeps its entry, which
    // a fresh one from the catalogue would otherwise replace.
    if (id < 1 || ownedCamouflages.contains(id))
        return;
    auto camouflage = GameData::patternInfos->find(id);
    // An id unknown to the catalogue is not added, so CamouflageId goes on giving 0 for it.
    if (camouflage != GameData::patternInfos->end())
        ownedCamouflages.insert_or_assign(id, camouflage->second.ToPurchased());
}

void VehicleUpgrades::SetDecalById(int32_t id) {
    decalId = id;
    // Only negative ids stop here; id 0 goes on to the catalogue and is added if there is an entry
    // for it.
    if (id < 0 || ownedDecals.contains(id))
        return;
    auto decal = GameData::decalInfos->find(id);
    if (decal != GameData::decalInfos->end())
        ownedDecals.insert_or_assign(id, decal->second.ToPurchased());
}

void VehicleUpgrades::SetDecorationsById(const std::vector<int32_t>& ids) {
    // The container is created even when ids is empty, so after this call it is present in any
    // case.
    if (!ownedDecorations)
        ownedDecorations.emplace();
    // Ids are added to those already owned and nothing is removed. Ids below 1 are skipped, so 0
    // and 4 add only 4, and an id already present gets a new entry.
    for (int32_t id : ids) {
        if (id >= 1)
            ownedDecorations->insert_or_assign(id, PurchasedDecoration(id, true));
    }
}
