/*
 * Registers the component for scenes and ties the shared instance slot to the object's life: Awake
 * takes it and OnDestroy gives it back.
 */
#include "game/appearance/AppearanceManager.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AppearanceManager, "AppearanceManager");

void AppearanceManager::Awake() {
    instance.Take(this, core::SecondInstance::DestroysItself, "A second AppearanceManager is destroyed.");
}

void AppearanceManager::OnDestroy() {
    instance.Release(this);
}
