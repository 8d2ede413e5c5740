#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"

// The hexagon pattern of the naval title's shield: it grows in along the start curves when the shield goes
// up and fades out along the end curves, from wherever it had got to, when it goes down.
class ShieldHexagonalAnimator : public engine::Script {
public:
    // Editor-set: the object whose material is animated and the shader properties it animates.
    engine::Ref<engine::GameObject> ShieldObj;
    float DurationAnimation = 1;
    std::string HexSize = "variables name";
    float MultiplyHexSize = 1;
    engine::AnimationCurve StartSizeCurve;
    engine::AnimationCurve EndSizeCurve;
    std::string LineHexOpacity = "variables name";
    float MultiplyLineHexOpacity = 1;
    engine::AnimationCurve StartOpacityCurve;
    engine::AnimationCurve EndOpacityCurve;

    bool ShieldActivate = false;
    engine::Ref<engine::Material> mat;
    // Seconds into the animation.
    float counter = 0;
    int HexSizeId = 0;
    int LineHexOpacityId = 0;

    void SetActivity(bool active) { ShieldActivate = active; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Apply(const engine::AnimationCurve& size, const engine::AnimationCurve& opacity);
};
