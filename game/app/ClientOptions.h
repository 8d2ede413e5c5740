#pragma once

#include <optional>
#include <string>

#include "engine/sdk/Store.h"
#include "engine/web/WebRequest.h"
#include "game/core/debug/ILogger.h"
#include "players/PlayerScript.h"

namespace deepreign {

// What a person chooses when starting the client, and where its game server is.
struct ClientOptions {
    // The game server's address.
    std::string server;
    // The social networks' stand-in service's address; the networks cannot be reached when empty.
    std::string socialServer;
    // The key shared with the server; when empty, the file below, else the environment's.
    std::string authKey;
    std::string authKeyFile;
    // The device store's private key, PEM; when empty, the file below. Without either the store sells
    // nothing.
    std::string storeKey;
    std::string storeKeyFile;
    // How the store answers the purchases of the run.
    engine::sdk::Store::Flow storeFlow = engine::sdk::Store::Flow::Completes;
    // HOST:PORT of a network room server; the embedded room server when empty.
    std::string roomServer;
    // One level for every log channel.
    std::optional<HV::Logger::LogLevel> logLevel;
    // Message box texts are copied to the log, so that a headless run shows what a player would read.
    bool messagesToLog = true;
    // What every transfer of the client is held to.
    engine::web::WebRequest::Limits transferLimits;
    // The folder that gets a picture of the screen at each page change and at the end of the run; no
    // pictures when empty.
    std::string screenshots;
    // The file that gets a line of JSON for each play, stop and mixer change of the run; none when empty.
    std::string soundLog;
    // Where every call that reached a stand-in outside service (analytics, adverts, install attribution,
    // crash reporter) is written, one line of JSON each; none when empty.
    std::string analyticsLog;
    // The WAV file that gets what the listener hears; none when empty.
    std::string soundWav;
    // Whether the device's screen takes touches; without, the player plays at a keyboard and mouse.
    bool touchScreen = true;
    PlayerScript script;
};

}  // namespace deepreign
