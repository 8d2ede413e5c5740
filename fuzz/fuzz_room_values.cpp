#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "engine/rooms/Codec.h"

namespace {

using engine::rooms::Bytes;
using engine::rooms::Codec;
using engine::rooms::TypeRegistry;

struct Blob {
    Bytes bytes;
    bool operator==(const Blob&) const = default;
};

const TypeRegistry& Types() {
    static const TypeRegistry types = [] {
        TypeRegistry registry;
        // Refuses empty bytes, so both a custom object and a refusing deserialiser are reached.
        registry.Register<Blob>(
            65, [](const Blob& blob) { return blob.bytes; },
            [](std::span<const std::uint8_t> bytes) -> std::optional<Blob> {
                if (bytes.empty()) {
                    return std::nullopt;
                }
                return Blob{Bytes(bytes.begin(), bytes.end())};
            });
        return registry;
    }();
    return types;
}

}  // namespace

// Whatever decodes must encode again, to the very same bytes, and decode to an equal value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    auto first = Codec::Decode(input, Types());
    if (!first.Ok()) {
        return 0;
    }
    auto encoded = Codec::Encode(*first.value, Types());
    if (!encoded.Ok() || *encoded.value != Bytes(input.begin(), input.end())) {
        std::abort();
    }
    auto second = Codec::Decode(*encoded.value, Types());
    if (!second.Ok() || !(*second.value == *first.value)) {
        std::abort();
    }
    return 0;
}
