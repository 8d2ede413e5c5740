#pragma once

#include <map>
#include <memory>
#include <optional>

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

}  // namespace engine::rooms
