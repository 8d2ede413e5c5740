#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/rooms/Value.h"

namespace engine::rooms {

class NetworkView;

// Who runs a remote call. The buffered targets are kept by the room for players who join later and
// dropped when the caller leaves; the via-server targets run on the caller too, in the order the server
// delivers.
enum class RpcTarget : std::uint8_t {
    All,
    Others,
    MasterClient,
    AllBuffered,
    OthersBuffered,
    AllViaServer,
    AllBufferedViaServer,
};

struct MessageInfo {
    // The actor who sent it; 0: none.
    int Sender = 0;
    // Server milliseconds at sending (wraps).
    std::int32_t Timestamp = 0;
    NetworkView* View = nullptr;
};

// Told once an object made by network instantiation is whole, on every client.
class IOnInstantiate {
public:
    virtual ~IOnInstantiate() = default;
    virtual void OnNetworkInstantiate(const MessageInfo& info) = 0;
};

// The values of one state update of a view: the owner writes them, every other client reads them in the
// same order.
class Stream {
public:
    explicit Stream(bool writing) : writing_(writing) {
        // A view's state is a handful of values: their room is taken at once rather than grown.
        if (writing)
            values_.reserve(8);
    }
    Stream(Array values) : writing_(false), values_(std::move(values)) {}
    // Reads `values` where they lie, each value copied as it is read: they must outlive the stream. A
    // received update is read by its view's observers alone, most values being numbers.
    explicit Stream(const Array* values) : writing_(false), borrowed_(values) {}

    bool IsWriting() const { return writing_; }
    void Send(Value value);
    // The next value written, or null once all are read.
    Value Receive();
    // The same read where the value lies, for a reader that only looks at it (a view's state is mostly
    // arrays of numbers): it lives as long as the stream's values.
    const Value& ReceiveInPlace();
    // What has been written, or what is read.
    const Array& Values() const { return borrowed_ ? *borrowed_ : values_; }
    // What has been written, moved out: the stream is empty after.
    Array TakeValues() { return std::exchange(values_, {}); }

private:
    bool writing_;
    Array values_;
    const Array* borrowed_ = nullptr;
    std::size_t next_ = 0;
    // What an in-place read past the end gives.
    Value none_;
};

// A component whose state the owner of its view streams to the other clients.
class IStreamObserver {
public:
    virtual ~IStreamObserver() = default;
    virtual void OnSerializeView(Stream& stream, const MessageInfo& info) = 0;
};

}  // namespace engine::rooms
