/*
 * Hands on the engine's unscaled frame time.
 */
#include "engine/ui/UITime.h"

#include "engine/loop/Time.h"

namespace engine::ui {

float UITime::deltaTime() {
    return Time::unscaledDeltaTime();
}

}  // namespace engine::ui
