#pragma once

#include "engine/object/Script.h"
#include "game/appearance/DecorationsManager.h"
#include "game/core/tasks/InstanceSlot.h"

// The owner of the vehicles' decorations for the whole process; made with the project context in every title.
class AppearanceManager : public engine::Script {
public:
    static constexpr core::InstanceSlot<AppearanceManager> instance{};

    DecorationsManager decorationsManager;

    void Awake() override;
    void OnDestroy() override;
};
