#pragma once

#include "engine/math/Rect.h"

class EventInfo_U;
namespace engine {
class Component;
}

// A screen rectangle, in pixels, that the swipe area ignores while its provider is on.
class IDeadZone {
public:
    virtual ~IDeadZone() = default;
    virtual engine::Rect GetDeadZone() = 0;

    // The payload of DeadZoneObjectStateChanged: [0] the provider, by its object id, [1] switched on.
    static EventInfo_U StateChangedInfo(const engine::Component& provider, bool on);
    // The provider that a payload names; null when it is gone, is no provider or the payload is malformed.
    static IDeadZone* ProviderOf(const EventInfo_U& info, bool& on);
};
