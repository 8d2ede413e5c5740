#pragma once

#include <cstdint>

#include "engine/object/Script.h"
#include "game/core/json/fwd.h"
#include "game/core/tasks/InstanceSlot.h"

// The crews of the titles that have them, for the whole process; made with the project context. The
// catalogue it reads is kept in GameData, where the owned crews and the battle find it.
class CrewManager : public engine::Script {
public:
    static constexpr core::InstanceSlot<CrewManager> instance{};

    // Reads and removes "crews" of the options' "TanksData": the definitions and the speed-up tables.
    void FromJsonToPropertyData(core::JsonNode& tanksData);
    // The lengths of the owned crews' gain tables, empty slots included.
    int32_t CrewGainsCount() const;

    void Awake() override;
    void OnDestroy() override;

private:
    static void ReadDefinitions(const core::JsonNode& crews);
    static void ReadSpeedupTables(const core::JsonNode& crews);
};
