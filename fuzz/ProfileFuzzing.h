#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"

namespace fuzzing {

// Reads the input as JSON; false for text that is not.
inline bool ReadJson(const std::uint8_t* data, std::size_t size, core::JsonNode& node) {
    std::string error;
    return core::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), node, error);
}

// Runs `read` on a fresh client's default profile, then holds the profile to what the load accepts:
// no negative or non-finite balances and amounts, and a save document that reads as a JSON object of its 28
// members, whatever the server sent.
template <class Read>
void CheckProfileAfter(Read read) {
    engine::ClientStates client;
    engine::ClientStatesScope scope(client);
    ProfileInfo::LoadDefaults();
    read();
    if (ProfileInfo::gold < 0 || ProfileInfo::silver < 0 || ProfileInfo::experience < 0 ||
        ProfileInfo::maxFuel < 0 || !std::isfinite(ProfileInfo::fuel) || ProfileInfo::fuel < 0 ||
        !std::isfinite(ProfileInfo::lastVisit) || ProfileInfo::lastVisit < 0)
        std::abort();
    core::JsonNode saved;
    std::string error;
    if (!core::ParseJson(ProfileInfo::PrepareForSave(), saved, error) || !saved.is_object() ||
        saved.size() != 28)
        std::abort();
}

}  // namespace fuzzing
