/*
 * Plays the opening of the game against a server and reports how it went. StartRoad loads the
 * local profile and sends the event that sets the exchange going; when the server's data arrives,
 * OnServerDataReceived saves the profile, and the answer to that save ends the run with exit code
 * 0 or 1. LocalServer separately owns the in-process game server, its key and its data folder.
 */
#include "apps/deepreign/Road.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "game/core/time/DateTime.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventId.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/BankOffer.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VIPOffer.h"
#include "tools/gameserver/GameServer.h"

namespace deepreign {
namespace {
// Set only after a successful save and its summary, so it stays false when the run quits with 1.
bool completed = false;

std::string RandomKey() {
    std::random_device device;
    std::string key;
    for (int i = 0; i < 32; ++i) {
        // Two hex digits and the terminating null.
        char digits[3];
        // Keeps one byte of each draw and pads it, so 10 becomes "0a" and 32 draws always give 64
        // characters.
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(device() & 0xFF));
        key += digits;
    }
    return key;
}

std::string TimeText(const core::DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", time.Year(), time.Month(),
                  time.Day(), time.Hour(), time.Minute(), time.Second());
    return text;
}

void LogSummary() {
    const std::size_t offers = GameData::bankOffers.size() + GameData::vipOffers.size();
    engine::Debug::Log(
        "Summary: server time " + TimeText(GameData::ServerTime()) + ", player " +
        std::to_string(ProfileInfo::profileId) + ", ships " + std::to_string(GameData::vehicleInfos.size()) +
        ", modules " + std::to_string(GameData::moduleInfos.size()) + ", maps " +
        std::to_string(GameData::allMapsDic.size()) + ", offers " + std::to_string(offers) + ", level " +
        std::to_string(ProfileInfo::Level()) + ", silver " + std::to_string(ProfileInfo::Silver()) +
        ", gold " + std::to_string(ProfileInfo::Gold()));
}

void OnServerDataReceived(EventInfo_SimpleEvent&) {
    // Unsubscribing first means that a second arrival of server data starts no second save and
    // quit.
    Dispatcher::Unsubscribe<EventId::ServerDataReceived>(&OnServerDataReceived);
    ProfileInfo::SaveToServer([](const ProfileInfo::SaveAnswer& answer, bool isSuccess) {
        if (!isSuccess) {
            engine::Debug::LogError("The profile was not saved: " + answer.error);
            engine::Application::Quit(1);
            return;
        }
        LogSummary();
        completed = true;
        engine::Application::Quit(0);
    });
}
}  // namespace

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() {
    // The server goes before its data folder, which it was given to work in.
    server.reset();
    // Empty when Start never made a folder, and then there is nothing to remove.
    if (!dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
}

bool LocalServer::Start(const std::filesystem::path& optionsFile, std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "deepreign-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so afterwards pattern holds the real folder's name.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a data folder for the game server";
        return false;
    }
    // Kept before the server starts, so the destructor removes the folder even when that start
    // fails.
    dataDir = pattern;
    key = RandomKey();
    gameserver::ServerOptions options;
    options.authKey = key;
    options.dataDir = dataDir;
    options.optionsFile = optionsFile;
    server = std::make_unique<gameserver::GameServer>(std::move(options));
    return server->Start(error);
}

std::string LocalServer::Url() const {
    // Empty until Start has created the server object.
    return server ? server->Url() : std::string();
}

bool RoadCompleted() {
    return completed;
}

void StartRoad() {
    ProfileInfo::Load();
    // Subscribed before the event is sent, so an answer that comes during Send is not missed.
    Dispatcher::Subscribe<EventId::ServerDataReceived>(&OnServerDataReceived);
    Dispatcher::Send<EventId::ProfileServerChoosed>();
}

}  // namespace deepreign
