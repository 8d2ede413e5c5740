#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class Material;
}

// Sways a splash picture around its basic place on sine and cosine paths; the rotation is the axis' swing
// with `power` as its w, left unnormalised as the pictures were tuned with it.
class MYVFX_splashScreenMover : public engine::Script {
public:
    float speed = 1;
    engine::Vector3 basicPosition;
    engine::Vector3 move{1, 1, 1};
    engine::Vector3 axis{0, 1, 0};
    engine::Vector3 P;
    engine::Vector3 pos;
    engine::Vector3 rot;
    float power = 1;

    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

// Swings a splash logo out to a random point near its place and back along a curve, a new point each swing.
class NR_Splash_Logo_Wiggle : public engine::Script {
public:
    engine::AnimationCurve curve;
    // How far the point may lie on each axis.
    engine::Vector3 distance;
    // Seconds per swing.
    float speed = 1;
    engine::Vector3 startPos;
    engine::Vector3 toPos;
    float timeStart = 0;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void PickTarget();
};

// Fades a splash picture in by a float of its own material running from `startValue` to `endValue` over
// `duration` seconds.
class MYVFX_ShaderIntro : public engine::Script {
public:
    engine::Ref<engine::Material> material;
    float count = 0;
    float currentTime = 0;
    float lrp = 0;
    std::string shaderVariable = "_Transp";
    float startValue = 0;
    float endValue = 1;
    int duration = 2;

    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
