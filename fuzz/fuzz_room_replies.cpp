#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/rooms/Wire.h"

using engine::rooms::Wire;

// A packet from a room server, read as the client reads it: whatever reads must write again to bytes that
// read back to the very same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto first = Wire::DecodeReply(std::span<const std::uint8_t>(data, size));
    if (!first.Ok())
        return 0;
    auto encoded = Wire::EncodeReply(*first.value);
    auto second = Wire::DecodeReply(encoded);
    if (!second.Ok() || Wire::EncodeReply(*second.value) != encoded)
        std::abort();
    return 0;
}
