#include "game/effects/scenery/Crashable.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/tools/MiscTools.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(CrashableMaterialReplace, "CrashableMaterialReplace");
ENGINE_REGISTER_COMPONENT(CrashableObjectDisappear, "CrashableObjectDisappear");
ENGINE_REGISTER_COMPONENT(CrashableObjectReplace, "CrashableObjectReplace");
ENGINE_REGISTER_COMPONENT(CrashableObjectReplaceRandom, "CrashableObjectReplaceRandom");

void CrashableObjectBase::Crash(engine::Collider* collider) {
    if (isCrashed)
        return;
    isCrashed = true;
    const engine::Transform* root = collider != nullptr ? collider->transform()->root() : nullptr;
    engine::Debug::Log("[Scenery] " + gameObject()->name() + " breaks (" +
                       (root != nullptr ? "rammed by " + root->gameObject()->name() : std::string("shot")) +
                       ")");
    CrashItself(collider);
}

void CrashableObjectBase::Restore() {
    isCrashed = false;
    RestoreItself();
}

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

void CrashableObjectBase::CrashSound() {
    if (PlaySoundEvent() || sounds.empty())
        return;
    engine::AudioClip* clip = CollectionExtensions::GetRandomItem(sounds).get();
    if (clip == nullptr) {
        engine::Debug::LogWarning("Missing AudioClip reference! Path: '" + Path() + "'.");
        return;
    }
    if (engine::AudioSource* source = AudioDispatcher::PlayClipAtPosition(clip, transform()->position()))
        source->SetVolume(Settings::SoundVolume() * SOUND_VOLUME_RATIO * soundVolume);
}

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

void CrashableObjectBase::Fields(engine::FieldVisitor& f) {
    f("soundEventsData", soundEventsData);
    f("soundVolume", soundVolume);
    f("sounds", sounds);
    f("particlePrefabs", particlePrefabs);
    f("effectPoint", effectPoint);
}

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

bool CrashableObjectReplace::PutBrokenVersion() {
    engine::Transform* broken = crashObject.get();
    if (broken == nullptr) {
        engine::Debug::LogWarning("Missing crashObject prefab reference! Path: '" + Path() + "'.");
        gameObject()->SetActive(false);
        return false;
    }
    beforeCrashPosition = broken->position();
    beforeCrashRotation = broken->rotation();
    beforeCrashParent = broken->parent();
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

void CrashableObjectReplace::RestoreItself() {
    gameObject()->SetActive(true);
    engine::Transform* broken = crashObject.get();
    if (broken == nullptr)
        return;
    broken->gameObject()->SetActive(false);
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
    crashObject = crashObjects.empty() ? nullptr : CollectionExtensions::GetRandomItem(crashObjects);
    if (!PutBrokenVersion())
        return;
    const auto angle = static_cast<float>(MiscTools::random->NextDouble() * maxRandomRotationAngle);
    crashObject->SetLocalRotation(engine::Quaternion::Euler(0, angle, 0));
    CrashSound();
    CrashEffects();
}

void CrashableObjectReplaceRandom::Fields(engine::FieldVisitor& f) {
    CrashableObjectReplace::Fields(f);
    f("crashObjects", crashObjects);
    f("maxRandomRotationAngle", maxRandomRotationAngle);
}
