#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "game/battle/base/DecorData.h"
#include "game/core/tools/Hook.h"
#include "game/data/DecorationsData.h"

class JsonPrefs;

namespace HV::Bots {

struct Chances {
    std::int32_t id = 0;
    std::int32_t chance = 0;
};

struct CrewChances : Chances {
    // Read values below 2 count as 1.
    std::int32_t minLevel = 1;
    std::int32_t maxLevel = 0;
};

struct Upgrades {
    std::int32_t minPercent = 0;
    std::int32_t maxPercent = 0;
};

struct TurretRotation {
    float min = 0;
    float max = 0;
    bool canRotate = false;
    bool limitRotation = false;

    // Symmetric limits around the front from the largest angle in degrees.
    static TurretRotation FromMaxAngle(std::int32_t angle);
};

// The loadout of one bot personality from the server's options, with the random draws made from it. A draw
// from an empty list, or of an id the catalogue lacks, gives no item with an error line.
class BotBehaviourType {
public:
    using DecorationsType = DecorationsData::DecorationsType;
    using DecorationsTarget = DecorationsData::DecorationsTarget;
    // A decoration of the catalogue: its id and type.
    using DecorationEntry = std::pair<std::int32_t, DecorationsType>;

    // The group names, in the order of the personalities they serve.
    static constexpr std::array<std::string_view, 3> BotTypes{"targetBot", "fighterBot", "agressorBot"};

    bool useCamouflages = false;
    bool useDecals = false;
    bool useConsumables = false;
    bool useCrews = false;
    bool useDecorations = false;
    // Seconds between two uses of the bot's consumables.
    std::int32_t periodOfUse = 0;
    std::vector<Chances> camouflages;
    std::vector<Chances> decals;
    // Id 0 stands for no consumable.
    std::vector<Chances> consumables;
    std::vector<CrewChances> crews;
    std::vector<Chances> decorations;
    std::int32_t respawnDelay = 0;
    Upgrades upgrades;
    TurretRotation turretRotation;

    BotBehaviourType() = default;
    // The group of that name under the view's current group; a list whose use flag is on and that is missing
    // reads as empty, with an error line.
    BotBehaviourType(std::string_view behaviourName, const JsonPrefs& options);

    // The ids, 0 when the use flag is off or the list gives nothing.
    std::int32_t GetCamouflageRandomId() const;
    std::int32_t GetDecalsRandomId() const;
    // Up to three different consumables, each at its largest number allowed in a battle.
    std::map<std::int32_t, std::int32_t> GetRandomConsumables() const;
    // The crew id with its level; crew 1 at level 1 with the use flag off, and 0 (no crew) when the draw
    // gives nothing, the crew is unknown or its level bounds leave no level.
    std::int32_t GetCrewsRandomId(std::int32_t& crewLevel) const;
    std::optional<DecorData> GetDecorDataWithRandomId(DecorationsTarget target, std::int32_t targetId) const;

    // The loadouts of the options' "BotSettings" section in the order of BotTypes, indexed by personality;
    // empty when the options hold none for this title.
    static const std::vector<BotBehaviourType>& Records();

    // The catalogue's decorations for one vehicle or crew. Absent answer: none, as no decoration catalogue
    // names its targets yet.
    static inline core::Hook<std::vector<DecorationEntry>(DecorationsTarget target, std::int32_t targetId)>
        filteredDecorations{"HV::Bots::BotBehaviourType::filteredDecorations",
                            [](DecorationsTarget, std::int32_t) { return std::vector<DecorationEntry>(); }};
};

}  // namespace HV::Bots
