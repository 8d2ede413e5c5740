#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/core/time/Timer.h"
#include "game/hud/buttons/BattleConsumableButton.h"

// A consumable button that doubles as a small aiming stick for a consumable thrown along an arc: a tap
// uses it at once, a hold past 0.15 s shows the ring and aims by the touch's offset from its centre.
class BattleConsumableButtonJ : public BattleConsumableButton {
public:
    static constexpr float AIM_DELAY = 0.15F;
    static constexpr float DEAD_ZONE = 0.25F;
    static constexpr float RING_ALPHA = 0.75F;

    engine::Ref<engine::ui::Sprite> sprBoundingJoystick;

    engine::Vector2 Axis() const { return axis; }
    bool JoystickPressed() const { return joystickPressed; }
    // The slot's consumable is thrown along an arc, so the button aims it.
    bool Aimed() const { return data && data->NeedRay; }

    void Init(int32_t id, int32_t btnIndex) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnInputSourceUpdate() override;

private:
    void OnDown();
    void OnRelease();
    void SetRingAlpha(float alpha);
    void Write(const char* element, bool value) const;

    Halvo::Timer::Timer timer{AIM_DELAY};
    engine::Vector3 extentsJoystick{200, 200, 0};
    engine::Vector2 axis;
    bool joystickPressed = false;
};
