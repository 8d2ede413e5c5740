#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

class BattleInterfaceAgent;

// Keeps the layout copy's controls of the other kind of screen hidden: touch-only controls on a device
// without touch, the others on a touch device.
class BattleInterfaceSwitchInterFaceButtons : public engine::Script {
public:
    std::vector<engine::Ref<BattleInterfaceAgent>> ObjectsForTouchIface;
    std::vector<engine::Ref<BattleInterfaceAgent>> ObjectsForNonTouchIface;

    static void HideShowObjects(const std::vector<engine::Ref<BattleInterfaceAgent>>& agents, bool isShow);

    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;
};

// Hides or destroys its object on the kind of screen it is not meant for.
class BattleInterfaceDestroySelfWhenNonTouchIface : public engine::Script {
public:
    enum class PropertyReaction : int32_t { Destroy = 0, Hide = 1, Any = 2 };
    enum class TargetPlatform : int32_t { None = 0, Touch = 1, NonTouch = 2 };

    PropertyReaction reaction = PropertyReaction::Destroy;
    TargetPlatform targetPlatform = TargetPlatform::Touch;

    static TargetPlatform CurrentPlatform();

    void Awake() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void React();
};
