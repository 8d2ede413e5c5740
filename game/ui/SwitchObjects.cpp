/*
 * Shows the object at a chosen index of a list after hiding the one at the stored index.
 */
#include "game/ui/SwitchObjects.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(SwitchObjects, "SwitchObjects");

void SwitchObjects::Fields(engine::FieldVisitor& f) {
    f("gameObjects", gameObjects);
    f("id", id);
}

void SwitchObjects::Awake() {
    // With a start index set, the objects keep the active flags they came with.
    if (id >= 0)
        return;
    for (const auto& entry : gameObjects)
        if (engine::GameObject* object = entry.get())
            object->SetActive(false);
}

bool SwitchObjects::IsCorrectId(int32_t candidate) const {
    return candidate >= 0 && candidate < static_cast<int32_t>(gameObjects.size());
}

void SwitchObjects::Switch(int32_t newId) {
    // The stored id can be -1 or lie outside the list, so it is checked before indexing.
    if (IsCorrectId(id))
        if (engine::GameObject* shown = gameObjects[id].get())
            shown->SetActive(false);
    if (newId >= static_cast<int32_t>(gameObjects.size()))
        return;
    id = newId;
    if (id >= 0)
        if (engine::GameObject* object = gameObjects[id].get())
            object->SetActive(true);
}
