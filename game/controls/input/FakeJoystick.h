#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"

// The animal title's decorative movement stick: it hides the real stick's sprites while enabled and moves
// its own knob after the local vehicle's movement input, back to the centre when there is none.
class FakeJoystick : public engine::Script {
public:
    // The knob's farthest distance from the centre, in local units.
    static constexpr float KNOB_REACH = 165;

    std::vector<engine::Ref<engine::ui::Sprite>> realSprites;
    engine::Ref<engine::Transform> stick;
    // Local units a second.
    float speed = 1;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetRealAlpha(float alpha);
};
