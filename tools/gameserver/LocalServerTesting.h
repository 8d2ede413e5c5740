#pragma once

#include <string>
#include <thread>

#include "engine/testing/TestEngine.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace gameserver::testing {

// How many requests of the path the stand-in server has received.
inline int RequestCount(const LocalServer& server, const std::string& path) {
    int count = 0;
    for (const auto& request : server.Server()->Received())
        count += request.path == path ? 1 : 0;
    return count;
}

// Frames until the server has answered `count` requests of the path, then a few more for the client to take
// the answer; transfers take real time, which frames do not measure.
inline bool TickUntilAnswered(engine::testing::TestEngine& engine, const LocalServer& server,
                              const std::string& path, int count) {
    for (long i = 0; i < 5'000'000 && RequestCount(server, path) < count; ++i) {
        engine.Tick();
        std::this_thread::yield();
    }
    for (int i = 0; i < 200; ++i) {
        engine.Tick();
        std::this_thread::yield();
    }
    return RequestCount(server, path) >= count;
}

}  // namespace gameserver::testing
