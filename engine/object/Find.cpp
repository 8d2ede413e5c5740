/*
 * Walks the live object trees scene by scene for the searches by type; a true answer from the
 * visitor is passed up through the recursion and ends the whole walk.
 */
#include "engine/object/Find.h"

#include "engine/object/ObjectWorld.h"
#include "engine/object/Scene.h"

namespace engine {
namespace {

bool VisitTree(GameObject* object, bool includeInactive, const std::function<bool(GameObject*)>& visit) {
    // False here skips only this subtree; its siblings are still visited.
    if (object->IsDestroyQueued() || (!includeInactive && !object->activeInHierarchy()))
        return false;
    if (visit(object))
        return true;
    // The child list is walked in place, so a visitor must not add or remove children.
    for (const auto& child : object->Children()) {
        if (VisitTree(child.get(), includeInactive, visit))
            return true;
    }
    return false;
}

bool VisitScene(const Scene* scene, bool includeInactive, const std::function<bool(GameObject*)>& visit) {
    if (!scene)
        return false;
    for (const auto& root : scene->Roots()) {
        if (VisitTree(root.get(), includeInactive, visit))
            return true;
    }
    return false;
}

}  // namespace

void VisitSceneObjects(bool includeInactive, const std::function<bool(GameObject*)>& visit) {
    for (const Scene* scene : ObjectWorld::Current().SearchScenes()) {
        if (VisitScene(scene, includeInactive, visit))
            return;
    }
}

}  // namespace engine
