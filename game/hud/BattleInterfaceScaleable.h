#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

class BattleInterfaceAgent;
class BattleInterfacePrefabHolder;

// One control of the layout editor's copy while it is selected: a two-finger pinch anywhere on the screen
// scales it, between half and twice its size, and holds it where it stood; a move or a pinch marks the
// copy modified.
class BattleInterfaceScaleable : public engine::Script {
public:
    static constexpr float MAX_SIZE = 2;
    static constexpr float MIN_SIZE = 0.5F;

    engine::Ref<engine::ui::ToggleButton> btnToggleable;
    engine::Ref<BattleInterfacePrefabHolder> battleInterfacePrefabHolder;
    bool isScaling = false;
    float diffScale = 1;
    float startLength = 0;
    float lastLength = 0;
    engine::Vector3 tempPos;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<BattleInterfaceAgent> agent;
};
