/*
 * Runs the crash and the restore of breakable scenery. CrashableObjectBase::Crash lets one crash
 * through until the next Restore, logs it and hands over to the derived CrashItself, which changes
 * the scene and then calls the shared CrashSound and CrashEffects. The replacing types and the
 * tree also bring in a second object, a broken version or a stump, and save its pose and parent
 * first so that RestoreItself can put it back. setCrashBuild builds such pieces at run time and
 * wires each to its own collision trigger.
 */
#include "game/effects/scenery/Crashable.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/tools/TransformValidate.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/scenery/CrashTrigger.h"
#include "game/ui/Settings.h"

namespace {

// Which clip sounds and which broken version shows are looks only: the battle's generator is left alone.
template <class T>
const T& ShownPick(const std::vector<T>& items) {
    // The list must not be empty: index 0 would already be out of range. Both callers check that
    // first. Next has to leave out its upper bound, so three items give 0, 1 or 2.
    return items[static_cast<std::size_t>(
        MiscTools::presentationRandom->Next(0, static_cast<int>(items.size())))];
}

}  // namespace

// The names registered here are those of the concrete types; CrashableObjectBase is abstract and
// cannot be created, so it has no entry.
ENGINE_REGISTER_COMPONENT(CrashableMaterialReplace, "CrashableMaterialReplace");
ENGINE_REGISTER_COMPONENT(CrashableObjectDisappear, "CrashableObjectDisappear");
ENGINE_REGISTER_COMPONENT(CrashableObjectReplace, "CrashableObjectReplace");
ENGINE_REGISTER_COMPONENT(CrashableObjectReplaceRandom, "CrashableObjectReplaceRandom");
ENGINE_REGISTER_COMPONENT(CrashableObjectTree, "CrashableObjectTree");
ENGINE_REGISTER_COMPONENT(CrashableObjectTreeGH, "CrashableObjectTreeGH");
ENGINE_REGISTER_COMPONENT(setCrashBuild, "setCrashBuild");
ENGINE_REGISTER_COMPONENT(Breakable, "Breakable");

void CrashableObjectBase::Crash(engine::Collider* collider) {
    if (isCrashed)
        return;
    // Set before CrashItself runs, so a crash that comes back to this object while it is breaking
    // returns at the check above.
    isCrashed = true;
    // The collider may sit on a child, such as a hull, so the log names the root of its hierarchy,
    // which is the whole thing that rammed.
    const engine::Transform* root = collider != nullptr ? collider->transform()->root() : nullptr;
    engine::Debug::Log("[Scenery] " + gameObject()->name() + " breaks (" +
                       (root != nullptr ? "rammed by " + root->gameObject()->name() : std::string("shot")) +
                       ")");
    CrashItself(collider);
}

// There is no check that the object was crashed. The replacing types and the tree put back a pose
// that their crash saved, so a restore belongs after a crash.
void CrashableObjectBase::Restore() {
    isCrashed = false;
    RestoreItself();
}

// False both without sound data and when the kit selects nothing for the Default event; CrashSound
// takes either as the sign to fall back to its own clips.
bool CrashableObjectBase::PlaySoundEvent() {
    const SoundEventsData* data = soundEventsData.get();
    if (data == nullptr)
        return false;
    SoundEventsKit kit(data);
    kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, 0);
    if (!kit.IsNotEmpty())
        return false;
    AudioDispatcher::Player3d(transform()->position()).Play(kit, 0);
    return true;
}

// Plays one sound at most: the sound event if it selects something, otherwise one random clip. An
// object with neither is silent and gives no warning; a warning comes only when the picked entry
// is an empty reference.
void CrashableObjectBase::CrashSound() {
    if (PlaySoundEvent() || sounds.empty())
        return;
    engine::AudioClip* clip = ShownPick(sounds).get();
    if (clip == nullptr) {
        engine::Debug::LogWarning("Missing AudioClip reference! Path: '" + Path() + "'.");
        return;
    }
    // The three factors multiply: with a soundVolume of 0.6 the clip plays at 0.5 * 0.6 = 0.3 of
    // the volume in the settings.
    AudioDispatcher::PlayClipAtPosition(clip, Settings::SoundVolume() * SOUND_VOLUME_RATIO * soundVolume,
                                        AudioDispatcher::Channel::Crash, transform()->position(), nullptr,
                                        false);
}

// Without an effect point the effects appear at the object's own position but unrotated, not with
// the object's rotation. An empty entry in the list is warned about and the others still show.
void CrashableObjectBase::CrashEffects() {
    const engine::Transform* point = effectPoint.get();
    const engine::Vector3 position = point != nullptr ? point->position() : transform()->position();
    const engine::Quaternion rotation = point != nullptr ? point->rotation() : engine::Quaternion::identity();
    for (const engine::Ref<engine::Template>& effect : particlePrefabs) {
        if (effect)
            EffectPoolDispatcher::GetFromPool(effect.get(), position, rotation);
        else
            engine::Debug::LogWarning("Missing effect prefab reference! Path: '" + Path() + "'.");
    }
}

std::string CrashableObjectBase::Path() const {
    return MiscTools::GetFullTransformName(transform());
}

// The crashed flag is not among the visited fields; it is plain run-time state that starts as
// false.
void CrashableObjectBase::Fields(engine::FieldVisitor& f) {
    f("soundEventsData", soundEventsData);
    f("soundVolume", soundVolume);
    f("sounds", sounds);
    f("particlePrefabs", particlePrefabs);
    f("effectPoint", effectPoint);
}

// A piece without a MeshRenderer on its own object keeps its look but still sounds and shows its
// effects.
void CrashableMaterialReplace::CrashItself(engine::Collider*) {
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        renderer->SetMaterial(crashMaterial.get());
    CrashSound();
    CrashEffects();
}

void CrashableMaterialReplace::RestoreItself() {
    gameObject()->SetActive(true);
}

void CrashableMaterialReplace::Fields(engine::FieldVisitor& f) {
    CrashableObjectBase::Fields(f);
    f("crashMaterial", crashMaterial);
}

void CrashableObjectDisappear::CrashItself(engine::Collider*) {
    gameObject()->SetActive(false);
    CrashSound();
    CrashEffects();
}

void CrashableObjectDisappear::RestoreItself() {
    gameObject()->SetActive(true);
}

// Shared by both replacing types. The result tells the caller whether to go on with sound and
// effects; on false the object is already hidden and there is nothing more to do.
bool CrashableObjectReplace::PutBrokenVersion() {
    engine::Transform* broken = crashObject.get();
    if (broken == nullptr) {
        engine::Debug::LogWarning("Missing crashObject prefab reference! Path: '" + Path() + "'.");
        gameObject()->SetActive(false);
        return false;
    }
    // Pose and parent are read before SetParent, which overwrites the parent. They are world
    // values, as RestoreItself sets them back in world space.
    beforeCrashPosition = broken->position();
    beforeCrashRotation = broken->rotation();
    beforeCrashParent = broken->parent();
    // Keeping the world pose means the broken version shows where it was placed in the map; it is
    // not moved to the object's position.
    broken->SetParent(transform()->parent(), true);
    gameObject()->SetActive(false);
    broken->gameObject()->SetActive(true);
    return true;
}

void CrashableObjectReplace::CrashItself(engine::Collider*) {
    if (!PutBrokenVersion())
        return;
    CrashSound();
    CrashEffects();
}

// The object comes back even when there is no broken version, which matches a crash that only hid
// it.
void CrashableObjectReplace::RestoreItself() {
    gameObject()->SetActive(true);
    engine::Transform* broken = crashObject.get();
    if (broken == nullptr)
        return;
    broken->gameObject()->SetActive(false);
    // The parent goes back first and the saved world pose is set last, so the final pose is the
    // saved one whatever the parent's transform is.
    broken->SetParent(beforeCrashParent.get(), true);
    broken->SetPositionAndRotation(beforeCrashPosition, beforeCrashRotation);
}

void CrashableObjectReplace::Fields(engine::FieldVisitor& f) {
    CrashableObjectBase::Fields(f);
    f("crashObject", crashObject);
    f("beforeCrashPosition", beforeCrashPosition);
    f("beforeCrashRotation", beforeCrashRotation);
    f("beforeCrashParent", beforeCrashParent);
}

void CrashableObjectReplaceRandom::CrashItself(engine::Collider*) {
    // The pick is stored in crashObject, so PutBrokenVersion and the inherited RestoreItself work
    // on the version chosen for this crash. An empty list and an empty entry both end as null,
    // which PutBrokenVersion warns about.
    crashObject = crashObjects.empty() ? nullptr : ShownPick(crashObjects);
    if (!PutBrokenVersion())
        return;
    // With a maximum of 90 a draw of 0.5 gives 45 degrees. The turn comes after PutBrokenVersion
    // has saved the old rotation, so a restore undoes it. It replaces the local rotation under the
    // new parent instead of adding to it.
    const auto angle = static_cast<float>(MiscTools::presentationRandom->NextDouble() * maxRandomRotationAngle);
    crashObject->SetLocalRotation(engine::Quaternion::Euler(0, angle, 0));
    CrashSound();
    CrashEffects();
}

void CrashableObjectReplaceRandom::Fields(engine::FieldVisitor& f) {
    CrashableObjectReplace::Fields(f);
    f("crashObjects", crashObjects);
    f("maxRandomRotationAngle", maxRandomRotationAngle);
}

// Only the horizontal part counts. For a tree at (5, 0, 5) hit at (0, 3, 5) the difference (5, -3,
// 0) becomes (5, 0, 0) and the result is (1, 0, 0). The squared limit 1e-8 means a level distance
// under 0.0001, too short to give a direction.
std::optional<engine::Vector3> CrashableObjectTree::PushDirection(engine::Vector3 tree,
                                                                  engine::Vector3 hitPoint) {
    engine::Vector3 away = tree - hitPoint;
    away.y = 0;
    if (away.sqrMagnitude() < 1e-8F)
        return std::nullopt;
    return away.normalized();
}

// A standing tree carries no body; CrashItself adds one when it falls. The renderer is looked up
// here, children included, because the crash needs its bounds to find the top of the trunk.
void CrashableObjectTree::Awake() {
    if (auto* standing = GetComponent<engine::Rigidbody>()) {
        engine::Debug::LogWarning("Redundant Rigidbody! Deleting it... Path: '" + Path() + "'.");
        engine::Object::Destroy(standing);
    }
    renderer = GetComponentInChildren<engine::Renderer>();
}

// Picks a point evenly spread over a unit sphere round the tree's position: an even height z and
// an even turn, with the circle's radius at that height as across. A z of 0.6 gives across 0.8, so
// a turn of 0 adds (0.8, 0.6, 0). The height goes into y, the vertical axis.
engine::Vector3 CrashableObjectTree::ShotPoint() const {
    const double z = MiscTools::presentationRandom->NextDouble() * 2 - 1;
    const double turn = MiscTools::presentationRandom->NextDouble() * 2 * std::numbers::pi;
    const double across = std::sqrt(1 - z * z);
    return transform()->position() + engine::Vector3(static_cast<float>(across * std::cos(turn)),
                                                     static_cast<float>(z),
                                                     static_cast<float>(across * std::sin(turn)));
}

void CrashableObjectTree::CrashItself(engine::Collider* collider) {
    if (engine::Transform* rest = stump.get()) {
        beforeCrashPosition = rest->position();
        beforeCrashRotation = rest->rotation();
        beforeCrashParent = rest->parent();
        // The stump becomes a sibling of the trunk, so it neither falls with the trunk nor is
        // hidden with it. Its pose and parent are saved before this changes them.
        rest->SetParent(transform()->parent(), true);
        rest->gameObject()->SetActive(true);
    }
    // A wait left from an earlier crash is stopped, so that it cannot hide the trunk too early in
    // this one.
    if (trunkHidingRoutine)
        StopCoroutine(trunkHidingRoutine);
    trunkHidingRoutine = StartCoroutine(HideTrunk());
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr)
        body = gameObject()->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    rigidbody = body;
    // A shot brings no collider, so a random point round the tree stands in for the hit and the
    // tree may fall any way.
    const engine::Vector3 hitPoint = collider != nullptr ? collider->transform()->position() : ShotPoint();
    if (const auto direction = PushDirection(transform()->position(), hitPoint)) {
        // The strength lies between 75 and 200: a draw of 0.4 gives 75 + 0.4 * 125 = 125. Applied
        // at the top of the trunk instead of its centre, the force tips the tree over.
        const auto amount = static_cast<float>(
            ADDITIONAL_FORCE_AMOUNT_MIN +
            MiscTools::presentationRandom->NextDouble() * (ADDITIONAL_FORCE_AMOUNT_MAX - ADDITIONAL_FORCE_AMOUNT_MIN));
        const engine::Renderer* trunk = renderer.get();
        const engine::Vector3 top = trunk != nullptr ? trunk->WorldBounds().max() : transform()->position();
        body->AddForceAtPosition(*direction * amount, top);
    }
    CrashSound();
    CrashEffects();
    for (const engine::Ref<engine::GameObject>& hidden : objectsToHide) {
        if (hidden)
            hidden->SetActive(false);
        else
            engine::Debug::LogWarning("Missing objectToHide reference! Path: '" + Path() + "'.");
    }
    for (const engine::Ref<engine::Behaviour>& component : componentsToActivate) {
        if (component)
            component->SetEnabled(true);
        else
            engine::Debug::LogWarning("Missing componentToActivate reference! Path: '" + Path() + "'.");
    }
}

// The handle is cleared before the trunk is hidden, so a later crash does not try to stop a wait
// that has already ended.
engine::Routine CrashableObjectTree::HideTrunk() {
    co_yield engine::WaitForSeconds(TRUNK_HIDING_DURATION);
    trunkHidingRoutine = {};
    gameObject()->SetActive(false);
}

void CrashableObjectTree::RestoreItself() {
    if (engine::Transform* rest = stump.get()) {
        rest->gameObject()->SetActive(false);
        rest->SetParent(beforeCrashParent.get(), true);
        rest->SetPositionAndRotation(beforeCrashPosition, beforeCrashRotation);
    }
    gameObject()->SetActive(true);
    if (engine::Rigidbody* body = rigidbody.get())
        body->SetIsKinematic(false);
}

// The body and the renderer are left out: CrashItself and Awake find them at run time.
void CrashableObjectTree::Fields(engine::FieldVisitor& f) {
    CrashableObjectBase::Fields(f);
    f("stump", stump);
    f("objectsToHide", objectsToHide);
    f("componentsToActivate", componentsToActivate);
    f("beforeCrashPosition", beforeCrashPosition);
    f("beforeCrashRotation", beforeCrashRotation);
    f("beforeCrashParent", beforeCrashParent);
}

// The fall is set up first, and the watch is then put on the same object, the one that carries the
// falling body.
void CrashableObjectTreeGH::CrashItself(engine::Collider* collider) {
    CrashableObjectTree::CrashItself(collider);
    gameObject()->AddComponent<TransformValidate>()->typeObjectValidate = TypeObjectValidate::FallingObject;
}

void Breakable::Fields(engine::FieldVisitor& f) {
    f("DestroyedPrefab", DestroyedPrefab);
    f("ExplosionPrefab", ExplosionPrefab);
    f("BlastMarkPrefab", BlastMarkPrefab);
}

void setCrashBuild::Update() {
    if (!SetCrash)
        return;
    engine::Transform* own = transform();
    // The trigger and the effect point are created under the child, not under this object, so the
    // count does not change during the loop.
    for (int i = 0; i < own->childCount(); ++i) {
        engine::GameObject* child = own->GetChild(i)->gameObject();
        // Equipped once: the flag stays on, and a second set would crash each child twice.
        if (child->GetComponent<CrashableObjectBase>() != nullptr)
            continue;
        auto* crashable = child->AddComponent<CrashableMaterialReplace>();
        auto* trigger = engine::GameObject::Create("trigger", child->transform());
        auto* box = trigger->AddComponent<engine::BoxCollider>();
        // A child without a MeshRenderer of its own keeps the box's default size.
        if (const auto* drawn = child->GetComponent<engine::MeshRenderer>())
            box->SetSize(drawn->WorldBounds().size());
        box->SetIsTrigger(true);
        auto* effect = engine::GameObject::Create("effect_point", child->transform());
        crashable->effectPoint = effect->transform();
        crashable->crashMaterial = crashMaterialSet;
        crashable->particlePrefabs = particlePrefabsSet;
        trigger->AddComponent<CrashTriggerCollision>()->crashableObjects = {
            engine::Ref<CrashableObjectBase>(crashable)};
    }
}

void setCrashBuild::Fields(engine::FieldVisitor& f) {
    f("crashMaterialSet", crashMaterialSet);
    f("particlePrefabsSet", particlePrefabsSet);
    f("SetCrash", SetCrash);
}
