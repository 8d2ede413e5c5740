/*
 * Shows one variant of a decoration and paints it. Switch gathers a variant's renderers on first
 * use, sets the material on those still alive, then leaves showing and hiding to SwitchObjects.
 */
#include "game/appearance/DecorationSwitch.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(DecorationSwitch, "DecorationSwitch");

void DecorationSwitch::Fields(engine::FieldVisitor& f) {
    SwitchObjects::Fields(f);
    f("type", type);
}

void DecorationSwitch::Switch(int32_t index, engine::Material* material) {
    if (IsCorrectId(index)) {
        auto cached = renderers.find(index);
        if (cached == renderers.end()) {
            std::vector<engine::Ref<engine::MeshRenderer>> found;
            if (engine::GameObject* object = gameObjects[index].get()) {
                // The true takes in inactive objects, since a variant is usually still hidden at
                // this point.
                for (engine::MeshRenderer* renderer :
                     object->GetComponentsInChildren<engine::MeshRenderer>(true))
                    found.emplace_back(renderer);
            }
            // Even an empty list is kept, so renderers added to the object later are not picked
            // up.
            cached = renderers.emplace(index, std::move(found)).first;
        }
        for (const auto& renderer : cached->second) {
            if (engine::MeshRenderer* live = renderer.get())
                live->SetMaterial(material);
        }
    }
    SwitchObjects::Switch(IsCorrectId(index) ? index : -1);
}
