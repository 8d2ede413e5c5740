/*
 * Turns contacts of a trigger volume into reactions. The physics callbacks go through Trigger,
 * which filters by tag, counts the colliders inside and calls the virtual Reaction only when the
 * count leaves or returns to zero. The base reaction flips an object; the variants play a clip
 * first, change materials or switch two objects instead. Independently of its own reaction, a
 * volume can pass the contact on to a trigger on the other object.
 */
#include "game/battle/props/TriggerByTag.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(TriggerByTag, "TriggerByTag");
ENGINE_REGISTER_COMPONENT(TriggerByTagWithAnimation, "TriggerByTagWithAnimation");
ENGINE_REGISTER_COMPONENT(TriggerByTagWithMaterial, "TriggerByTagWithMaterial");
ENGINE_REGISTER_COMPONENT(TriggerByTagWithObjects, "TriggerByTagWithObjects");

namespace {
// Toggles instead of setting a state, so the result depends on how the object stood before; a null
// object is skipped.
void Flip(engine::GameObject* object) {
    if (object != nullptr)
        object->SetActive(!object->activeSelf());
}
}  // namespace

// One matching tag is enough, and an empty tag list counts nothing.
bool TriggerByTag::Counts(const engine::Collider& other) const {
    const engine::GameObject* object = other.gameObject();
    return std::any_of(TagsForTrigger.begin(), TagsForTrigger.end(),
                       [object](const std::string& tag) { return object->CompareTag(tag); });
}

void TriggerByTag::Trigger(engine::Collider* other, bool isEnter, bool react, bool passOn) {
    if (other == nullptr || !Counts(*other))
        return;
    if (react) {
        if (isEnter) {
            // With two colliders the count goes 0, 1, 2, 1, 0, and only the first and the last
            // step react.
            if (countTrigger == 0) {
                engine::Debug::Log(core::Format("[TriggerByTag] {0} reacts to {1} coming in.",
                                                gameObject()->name(), other->gameObject()->name()));
                // On entry listeners run while countTrigger is still 0; on leaving it is already
                // back at 0.
                action(other, true);
                Reaction(true);
            }
            ++countTrigger;
        } else if (countTrigger > 0) {
            // A leave with no counted entry (the collider came in before the trigger woke) takes nothing.
            if (--countTrigger == 0) {
                engine::Debug::Log(core::Format("[TriggerByTag] {0} reacts to {1} going out.",
                                                gameObject()->name(), other->gameObject()->name()));
                action(other, false);
                Reaction(false);
            }
        }
    }
    // Reached whether or not this trigger reacted, so each contact with a matching tag is passed
    // on, not just the first in and the last out.
    if (!isOtherReaction || !passOn)
        return;
    TriggerByTag* theirs = other->gameObject()->GetComponent<TriggerByTag>();
    // The other trigger receives this volume's collider, so its tag list must name this object's
    // tag for the contact to count there.
    engine::Collider* own = gameObject()->GetComponent<engine::Collider>();
    // Passed once: two triggers that pass contacts to each other would otherwise bounce one for ever.
    if (theirs != nullptr && theirs != this && own != nullptr)
        theirs->Trigger(own, isEnter, true, false);
}

void TriggerByTag::Reaction(bool isEnter) {
    Flip(isEnter ? gameObjectChangeActivateEnter.get() : gameObjectChangeActivateExit.get());
}

void TriggerByTag::OnTriggerEnter(engine::Collider* other) {
    Trigger(other, true, isSelfReaction);
}

void TriggerByTag::OnTriggerExit(engine::Collider* other) {
    Trigger(other, false, isSelfReaction);
}

// countTrigger is not listed, being run-time state that starts at 0.
void TriggerByTag::Fields(engine::FieldVisitor& f) {
    f("TagsForTrigger", TagsForTrigger);
    f("isSelfReaction", isSelfReaction);
    f("isOtherReaction", isOtherReaction);
    f("gameObjectChangeActivateEnter", gameObjectChangeActivateEnter);
    f("gameObjectChangeActivateExit", gameObjectChangeActivateExit);
}

// Prefers the assigned player if its clip has the name, then the first player on the same object
// that does; null if neither is found.
engine::Animation* TriggerByTagWithAnimation::ClipPlayer(const std::string& clipName) const {
    engine::Animation* player = animation.get();
    if (player == nullptr || player->clip.name == clipName)
        return player;
    for (engine::Animation* sibling : player->gameObject()->GetComponents<engine::Animation>()) {
        if (sibling->clip.name == clipName)
            return sibling;
    }
    return nullptr;
}

void TriggerByTagWithAnimation::Reaction(bool isEnter) {
    // Without a player the base reaction is dropped too, not just the clip.
    if (!animation)
        return;
    const std::string& clipName = isEnter ? clipNameEnter : clipNameExit;
    engine::Animation* player = ClipPlayer(clipName);
    if (player == nullptr) {
        engine::Debug::LogWarning(
            core::Format("[TriggerByTag] {0} has no clip \"{1}\" to play.", gameObject()->name(), clipName));
        return;
    }
    player->Play();
    // The delay is the clip's length, so a clip of 0.5 s flips the object half a second later. The
    // call names TriggerByTag explicitly, because a virtual call would come back here and play the
    // clip again.
    if (isEnter)
        Invoke(
            "BaseReactionEnter", [this] { TriggerByTag::Reaction(true); }, player->clip.length);
    else
        Invoke(
            "BaseReactionExit", [this] { TriggerByTag::Reaction(false); }, player->clip.length);
}

void TriggerByTagWithAnimation::Fields(engine::FieldVisitor& f) {
    TriggerByTag::Fields(f);
    f("animation", animation);
    f("clipNameEnter", clipNameEnter);
    f("clipNameExit", clipNameExit);
}

void TriggerByTagWithMaterial::Reaction(bool isEnter) {
    TriggerByTag::Reaction(isEnter);
    if (!property.empty()) {
        // Filled only while empty, so later reactions set the value on the same copies even after
        // the renderers were given another material.
        if (materials.empty()) {
            for (const engine::Ref<engine::MeshRenderer>& renderer : meshRenderers) {
                if (engine::MeshRenderer* live = renderer.get())
                    materials.emplace_back(live->OwnMaterial());
            }
        }
        for (const engine::Ref<engine::Material>& material : materials) {
            if (engine::Material* live = material.get())
                live->SetFloat(property, isEnter ? valueEnter : valueExit);
        }
    }
    // Comes after the property, so with both configured the renderers end up showing this
    // material. A null one leaves them as they are.
    engine::Material* given = isEnter ? materialEnter.get() : materialExit.get();
    if (given == nullptr)
        return;
    for (const engine::Ref<engine::MeshRenderer>& renderer : meshRenderers) {
        if (engine::MeshRenderer* live = renderer.get())
            live->SetMaterial(given);
    }
}

void TriggerByTagWithMaterial::Fields(engine::FieldVisitor& f) {
    TriggerByTag::Fields(f);
    f("meshRenderers", meshRenderers);
    f("property", property);
    f("valueEnter", valueEnter);
    f("valueExit", valueExit);
    f("materialEnter", materialEnter);
    f("materialExit", materialExit);
}

// Sets fixed states and does not call the base, so repeated runs give the same result and the flip
// objects stay untouched.
void TriggerByTagWithObjects::Reaction(bool isEnter) {
    if (engine::GameObject* object = activatedObjectEnter.get())
        object->SetActive(isEnter);
    if (engine::GameObject* object = activatedObjectExit.get())
        object->SetActive(!isEnter);
}

void TriggerByTagWithObjects::Fields(engine::FieldVisitor& f) {
    TriggerByTag::Fields(f);
    f("activatedObjectEnter", activatedObjectEnter);
    f("activatedObjectExit", activatedObjectExit);
}
