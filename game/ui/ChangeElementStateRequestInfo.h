#pragma once

#include <set>
#include <typeindex>
#include <utility>

#include "engine/base/Object.h"
#include "game/core/bus/fwd.h"

namespace engine::rooms {
class Value;
}

// What a ChangeElementStateRequest asks: the interface elements of the recipient types shall be shown
// (state true) or hidden on behalf of the sender. It travels only on this client's bus.
struct ChangeElementStateRequestInfo {
    ChangeElementStateRequestInfo() = default;
    ChangeElementStateRequestInfo(engine::ObjectId sender, std::set<std::type_index> recipients, bool state)
        : sender(sender), recipients(std::move(recipients)), state(state) {}
    ChangeElementStateRequestInfo(engine::ObjectId sender, std::type_index recipient, bool state)
        : sender(sender), recipients{recipient}, state(state) {}

    engine::ObjectId sender;
    std::set<std::type_index> recipients;
    bool state = false;

    template <class T>
    bool ForMe() const {
        return recipients.contains(std::type_index(typeid(T)));
    }

    // The payload's first item, as the request is sent.
    engine::rooms::Value ToValue() const;
    // Null when the payload's first item is no request.
    static const ChangeElementStateRequestInfo* From(const EventInfo_U& info);
};
