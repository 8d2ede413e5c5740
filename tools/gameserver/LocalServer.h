#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace gameserver {

class GameServer;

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
    // Null before Start.
    GameServer* Server() const { return server.get(); }
    const std::string& Key() const { return key; }

private:
    std::filesystem::path dataDir;
    std::string key;
    std::unique_ptr<GameServer> server;
};

}  // namespace gameserver
