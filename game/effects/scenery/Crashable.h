#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class AudioClip;
class Collider;
class Material;
class Template;
class Transform;
}  // namespace engine

class SoundEventsData;

// A piece of the map's scenery that breaks once, with its sound and its pooled effects, when a crash trigger
// linked to it fires; only a restore, for objects set up by hand, makes it whole again.
class CrashableObjectBase : public engine::Script {
public:
    static constexpr float SOUND_VOLUME_RATIO = 0.5F;

    engine::Ref<SoundEventsData> soundEventsData;
    float soundVolume = 1;
    // Played when no sound event plays.
    std::vector<engine::Ref<engine::AudioClip>> sounds;
    std::vector<engine::Ref<engine::Template>> particlePrefabs;
    engine::Ref<engine::Transform> effectPoint;

    bool IsCrashed() const { return isCrashed; }
    // The collider that broke it, none for a shot; nothing when it is broken already.
    void Crash(engine::Collider* collider);
    void Restore();
    // True when one of the crash sound events played.
    bool PlaySoundEvent();
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void CrashItself(engine::Collider* collider) = 0;
    virtual void RestoreItself() = 0;
    void CrashSound();
    void CrashEffects();
    std::string Path() const;

private:
    bool isCrashed = false;
};

// The renderer takes the broken look.
class CrashableMaterialReplace : public CrashableObjectBase {
public:
    engine::Ref<engine::Material> crashMaterial;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void CrashItself(engine::Collider* collider) override;
    void RestoreItself() override;
};

// The object goes.
class CrashableObjectDisappear : public CrashableObjectBase {
protected:
    void CrashItself(engine::Collider* collider) override;
    void RestoreItself() override;
};

// A broken version takes the object's place, under the object's parent and where it stands in the world.
class CrashableObjectReplace : public CrashableObjectBase {
public:
    engine::Ref<engine::Transform> crashObject;
    engine::Vector3 beforeCrashPosition;
    engine::Quaternion beforeCrashRotation;
    engine::Ref<engine::Transform> beforeCrashParent;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void CrashItself(engine::Collider* collider) override;
    void RestoreItself() override;
    // Without a broken version the object only goes, silently; true when one took its place.
    bool PutBrokenVersion();
};

// One of several broken versions, turned by a random angle about the vertical axis.
class CrashableObjectReplaceRandom : public CrashableObjectReplace {
public:
    std::vector<engine::Ref<engine::Transform>> crashObjects;
    float maxRandomRotationAngle = 0;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void CrashItself(engine::Collider* collider) override;
};
