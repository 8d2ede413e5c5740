/*
 * Moves, wiggles and fades the pictures of a splash screen, with one script for each effect. Each
 * script notes a starting state when it is enabled or started, then in Update works out its value
 * from the engine clock rather than adding up steps, so the tick length does not change the path.
 * The scripts share no state with one another. Their tunable values come in through Fields.
 */
#include "game/net/loading/SplashDecorations.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(MYVFX_splashScreenMover, "MYVFX_splashScreenMover");
ENGINE_REGISTER_COMPONENT(NR_Splash_Logo_Wiggle, "NR_Splash_Logo_Wiggle");
ENGINE_REGISTER_COMPONENT(MYVFX_ShaderIntro, "MYVFX_ShaderIntro");

void MYVFX_splashScreenMover::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("basicPosition", basicPosition);
    f("move", move);
    f("axis", axis);
    f("power", power);
}

void MYVFX_splashScreenMover::OnEnable() {
    // The centre of the sway is copied here, so a change to basicPosition shows only after the
    // next enabling.
    P = basicPosition;
}

void MYVFX_splashScreenMover::Update() {
    const float angle = engine::Time::time() * speed;
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    // x and y follow the sine and z the cosine: at angle 0 the picture stands at its centre in x
    // and y but a full move.z away in z.
    pos = engine::Vector3(P.x + sine * move.x, P.y + sine * move.y, P.z + cosine * move.z);
    transform()->SetLocalPosition(pos);
    rot = engine::Vector3(axis.x * sine, axis.y * cosine, axis.z * sine);
    transform()->SetLocalRotation(engine::Quaternion(rot.x, rot.y, rot.z, power));
}

void NR_Splash_Logo_Wiggle::Fields(engine::FieldVisitor& f) {
    f("curve", curve);
    f("distance", distance);
    f("speed", speed);
}

void NR_Splash_Logo_Wiggle::Start() {
    startPos = transform()->localPosition();
    PickTarget();
}

void NR_Splash_Logo_Wiggle::PickTarget() {
    // A look only: the presentation's generator, so a splash never shifts what the game draws.
    const auto spread = [](float reach) {
        // Maps a draw from 0 to 1 onto -reach to reach: a draw of 0.75 with a reach of 20 gives
        // 10.
        return static_cast<float>(MiscTools::presentationRandom->NextDouble() * 2 - 1) * reach;
    };
    const float x = spread(distance.x);
    const float y = spread(distance.y);
    const float z = spread(distance.z);
    toPos = startPos + engine::Vector3(x, y, z);
    timeStart = engine::Time::time();
}

void NR_Splash_Logo_Wiggle::Update() {
    const float t = (engine::Time::time() - timeStart) / speed;
    // The finished swing's tick only picks the next point; the logo moves again on the following
    // Update. startPos is left as Start took it, so the swings do not drift.
    if (t > 1) {
        PickTarget();
        return;
    }
    // The half is chosen by t but the weight comes from the curve. With a straight curve, t = 0.25
    // gives weight 0.5 on the way out and t = 0.75 gives 0.5 on the way back. A curve passing
    // through 0.5 at t = 0.5 turns at the point without a jump.
    const float a = curve.Evaluate(t);
    transform()->SetLocalPosition(t < 0.5F ? engine::Vector3::Lerp(startPos, toPos, 2 * a)
                                           : engine::Vector3::Lerp(toPos, startPos, (a - 0.5F) * 2));
}

void MYVFX_ShaderIntro::Fields(engine::FieldVisitor& f) {
    f("shaderVariable", shaderVariable);
    f("startValue", startValue);
    f("endValue", endValue);
    f("duration", duration);
}

void MYVFX_ShaderIntro::OnEnable() {
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
        material = renderer->OwnMaterial();
    count = 0;
    // Holds the moment of enabling, so enabling the picture again replays the intro.
    currentTime = engine::Time::time();
}

void MYVFX_ShaderIntro::Update() {
    // The elapsed share of the duration: 1 second of 2 gives 0.5.
    count = (engine::Time::time() - currentTime) / static_cast<float>(duration);
    lrp = count < endValue ? engine::Mathf::Lerp(startValue, endValue, engine::Mathf::Clamp01(count))
                           : endValue;
    if (engine::Material* own = material.get())
        own->SetFloat(shaderVariable, lrp);
}
