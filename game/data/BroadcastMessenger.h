#pragma once

#include <memory>

#include "game/core/json/JsonFwd.h"
#include "game/core/json/fwd.h"

namespace HV::Broadcast {

// The player's broadcast messages, which profiles and profile changes deliver. Until the chat's channels
// exist to hand them out, the messenger keeps the last section delivered, as delivered.
class BroadcastMessenger {
public:
    // Takes "BroadcastMessages" of the document the reader is over; does nothing when it is absent.
    void ParseBroadcastMessages(const JsonPrefs& profile);
    // Null until a section arrives.
    const core::JsonNode& ReceivedMessages() const;

private:
    std::shared_ptr<const core::JsonNode> received_;
};

}  // namespace HV::Broadcast
