/*
 * Keeps the first instance's object alive across scene loads and destroys the object of any later
 * one, deciding by a flag in the shared live state.
 */
#include "game/battle/props/IndestructibleObject.h"

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(IndestructibleObject, "IndestructibleObject");

struct IndestructibleObject::State {
    bool isInstantiated = false;
};

namespace {
IndestructibleObject::State& state() {
    return engine::Live<IndestructibleObject::State>();
}
}  // namespace

bool IndestructibleObject::isInstantiated() {
    return state().isInstantiated;
}

void IndestructibleObject::Awake() {
    if (state().isInstantiated) {
        // Returns with the flag still set, so the first object stays the one kept.
        engine::Object::Destroy(gameObject());
        return;
    }
    state().isInstantiated = true;
    engine::Object::DontDestroyOnLoad(gameObject());
}
