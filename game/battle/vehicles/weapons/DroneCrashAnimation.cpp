/*
 * Turns a drone's kill event into a fall followed by a delayed explosion. Awake finds the drone
 * above this part and subscribes to its two events; KillDrone copies what it needs from the drone,
 * detaches the part and schedules Explode, which then works without the drone. The handlers are
 * taken off when the drone announces its removal or when this part is destroyed, whichever comes
 * first.
 */
#include "game/battle/vehicles/weapons/DroneCrashAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/Drone.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(Drone::DroneCrashAnimation, "DroneCrashAnimation");

namespace Drone {

void DroneCrashAnimation::Awake() {
    drone = GetComponentInParent<Drone>();
    Subscribe(true);
    // Keeps the clip from playing until KillDrone enables the animator.
    if (engine::Animator* played = animator.get())
        played->SetEnabled(false);
}

void DroneCrashAnimation::OnDestroy() {
    Subscribe(false);
}

void DroneCrashAnimation::Fields(engine::FieldVisitor& f) {
    f("animator", animator);
}

// The delegates are built anew on each call, so removal relies on two delegates with the same
// object and method being equal. With the drone already gone there is nothing to unsubscribe from.
void DroneCrashAnimation::Subscribe(bool on) {
    Drone* watched = drone.get();
    if (watched == nullptr)
        return;
    auto killed = engine::MakeDelegate(this, &DroneCrashAnimation::KillDrone);
    auto destroyed = engine::MakeDelegate(this, &DroneCrashAnimation::DestroyDrone);
    if (on) {
        watched->KillEvent += killed;
        watched->DestroyEvent += destroyed;
    } else {
        watched->KillEvent -= killed;
        watched->DestroyEvent -= destroyed;
    }
}

void DroneCrashAnimation::KillDrone(const engine::Template* explosion) {
    Drone* killed = drone.get();
    // A replaying copy may be killed again before its removal arrives; one fall is enough.
    if (killed == nullptr || crashing)
        return;
    crashing = true;
    explosionEffect = explosion;
    // Copied because the drone no longer exists when Explode logs the name.
    droneName = killed->networkPropertyName;
    engine::Transform* own = transform();
    // Left as a child, this object would be destroyed together with the drone. The pose is set
    // after the detach and is the drone's own, so the part's offset is dropped.
    own->SetParent(nullptr);
    own->SetPositionAndRotation(killed->transform()->position(), killed->transform()->rotation());
    engine::Animator* played = animator.get();
    // Stays 0 without an animator or a current clip, and the explosion then follows with no fall.
    float length = 0;
    if (played != nullptr) {
        played->SetEnabled(true);
        if (const engine::AnimationClip* clip = played->GetCurrentClip(0))
            length = clip->length;
    }
    Invoke(EXPLODE_CALL, [this] { Explode(); }, length);
}

void DroneCrashAnimation::Explode() {
    // The clip may have moved the animator's object, so the explosion goes where that object ended
    // up.
    const engine::Transform* at = animator ? animator->transform() : transform();
    EffectPoolDispatcher::GetFromPool(explosionEffect.get(), at->position(), at->rotation());
    engine::Debug::Log(core::Format("[DroneCrashAnimation] {0} crashed.", droneName));
    engine::Object::Destroy(gameObject());
}

void DroneCrashAnimation::DestroyDrone() {
    Subscribe(false);
}

}  // namespace Drone
