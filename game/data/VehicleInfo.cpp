/*
 * Turns one JSON record into a vehicle's catalogue entry and answers questions about its
 * ownership, names and label keys. The constructor does all the parsing, and a field the record
 * lacks falls back to a default. Ownership and locking are worked out on each call from
 * ProfileInfo, and prefab names from the id and the current game in GameData, so the answers
 * follow that shared state. Games outside the list in UseProperPrefabName get older prefab names
 * and a logged warning.
 */
#include "game/data/VehicleInfo.h"

#include <cctype>

#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/text/EnumText.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"

namespace {

// Each type listed here gets an entry in both upgrade maps, even when the record has no list for
// it. ModuleType::None is left out and so has no entry in either.
constexpr ModuleType upgradableModules[] = {ModuleType::Cannon, ModuleType::Reloader, ModuleType::Armor,
                                            ModuleType::Engine, ModuleType::Tracks};

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

VehicleInfo::TankType ReadTankType(const JsonPrefs& prefs) {
    auto type = core::ParseEnumText<VehicleInfo::TankType>(prefs.ValueString("tankType"), true);
    // Parsed text must also match a named enumerator. Anything else, such as "Tank" or a missing
    // field, gives Light.
    return type && !engine::FindEnumName(*type).empty() ? *type : VehicleInfo::TankType::Light;
}

void WarnLegacyName(std::string_view kind, const std::string& properName) {
    engine::Debug::LogWarning(
        core::Format("Using legacy {0} vehicle prefab name! Please rename it to '{1}'!", kind, properName));
}

}  // namespace

VehicleInfo::ModuleUpgrade VehicleInfo::ModuleUpgrade::FromDictionary(const core::JsonNode& dictionary) {
    JsonPrefs prefs = JsonView(dictionary);
    return {prefs.ValueFloat("primaryGain"), prefs.ValueFloat("secondaryGain")};
}

core::JsonNode VehicleInfo::ModuleUpgrade::ToDictionary() const {
    core::JsonNode dictionary = core::JsonNode::object();
    dictionary["primaryGain"] = primaryGain;
    dictionary["secondaryGain"] = secondaryGain;
    return dictionary;
}

VehicleInfo::VehicleInfo(const JsonPrefs& prefs) : EntityData(prefs) {
    vehicleName = prefs.ValueString("tankName");
    // Only a positive number sets the flag: 1 does, 0 and -2 do not.
    isIgnoringCritHits = prefs.ValueInt("ignoringCritHits") > 0;
    vehicleGroup = prefs.ValueInt("tankGroup");
    tankType = ReadTankType(prefs);
    // A vector keeps the order written here, which is not the numeric order of the enum:
    // RocketDamage is 6 but stands before Speed, which is 3. A parameter missing from the record
    // is still listed, with 0.
    baseParams = {
        {VehicleParameter::Armor, prefs.ValueFloat("baseArmor")},
        {VehicleParameter::Damage, prefs.ValueFloat("baseDamage")},
        {VehicleParameter::RocketDamage, prefs.ValueFloat("baseRocketDamage")},
        {VehicleParameter::Speed, prefs.ValueFloat("baseSpeed")},
        {VehicleParameter::RoF, prefs.ValueFloat("baseROF")},
        {VehicleParameter::IRCMRoF, prefs.ValueFloat("baseIrcmRof")},
    };
    // The key is the lower-case enumerator name plus a suffix, so Cannon reads "cannonUpgrades";
    // renaming an enumerator changes the key that is read.
    for (ModuleType type : upgradableModules) {
        std::vector<ModuleUpgrade> levels =
            FillModuleUpgrades(prefs, core::Format("{0}Upgrades", Lower(engine::EnumName(type))));
        // The size must be taken before the next line moves the list away.
        moduleUpgradesMaxLevel[type] = static_cast<int32_t>(levels.size());
        moduleUpgrades[type] = std::move(levels);
    }
}

std::vector<VehicleInfo::ModuleUpgrade> VehicleInfo::FillModuleUpgrades(const JsonPrefs& record,
                                                                        std::string_view key) {
    std::vector<ModuleUpgrade> levels;
    const core::JsonNode* list = record.ValueObjectList(key, nullptr);
    if (list == nullptr)
        return levels;
    for (const core::JsonNode& element : *list)
        levels.push_back(ModuleUpgrade::FromDictionary(element));
    return levels;
}

bool VehicleInfo::IsPurchased() const {
    // Having an upgrades entry is what counts as owning; the module levels in it may all be 0.
    return ProfileInfo::vehicleUpgrades->contains(id);
}

bool VehicleInfo::LockCondition() const {
    // The comparison is strict: with availability level 5, a player at level 4 is locked out and
    // one at level 5 is not.
    return ProfileInfo::Level() < availabilityLevel && !IsPurchased();
}

std::string VehicleInfo::HangarShopItemSprite() const {
    // The coming-soon sprite wins over the id. D2 pads to at least two digits, so 5 gives
    // "unit_05" and 123 gives "unit_123".
    return isComingSoon ? std::string(SPRITE_NAME_COMING_SOON) : core::Format("unit_{0:D2}", id);
}

std::string VehicleInfo::PrefabName() const {
    return core::Format("{0:D2}_{1}", id, GameData::InterfaceShortName());
}

std::string VehicleInfo::PrefabNameHangar() const {
    std::string properName = PrefabName() + "_" + PREFAB_SUFFIX_HANGAR;
    if (UseProperPrefabName())
        return properName;
    WarnLegacyName("hangar", properName);
    // The older scheme has no hangar name of its own, so the battle name is returned.
    // PrefabNameBattle logs its own warning too, so one call here leaves two lines in the log.
    return PrefabNameBattle();
}

std::string VehicleInfo::PrefabNameBattle() const {
    std::string properName = PrefabName() + "_" + PREFAB_SUFFIX_BATTLE;
    if (UseProperPrefabName())
        return properName;
    WarnLegacyName("battle", properName);
    return LegacyBattlePrefabName();
}

std::string VehicleInfo::PrefabNameBot() const {
    std::string properName = PrefabName() + "_" + PREFAB_SUFFIX_BOT;
    if (UseProperPrefabName())
        return properName;
    WarnLegacyName("bot", properName);
    // The older bot name is the padded id alone, such as "05".
    return core::Format("{0:D2}", id);
}

std::string VehicleInfo::LegacyBattlePrefabName() const {
    const char* format = GameData::IsGame(Game::OrbitLynx) ? "OL_{0:D2}_{1}_{2}" : "{0:D2}_{1}_{2}";
    // This name contains the record's tankName, so changing that text also changes which prefab is
    // asked for.
    return core::Format(format, id, GameData::CurrentVehicleTypeString(), vehicleName);
}

bool VehicleInfo::UseProperPrefabName() {
    return GameData::IsGame(Game::CinderVale | Game::Velmora | Game::GrimHammer | Game::SkyLancer |
                            Game::NovaRidge | Game::DeepReign | Game::BeastQuarrels | Game::JollyGrove |
                            Game::HoverLance | Game::RotorQuarrel);
}

std::string VehicleInfo::GetParameterLocKey(VehicleParameter parameter) {
    switch (parameter) {
        case VehicleParameter::Armor:
        case VehicleParameter::Damage:
        case VehicleParameter::Speed:
            // The enumerator name goes into the key, so Armor gives "ForArmorGain".
            return core::Format("For{0}Gain", parameter);
        case VehicleParameter::RoF:
        // Both rates of fire share one label. It is written out because the key has ROF in
        // capitals while the enumerators spell it RoF.
        case VehicleParameter::IRCMRoF:
            return "ForROFGain";
        case VehicleParameter::RocketDamage:
            return "ForDamageGain";
        case VehicleParameter::None:
        case VehicleParameter::Count:
            break;
    }
    // A value outside the enum also ends up here and gets the empty key.
    return {};
}
