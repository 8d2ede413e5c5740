/*
 * Keeps a quad lying on the ground below its parent, or destroys the quad's object on the first
 * frame when neither the graphics level nor the hangar calls for it. After that, Update casts a
 * ray down through the parent, puts the quad at the hit point and hands the ground's normal to
 * Turn. Turn joins the ground's tilt to the parent's heading and takes the result back if it leans
 * too far.
 */
#include "game/effects/shadows/ShadowPlane.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(ShadowPlane, "ShadowPlane");

namespace {

// With the parent at height 0.5 the ray runs from 1.5 down to -9.5, so ground slightly above the
// parent's origin is still found.
constexpr float PROBE_ABOVE = 1.0F;
constexpr float PROBE_BELOW = 10.0F;

}  // namespace

bool ShadowPlane::IsRequired() {
    return (GameData::IsHangarScene() && hangarAsksShadowPlane()) ||
           engine::QualitySettings::GetQualityLevel() <= SHADOW_PLANE_MAX_QUALITY_LEVEL;
}

void ShadowPlane::Fields(engine::FieldVisitor& f) {
    f("correctHeight", correctHeight);
    f("ShadowLayer", ShadowLayer);
}

void ShadowPlane::Update() {
    // The flag is set before the verdict, so a later change of graphics level neither removes nor
    // restores a plane.
    if (!checked_) {
        checked_ = true;
        const engine::Transform* owner = transform()->parent();
        const std::string name = owner ? owner->gameObject()->name() : gameObject()->name();
        if (!IsRequired()) {
            engine::Debug::Log("[ShadowPlane] " + name + " draws no shadow plane at graphics level " +
                               std::to_string(engine::QualitySettings::GetQualityLevel()));
            Destroy(gameObject());
            return;
        }
        engine::Debug::Log("[ShadowPlane] " + name + " draws a shadow plane at graphics level " +
                           std::to_string(engine::QualitySettings::GetQualityLevel()));
        // The battle's tally of what it drew counts the plane's frames.
        for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
            engine::RenderRecord::Mark(*renderer, engine::RenderKind::ShadowPlane);
    }
    engine::Transform* self = transform();
    const engine::Transform* parent = self->parent();
    if (!parent)
        return;
    const engine::Vector3 at = parent->position();
    start = at + engine::Vector3(0, PROBE_ABOVE, 0);
    end = at - engine::Vector3(0, PROBE_BELOW, 0);
    // On a miss the quad keeps its last position and rotation.
    engine::RaycastHit hit;
    // The cast's ray normalizes its direction: straight down, normalized once is normalized twice to the bit.
    if (!engine::Physics::Raycast(start, end - start, hit, engine::Vector3::Distance(start, end), ShadowLayer))
        return;
    // The lift goes along the world's up, not the normal: a hit at height 0 puts the quad at 0.05.
    self->SetPosition(hit.point + engine::Vector3(0, correctHeight, 0));
    Turn(hit.normal);
}

void ShadowPlane::Turn(const engine::Vector3& normal) {
    engine::Transform* self = transform();
    const engine::Transform* parent = self->parent();
    const TurnInputs inputs{parent->rotation(), normal, self->rotation()};
    // The quad's own rotation is among the inputs, so a turn made elsewhere misses the memo and is
    // worked out again.
    if (turn_.Holds(inputs)) {
        self->SetLocalRotation(turn_.result);
        return;
    }
    if (!tilt_.Holds(normal))
        tilt_.Keep(normal, engine::Quaternion::FromToRotation(engine::Vector3::up(), normal));
    // The heading is applied first and the tilt after it; the parent's pitch and roll are left
    // out.
    self->SetRotation(tilt_.result * engine::Quaternion::AngleAxis(inputs.parent.eulerY(), engine::Vector3::up()));
    // The new rotation must already be set here, because the lean is measured from the quad's own
    // up. Over 5 degrees, the earlier rotation returns.
    if (engine::Vector3::Angle(parent->up(), self->up()) > MAX_ANGLE)
        self->SetRotation(inputs.before);
    turn_.Keep(inputs, self->localRotation());
}
