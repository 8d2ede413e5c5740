/*
 * Implements small effect scripts that move transforms, scroll materials, nudge animators and
 * widen mesh bounds from the engine's lifecycle calls. Values authored in data arrive through
 * Fields; Start or OnEnable then caches the components and rest values that the per-frame methods
 * read. Some motion adds deltaTime steps to the present state, and some is computed from absolute
 * time or from a stored start time. Random phases and targets come from Random01, which keeps them
 * off the battle's generator. A script whose component, camera or material is missing does nothing
 * or switches itself off.
 */
#include "game/effects/EffectScripts.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/core/tools/MiscTools.h"
#include "game/effects/ParticleSystemComponents.h"

ENGINE_REGISTER_COMPONENT(FX_AnimationRandom, "FX_AnimationRandom");
ENGINE_REGISTER_COMPONENT(FX_AnimatorRandom, "FX_AnimatorRandom");
ENGINE_REGISTER_COMPONENT(FX_AnimatorSwitcher, "FX_AnimatorSwitcher");
ENGINE_REGISTER_COMPONENT(FX_DistanceActivator, "FX_DistanceActivator");
ENGINE_REGISTER_COMPONENT(FX_ObjectInstantiate, "FX_ObjectInstantiate");
ENGINE_REGISTER_COMPONENT(FX_Quadrocopter_Hover, "FX_Quadrocopter_Hover");
ENGINE_REGISTER_COMPONENT(FX_TransformRotator, "FX_TransformRotator");
ENGINE_REGISTER_COMPONENT(SpinningObject, "SpinningObject");
// A lookup by type is expected to report this name, while either spelling creates the same class.
ENGINE_REGISTER_COMPONENT(LookCamera, "LookCamera");
// The name as the effect templates spell it, with a Cyrillic capital Es.
ENGINE_REGISTER_COMPONENT(LookCamera, "Look\u0421amera");
ENGINE_REGISTER_COMPONENT(TextureOffsetScroller, "TextureOffsetScroller");
ENGINE_REGISTER_COMPONENT(BoundsCompensate, "BoundsCompensate");
ENGINE_REGISTER_COMPONENT(MeshBoundCorrector, "MeshBoundCorrector");
ENGINE_REGISTER_COMPONENT(Spritesheetplayer, "Spritesheetplayer");
ENGINE_REGISTER_COMPONENT(FX_WigglesEffect, "FX_WigglesEffect");

namespace {

// Phases and wobbles only show: they draw from the presentation generator, never the battle's.
float Random01() {
    return static_cast<float>(MiscTools::presentationRandom->NextDouble());
}

// Scaling by the frame's length keeps the turn per second independent of the frame rate: 90
// degrees a second over a 0.05 s frame adds 4.5 degrees.
void TurnBy(engine::Transform& transform, engine::Vector3 degreesPerSecond) {
    transform.Rotate(degreesPerSecond * engine::Time::deltaTime());
}

}  // namespace

// With no clip current, nothing is drawn and the clock stays as it was. For a clip of length 10, a
// draw of 0.3 starts it at 3 s.
void FX_AnimationRandom::Start() {
    anim = GetComponent<engine::Animation>();
    if (!anim)
        return;
    // The engine's animation keeps one clock, that of the state playing: only that state has a phase to set.
    if (const engine::AnimationClip* playing = anim->current())
        anim->SetTime(Random01() * playing->length);
}

// Advance takes seconds, so the spread is up to one second however long the clip is.
void FX_AnimatorRandom::Start() {
    anim = gameObject()->GetComponentInChildren<engine::Animator>();
    if (anim)
        anim->Advance(Random01());
}

void FX_AnimatorSwitcher::Start() {
    objAnimator = GetComponent<engine::Animator>();
}

// The first enabling comes before Start, while objAnimator is still empty, so it sets nothing. The
// bool is only ever set to true here; disabling does not clear it.
void FX_AnimatorSwitcher::OnEnable() {
    if (objAnimator)
        objAnimator->SetBool(animatorParametr, true);
}

void FX_AnimatorSwitcher::Fields(engine::FieldVisitor& f) {
    f("animatorParametr", animatorParametr);
}

void FX_DistanceActivator::Start() {
    // The link may be unset or may return null. In both cases cameraFlag stays false, and Update
    // leaves the objects in whatever active state they had.
    engine::Transform* camera = EffectsLinks::battleCamera ? EffectsLinks::battleCamera() : nullptr;
    if (camera == nullptr)
        return;
    _cameraTransform = camera;
    cameraFlag = true;
}

void FX_DistanceActivator::Update() {
    if (!cameraFlag || !_cameraTransform)
        return;
    // The comparison below is strict: with a distance of 50, a camera 49.9 away shows the objects
    // and one at exactly 50 hides them. The state is written every frame, so it overrides what
    // other code set on them.
    const float away = engine::Vector3::Distance(_cameraTransform->position(), transform()->position());
    for (const engine::Ref<engine::GameObject>& object : obj)
        if (object)
            object->SetActive(away < distance);
}

void FX_DistanceActivator::Fields(engine::FieldVisitor& f) {
    f("obj", obj);
    f("distance", distance);
}

void FX_ObjectInstantiate::Start() {
    for (const engine::Ref<engine::Template>& original : obj)
        if (original)
            engine::Instantiate(original.get(), transform());
}

void FX_ObjectInstantiate::Fields(engine::FieldVisitor& f) {
    f("obj", obj);
}

void FX_Quadrocopter_Hover::OnEnable() {
    // P is the centre of the sway. Update writes the local position outright, so a zero centre
    // makes the object hover about its parent's origin.
    P = engine::Vector3();
}

void FX_Quadrocopter_Hover::Update() {
    const float t = engine::Time::time();
    const float s = speed;
    // x and z share one sine, so the drift runs along a diagonal; y moves at twice the rate and a
    // tenth of the height. With height 2 and speed 1, x and z stay within 2 and y within 0.2.
    pos = P + engine::Vector3(std::sin(t * s) * height, std::cos((2 * t + delay) * s) * height * 0.1F,
                              std::sin(t * s) * height);
    transform()->SetLocalPosition(pos);
    // These are the first three parts of a quaternion, not angles. With axis.x at 1, x swings
    // between 0.15 and -0.05. A larger power, used as the fourth part, makes the tilt smaller
    // after normalising.
    rot = engine::Vector3(axis.x * (std::sin(t * s) - 0.5F) * -0.1F,
                          axis.y * (std::cos(t * s + delay) - 0.5F) * 0.2F,
                          axis.z * (axis.z + std::sin(t * s) - 0.5F) * 0.1F);
    // The sway's four numbers are no unit quaternion; a rotation needs one.
    transform()->SetRotation(engine::Quaternion::Normalize(engine::Quaternion(rot.x, rot.y, rot.z, power)));
}

void FX_Quadrocopter_Hover::Fields(engine::FieldVisitor& f) {
    f("height", height);
    f("speed", speed);
    f("delay", delay);
    f("axis", axis);
    f("power", power);
}

void FX_TransformRotator::Update() {
    TurnBy(*transform(), speed);
}

void FX_TransformRotator::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
}

// Moves exactly as FX_TransformRotator does; the two differ in the name they are registered under.
void SpinningObject::Update() {
    TurnBy(*transform(), speed);
}

void SpinningObject::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
}

// Headless, every enabled camera draws each frame: the object faces them in turn, the last one kept.
void LookCamera::LateUpdate() {
    // Passing down as the up direction is what turns the object over: with the camera at (0, 0,
    // 10) and the object at the origin, its forward is +z and its own up is -y.
    for (const engine::Camera* camera : engine::Camera::allCameras())
        if (camera->isActiveAndEnabled())
            transform()->LookAt(camera->transform()->position(), engine::Vector3::down());
}

void TextureOffsetScroller::Start() {
    if (!renderer)
        renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>();
}

void TextureOffsetScroller::Update() {
    // A negative index must be refused here, because the cast below would turn it into a huge
    // unsigned one.
    if (!renderer || materialId < 0)
        return;
    // The renderer's own material is changed, so that other users of the shared one do not scroll
    // along.
    engine::Material* own = renderer->OwnMaterial(static_cast<size_t>(materialId));
    if (own == nullptr)
        return;
    engine::Material& material = *own;
    // Adds to the offset already there, so scrolling goes on from the authored offset. At 5 a
    // second, four frames of 0.25 s move it by 5.
    material.SetTextureOffset(
        textureName, material.GetTextureOffset(textureName) + offsetSpeed * engine::Time::deltaTime());
}

void TextureOffsetScroller::Fields(engine::FieldVisitor& f) {
    f("offsetSpeed", offsetSpeed);
    f("renderer", renderer);
    f("textureName", textureName);
    f("materialId", materialId);
}

void BoundsCompensate::OnEnable() {
    Apply(true);
}

void BoundsCompensate::OnDisable() {
    Apply(false);
}

// A named model is shared read-only by every client; only the meshes scripts build are widened.
void BoundsCompensate::Apply(bool widen) {
    for (const engine::MeshFilter* filter : gameObject()->GetComponentsInChildren<engine::MeshFilter>()) {
        engine::Mesh* mesh = filter->builtMesh();
        if (mesh == nullptr)
            continue;
        // Refitting to the vertices first keeps repeated enabling from multiplying an earlier
        // widening. It is also all that disabling needs to restore the bounds.
        mesh->RecalculateBounds();
        if (!widen)
            continue;
        engine::Vector3 size = mesh->bounds.size();
        // A flat mesh has no height to multiply, so it is given 1 first: a size of (4, 0, 4) with
        // a multiplier of 1.1 becomes (4.4, 1.1, 4.4).
        size.y = std::max(size.y, 1.0F);
        mesh->bounds = engine::Bounds(mesh->bounds.center(), size * sizeMultiplier);
    }
}

void BoundsCompensate::Fields(engine::FieldVisitor& f) {
    f("sizeMultiplier", sizeMultiplier);
}

void MeshBoundCorrector::Fields(engine::FieldVisitor& f) {
    f("sizeMultiplier", sizeMultiplier);
    f("mesh", mesh);
}

void Spritesheetplayer::Start() {
    // A sheet of no cells has no frame to show.
    if (_uvTieX < 1 || _uvTieY < 1) {
        SetEnabled(false);
        return;
    }
    // The size of one cell in texture units: 4 by 2 cells give (0.25, 0.5). The check above keeps
    // both divisors from being zero.
    _size = engine::Vector2(1.0F / static_cast<float>(_uvTieX), 1.0F / static_cast<float>(_uvTieY));
    if (!_myRenderer)
        _myRenderer = GetComponent<engine::MeshRenderer>();
    if (!_myRenderer || _myRenderer->OwnMaterial() == nullptr) {
        SetEnabled(false);
        return;
    }
    // Scene objects start on the scene's first frame: the sheet runs from the scene's load.
    startTime_ = engine::Time::time();
}

void Spritesheetplayer::Update() {
    if (!_myRenderer)
        return;
    const int n = _uvTieX * _uvTieY;
    // Truncation holds each cell for 1 / _fps seconds: at 10 a second, 0.35 s is still frame 3.
    const auto frames = static_cast<int64_t>((engine::Time::time() - startTime_) * static_cast<float>(_fps));
    const int index = static_cast<int>(frames % n);
    // Without Loop the player stops on reaching the last cell and before drawing it, so the cell
    // before it stays visible.
    if (index == n - 1 && !Loop) {
        SetEnabled(false);
        return;
    }
    // The material is written only when the cell changes. _lastIndex starts at -1, so the first
    // cell is written too.
    if (index == _lastIndex)
        return;
    const int column = index % _uvTieX;
    const int row = index / _uvTieX;
    engine::Material* material = _myRenderer->OwnMaterial();
    if (material == nullptr)
        return;
    // The offset is measured from the bottom of the texture, so rows are counted down from the
    // top. On a 4 by 2 sheet, index 0 gives (0, 0.5) and index 5, column 1 of row 1, gives (0.25,
    // 0).
    material->SetTextureOffset("_MainTex", engine::Vector2(_size.x * static_cast<float>(column),
                                                           1 - _size.y - _size.y * static_cast<float>(row)));
    material->SetTextureScale("_MainTex", _size);
    _lastIndex = index;
}

void Spritesheetplayer::Fields(engine::FieldVisitor& f) {
    f("_uvTieX", _uvTieX);
    f("_uvTieY", _uvTieY);
    f("_fps", _fps);
    f("Loop", Loop);
    f("_myRenderer", _myRenderer);
}

void FX_WigglesEffect::Start() {
    // Each rest value must be stored before its target is picked, since the target is an offset
    // from it.
    startPosition = transform()->localPosition();
    NewPositionTarget();
    startRotation = transform()->localEulerAngles();
    NewRotationTarget();
}

engine::Vector3 FX_WigglesEffect::Offset(engine::Vector3 multiplier) const {
    if (!useRandom)
        return multiplier;
    // Separate statements fix the order of the draws, which C++ leaves open between function
    // arguments. A draw of 0.75 becomes 0.5, and with a multiplier of 2 moves that axis by 1.
    const float r1 = Random01() * 2 - 1;
    const float r2 = Random01() * 2 - 1;
    const float r3 = Random01() * 2 - 1;
    return engine::Vector3(r1 * multiplier.x, r2 * multiplier.y, r3 * multiplier.z);
}

void FX_WigglesEffect::NewPositionTarget() {
    timeStartPosition = engine::Time::time();
    // Measured from the rest position and not the present one, so successive wobbles do not drift
    // away.
    toPosition = startPosition + Offset(distanceMultiplier);
}

void FX_WigglesEffect::NewRotationTarget() {
    timeStartRotation = engine::Time::time();
    toRotation = startRotation + Offset(rotationMultiplier);
}

namespace {

// Out to the target in the first half of the wobble and back in the second.
engine::Vector3 Wobble(engine::Vector3 rest, engine::Vector3 target, float t, float a) {
    // t picks the half and the curve's value a sets how far along it is: 0.25 for both is halfway
    // out, 0.75 for both is halfway back. The clamps keep a curve that leaves the range from
    // overshooting.
    if (t < 0.5F)
        return engine::Vector3::Lerp(rest, target, std::clamp(2 * a, 0.0F, 1.0F));
    return engine::Vector3::Lerp(target, rest, std::clamp((a - 0.5F) * 2, 0.0F, 1.0F));
}

}  // namespace

void FX_WigglesEffect::Update() {
    const float now = engine::Time::time();
    // speedDistance is a duration in seconds, so a larger value is slower. Its sign is ignored,
    // and the added 0.001 prevents a division by zero.
    const float tp = (now - timeStartPosition) / (std::abs(speedDistance) + 0.001F);
    // The frame that ends a wobble only picks the next target; the object moves again on the
    // following frame. Rotation below runs the same way on its own clock.
    if (tp > 1)
        NewPositionTarget();
    else
        transform()->SetLocalPosition(Wobble(startPosition, toPosition, tp, curveDistance.Evaluate(tp)));
    const float tr = (now - timeStartRotation) / (std::abs(speedRotation) + 0.001F);
    if (tr > 1)
        NewRotationTarget();
    else
        transform()->SetLocalEulerAngles(Wobble(startRotation, toRotation, tr, curveRotation.Evaluate(tr)));
}

void FX_WigglesEffect::Fields(engine::FieldVisitor& f) {
    f("useRandom", useRandom);
    f("curveDistance", curveDistance);
    f("curveRotation", curveRotation);
    f("distanceMultiplier", distanceMultiplier);
    f("rotationMultiplier", rotationMultiplier);
    f("speedDistance", speedDistance);
    f("speedRotation", speedRotation);
}
