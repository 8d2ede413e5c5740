// Decodes arbitrary bytes as a bus event (custom room type 65) and, when that succeeds,
// checks that the payload encodes back to a form that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/core/bus/Dispatcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto adapter = Dispatcher::PhotonEventAdapter::DeserializeAdapter(bytes);
    if (!adapter) return 0;
    auto encoded = Dispatcher::PhotonEventAdapter::SerializeAdapter(*adapter);
    auto again = Dispatcher::PhotonEventAdapter::DeserializeAdapter(encoded);
    if (!again || again->eventId != adapter->eventId) std::abort();
    if (Dispatcher::PhotonEventAdapter::SerializeAdapter(*again) != encoded) std::abort();
    return 0;
}
