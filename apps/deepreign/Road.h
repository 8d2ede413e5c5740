#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace gameserver {
class GameServer;
}

namespace deepreign {

// The stand-in game server run in this process: a free loopback port, a fresh random key and a data folder
// of its own, removed when it stops.
class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // False, with `error`, when the folder or the server cannot be made.
    bool Start(const std::filesystem::path& optionsFile, std::string& error);
    std::string Url() const;
    const std::string& Key() const { return key; }

private:
    std::filesystem::path dataDir;
    std::string key;
    std::unique_ptr<gameserver::GameServer> server;
};

// The first part of the main road once the loading scene is awake: the local profile, the region choice,
// the options, the profile's save, then a summary and a normal quit.
void StartRoad();
// True once the summary has been logged.
bool RoadCompleted();

}  // namespace deepreign
