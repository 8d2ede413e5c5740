/*
 * Moves a part down and back up by a limited step a frame, driven by a count of the bodies inside
 * a trigger. The trigger callbacks keep the count, and Update chooses between Hide and Show from
 * it and the two state flags. A descent once begun is carried to its end even if the count drops
 * to zero, and a pooled effect marks the arrival at the bottom.
 */
#include "game/battle/props/DescendingObject.h"

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(DescendingObject, "DescendingObject");

void DescendingObject::Awake() {
    engine::Transform* part = moveablePart.get();
    if (part == nullptr) {
        engine::Debug::LogError(
            core::Format("[DescendingObject] {0} has no moveable part.", gameObject()->name()));
        return;
    }
    startPosition = part->position();
    // Measured once in the starting pose; Hide takes the sinking distance from this height.
    if (const auto* renderer = part->gameObject()->GetComponent<engine::Renderer>())
        bounds = renderer->WorldBounds();
}

bool DescendingObject::Counts(const engine::Collider& other) const {
    if (other.attachedRigidbody() == nullptr)
        return false;
    // The parent's whole subtree counts as its own, so a moving part beside the sensor does not
    // hold itself down.
    const engine::Transform* own = transform()->parent() ? transform()->parent() : transform();
    return !other.transform()->IsChildOf(own);
}

void DescendingObject::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !Counts(*other))
        return;
    // The increment comes first in the condition, so it happens whether or not the line is logged.
    if (collisionsCount++ == 0 && !isHidingStarted && !isHidden)
        engine::Debug::Log(core::Format("[DescendingObject] {0} sinks under {1}.", gameObject()->name(),
                                        other->gameObject()->name()));
}

void DescendingObject::OnTriggerExit(engine::Collider* other) {
    if (other != nullptr && Counts(*other))
        --collisionsCount;
}

void DescendingObject::Update() {
    if (!moveablePart)
        return;
    if (IsNeedHiding()) {
        Hide();
        // With nothing left inside, an arrival in this frame goes straight on to the first step
        // up.
        if (collisionsCount > 0)
            return;
    }
    if (isHidden)
        Show();
}

void DescendingObject::Hide() {
    engine::Transform* part = moveablePart.get();
    isHidingStarted = true;
    // With a height of 2 and a ratio of 0.7 the target lies 1.4 units from the start, against the
    // part's own up axis.
    destination = startPosition - part->up() * bounds.size().y * hidingRatio;
    part->SetPosition(
        engine::Vector3::MoveTowards(part->position(), destination, hidingSpeed * engine::Time::deltaTime()));
    isHidden = engine::Vector3::Distance(part->position(), destination) <= ARRIVAL_DISTANCE;
    if (!isHidden) {
        // Still on the way, so the effect is armed again for the coming arrival.
        isEffectPlayed = false;
        return;
    }
    isHidingStarted = false;
    // Hide keeps running while bodies stay inside; this limits the effect to one a descent.
    if (isEffectPlayed)
        return;
    isEffectPlayed = true;
    const engine::Transform* point = particleEffectPoint.get();
    if (const engine::Template* effect = particleEffectPrefab.get(); effect != nullptr && point != nullptr)
        EffectPoolDispatcher::GetFromPool(effect, point->position(), engine::Quaternion::identity());
}

void DescendingObject::Show() {
    engine::Transform* part = moveablePart.get();
    part->SetPosition(engine::Vector3::MoveTowards(part->position(), startPosition,
                                                   hidingSpeed * engine::Time::deltaTime()));
    // Stays true all the way up, since Update calls Show only while it is set.
    isHidden = engine::Vector3::Distance(part->position(), startPosition) > ARRIVAL_DISTANCE;
}

void DescendingObject::Fields(engine::FieldVisitor& f) {
    f("hidingRatio", hidingRatio);
    f("hidingSpeed", hidingSpeed);
    f("moveablePart", moveablePart);
    f("particleEffectPrefab", particleEffectPrefab);
    f("particleEffectPoint", particleEffectPoint);
}
