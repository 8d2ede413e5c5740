// Input: a JSON text, read as the profile envelope of a save's answer. Whatever it holds, the profile keeps
// balances and amounts the load accepts, and the document it would save back reads as JSON.
#include "fuzz/ProfileFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::JsonNode envelope;
    if (!fuzzing::ReadJson(data, size, envelope))
        return 0;
    fuzzing::CheckProfileAfter([&] { ProfileInfo::LoadProfile(envelope); });
    return 0;
}
