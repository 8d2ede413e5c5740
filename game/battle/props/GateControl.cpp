/*
 * Slides two doors apart and together in a coroutine, and can build its own trigger sphere that
 * opens the gate on entry and closes it on exit. Start records the closed and open positions, so
 * it has to run before a movement. Open and Close both go through Move, which lets one movement
 * run at a time: a request that comes during it is stored in wanted and looked at when the
 * movement ends.
 */
#include "game/battle/props/GateControl.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(GateControl, "GateControl");
ENGINE_REGISTER_COMPONENT(GateTrigger, "GateTrigger");

void GateControl::Start() {
    // direction is given in the gate's own frame and turned into world space; the doors take the
    // result with opposite signs, so they part by twice the travel.
    const engine::Vector3 travel = transform()->rotation() * direction * travelDistance;
    if (engine::Transform* left = leftDoor.get()) {
        closedLeft = left->position();
        openLeft = closedLeft - travel;
    }
    if (engine::Transform* right = rightDoor.get()) {
        closedRight = right->position();
        openRight = closedRight + travel;
    }
    if (!addTrigger)
        return;
    engine::GameObject* trigger = engine::GameObject::Create("Trigger", transform());
    // On the gate's layer, so that casts that pass the gate pass its sphere too.
    trigger->SetLayer(gameObject()->layer());
    trigger->transform()->SetPosition(transform()->position() + engine::Vector3(0, TRIGGER_HEIGHT, 0));
    auto* sphere = trigger->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(TRIGGER_RADIUS);
    sphere->SetIsTrigger(true);
    trigger->AddComponent<GateTrigger>()->gate = this;
    const engine::Vector3 at = transform()->position();
    engine::Debug::Log(core::Format("[GateControl] Gate {0} is set up at ({1:F0}, {2:F0}).",
                                    gameObject()->name(), at.x, at.z));
}

void GateControl::Open() {
    Move(true);
}

void GateControl::Close() {
    Move(false);
}

void GateControl::Move(bool opening) {
    if (inTransition) {
        // Only the latest request survives: Close and then Open during an opening leaves true,
        // which matches the end state and starts nothing.
        wanted = opening;
        return;
    }
    inTransition = true;
    wanted.reset();
    StartCoroutine(Moving(opening));
}

engine::Routine GateControl::Moving(bool opening) {
    engine::AudioClip* sound = opening ? soundfxOpen.get() : soundfxClose.get();
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    // Without both a clip and a source the doors move silently.
    if (sound != nullptr && source != nullptr) {
        source->SetClip(sound);
        source->Play();
    }
    const engine::Vector3 leftTarget = opening ? openLeft : closedLeft;
    const engine::Vector3 rightTarget = opening ? openRight : closedRight;
    float t = 0;
    while (t <= 1) {
        t += engine::Time::deltaTime() / time;
        // The last step can pass 1; clamped, it makes a equal to 1, and the doors land on their
        // targets.
        const float u = engine::Mathf::Clamp01(t);
        // A smooth curve: u of 0.25 gives about 0.16 and 0.5 gives 0.5. It is applied to the
        // distance still left, as each Lerp below starts from the door's current position.
        const float a = 3 * u * u - 2 * u * u * u;
        if (engine::Transform* left = leftDoor.get())
            left->SetPosition(engine::Vector3::Lerp(left->position(), leftTarget, a));
        if (engine::Transform* right = rightDoor.get())
            right->SetPosition(engine::Vector3::Lerp(right->position(), rightTarget, a));
        co_yield engine::WaitForNextFrame{};
    }
    open = opening;
    // Cleared before Move is called, which would otherwise just store the request again.
    inTransition = false;
    if (wanted.has_value() && *wanted != open)
        Move(*wanted);
    wanted.reset();
}

void GateControl::RemoveChildren() {
    // Listed first, because destroying a child at once shifts the indexes of those after it.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < transform()->childCount(); ++i)
        children.push_back(transform()->GetChild(i)->gameObject());
    for (engine::GameObject* child : children)
        engine::Object::DestroyImmediate(child);
}

void GateControl::Fields(engine::FieldVisitor& f) {
    f("addTrigger", addTrigger);
    f("leftDoor", leftDoor);
    f("rightDoor", rightDoor);
    f("travelDistance", travelDistance);
    f("time", time);
    f("direction", direction);
    f("soundfxOpen", soundfxOpen);
    f("soundfxClose", soundfxClose);
}

void GateTrigger::OnTriggerEnter(engine::Collider* other) {
    GateControl* control = gate.get();
    if (control == nullptr)
        return;
    // Logged only for a closed gate at rest, but Open is called regardless, since during a closing
    // it books the reopening.
    if (!control->open && !control->inTransition)
        engine::Debug::Log(core::Format("[GateControl] {0} opens gate {1}.",
                                        other ? other->gameObject()->name() : std::string(),
                                        control->gameObject()->name()));
    control->Open();
}

void GateTrigger::OnTriggerExit(engine::Collider*) {
    if (GateControl* control = gate.get())
        control->Close();
}

void GateTrigger::Fields(engine::FieldVisitor& f) {
    f("gate", gate);
}
