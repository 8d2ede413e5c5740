#pragma once

#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class Animation;
class Collider;
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

// A trigger volume of a map that reacts to colliders with chosen tags: the first counted collider in runs
// the entering reaction, the last one out the leaving one.
class TriggerByTag : public engine::Script {
public:
    std::vector<std::string> TagsForTrigger;
    bool isSelfReaction = false;
    bool isOtherReaction = false;
    engine::Ref<engine::GameObject> gameObjectChangeActivateEnter;
    engine::Ref<engine::GameObject> gameObjectChangeActivateExit;
    // Raised with the counted collider before the reaction runs.
    engine::Event<engine::Collider*, bool> action;
    int countTrigger = 0;

    // `passOn` false marks a contact another trigger passed here, which is not passed back.
    void Trigger(engine::Collider* other, bool isEnter, bool react, bool passOn = true);
    virtual void Reaction(bool isEnter);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool Counts(const engine::Collider& other) const;
};

// Plays a clip on entering and leaving and runs the base reaction once the clip is over. The clip is the
// animation player's own or that of another player on the same object with the clip's name.
class TriggerByTagWithAnimation : public TriggerByTag {
public:
    engine::Ref<engine::Animation> animation;
    std::string clipNameEnter;
    std::string clipNameExit;

    void Reaction(bool isEnter) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Animation* ClipPlayer(const std::string& clipName) const;
};

// Changes a float property of its renderers' own materials, or their materials, on entering and leaving.
class TriggerByTagWithMaterial : public TriggerByTag {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    std::string property;
    float valueEnter = 0;
    float valueExit = 0;
    engine::Ref<engine::Material> materialEnter;
    engine::Ref<engine::Material> materialExit;
    // The renderers' own material copies, taken on first use.
    std::vector<engine::Ref<engine::Material>> materials;

    void Reaction(bool isEnter) override;
    void Fields(engine::FieldVisitor& f) override;
};

// Switches one object on and another off on entering, and back on leaving.
class TriggerByTagWithObjects : public TriggerByTag {
public:
    engine::Ref<engine::GameObject> activatedObjectEnter;
    engine::Ref<engine::GameObject> activatedObjectExit;

    void Reaction(bool isEnter) override;
    void Fields(engine::FieldVisitor& f) override;
};
