#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "engine/scene/fwd.h"

// Small scripts of effect templates, map props and vehicle parts; each changes only its own object.

// Starts every state of the object's animation at a random phase, so that copies do not move in step.
class FX_AnimationRandom : public engine::Script {
public:
    void Start() override;

    engine::Ref<engine::Animation> anim;
};

// Moves the first animator of the object or its children on by a random part of a second.
class FX_AnimatorRandom : public engine::Script {
public:
    void Start() override;

    engine::Ref<engine::Animator> anim;
};

// Sets a bool of the object's animator each time it is enabled after its first frame.
class FX_AnimatorSwitcher : public engine::Script {
public:
    void Start() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::Animator> objAnimator;
    std::string animatorParametr;
};

// Shows its objects only while the battle camera is closer than `distance`.
class FX_DistanceActivator : public engine::Script {
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<engine::Ref<engine::GameObject>> obj;
    float distance = 0;
    bool cameraFlag = false;
    engine::Ref<engine::Transform> _cameraTransform;
};

// Makes a copy of each of its templates under itself, where the template places itself.
class FX_ObjectInstantiate : public engine::Script {
public:
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<engine::Ref<engine::Template>> obj;
};

// Sways like a hovering drone.
class FX_Quadrocopter_Hover : public engine::Script {
public:
    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    float height = 2;
    float speed = 1;
    float delay = -2;
    engine::Vector3 axis;
    float power = 1;
    engine::Vector3 P;
    engine::Vector3 rot;
    engine::Vector3 pos;
};

// Turns about its own axes by `speed` degrees a second.
class FX_TransformRotator : public engine::Script {
public:
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Vector3 speed;
};

class SpinningObject : public engine::Script {
public:
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Vector3 speed;
};

// Faces every camera that draws it, upside down, as the sprites it carries are drawn.
class LookCamera : public engine::Script {
public:
    void LateUpdate() override;
};

// Scrolls a texture of one of its renderer's own materials.
class TextureOffsetScroller : public engine::Script {
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Vector2 offsetSpeed{5, 0};
    engine::Ref<engine::MeshRenderer> renderer;
    std::string textureName = "_Illumination";
    int materialId = 0;
};

// Widens the bounds of its meshes while enabled, so that flat or swaying parts are not culled too early.
class BoundsCompensate : public engine::Script {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

    float sizeMultiplier = 1.1F;

private:
    void Apply(bool widen);
};

// Authored data of a mesh's widening; it does nothing itself.
class MeshBoundCorrector : public engine::Script {
public:
    void Fields(engine::FieldVisitor& f) override;

    float sizeMultiplier = 2;
    std::string mesh;
};

// Plays a sprite sheet on its renderer's material, left to right and top to bottom.
class Spritesheetplayer : public engine::Script {
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    int _uvTieX = 1;
    int _uvTieY = 1;
    int _fps = 10;
    bool Loop = false;
    engine::Vector2 _size;
    engine::Ref<engine::MeshRenderer> _myRenderer;
    int _lastIndex = -1;

private:
    float startTime_ = 0;
};

// Wobbles round its rest pose along curves, to a new target each wobble.
class FX_WigglesEffect : public engine::Script {
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    bool useRandom = false;
    engine::AnimationCurve curveDistance;
    engine::AnimationCurve curveRotation;
    engine::Vector3 distanceMultiplier;
    engine::Vector3 rotationMultiplier;
    float speedDistance = 1;
    float speedRotation = 1;
    engine::Vector3 startPosition;
    engine::Vector3 toPosition;
    engine::Vector3 startRotation;
    engine::Vector3 toRotation;
    float timeStartPosition = 0;
    float timeStartRotation = 0;

private:
    void NewPositionTarget();
    void NewRotationTarget();
    engine::Vector3 Offset(engine::Vector3 multiplier) const;
};
