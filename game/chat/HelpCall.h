#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "game/core/json/JsonFwd.h"

namespace HV::HelpCall {

// Through which channels a received call came (bit flags).
enum class SenderArea : int32_t { Country = 1, Friends = 2, All = 3 };

constexpr SenderArea operator|(SenderArea a, SenderArea b) {
    return static_cast<SenderArea>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// An event that a copy of its owner does not take along: the copy starts without handlers.
template <class... Args>
struct OwnEvent : engine::Event<Args...> {
    OwnEvent() = default;
    OwnEvent(const OwnEvent&) : engine::Event<Args...>() {}
    OwnEvent& operator=(const OwnEvent&) { return *this; }
};

// A player's call to others to join the battle room they are in.
struct HelpCall {
    HelpCall() = default;
    // From a help-call payload; a missing key leaves its default.
    explicit HelpCall(const core::JsonNode& payload);
    HelpCall(std::string roomName, int32_t mapId, int32_t vehicleGroup, int32_t vehicleId,
             double expirationTime, int32_t playerId, std::string playerNickName, int32_t gameMode,
             int32_t teamId, int32_t socialPlatform, std::string socialUid, bool isVip, int32_t score);

    int32_t VehicleGroup = 0;
    std::string RoomName;
    int32_t MapId = 0;
    int32_t VehicleId = 0;
    // Unix seconds on the server clock; 0 or less withdraws the call.
    double ExpirationTime = 0;
    int32_t PlayerId = 0;
    std::string PlayerNickName;
    int32_t GameMode = 0;
    int32_t TeamId = 0;
    int32_t SocialPlatform = 0;
    std::string SocialUid;
    bool IsVip = false;
    int32_t Score = 0;
    // Receiving side only.
    ::HV::HelpCall::SenderArea SenderArea = {};
    OwnEvent<const HelpCall&> OnExpired;

    // Equal when room and caller are.
    bool operator==(const HelpCall& other) const {
        return RoomName == other.RoomName && PlayerId == other.PlayerId;
    }
    std::size_t Hash() const;
    // Later-ending calls first: -1 when this one ends no earlier than the other.
    int CompareTo(const HelpCall& other) const { return ExpirationTime >= other.ExpirationTime ? -1 : 1; }
    bool ContainsSenderArea(::HV::HelpCall::SenderArea area) const {
        return (static_cast<int32_t>(area) & static_cast<int32_t>(SenderArea)) != 0;
    }
    // Expires the call.
    void Dispose() { OnExpired.Invoke(*this); }
    // The payload a sent call carries, "HelpCall" first.
    core::JsonNode ToPayload() const;
    std::string ToString() const;
};

using HelpCallPtr = std::shared_ptr<HelpCall>;

}  // namespace HV::HelpCall
