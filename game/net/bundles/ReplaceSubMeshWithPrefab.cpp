/*
 * Start walks the replacement list and puts a template copy in the place of each child it can
 * find, while Reset fills that list from the model's present children. The entries Reset makes
 * carry no template, so nothing is swapped until one is assigned.
 */
#include "game/net/bundles/ReplaceSubMeshWithPrefab.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(ReplaceSubMeshWithPrefab, "ReplaceSubMeshWithPrefab");

void PrefabReplacement::Fields(engine::FieldVisitor& f) {
    f("childName", childName);
    f("prefab", prefab);
}

void ReplaceSubMeshWithPrefab::Fields(engine::FieldVisitor& f) {
    f("replacements", replacements);
}

void ReplaceSubMeshWithPrefab::Start() {
    for (const auto& replacement : replacements) {
        engine::Transform* child = transform()->Find(replacement.childName);
        const engine::Template* prefab = replacement.prefab.get();
        // An entry left as Reset made it has no template, so its child stays as it is.
        if (!child || !prefab)
            continue;
        engine::GameObject* copy = engine::Instantiate(prefab);
        if (!copy)
            continue;
        copy->transform()->SetPosition(child->position());
        copy->transform()->SetRotation(child->rotation());
        copy->transform()->SetLocalScale(child->localScale());
        copy->transform()->SetParent(transform());
        // The old child goes last, because its position, rotation and scale are read for the copy
        // just above.
        engine::Object::Destroy(child->gameObject());
    }
}

void ReplaceSubMeshWithPrefab::Reset() {
    // Templates assigned earlier are lost here, even for children that are still present.
    replacements.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        const std::string& name = transform()->GetChild(i)->gameObject()->name();
        // Compares against the entries added so far, so the first child of a name makes the entry
        // and later ones are passed over.
        const bool listed = std::any_of(replacements.begin(), replacements.end(),
                                        [&name](const PrefabReplacement& r) { return r.childName == name; });
        if (!listed)
            replacements.push_back({name, nullptr});
    }
}
