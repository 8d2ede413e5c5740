/*
 * Looks a page controller up by its interface and cross-casts it to the component that a Ref can
 * hold.
 */
#include "game/ui/ToggleBehaviour.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"

namespace toggle_detail {

engine::Component* FindController(engine::GameObject* object) {
    return dynamic_cast<engine::Component*>(object->GetComponent<ITogglablePageController>());
}

void LogError(const char* message) {
    engine::Debug::LogError(message);
}

}  // namespace toggle_detail
