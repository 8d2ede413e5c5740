/*
 * Reads the vehicle's local forward speed and turn rate on every update, reduces them to one speed
 * per track, and uses those speeds to scroll the track textures and roll the road wheels. Awake
 * gathers the materials and wheel transforms that Update then works on, so the object references
 * have to be set before it runs. A quality change fetches the materials again but leaves the wheel
 * lists as they are. The effect is visual only: nothing here writes back to the vehicle.
 */
#include "game/battle/vehicles/ground/CaterpillarMotion.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(CaterpillarMotion, "CaterpillarMotion");

namespace {

constexpr const char* MAIN_TEXTURE = "_MainTex";

// Gives null when the reference is empty or the object has no renderer, which TracksControl later
// takes as nothing to scroll. Asking for the renderer's own material keeps the scrolling off a
// material that other renderers share.
engine::Material* OwnMaterialOf(const engine::Ref<engine::GameObject>& track) {
    engine::GameObject* object = track.get();
    engine::MeshRenderer* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer ? renderer->OwnMaterial() : nullptr;
}

// Takes direct children only, as they are at the time of the call: a wheel hung under the parent
// later is not in the list. An empty reference gives an empty list.
std::vector<engine::Ref<engine::Transform>> ChildrenOf(const engine::Ref<engine::GameObject>& parent) {
    std::vector<engine::Ref<engine::Transform>> children;
    if (engine::GameObject* object = parent.get()) {
        engine::Transform* transform = object->transform();
        for (int i = 0; i < transform->childCount(); ++i)
            children.emplace_back(transform->GetChild(i));
    }
    return children;
}

}  // namespace

CaterpillarMotion::TrackSpeeds CaterpillarMotion::TracksFor(float speed, float angularSpeed,
                                                            float turningGain) {
    const bool standing = std::abs(speed) < STANDING_SPEED;
    const float base = standing ? 0 : speed;
    // An exact zero leaves here too, so below this point the turn has a definite sign.
    if (std::abs(angularSpeed) < TURN_EPSILON)
        return {base, base};
    // Standing, both tracks take the turn; moving, only the outer one.
    const float inner = standing ? 1.0F : 0.0F;
    // With speed 3, turn 0.5 and gain 4, rightGain is 0: the left track gets 3 + 2 = 5 and the
    // right stays at 3. At speed 0 both gains are 1, which gives 2 and -2.
    const float leftGain = angularSpeed < 0 ? inner : 1.0F;
    const float rightGain = angularSpeed > 0 ? inner : 1.0F;
    return {base + angularSpeed * leftGain * turningGain, base - angularSpeed * rightGain * turningGain};
}

void CaterpillarMotion::Awake() {
    vehicleController = GetComponent<VehicleController>();
    wheelTransformsLeft = ChildrenOf(wheelsLeft);
    wheelTransformsRight = ChildrenOf(wheelsRight);
    TakeMaterials();
    Dispatcher::Subscribe<EventId::QualitySettingsChanged, &CaterpillarMotion::OnQualitySettingsChanged>(
        this, EVENT_PRIORITY);
}

void CaterpillarMotion::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::QualitySettingsChanged, &CaterpillarMotion::OnQualitySettingsChanged>(
        this);
}

void CaterpillarMotion::OnQualitySettingsChanged(EventInfo_SimpleEvent&) {
    TakeMaterials();
}

void CaterpillarMotion::TakeMaterials() {
    caterpillarLeftMaterial = OwnMaterialOf(caterpillarLeft);
    caterpillarRightMaterial = OwnMaterialOf(caterpillarRight);
    caterpillarLeftMaterialLOD = OwnMaterialOf(caterpillarLeftLOD);
    caterpillarRightMaterialLOD = OwnMaterialOf(caterpillarRightLOD);
}

void CaterpillarMotion::Update() {
    const VehicleController* vehicle = vehicleController.get();
    if (vehicle == nullptr)
        return;
    const float speed = vehicle->LocalVelocity().z;
    const float angularSpeed = vehicle->LocalAngularVelocity().y;
    // NaN has to stop here: added to a texture offset or multiplied into a rotation it would stay
    // there, and later frames with good speeds could not bring the value back.
    if (std::isnan(speed) || std::isnan(angularSpeed)) {
        engine::Debug::LogError(
            core::Format("<color=yellow>[CaterpillarMotion][Update] speed={0}; angularSpeed={1}; </color>",
                         speed, angularSpeed));
        return;
    }
    const TrackSpeeds tracks = TracksFor(speed, angularSpeed, turningGain);
    TracksControl(caterpillarLeftMaterial.get(), tracks.left);
    TracksControl(caterpillarRightMaterial.get(), tracks.right);
    TracksControl(caterpillarLeftMaterialLOD.get(), tracks.left);
    TracksControl(caterpillarRightMaterialLOD.get(), tracks.right);
    WheelsControl(wheelTransformsLeft, tracks.left);
    WheelsControl(wheelTransformsRight, tracks.right);
}

void CaterpillarMotion::TracksControl(engine::Material* material, float offset) const {
    if (material == nullptr)
        return;
    const engine::Vector2 along = perpendicular ? engine::Vector2(1, 0) : engine::Vector2(0, 1);
    // A track speed of 2 at the default 0.4 moves the texture by 0.8 a second.
    const float step = offset * trackSpinSpeed * engine::Time::deltaTime();
    material->SetTextureOffset(MAIN_TEXTURE, material->GetTextureOffset(MAIN_TEXTURE) + along * step);
}

void CaterpillarMotion::WheelsControl(const std::vector<engine::Ref<engine::Transform>>& wheels,
                                      float offset) const {
    const float degrees = wheelSpinSpeed * offset * engine::Time::deltaTime();
    // Every wheel of the side turns by the same angle: the turn is made once, not once a wheel.
    const engine::Quaternion turn = engine::Quaternion::Euler(degrees, 0, 0);
    // With the turn on the right of the product it applies in the wheel's own frame, whatever
    // rotation the wheel already has.
    for (const engine::Ref<engine::Transform>& wheel : wheels)
        if (engine::Transform* transform = wheel.get())
            transform->SetLocalRotation(transform->localRotation() * turn);
}

// The names are the keys a template uses to set these members. Materials and wheel lists are left
// out because Awake derives them.
void CaterpillarMotion::Fields(engine::FieldVisitor& f) {
    f("caterpillarLeft", caterpillarLeft);
    f("caterpillarRight", caterpillarRight);
    f("caterpillarLeftLOD", caterpillarLeftLOD);
    f("caterpillarRightLOD", caterpillarRightLOD);
    f("wheelsLeft", wheelsLeft);
    f("wheelsRight", wheelsRight);
    f("perpendicular", perpendicular);
    f("trackSpinSpeed", trackSpinSpeed);
    f("turningGain", turningGain);
    f("wheelSpinSpeed", wheelSpinSpeed);
}
