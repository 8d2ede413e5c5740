/*
 * Sends the same event on enabling and on disabling, without arguments, so the event itself does
 * not tell which one happened.
 */
#include "game/ui/TouchableAreaChanger.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(TouchableAreaChanger, "TouchableAreaChanger");

void TouchableAreaChanger::OnEnable() {
    Dispatcher::Send<EventId::TouchableAreaChanged>();
}

void TouchableAreaChanger::OnDisable() {
    Dispatcher::Send<EventId::TouchableAreaChanged>();
}
