/*
 * Sends an event through the dispatcher whenever the component is enabled or disabled, and works
 * out the dead zone only when asked. The event carries the component and a flag, true for on and
 * false for off.
 */
#include "game/controls/input/DeadZoneObjectChangeStateSender.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(DeadZoneObjectChangeStateSender, "DeadZoneObjectChangeStateSender");

engine::Rect DeadZoneObjectChangeStateSender::GetDeadZone() {
    const engine::Renderer* renderer = objRenderer.get();
    // A missing renderer is logged with the object's full path, and the caller gets a default
    // rectangle instead of a crash.
    if (!renderer) {
        engine::Debug::LogError(core::Format("Dead zone Renderer is undefined for object {0}",
                                             MiscTools::GetFullTransformName(transform())));
        return {};
    }
    return MiscTools::GetScreenRectOfRenderer(renderer);
}

void DeadZoneObjectChangeStateSender::Awake() {
    // A renderer set in the scene wins; the object's own is looked up only when none was given.
    if (!objRenderer)
        objRenderer = GetComponent<engine::Renderer>();
}

void DeadZoneObjectChangeStateSender::OnEnable() {
    EventInfo_U info = StateChangedInfo(*this, true);
    Dispatcher::Send<EventId::DeadZoneObjectStateChanged>(info);
}

void DeadZoneObjectChangeStateSender::OnDisable() {
    EventInfo_U info = StateChangedInfo(*this, false);
    Dispatcher::Send<EventId::DeadZoneObjectStateChanged>(info);
}

void DeadZoneObjectChangeStateSender::Fields(engine::FieldVisitor& f) {
    f("objRenderer", objRenderer);
}
