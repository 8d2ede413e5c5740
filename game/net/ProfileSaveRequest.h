#pragma once

#include <cstdint>
#include <string>

namespace Http {

// Carries the profile's saves to the server: "/player/save" with the document and both stamps, the answer
// handed back to the profile.
class ProfileSaveRequest {
public:
    ProfileSaveRequest() = delete;

    static void Send(const std::string& document, std::int64_t timestamp, std::int64_t lastTimestamp);
};

}  // namespace Http
