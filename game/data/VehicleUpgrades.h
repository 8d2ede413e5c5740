#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedDecoration.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/fwd.h"

// The owned state of one vehicle as the profile keeps it. Times are on the game clock's scale (from 1971).
class VehicleUpgrades {
public:
    using ModuleLevelMap = std::map<ModuleType, int32_t>;

    int32_t vehicleId = 0;
    int32_t battlesCount = 0;
    // The module type whose upgrade is on its way; None when nothing is.
    ModuleType awaitedModule = ModuleType::None;
    // -1 when no crew is installed.
    int32_t crewID = -1;
    double moduleReadyTime = 0;
    // As stored; CamouflageId and DecalId tell what is really installed.
    int32_t camouflageId = 0;
    int32_t decalId = 0;
    std::map<int32_t, PurchasedPattern> ownedCamouflages;
    std::map<int32_t, PurchasedDecal> ownedDecals;
    ModuleLevelMap moduleLevels;
    std::optional<std::map<int32_t, PurchasedDecoration>> ownedDecorations;

    // Without levels every module type starts at level 0.
    VehicleUpgrades(const VehicleInfo& info, std::optional<ModuleLevelMap> levels, ModuleType awaited,
                    double readyTime, int32_t camouflageId, int32_t decalId);
    VehicleUpgrades(int32_t vehicleId, int32_t battlesCount, std::optional<ModuleLevelMap> levels,
                    ModuleType awaited, double readyTime, int32_t camouflageId, int32_t decalId);

    // One vehicle record of the profile's "Tanks"; none reads as an empty record. A record that names no
    // "tankId" (a vehicle the server has just given) is the vehicle of its key, `keyId`.
    static VehicleUpgrades FromDictionary(const core::JsonNode* record, int32_t keyId = 0);
    // The entries whose name is a module type and whose value an integer; none for no object.
    static std::optional<ModuleLevelMap> ParseModules(const core::JsonNode* levels);
    // The form the battle start report sends; decorations and the crew are not written.
    core::JsonNode ToDictionary() const;

    // The arrival as Unix seconds; 0 when nothing is awaited.
    double ModuleReadyTime() const;
    int64_t ModuleReadyTimeCeiling() const;
    // Negative once the time has passed.
    float ModuleDeliveryRemainingTimeInSecondsFloat() const;
    int32_t ModuleDeliveryRemainingTimeInSecondsCeilingInt() const;
    float ModuleDeliveryRemainingTimeInMinutes() const;
    // The level before the upgrade that is on its way; 0 when nothing is.
    int32_t AwaitedModuleLevel() const;
    // The share of the delivery still to run: 1 when it starts, 0 on arrival, and 0 when the delivery
    // table has no time for the step.
    float AwaitedModuleDeliveryProgress() const;
    bool IsWaitingForAnyModule() const;
    bool IsWaitingForNeededModule(ModuleType type) const;
    // Empty unless waiting.
    std::string GetRemainingTimeString() const;
    // Gold for hastening the delivery; 0 unless waiting.
    ProfileInfo::Price GetQuickDeliveryPrice() const;
    // A vehicle missing from the catalogue has nothing left to upgrade.
    bool IsModuleUpgradedMaximally(ModuleType type) const;
    // A type the level map lacks is at level 0.
    bool IsAnyModuleCanBePurchasedOrDelivered() const;

    const ModuleLevelMap& ModuleLevels() const { return moduleLevels; }
    // 0 for None and for a type without a level.
    int32_t GetModuleLevel(ModuleType type) const;
    void SetModuleLevel(ModuleType type, int32_t level) { moduleLevels[type] = level; }
    // Every module at its catalogue maximum; none for a vehicle missing from the catalogue.
    static std::optional<VehicleUpgrades> GetFullModuleUpgrades(int32_t vehicleId);
    // Over all owned vehicles: the sum of the module levels, and the number of rented camouflages and decals.
    static int32_t PurchasedUpgradesCount();
    static int32_t PurchasedDecorationsCount();

    std::map<int32_t, PurchasedPattern>& OwnedCamouflages() { return ownedCamouflages; }
    const std::map<int32_t, PurchasedPattern>& OwnedCamouflages() const { return ownedCamouflages; }
    std::map<int32_t, PurchasedDecal>& OwnedDecals() { return ownedDecals; }
    const std::map<int32_t, PurchasedDecal>& OwnedDecals() const { return ownedDecals; }
    // The installed id when it is rented, else 0.
    int32_t CamouflageId() const;
    int32_t DecalId() const;
    // The rental of a Pattern or a Decal; null for other kinds and for what is not rented.
    PurchasedPattern* GetPurchasedBodykit(ShopItemType kind, int32_t id);
    // Installs the id; one that is not rented starts a rental of its catalogue entry (camouflages from 1,
    // decals from 0), and an id the catalogue lacks rents nothing.
    void SetCamouflageById(int32_t id);
    void SetDecalById(int32_t id);
    // Installs every id of 1 or more, replacing its record; other records stay.
    void SetDecorationsById(const std::vector<int32_t>& ids);

private:
    void Init(std::optional<ModuleLevelMap> levels, ModuleType awaited, double readyTime, int32_t camouflage,
              int32_t decal);
};
