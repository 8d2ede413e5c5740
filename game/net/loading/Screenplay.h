#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Fields.h"

// One picture of the loading slideshow with the music it plays and how long it stays.
struct Screenplay {
    engine::Ref<engine::GameObject> gameObject;
    // Shown only to VIP players.
    bool isVip = false;
    // Seconds.
    int32_t time = 0;
    engine::Ref<engine::AudioClip> audioClip;

    void Fields(engine::FieldVisitor& f) {
        f("gameObject", gameObject);
        f("isVip", isVip);
        f("time", time);
        f("audioClip", audioClip);
    }
};
