#pragma once

#include "engine/base/Object.h"
#include "engine/object/Renderer.h"
#include "engine/object/Script.h"
#include "game/controls/input/IDeadZone.h"

// A battle screen element that the swipe area must not take touches from: it tells the joystick manager
// when it is switched on and off, and its renderer's screen rectangle is the dead zone.
class DeadZoneObjectChangeStateSender : public engine::Script, public IDeadZone {
public:
    engine::Rect GetDeadZone() override;

    engine::Ref<engine::Renderer> objRenderer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;
};
