#pragma once

#include "engine/object/Script.h"

namespace engine {

// Where the scene is heard from, usually on its camera.
class AudioListener final : public Script {
public:
    // The first listener enabled on an active object (in the order they were enabled); null when none
    // hears.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
