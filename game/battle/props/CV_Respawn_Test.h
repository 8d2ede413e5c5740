#pragma once

#include <cstdint>

#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"

// Plays the object's particle effect each time the body shows again, that is after a respawn.
class CV_Respawn_Test : public engine::Script {
public:
    // Editor-set: the body's renderer.
    engine::Ref<engine::Renderer> BodyRenderer;
    int32_t flag = 0;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::ParticleSystem> _ps;
};
