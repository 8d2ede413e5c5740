#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/gameserver/AddressShares.h"
#include "tools/gameserver/BattleStore.h"
#include "tools/gameserver/Fault.h"
#include "tools/gameserver/GuardedHttpServer.h"
#include "tools/gameserver/SocialIdentity.h"

namespace gameserver {

struct ServerOptions {
    // The secret shared with the client: every request is checked and every reply signed with it.
    std::string authKey;
    // Where the players are kept.
    std::filesystem::path dataDir;
    // The device store's public key, PEM, that its purchase receipts are checked with; none are taken
    // without it.
    std::string storePublicKey;
    // The most the database may grow to; a change that would pass it is refused.
    std::size_t maxStoreBytes = std::size_t{1} << 30;
    // What the players one address made may keep in it between them.
    AddressShare addressShare;
    // The options document; a minimal one is served while the file is missing. The server's text overrides
    // are beside it: translations/<stamp>/client.<language code>.json.
    std::filesystem::path optionsFile;
    // A merge patch laid over the options document (see OptionsPatch.h), the title's; none when empty.
    std::filesystem::path optionsPatch;
    // The bundle store served under "/bundles/" (see BundleStore.h); none when empty.
    std::filesystem::path bundlesDir;
    // The room service's region of this server's players, told unsigned at "/options/photon".
    std::string roomRegion = "eu";
    // The social networks' service ("http://host:port"): where the players' pictures are; none when empty.
    std::string socialServer;
    // The host of the pages the server makes of the pictures players share.
    std::string shareHost = "share.deepreign.example";
    // The origins ("https://host[:port]") of the networks' photo upload hosts that wall pictures go on to; a
    // network without one takes no wall pictures.
    std::string vkUploadHost;
    std::string okUploadHost;
    std::string host = "127.0.0.1";
    // 0 takes a free port.
    int port = 0;
    // Unix seconds; the system clock when unset.
    std::function<std::int64_t()> clock;
    // Seconds the server's clock runs ahead of `clock`, so that a test sees rentals end.
    std::int64_t clockAhead = 0;
    // The seed of the fortune wheel's draws; a fresh one when unset.
    std::optional<std::uint64_t> wheelSeed;
    // The server's own lines, with control characters escaped; dropped when unset. Called from the server's
    // threads, one line at a time.
    std::function<void(const std::string&)> log;
    // Checks a request's social network token with the social networks' service, bounded in time; without
    // it no social identity is trusted or linked.
    SocialTokenVerifier verifySocialToken;
    ConnectionLimits limits;
};

// A request as it arrived.
struct ReceivedRequest {
    static constexpr std::size_t bodyKept = 16 * 1024;

    std::string path;
    // Its first `bodyKept` bytes.
    std::string body;
    std::string signature;
    bool signatureValid = false;
};

// A record a client posted to the server's log, "/player/log".
struct PlayerReport {
    static constexpr std::size_t valueKept = 16 * 1024;

    std::string location;
    std::string action;
    // The client's game clock, as it sent it.
    std::string timestamp;
    // The report's own pairs, in order, each value cut to its first `valueKept` bytes.
    std::vector<std::pair<std::string, std::string>> query;
};

// The game server's HTTP interface on one address: signed form posts in, signed JSON replies out.
class GameServer {
public:
    // The players, accounts and battles, in the data folder.
    static constexpr const char* databaseFileName = "gameserver.db";
    // Beside it, where an earlier server kept the players and accounts: taken into the database once.
    static constexpr const char* profilesFileName = "profiles.json";
    static constexpr const char* accountsFileName = "accounts.json";
    // Beside them, when present: a JSON object whose members every new player's fresh profile takes (more
    // money, experience or ships), so that a test or a demonstration starts further on.
    static constexpr const char* startProfileFileName = "start-profile.json";
    // Beside the options document, when present: the members every new player starts with before those of
    // the data folder's start profile (the title's starting stock of consumables and their slots).
    static constexpr const char* newPlayerFileName = "new-player.json";
    // Beside the options document, when present: the players and clans the boards hold beside the real
    // players, so a new player has others to climb past.
    static constexpr const char* boardSeedFileName = "leaderboard-seed.json";
    static constexpr std::size_t maxStartProfileBytes = 1024 * 1024;
    // New players made in a burst; after it, one more every few seconds.
    static constexpr int newPlayersAtOnce = 20;

    explicit GameServer(ServerOptions options);
    // Stops serving.
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Reads the stored players, accounts and the options document, binds and serves on threads of its own.
    // False, with `error`, when any of that fails.
    bool Start(std::string& error);
    void Stop();
    // 0 until started.
    int Port() const;
    // "http://host:port".
    std::string Url() const;

    void SetFault(Fault fault);
    void ClearFault();
    // A JSON object sent once, as "profileChanges", with the next reply that succeeds; false when the text is
    // not one.
    bool PushProfileChanges(const std::string& json);
    std::vector<ReceivedRequest> Received() const;
    // The last reports taken, oldest first.
    std::vector<PlayerReport> Reports() const;
    // The battles registered, with the records taken, oldest first.
    std::vector<StoredBattle> Battles() const;
    // The stored player of the device as {"data", "timestamp", "playerId"}; none for a device it does not
    // know.
    std::optional<nlohmann::ordered_json> StoredProfile(const std::string& device) const;
    // Every stored device, in the order of its player id.
    std::vector<std::string> StoredDevices() const;
    // The password the server mailed to an address since it started; none for an address it mailed none.
    std::optional<std::string> MailedPassword(const std::string& email) const;
    // The device a network's user is linked to; none while the user is linked to none.
    std::optional<std::string> LinkedDevice(const std::string& network, const std::string& uid) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace gameserver
