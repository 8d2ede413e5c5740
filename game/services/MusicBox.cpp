/*
 * Keeps one music box alive across scene changes: the first to awake takes the slot, and a later
 * one logs an error and destroys its own object.
 */
#include "game/services/MusicBox.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MusicBox, "MusicBox");

MusicBox* MusicBox::Instance() {
    return instance;
}

void MusicBox::Awake() {
    if (instance && instance != this) {
        engine::Debug::LogError("[MusicBox] There is already a music box; '" + gameObject()->name() +
                                "' is destroyed.");
        Destroy(gameObject());
        // Returning here leaves the slot with the first box.
        return;
    }
    instance.Take(this);
    DontDestroyOnLoad(gameObject());
}

void MusicBox::OnDestroy() {
    instance.Release(this);
}
