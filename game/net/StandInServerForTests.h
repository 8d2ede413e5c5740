#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/net/HttpManager.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace testing_support {

// The client's HTTP manager, with its loggers, in `container`, before a stand-in server is started.
inline void MakeHttpManager(engine::di::Container& container) {
    Http::Manager::ResetForTests();
    auto* loggers = engine::GameObject::Create("Loggers");
    loggers->SetActive(false);
    loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
    container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
}

// Points the HTTP manager at the started stand-in server.
inline void UseServer(const gameserver::LocalServer& server) {
    Http::Manager::SetCurrentServer(server.Url());
    Http::Manager::SetAuthenticationKey(server.Key());
}

// The requests of `path` the server received.
inline std::size_t Received(const gameserver::LocalServer& server, const std::string& path) {
    std::size_t sent = 0;
    for (const gameserver::ReceivedRequest& request : server.Server()->Received())
        sent += request.path == path;
    return sent;
}

// Ticks until `done` holds, at most two seconds of real time: the server answers on its own thread.
template <class Done>
bool TickUntil(engine::testing::TestEngine& t, Done done) {
    for (int i = 0; i < 400 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        t.Tick();
    }
    return done();
}

}  // namespace testing_support
