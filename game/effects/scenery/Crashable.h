#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioClip;
class Behaviour;
class Collider;
class GameObject;
class Material;
class Renderer;
class Rigidbody;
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

// A tree, a mast: the trunk falls away from what hit it and goes after a while, leaving its stump.
class CrashableObjectTree : public CrashableObjectBase {
public:
    static constexpr float TRUNK_HIDING_DURATION = 5.0F;
    static constexpr float ADDITIONAL_FORCE_AMOUNT_MIN = 75.0F;
    static constexpr float ADDITIONAL_FORCE_AMOUNT_MAX = 200.0F;

    engine::Ref<engine::Transform> stump;
    std::vector<engine::Ref<engine::GameObject>> objectsToHide;
    std::vector<engine::Ref<engine::Behaviour>> componentsToActivate;
    engine::Vector3 beforeCrashPosition;
    engine::Quaternion beforeCrashRotation;
    engine::Ref<engine::Transform> beforeCrashParent;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Renderer> renderer;

    // The push of a crash: away from the hit point, level, at the top corner of the trunk; none when the hit
    // point is straight above or below the tree.
    static std::optional<engine::Vector3> PushDirection(engine::Vector3 tree, engine::Vector3 hitPoint);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void CrashItself(engine::Collider* collider) override;
    void RestoreItself() override;
    // Where a shot hits, for the push: a random point round the tree itself.
    engine::Vector3 ShotPoint() const;

private:
    engine::Routine HideTrunk();
    engine::Coroutine trunkHidingRoutine;
};

// A tree whose falling trunk is watched for a position that stops being a number.
class CrashableObjectTreeGH : public CrashableObjectTree {
protected:
    void CrashItself(engine::Collider* collider) override;
};

// Templates of a broken building, its explosion and its blast mark, held for the map's editor.
class Breakable : public engine::Script {
public:
    engine::Ref<engine::Template> DestroyedPrefab;
    engine::Ref<engine::Template> ExplosionPrefab;
    engine::Ref<engine::Template> BlastMarkPrefab;

    void Fields(engine::FieldVisitor& f) override;
};

// Equips each child of its object as a piece of scenery that takes the broken look, with a trigger the size
// of the child's drawing and a point for the effects; a child already equipped is left alone.
class setCrashBuild : public engine::Script {
public:
    engine::Ref<engine::Material> crashMaterialSet;
    std::vector<engine::Ref<engine::Template>> particlePrefabsSet;
    bool SetCrash = false;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
