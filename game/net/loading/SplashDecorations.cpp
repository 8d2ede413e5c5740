#include "game/net/loading/SplashDecorations.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(MYVFX_splashScreenMover, "MYVFX_splashScreenMover");

void MYVFX_splashScreenMover::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("basicPosition", basicPosition);
    f("move", move);
    f("axis", axis);
    f("power", power);
}

void MYVFX_splashScreenMover::OnEnable() {
    P = basicPosition;
}

void MYVFX_splashScreenMover::Update() {
    const float angle = engine::Time::time() * speed;
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    pos = engine::Vector3(P.x + sine * move.x, P.y + sine * move.y, P.z + cosine * move.z);
    transform()->SetLocalPosition(pos);
    rot = engine::Vector3(axis.x * sine, axis.y * cosine, axis.z * sine);
    transform()->SetLocalRotation(engine::Quaternion(rot.x, rot.y, rot.z, power));
}
