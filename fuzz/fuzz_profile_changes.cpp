// Input: a JSON text, read as the profile changes of a server's answer. Whatever they hold, the profile
// keeps balances and amounts the load accepts, and the document it would save back reads as JSON.
#include "fuzz/ProfileFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::JsonNode changes;
    if (!fuzzing::ReadJson(data, size, changes))
        return 0;
    fuzzing::CheckProfileAfter([&] { ProfileInfo::ApplyProfileChanges(changes); });
    return 0;
}
