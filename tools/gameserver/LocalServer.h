#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tools/gameserver/SocialIdentity.h"

namespace gameserver {

class GameServer;

// What a run chooses of the local server; the key and the data folder are the server's own. Every field has
// an initialiser, so that a caller names only the fields it sets.
struct LocalServerOptions {
    // The options document and, beside it, the text overrides (see ServerOptions). Empty: a file in the
    // server's own folder, where there is none, so the minimal document and no overrides are served.
    std::filesystem::path optionsFile{};
    // A merge patch laid over the options document (see ServerOptions); none when empty.
    std::filesystem::path optionsPatch{};
    // Where the players and accounts are kept, made when missing and kept when the server stops, so that a
    // later server on the same folder continues; empty: a fresh folder of the server's own.
    std::filesystem::path dataDir{};
    // The bundle store (see ServerOptions); none when empty.
    std::filesystem::path bundlesDir{};
    // The device store's public key, PEM (see ServerOptions); a fresh pair of the run's own when empty.
    std::string storePublicKey{};
    // Unix seconds; the system clock when unset.
    std::function<std::int64_t()> clock{};
    // The social networks' service (see ServerOptions); none when empty.
    std::string socialServer{};
    // The server's own lines; dropped when unset. Called from the server's threads.
    std::function<void(const std::string&)> log{};
    // The networks' photo upload hosts (see ServerOptions); none when empty.
    std::string vkUploadHost{};
    std::string okUploadHost{};
    // The check of players' network tokens (see ServerOptions); none trusted when unset.
    SocialTokenVerifier verifySocialToken{};
};

// A fresh secret of 32 random bytes in hexadecimal, for a server and the clients that share it.
std::string RandomKey();

// The stand-in game server run in this process: a free loopback port, a fresh random key and the caller's
// data folder, or one of its own that is removed when it stops.
class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // False, with `error`, when the folder or the server cannot be made.
    bool Start(LocalServerOptions options, std::string& error);
    std::string Url() const;
    // Null before Start.
    GameServer* Server() const { return server.get(); }
    const std::string& Key() const { return key; }
    // The private half of the run's own store key, for the store stand-in of its clients; empty when the
    // caller named the store's public key.
    const std::string& StoreKey() const { return storeKey; }

private:
    // The folder of its own, removed when the server stops; empty when the caller gave one.
    std::filesystem::path ownDataDir;
    std::string key;
    std::string storeKey;
    std::unique_ptr<GameServer> server;
};

}  // namespace gameserver
