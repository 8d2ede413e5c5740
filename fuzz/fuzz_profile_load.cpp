// Input: a JSON text, read as the profile envelope of a save's answer. Whatever it holds, the profile keeps
// balances and amounts the load accepts, and the document it would save back reads as JSON.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::JsonNode envelope;
    std::string error;
    if (!core::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), envelope, error))
        return 0;
    GameData::ResetForTests();
    ProfileInfo::ResetForTests();
    ProfileInfo::LoadDefaults();
    ProfileInfo::LoadProfile(envelope);
    if (ProfileInfo::gold < 0 || ProfileInfo::silver < 0 || ProfileInfo::experience < 0 ||
        ProfileInfo::maxFuel < 0 || !std::isfinite(ProfileInfo::fuel) || ProfileInfo::fuel < 0 ||
        !std::isfinite(ProfileInfo::lastVisit) || ProfileInfo::lastVisit < 0)
        std::abort();
    core::JsonNode saved;
    if (!core::ParseJson(ProfileInfo::PrepareForSave(), saved, error) || !saved.is_object())
        std::abort();
    return 0;
}
