/*
 * Polls one renderer every frame and plays a particle system when it goes from disabled to
 * enabled, with flag remembering the disabled state between frames.
 */
#include "game/battle/props/CV_Respawn_Test.h"

#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(CV_Respawn_Test, "CV_Respawn_Test");

void CV_Respawn_Test::Start() {
    _ps = gameObject()->GetComponent<engine::ParticleSystem>();
}

void CV_Respawn_Test::Update() {
    const engine::Renderer* body = BodyRenderer.get();
    if (body == nullptr)
        return;
    if (!body->enabled()) {
        flag = 1;
        return;
    }
    if (flag != 1)
        return;
    // Cleared before playing, so the frames that follow stop at the check above.
    flag = 0;
    if (engine::ParticleSystem* effect = _ps.get())
        effect->Play();
}

void CV_Respawn_Test::Fields(engine::FieldVisitor& f) {
    f("BodyRenderer", BodyRenderer);
}
