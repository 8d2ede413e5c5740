/*
 * Applies the left-handed layout when the stored setting is not 0. The shared Start calls the
 * virtual Swap, and each component changes the scene in its own way: by position, by active group
 * or by scale. Every Swap works from the current state, so a second call undoes the first.
 */
#include "game/controls/input/SwapableControls.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(SwapControls, "SwapControls");
ENGINE_REGISTER_COMPONENT(SwapControlsWithObjectGroups, "SwapControlsWithObjectGroups");
ENGINE_REGISTER_COMPONENT(MirrorControls, "MirrorControls");

void SwapableControls::Start() {
    // A setting that was never stored reads as 0 and leaves the layout as it is.
    if (engine::PlayerPrefs::GetInt(SWAP_CONTROLS_KEY, 0) != 0)
        Swap();
}

void SwapControls::Fields(engine::FieldVisitor& f) {
    f("objectsToSwap", objectsToSwap);
    f("anchorMiddleCenter", anchorMiddleCenter);
}

void SwapControls::Swap() {
    const engine::GameObject* anchor = anchorMiddleCenter.get();
    if (!anchor)
        return;
    const float middle = anchor->transform()->position().x;
    for (const engine::Ref<engine::GameObject>& ref : objectsToSwap) {
        engine::GameObject* object = ref.get();
        if (!object)
            continue;
        engine::Vector3 p = object->transform()->position();
        // Adds twice the distance to the line: with the middle at 0, an x of 3 becomes 3 + 2 * (0
        // - 3) = -3. An object on the line stays put.
        p.x += 2 * (middle - p.x);
        object->transform()->SetPosition(p);
    }
}

void SwapControlsWithObjectGroups::Fields(engine::FieldVisitor& f) {
    f("baseSettingsObjectsGroup", baseSettingsObjectsGroup);
    f("swappedSettingsObjectsGroup", swappedSettingsObjectsGroup);
}

void SwapControlsWithObjectGroups::Swap() {
    // The flag flips before it is used: from false, the first call activates the base group and
    // deactivates the other, and the second call does the reverse.
    swapped = !swapped;
    for (const engine::Ref<engine::GameObject>& object : baseSettingsObjectsGroup)
        if (engine::GameObject* o = object.get())
            o->SetActive(swapped);
    for (const engine::Ref<engine::GameObject>& object : swappedSettingsObjectsGroup)
        if (engine::GameObject* o = object.get())
            o->SetActive(!swapped);
}

void MirrorControls::Fields(engine::FieldVisitor& f) {
    f("objectsForMirror", objectsForMirror);
}

void MirrorControls::Swap() {
    for (const engine::Ref<engine::Transform>& ref : objectsForMirror)
        if (engine::Transform* t = ref.get()) {
            engine::Vector3 scale = t->localScale();
            scale.x = -scale.x;
            t->SetLocalScale(scale);
        }
}
