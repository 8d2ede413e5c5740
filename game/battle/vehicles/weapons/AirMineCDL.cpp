#include "game/battle/vehicles/weapons/AirMineCDL.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AirMineCDL, "AirMineCDL");

void AirMineCDL::Awake() {
    animation = GetComponent<engine::Animation>();
}

void AirMineCDL::OnEnable() {
    // Rebuilt, not appended to: a mine enabled again would otherwise queue every clip once more each time.
    clips.clear();
    engine::Animation* player = animation.get();
    if (player == nullptr)
        return;
    clips = player->States();
    for (const engine::AnimationClip* clip : clips)
        player->PlayQueued(clip->name);
}

void AirMineCDL::Update() {
    engine::Transform* own = transform();
    const engine::Vector3 up = own->up();
    const float tilt = engine::Vector3::Angle(up, engine::Vector3::up());
    if (!(tilt > TILT_TOLERANCE))
        return;
    const float turn =
        std::min(tilt, engine::Time::deltaTime() * STABILIZATION_SPEED * engine::Mathf::Rad2Deg);
    engine::Vector3 axis = engine::Vector3::Cross(up, engine::Vector3::up());
    // Upside down every horizontal axis rights it; its own right is one.
    if (axis.sqrMagnitude() < engine::Vector3::kEpsilonNormalSqrt)
        axis = own->right();
    own->SetRotation(engine::Quaternion::AngleAxis(turn, axis.normalized()) * own->rotation());
}
