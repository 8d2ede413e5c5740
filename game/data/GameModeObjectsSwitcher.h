#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/data/GameData.h"

// Shows, in any scene, only the objects of the current game mode.
class GameModeObjectsSwitcher : public engine::Script {
public:
    // The objects of one game mode.
    struct DummyClass {
        GameData::GameMode gameMode = GameData::GameMode::Unknown;
        std::vector<engine::Ref<engine::GameObject>> list;

        void Fields(engine::FieldVisitor& f);
    };

    std::vector<DummyClass> objects;

    void UpdateObjects();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnGameModeChanged(EventInfo_SimpleEvent&);
};
