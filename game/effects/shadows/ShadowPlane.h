#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/core/tools/BitMemo.h"
#include "game/core/tools/Hook.h"

// A shadow quad under its parent (a vehicle) that sticks to the ground below it. Only the lower graphics
// levels draw it, and the hangar when the hangar asks for it.
class ShadowPlane : public engine::Script {
public:
    static constexpr int SHADOW_PLANE_MAX_QUALITY_LEVEL = 3;
    // Degrees the quad may lean from its parent; a steeper ground keeps the last lean.
    static constexpr float MAX_ANGLE = 5.0F;

    // Whether the hangar wants the shadow plane at every graphics level.
    static inline core::Hook<bool()> hangarAsksShadowPlane{"ShadowPlane::hangarAsksShadowPlane"};

    float correctHeight = 0.05F;
    int ShadowLayer = 0;

    static bool IsRequired();

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // The plane's turn is worked out from its parent's turn, the ground's normal under it and its own turn
    // before, and comes to the same while none of them moved, as in a frame without a fixed step.
    struct TurnInputs {
        engine::Quaternion parent;
        engine::Vector3 normal;
        engine::Quaternion before;
    };
    void Turn(const engine::Vector3& normal);

    bool checked_ = false;
    engine::Vector3 start;
    engine::Vector3 end;
    // The local turn it came to.
    BitMemo<TurnInputs, engine::Quaternion> turn_;
    // The tilt onto the ground, kept by the normal: the sea's is the same at every frame.
    BitMemo<engine::Vector3, engine::Quaternion> tilt_;
};
