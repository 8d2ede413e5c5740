#pragma once

#include <cstdint>
#include <string>

#include "game/core/tools/Hook.h"

namespace Http {

class Request;

// Carries the profile's saves to the server: "/player/save" with the document and both stamps, the answer
// handed back to the profile.
class ProfileSaveRequest {
public:
    ProfileSaveRequest() = delete;

    static void Send(const std::string& document, std::int64_t timestamp, std::int64_t lastTimestamp);

    // The mobile-analytics device id goes with the saves after installation until the server has one.
    static inline core::Hook<void(Request&)> addDeviceId{"ProfileSaveRequest::addDeviceId"};
    static inline core::Hook<void()> clearDeviceId{"ProfileSaveRequest::clearDeviceId"};
};

}  // namespace Http
