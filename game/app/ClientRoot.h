#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/rooms/fwd.h"
#include "engine/web/WebRequest.h"
#include "game/app/fwd.h"
#include "game/core/debug/ILogger.h"
#include "game/core/debug/fwd.h"
#include "game/data/ModuleType.h"

namespace engine::rooms {
class RoomViews;
}

namespace deepreign {

// What a person chooses when starting the client, and where its game server is.
struct ClientOptions {
    // The game server's address.
    std::string server;
    // The key shared with the server; when empty, the file below, else the environment's.
    std::string authKey;
    std::string authKeyFile;
    // Stands in for the player's choice of server region.
    std::string region;
    // HOST:PORT of a network room server; the embedded room server when empty.
    std::string roomServer;
    // The answer given to questions nobody is there to answer.
    bool answerYes = false;
    // Whether the player accepts the licence agreement when it is shown.
    bool acceptEula = true;
    // The ship the player buys in the hangar's shop and installs; none when unset.
    std::optional<int32_t> buyVehicle;
    // The module of the installed ship whose next level the player buys; none when unset.
    std::optional<ModuleType> upgradeModule;

    // The map card the player takes into battle from the hangar; empty, the player stays in the hangar.
    std::string map;
    // Seconds the player stays in battle before leaving for the hangar.
    double battleSeconds = 10;
    // Whether the player goes from the hangar into battle when no map is named, on the map the selection
    // offers; the program does, a test client only when it asks.
    bool goToBattle = false;
    // One level for every log channel.
    std::optional<HV::Logger::LogLevel> logLevel;
    // Message box texts are copied to the log, so that a headless run shows what a player would read.
    bool messagesToLog = true;
    // What every transfer of the client is held to.
    engine::web::WebRequest::Limits transferLimits;
    // The folder that gets a picture of the screen at each page change and at the end of the run; no
    // pictures when empty.
    std::string screenshots;
};

// The composition root of one client, built in the current engine and client context: it applies the
// options, loads the loading scene (whose scene context starts the project context, whose installer
// creates the services and connects the subsystems) and puts the headless player on its road.
class ClientRoot {
public:
    static constexpr const char* LOADING_SCENE = "LoadingScene";

    explicit ClientRoot(ClientOptions options);
    ~ClientRoot();
    ClientRoot(const ClientRoot&) = delete;
    ClientRoot& operator=(const ClientRoot&) = delete;

    // False, with `error` saying why, when the options cannot be used (a key file that cannot be read) or the
    // content lacks the project's layer table.
    bool Start(std::string& error);

    // The player on the road; null before Start and once it is gone.
    HeadlessPlayer* Player() const;
    // Whether the player went the whole road, and where on it the player is.
    bool RoadCompleted() const;
    std::string Whereabouts() const;

    // The region the current client's player named; empty when none.
    static std::string ChosenRegion();
    // Whether the current client's player accepts the licence agreement.
    static bool AcceptsEula();
    // The ship the current client's player buys in the hangar; none when unset.
    static std::optional<int32_t> VehicleToBuy();
    // The module the current client's player upgrades in the hangar; none when unset.
    static std::optional<ModuleType> ModuleToUpgrade();
    // Whether the current client's player answers yes where nobody is asked (a delivery to hasten).
    static bool AnswersYes();

    // The map card the current client's player takes into battle; empty when unset.
    static const std::string& MapToPlay();
    // Seconds the current client's player stays in battle.
    static double BattleSeconds();
    // Whether the current client's player goes into battle without a map named.
    static bool GoesToBattle();

private:
    ClientOptions options_;
    engine::Ref<HeadlessPlayer> player_;
    // The in-process room service, when the program brought none.
    std::unique_ptr<engine::rooms::RoomServer> rooms_;
    std::unique_ptr<engine::rooms::RoomClient> roomClient_;
    // The views of that client's rooms; they go before the client.
    std::unique_ptr<engine::rooms::RoomViews> roomViews_;
};

}  // namespace deepreign
