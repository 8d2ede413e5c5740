#pragma once

#include "engine/object/Component.h"

namespace engine {

// Where the scene is heard from, usually on its camera.
class AudioListener final : public Behaviour {
public:
    // The first enabled listener on an active object of the loaded scenes; null when none hears.
    static AudioListener* Current();
};

}  // namespace engine
