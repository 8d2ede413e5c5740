#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/base/EnumNames.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "game/app/ClientRoot.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/OptionsPatch.h"

namespace deepreign::testing {

// Error lines that a healthy run should not have.
inline int UnexpectedErrors(const engine::testing::LogCapture& log) {
    int errors = 0;
    for (const auto& line : log.Lines()) {
        const bool failure = line.type == engine::LogType::Error || line.type == engine::LogType::Exception;
        if (failure)
            ++errors;
    }
    return errors;
}

// The causes of the battle ends the game server took, in the order of its battles.
inline std::vector<std::string> BattleEndCauses(const gameserver::GameServer& server) {
    std::vector<std::string> causes;
    for (const auto& battle : server.Battles())
        for (const auto& record : battle.records)
            if (record.contains("disconnectCause"))
                causes.push_back(record["disconnectCause"].get<std::string>());
    return causes;
}

// Whole clients for tests: each a device of its own (engine, client state, settings file and data
// folders), with a room client on one in-process room server, its bus raised through it, and its root
// started against one stand-in game server that serves the title's options. They tick in lockstep.
class TestClients {
public:
    // `startProfile`, when given, is the JSON object whose members the server's new players start with.
    // Their players are past the training battle, which the tutorials would take them into first, unless
    // the profile says otherwise or `newPlayers` is set.
    // `clock`, when given, is the server's clock (Unix seconds).
    explicit TestClients(const std::string& startProfile = {}, bool newPlayers = false,
                         std::function<std::int64_t()> clock = {}) {
        std::string error;
        const auto optionsFile = std::filesystem::path(engine::Content::Root()) / "server" / "options.json";
        std::filesystem::path dataDir;
        if (const std::string profile = newPlayers ? startProfile : PastTrainingBattle(startProfile);
            !profile.empty()) {
            serverFolder_.emplace("deepreign-server");
            serverFolder_->Write(gameserver::GameServer::startProfileFileName, profile);
            dataDir = serverFolder_->path();
        }
        if (!server_.Start({.optionsFile = optionsFile,
                            .optionsPatch = gameserver::TitleOptionsPatch(
                                optionsFile, engine::EnumName(GameData::CurrentGame())),
                            .dataDir = dataDir,
                            .clock = std::move(clock)},
                           error))
            throw std::runtime_error("the game server did not start: " + error);
    }
    ~TestClients() {
        for (std::size_t i = devices_.size(); i-- > 0;) {
            clients_.As(i, [&] {
                Dispatcher::SetRoomClient(nullptr);
                devices_[i].views.reset();
                devices_[i].room.reset();
            });
        }
    }
    TestClients(const TestClients&) = delete;
    TestClients& operator=(const TestClients&) = delete;

    // A new client, current once added; its index. The options' server and key are the test server's.
    // `setUp`, when given, runs as the new client before its root starts: it sets up the device.
    std::size_t Add(ClientOptions options = {}, const std::function<void()>& setUp = {}) {
        const std::size_t index = clients_.Add();
        if (setUp)
            setUp();
        Device device;
        device.folder = std::make_unique<engine::testing::TempFolder>("deepreign-client");
        engine::Application::SetPersistentDataPath((device.folder->path() / "persistent").string());
        engine::Application::SetTemporaryCachePath((device.folder->path() / "cache").string());
        engine::PlayerPrefs::SetFilePath((device.folder->path() / "prefs.json").string());
        const std::uint32_t seed = seedBase_ + static_cast<std::uint32_t>(index + 1);
        MiscTools::random->Seed(seed);
        // Apart from the battle's, so what a client shows and plays never mirrors what it decides.
        MiscTools::presentationRandom->Seed(MiscTools::SeedOf(seed, index, MiscTools::SeedUse::Presentation));

        device.room = std::make_unique<engine::rooms::RoomClient>();
        if (frameClock_)
            device.room->SetClock([this] { return clients_.FrameClockMs(); });
        device.room->SetServerSettings({"DeepReign", "1", &rooms_});
        device.room->Connect("DeepReign", "1", rooms_);
        device.room->ServiceEveryFrame();
        Dispatcher::SetRoomClient(device.room.get());
        device.views = std::make_unique<engine::rooms::RoomViews>(*device.room);

        options.server = server_.Url();
        options.authKey = server_.Key();
        if (options.storeKey.empty())
            options.storeKey = server_.StoreKey();
        device.root = std::make_unique<ClientRoot>(std::move(options));
        std::string error;
        if (!device.root->Start(error))
            throw std::runtime_error("the client did not start: " + error);
        devices_.push_back(std::move(device));
        return index;
    }

    // The room server and the clients added from now on keep time by the frames ticked, not the wall
    // clock, so that every time read from the room service repeats frame by frame.
    void RunOnFrameClock() {
        frameClock_ = true;
        rooms_.SetClock([this] { return clients_.FrameClockMs(); });
    }

    // The clients added from now on seed their generators from `base` on instead of from 0.
    void SeedFrom(std::uint32_t base) { seedBase_ = base; }

    engine::testing::Lockstep& Clients() { return clients_; }
    ClientRoot& Root(std::size_t client) { return *devices_.at(client).root; }
    engine::rooms::RoomClient& Room(std::size_t client) { return *devices_.at(client).room; }
    gameserver::GameServer& Server() { return *server_.Server(); }
    // The private key of the clients' store, whose receipts the server checks.
    const std::string& StoreKey() const { return server_.StoreKey(); }
    engine::rooms::RoomServer& Rooms() { return rooms_; }
    // Where the server keeps its players when it was given a start profile; null otherwise.
    const std::filesystem::path* ServerFolder() const {
        return serverFolder_ ? &serverFolder_->path() : nullptr;
    }

private:
    static std::string PastTrainingBattle(const std::string& startProfile) {
        core::JsonNode profile = core::JsonNode::object();
        std::string error;
        if (!startProfile.empty() && !core::ParseJson(startProfile, profile, error))
            return startProfile;
        if (profile.is_object() && !profile.contains("CompletedTutorials"))
            profile["CompletedTutorials"] = {{"battleTutorial", true}};
        return core::WriteJson(profile);
    }

    struct Device {
        std::unique_ptr<engine::testing::TempFolder> folder;
        std::unique_ptr<engine::rooms::RoomClient> room;
        std::unique_ptr<engine::rooms::RoomViews> views;
        std::unique_ptr<ClientRoot> root;
    };

    std::optional<engine::testing::TempFolder> serverFolder_;
    gameserver::LocalServer server_;
    engine::rooms::RoomServer rooms_;
    engine::testing::Lockstep clients_;
    std::vector<Device> devices_;
    bool frameClock_ = false;
    std::uint32_t seedBase_ = 0;
};

// Takes an added client along its road from start-up to its hangar; false when the frames ran out first.
inline bool RoadEnds(TestClients& clients, std::size_t client, int frames = 600) {
    return clients.Clients().TickUntil([&] { return clients.Root(client).RoadCompleted(); }, frames);
}

// Who else the server's options bring into the battle.
enum class Company { ServerBots, Alone };

// Takes an added client along its road from start-up and, past the battle tutorial, into a battle on `map`
// until its own ship is there; a failure says which step ran out of frames.
inline ::testing::AssertionResult OwnShipInBattle(TestClients& clients, std::size_t client, MapId map,
                                                  Matchmaking::IMatchMaker& matchMaker,
                                                  Company company = Company::ServerBots) {
    constexpr int spawnFrames = 1800;
    engine::testing::Lockstep& lockstep = clients.Clients();
    if (!RoadEnds(clients, client))
        return ::testing::AssertionFailure() << "the road from start-up did not end";
    lockstep.As(client, [&] {
        if (company == Company::Alone)
            GameData::isBotsEnabled = false;
        EnterBattle(map, matchMaker);
    });
    const auto own = [&] {
        return lockstep.As(client, [] { return BattleController::MyVehicle() != nullptr; });
    };
    if (!lockstep.TickUntil(own, spawnFrames))
        return ::testing::AssertionFailure() << "the own ship did not appear";
    return ::testing::AssertionSuccess();
}

}  // namespace deepreign::testing
