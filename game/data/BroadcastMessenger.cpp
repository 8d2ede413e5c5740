#include "game/data/BroadcastMessenger.h"

#include <memory>

#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"

namespace HV::Broadcast {

void BroadcastMessenger::ParseBroadcastMessages(const JsonPrefs& profile) {
    const core::JsonNode* document = profile.GetDataAsDictionary();
    if (!document || !document->contains("BroadcastMessages"))
        return;
    received_ = std::make_shared<const core::JsonNode>((*document)["BroadcastMessages"]);
}

const core::JsonNode& BroadcastMessenger::ReceivedMessages() const {
    static const core::JsonNode none;
    return received_ ? *received_ : none;
}

}  // namespace HV::Broadcast
