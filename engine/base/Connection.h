#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

// The side of a callback source that its connections talk to. A source owns it through a shared
// pointer and hands its connections weak ones, so a connection that outlives its source reads as
// disconnected and disconnecting it does nothing.
class ConnectionSource {
public:
    virtual ~ConnectionSource() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
    virtual bool Connected(std::uint64_t id) const = 0;
};

// What registering a callback gives back (events, room callbacks, frame hooks): Disconnect removes
// the callback from its own source, once. Copies name the same registration. Letting a Connection go
// leaves the callback connected; a ScopedConnection disconnects when it goes.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<ConnectionSource> source, std::uint64_t id)
        : source_(std::move(source)), id_(id) {}

    void Disconnect() {
        if (auto source = source_.lock())
            source->Disconnect(id_);
        source_.reset();
    }
    bool Connected() const {
        auto source = source_.lock();
        return source && source->Connected(id_);
    }
    // Whether this is a registration with that source.
    bool IsFrom(const ConnectionSource* source) const {
        auto own = source_.lock();
        return own && own.get() == source;
    }

private:
    std::weak_ptr<ConnectionSource> source_;
    std::uint64_t id_ = 0;
};

// A connection that its owner holds for as long as the callback may run: it disconnects when it is
// destroyed or given another connection.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
    ~ScopedConnection() { connection_.Disconnect(); }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(other.Release()) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = other.Release();
        }
        return *this;
    }
    ScopedConnection& operator=(Connection connection) {
        connection_.Disconnect();
        connection_ = std::move(connection);
        return *this;
    }

    void Disconnect() { connection_.Disconnect(); }
    bool Connected() const { return connection_.Connected(); }
    // Hands the registration back without disconnecting it.
    Connection Release() { return std::exchange(connection_, Connection()); }

private:
    Connection connection_;
};

}  // namespace engine
