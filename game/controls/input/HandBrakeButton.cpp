/*
 * Answers whether the on-screen hand brake is held, through one shared slot that a button takes in
 * Awake and gives back in OnDestroy.
 */
#include "game/controls/input/HandBrakeButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UIItem.h"
#include "game/core/tasks/InstanceSlot.h"

ENGINE_REGISTER_COMPONENT(HandBrakeButton, "HandBrakeButton");

namespace {

constexpr core::InstanceSlot<HandBrakeButton> instance{};

}  // namespace

bool HandBrakeButton::IsPressed() {
    const HandBrakeButton* current = instance;
    return current && current->btnHandBrake && current->btnHandBrake->isPressed();
}

void HandBrakeButton::Awake() {
    instance.Take(this);
}

void HandBrakeButton::OnDestroy() {
    // Passing this lets an older button leave without emptying the slot a newer one holds.
    instance.Release(this);
}

void HandBrakeButton::Fields(engine::FieldVisitor& f) {
    f("btnHandBrake", btnHandBrake);
}
