/*
 * Answers region pings from the region list of an in-process server, completing each operation
 * before it is returned, so LastPing can be read straight after PingSocket.
 */
#include "engine/rooms/RegionPinger.h"

#include <algorithm>

#include "engine/rooms/ServerCore.h"

namespace engine::rooms {

std::shared_ptr<AsyncOperation> InProcessRegionPinger::PingSocket(RegionCode region) {
    std::optional<int> ping;
    if (std::shared_ptr<ServerCore> server = server_.lock()) {
        const std::vector<Region>& regions = server->Regions();
        auto served = std::find_if(regions.begin(), regions.end(),
                                   [region](const Region& r) { return r.Code == region; });
        if (served != regions.end())
            ping = served->Ping;
    }
    // Stored even when empty, so a server that has gone or stopped serving the region wipes an
    // earlier answer.
    pings_[region] = ping;
    auto operation = std::make_shared<AsyncOperation>();
    operation->Complete();
    return operation;
}

std::optional<int> InProcessRegionPinger::LastPing(RegionCode region) const {
    auto found = pings_.find(region);
    return found == pings_.end() ? std::nullopt : found->second;
}

}  // namespace engine::rooms
