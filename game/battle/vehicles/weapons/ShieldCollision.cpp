/*
 * Shows a hit on a shield as a burst of particles on the attacker's side and a wave passed to the
 * material through "_Vector". OnTakeDamage stores the direction, resets the progress and enables
 * the component; Update then advances the wave each frame and disables the component once it is
 * over, so nothing runs between hits.
 */
#include "game/battle/vehicles/weapons/ShieldCollision.h"

#include "engine/loop/Time.h"
#include "engine/math/Matrix4x4.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(ShieldCollision, "ShieldCollision");

int ShieldCollision::VectorId() {
    return engine::Shader::PropertyToID("_Vector");
}

void ShieldCollision::Start() {
    trans = transform();
    if (engine::ParticleSystem* system = sparkles.get())
        sparklesTransform = system->transform();
    // The wave is written to the renderer's own material, so other shields that share the original
    // don't ripple too.
    if (engine::MeshRenderer* renderer = rend.get())
        mat = renderer->OwnMaterial();
    SetEnabled(false);
}

void ShieldCollision::OnTakeDamage(engine::Vector3 attackPosition) {
    SetEnabled(true);
    const engine::Transform* self = transform();
    const engine::Vector3 direction = (attackPosition - self->position()).normalized();
    // MultiplyVector leaves out the shield's position, which suits a direction. With an unrotated,
    // unscaled shield, a hit from straight above gives (0, 1, 0), stored as (0, 1.5, 0); a
    // shieldSize of 2 puts the sparkle at y = 3. The zero in w restarts the wave even if an
    // earlier one is still running.
    const engine::Vector3 local = self->worldToLocalMatrix().MultiplyVector(direction);
    hitPoint = engine::Vector4(local.x, local.y + 0.5F, local.z, 0);
    if (engine::ParticleSystem* system = sparkles.get()) {
        system->transform()->SetLocalPosition(engine::Vector3(hitPoint.x, hitPoint.y, hitPoint.z) *
                                              shieldSize);
        system->Play();
    }
}

void ShieldCollision::Update() {
    // The test comes before the step, so the material still receives the final value. With speed 2
    // and frames of 0.3 s, w goes 0.6, then 1.2, and the next frame switches off.
    if (hitPoint.w >= 1) {
        SetEnabled(false);
        return;
    }
    hitPoint.w += engine::Time::deltaTime() * speed;
    if (engine::Material* material = mat.get())
        material->SetVector(VectorId(), hitPoint);
}

void ShieldCollision::Fields(engine::FieldVisitor& f) {
    f("rend", rend);
    f("speed", speed);
    f("shieldSize", shieldSize);
    f("sparkles", sparkles);
}
