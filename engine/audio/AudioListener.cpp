#include "engine/audio/AudioListener.h"

#include "engine/object/Find.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::AudioListener, "AudioListener");

namespace engine {

AudioListener* AudioListener::Current() {
    AudioListener* found = nullptr;
    VisitSceneObjects(false, [&](GameObject* object) {
        for (AudioListener* listener : object->GetComponents<AudioListener>()) {
            if (listener->enabled()) {
                found = listener;
                return true;
            }
        }
        return false;
    });
    return found;
}

}  // namespace engine
