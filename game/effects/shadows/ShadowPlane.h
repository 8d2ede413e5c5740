#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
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
    bool checked_ = false;
    engine::Vector3 start;
    engine::Vector3 end;
};
