#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Connection.h"

#include "engine/rooms/Region.h"
#include "engine/routine/Routine.h"

namespace engine::rooms {

class ServerCore;

// Measures round trips to the regions of a room service, one region at a time or several at once.
class RegionPinger {
public:
    virtual ~RegionPinger() = default;
    // Starts measuring the region's round trip; a routine can wait on the operation.
    virtual std::shared_ptr<AsyncOperation> PingSocket(RegionCode region) = 0;
    // Every measurement started has finished.
    virtual bool Done() const = 0;
    // Milliseconds of the region's last finished measurement; none before one, or when the region did not
    // answer.
    virtual std::optional<int> LastPing(RegionCode region) const = 0;
};

// The pinger of an in-process server: its regions answer at once with the round trips it was given.
class InProcessRegionPinger : public RegionPinger {
public:
    explicit InProcessRegionPinger(std::weak_ptr<ServerCore> server) : server_(std::move(server)) {}

    std::shared_ptr<AsyncOperation> PingSocket(RegionCode region) override;
    bool Done() const override { return true; }
    std::optional<int> LastPing(RegionCode region) const override;

private:
    std::weak_ptr<ServerCore> server_;
    std::map<RegionCode, std::optional<int>> pings_;
};

// Pings a network room server with datagrams of its own, beside the connection: a region answers when the
// server names itself that region, within a second. Answers are read at the start of each frame of the
// engine current at creation, and whenever Done() is asked.
class NetworkRegionPinger : public RegionPinger {
public:
    // A pinger whose every region stays silent when the address is not HOST:PORT of a known host.
    explicit NetworkRegionPinger(const std::string& address);
    ~NetworkRegionPinger() override;
    NetworkRegionPinger(const NetworkRegionPinger&) = delete;
    NetworkRegionPinger& operator=(const NetworkRegionPinger&) = delete;

    std::shared_ptr<AsyncOperation> PingSocket(RegionCode region) override;
    bool Done() const override;
    std::optional<int> LastPing(RegionCode region) const override;

private:
    struct Pending;

    void Poll() const;

    int socket_ = -1;  // ENet's socket handle
    bool addressed_ = false;
    std::uint32_t host_ = 0;
    std::uint16_t port_ = 0;
    std::uint64_t nextToken_ = 1;
    mutable std::vector<Pending> pending_;
    mutable std::map<RegionCode, std::optional<int>> pings_;
    ScopedConnection frameHook_;
};

}  // namespace engine::rooms
