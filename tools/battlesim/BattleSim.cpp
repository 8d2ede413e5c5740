#include "tools/battlesim/BattleSim.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/assets/JsonTreeBuilder.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/base/LogText.h"
#include "engine/loop/Engine.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/TempFolder.h"
#include "game/app/ClientRoot.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleStateHash.h"
#include "game/battle/GameManager.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/MapId.h"
#include "game/data/MapInfo.h"
#include "players/AirPilot.h"
#include "players/GroundPilot.h"
#include "players/ShipPilot.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/OptionsPatch.h"

namespace battlesim {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kRoadFrames = 1200;
constexpr int kSpawnFrames = 1800;
// Past the battle's duration, what the others' entries and the battle's end may still take.
constexpr double kEndGraceSeconds = 60;
constexpr std::size_t kErrorsShown = 5;
// How much faster than real time a battle of two players is played on one core.
constexpr double kTargetRatio = 50;
// Frames between two looks at the clients in battle; each look switches to every client.
constexpr int kCheckFrames = 30;

// A warplane's lead asked for a target faster than its shells or beyond them: part of play, not a fault.
bool IsLeadMiss(std::string_view line) {
    return line == AircraftController::SHELL_TOO_SLOW || line == AircraftController::SHELL_CANNOT_REACH;
}

void Mix(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 0x100000001B3ULL;
    }
}

std::uint64_t FloatBits(float value) {
    return std::bit_cast<std::uint32_t>(value == 0 ? 0.0F : value);
}

// The current client's battle: its vehicles and shells, and its battle items by place, whatever the order
// they were made in.
std::uint64_t ClientHash() {
    std::vector<std::uint64_t> items;
    for (const BattleItem* item : engine::FindObjectsOfType<BattleItem>()) {
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        const engine::Vector3 at = item->transform()->position();
        const engine::Quaternion turn = item->transform()->rotation();
        for (float part : {at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w})
            Mix(hash, FloatBits(part));
        items.push_back(hash);
    }
    std::sort(items.begin(), items.end());
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    Mix(hash, BattleStateHash());
    Mix(hash, items.size());
    for (std::uint64_t item : items)
        Mix(hash, item);
    return hash;
}

std::optional<int> VehicleNumber(std::string_view text) {
    constexpr std::string_view prefix = "Vehicle_";
    if (!text.starts_with(prefix))
        return std::nullopt;
    text.remove_prefix(prefix.size());
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// The vehicles the current client has in its battle.
std::size_t VehiclesSeen() {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    return vehicles ? vehicles->size() : 0;
}

// The current client's name of a player of the battle.
std::string PlayerName(int playerId) {
    if (const BattleController::GameStatRegistry* rows = BattleController::GameStat())
        if (const auto row = rows->find(playerId); row != rows->end() && row->second)
            return row->second->playerName.empty() ? "player " + std::to_string(playerId)
                                                   : row->second->playerName;
    return "player " + std::to_string(playerId);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// The title's server options, as the program's embedded server has them, with the battle's duration and room
// asked for, in a folder of their own beside the texts the server serves with them.
std::filesystem::path OptionsFor(const SimOptions& sim, const engine::testing::TempFolder& folder) {
    const auto server = std::filesystem::path(engine::Content::Root()) / "server";
    std::ifstream in(server / "options.json");
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    std::string patchError;
    if (const std::filesystem::path patch =
            gameserver::TitleOptionsPatch(server / "options.json", engine::EnumName(sim.title));
        !patch.empty() && !gameserver::PatchOptions(text, patch, patchError))
        return {};
    nlohmann::ordered_json options = engine::ParseTree(text);
    if (options.is_discarded() || !options.is_object())
        return {};
    options["GameData"]["battleDuration"] = sim.seconds;
    if (sim.ships > 0) {
        options["GameData"]["maxPlayers"] = sim.ships;
        options["BotSettings"]["minBotCount"] = std::max(sim.ships - sim.players, 0);
        options["BotSettings"]["maxBotCount"] = std::max(sim.ships - sim.players, 0);
    }
    folder.Write("options.json", options.dump(2));
    std::error_code error;
    std::filesystem::copy(server / "translations", folder.path() / "translations",
                          std::filesystem::copy_options::recursive, error);
    return error ? std::filesystem::path{} : folder.path() / "options.json";
}

// The whole clients of one battle, each with its own device, on one game server and one room server, and
// what their logs tell of the battle.
class Battle {
public:
    Battle(const SimOptions& options, std::ostream& out) : options_(options), out_(out) {
        sinkId_ = engine::Debug::AddSink(
            [this](engine::LogType type, const std::string& line) { Read(type, line); });
    }
    ~Battle() {
        engine::Debug::RemoveSink(sinkId_);
        for (std::size_t i = devices_.size(); i-- > 0;) {
            lockstep_.As(i, [&] {
                Dispatcher::SetRoomClient(nullptr);
                devices_[i].views.reset();
                devices_[i].room.reset();
            });
        }
        devices_.clear();
    }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // For a battle played frame by frame: the road and the entries, then one frame of every client at a time.
    bool BeginSteps() { return Begin(); }
    bool Step() { return Ticked(lockstep_.Tick()); }
    const std::string& Failure() const { return report_.failure; }
    engine::testing::Lockstep& Clients() { return lockstep_; }

    SimReport Play() {
        const auto started = std::chrono::steady_clock::now();
        Run();
        report_.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        report_.simulatedSeconds = static_cast<double>(lockstep_.FrameClockMs()) / 1000.0;
        if (report_.failure.empty() && errors_ > 0)
            report_.failure = std::to_string(errors_) + " error line(s) in the clients' logs";
        if (!report_.failure.empty())
            report_.endCause.clear();
        return report_;
    }

private:
    struct Device {
        std::unique_ptr<engine::testing::TempFolder> folder;
        std::unique_ptr<engine::rooms::RoomClient> room;
        std::unique_ptr<engine::rooms::RoomViews> views;
        std::unique_ptr<deepreign::ClientRoot> root;
        std::unique_ptr<deepreign::testing::FixedTeamMatchMaker> matchMaker;
        std::string endCause;
        bool finished = false;
    };

    void Fail(const std::string& why) {
        if (report_.failure.empty())
            report_.failure = why;
    }
    bool Failed(const std::string& why) {
        Fail(why);
        return false;
    }

    // Plays the road and the entries, then the battle to its end.
    void Run() {
        if (!Begin())
            return;
        const auto endBy =
            battleFrom_ + static_cast<std::int64_t>((options_.seconds + kEndGraceSeconds) * 1000);
        while (!AllFinished()) {
            if (lockstep_.FrameClockMs() >= endBy)
                return Fail("the battle had no end " + Seconds(kEndGraceSeconds) + " s after its duration");
            if (!Ticked(lockstep_.Tick(kCheckFrames)))
                return;
            CollectFinished();
        }
        const std::string& cause = devices_.front().endCause;
        for (const Device& device : devices_)
            if (device.endCause != cause)
                return Fail("the clients' battles ended with different causes ('" + cause + "' and '" +
                            device.endCause + "')");
        report_.endCause = cause;
    }

    // Plays the road and the entries, until every client sees every player's ship.
    bool Begin() {
        if (options_.title != GameData::CurrentGame())
            return Failed("the process runs as " + engine::EnumName(GameData::CurrentGame()) + ", not " +
                          engine::EnumName(options_.title));
        const std::filesystem::path optionsFile = OptionsFor(options_, serverFolder_);
        std::string error;
        if (optionsFile.empty())
            return Failed("the server's options could not be written");
        gameserver::ServerOptions serverOptions;
        serverOptions.authKey = key_;
        serverOptions.dataDir = serverFolder_.path() / "data";
        serverOptions.optionsFile = optionsFile;
        // Every client of the battle calls from the one loopback address, all on the same frame.
        serverOptions.limits.connectionsPerPeer = serverOptions.limits.workers;
        std::filesystem::create_directories(serverOptions.dataDir);
        // The players are past the training battle, into which the tutorials would take new players first.
        std::ofstream(serverOptions.dataDir / gameserver::GameServer::startProfileFileName)
            << R"({"CompletedTutorials": {"battleTutorial": true}})";
        server_ = std::make_unique<gameserver::GameServer>(std::move(serverOptions));
        if (!server_->Start(error))
            return Failed("the game server did not start: " + error);
        rooms_.SetClock([this] { return lockstep_.FrameClockMs(); });
        // One road at a time, so that the server knows the players in the clients' order, by the same names
        // every run.
        for (std::size_t i = 0; i < static_cast<std::size_t>(options_.players); ++i) {
            if (!AddClient(error))
                return Failed("client " + std::to_string(i) + " did not start: " + error);
            if (!Await([&] { return devices_[i].root->RoadCompleted(); }, kRoadFrames,
                       [&] {
                           return "client " + std::to_string(i) + "'s road to the hangar did not end, " +
                                  lockstep_.As(i, [&] { return devices_[i].root->Whereabouts(); });
                       }))
                return false;
        }
        const std::optional<MapId> map = engine::EnumParse<MapId>(options_.map);
        if (!map || !lockstep_.As(0, [&] { return GameData::allMapsDic->contains(*map); }))
            return Failed("the server's options have no map '" + options_.map + "'");
        battleFrom_ = lockstep_.FrameClockMs();
        for (std::size_t i = 0; i < devices_.size(); ++i)
            if (!Enter(i, *map))
                return false;
        const auto allSeen = [&] {
            for (std::size_t i = 0; i < devices_.size(); ++i)
                if (lockstep_.As(i, VehiclesSeen) < devices_.size())
                    return false;
            return true;
        };
        return Await(allSeen, kSpawnFrames, [&] {
            std::string seen;
            for (std::size_t i = 0; i < devices_.size(); ++i)
                seen += (i ? ", " : "") + std::to_string(lockstep_.As(i, VehiclesSeen));
            return "the clients did not all see each other's ships (they see " + seen + ")";
        });
    }

    bool Ticked(bool ticked) {
        if (!ticked)
            Fail("a client's answers did not come");
        return ticked && CheckClients();
    }

    // Ticks until `done` holds, or for `frames` at most, after which the battle fails for what `why` says.
    template <class Done, class Why>
    bool Await(Done done, int frames, Why why) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done())
                return CheckClients();
            if (!Ticked(lockstep_.Tick()))
                return false;
        }
        if (done())
            return CheckClients();
        Fail(why());
        return false;
    }

    // A client whose player gave up, or whose log holds an error, ends the battle as failed.
    bool CheckClients() {
        for (std::size_t i = 0; i < devices_.size(); ++i) {
            const bool failed = lockstep_.As(i, [] {
                return engine::Application::IsQuitRequested() && engine::Application::QuitExitCode() != 0;
            });
            if (failed) {
                Fail("client " + std::to_string(i) + "'s player stopped, " + devices_[i].root->Whereabouts());
                return false;
            }
        }
        if (errors_ > 0) {
            Fail(firstErrors_);
            return false;
        }
        return true;
    }

    bool AddClient(std::string& error) {
        const std::size_t index = lockstep_.Add();
        if (options_.scenes)
            engine::SceneManager::AddSource(options_.scenes);
        Device device;
        device.folder = std::make_unique<engine::testing::TempFolder>("deepreign-battlesim-client");
        engine::Application::SetPersistentDataPath((device.folder->path() / "persistent").string());
        engine::Application::SetTemporaryCachePath((device.folder->path() / "cache").string());
        engine::PlayerPrefs::SetFilePath((device.folder->path() / "prefs.json").string());
        MiscTools::random->Seed(MiscTools::SeedOf(options_.seed, index, MiscTools::SeedUse::StartUp));
        MiscTools::presentationRandom->Seed(
            MiscTools::SeedOf(options_.seed, index, MiscTools::SeedUse::Presentation));
        device.room = std::make_unique<engine::rooms::RoomClient>();
        device.room->SetClock([this] { return lockstep_.FrameClockMs(); });
        const std::string& appId = GameManager::photonIds().at(GameData::CurInterface());
        device.room->SetServerSettings({appId, "1", &rooms_});
        device.room->Connect(appId, "1", rooms_);
        device.room->ServiceEveryFrame();
        Dispatcher::SetRoomClient(device.room.get());
        device.views = std::make_unique<engine::rooms::RoomViews>(*device.room);
        deepreign::ClientOptions client;
        if (index == 0)
            client.screenshots = options_.screenshots;
        // The naval players go their hangar's road; a player of another title waits in its hangar, whose pages
        // load and run but are not gone through, for the battle.
        client.script.battleOnly = options_.title != Game::DeepReign;
        client.server = server_->Url();
        client.authKey = key_;
        device.root = std::make_unique<deepreign::ClientRoot>(std::move(client));
        if (index == 0)
            device.matchMaker = std::make_unique<deepreign::testing::CreatingMatchMaker>();
        else
            device.matchMaker = std::make_unique<deepreign::testing::JoiningMatchMaker>();
        device.matchMaker->team = static_cast<int>(index % 2);
        const bool started = device.root->Start(error);
        devices_.push_back(std::move(device));
        return started;
    }

    // One at a time: the first makes the room, the others find it. Each player sails off as soon as its ship
    // is in, which leaves its spawn point to those after it.
    bool Enter(std::size_t client, MapId map) {
        lockstep_.As(client, [&] {
            MiscTools::random->Seed(MiscTools::SeedOf(options_.seed, client, MiscTools::SeedUse::Battle));
            deepreign::testing::EnterBattle(map, *devices_[client].matchMaker);
        });
        const auto own = [&] {
            return lockstep_.As(client, [] { return BattleController::MyVehicle() != nullptr; });
        };
        const bool in = Await(own, kSpawnFrames, [&] {
            return "client " + std::to_string(client) + "'s ship did not appear in the battle, " +
                   lockstep_.As(client, [&] { return devices_[client].root->Whereabouts(); });
        });
        if (in)
            lockstep_.As(client, [] {
                engine::GameObject* pilot = engine::GameObject::Create("Pilot");
                if (GameData::IsGame(Game::Tanks | Game::Cars))
                    pilot->AddComponent<deepreign::GroundPilot>();
                else if (GameData::IsGame(Game::Aircrafts | Game::RotorQuarrel | Game::HoverLance |
                                          Game::OrbitLynx))
                    pilot->AddComponent<deepreign::AirPilot>();
                else
                    pilot->AddComponent<deepreign::ShipPilot>();
            });
        return in;
    }

    bool AllFinished() const {
        return std::all_of(devices_.begin(), devices_.end(), [](const Device& d) { return d.finished; });
    }

    // A battle that went away without an end has failed; an end is taken as it is logged (see Read).
    void CollectFinished() {
        for (std::size_t i = 0; i < devices_.size(); ++i)
            if (!devices_[i].finished && lockstep_.As(i, [] { return BattleController::IsBattleFinished(); }))
                return Fail("client " + std::to_string(i) + "'s battle went away without an end");
    }

    static std::vector<PlayerScore> Scores() {
        std::vector<PlayerScore> scores;
        if (const BattleController::GameStatRegistry* rows = BattleController::GameStat())
            for (const auto& [id, row] : *rows)
                if (row)
                    scores.push_back({PlayerName(id), row->score, row->kills, row->deaths, row->isBot});
        std::stable_sort(scores.begin(), scores.end(),
                         [](const PlayerScore& a, const PlayerScore& b) { return a.score > b.score; });
        return scores;
    }

    std::optional<std::size_t> ClientOfLine() {
        const engine::Engine* current = &engine::Engine::Current();
        for (std::size_t i = 0; i < lockstep_.Size(); ++i)
            if (&lockstep_.EngineOf(i) == current)
                return i;
        return std::nullopt;
    }

    void Read(engine::LogType type, const std::string& line) {
        if (type == engine::LogType::Error || type == engine::LogType::Exception) {
            const std::string text = engine::PlainLogText(line);
            if (type == engine::LogType::Error && IsLeadMiss(text)) {
                ++report_.leadMisses;
                return;
            }
            if (errors_++ < static_cast<int>(kErrorsShown))
                firstErrors_ += (firstErrors_.empty() ? "" : "; ") + text;
            return;
        }
        const std::optional<std::size_t> client = ClientOfLine();
        if (!client || *client >= devices_.size())
            return;
        constexpr std::string_view endMark = "End battle! Cause = ";
        if (const std::size_t at = line.find(endMark); at != std::string::npos) {
            const std::size_t from = at + endMark.size();
            // The end is logged before anything of the battle goes: it is taken as it stands then, the first
            // client's score table with it.
            Device& device = devices_[*client];
            if (device.finished)
                return;
            device.finished = true;
            device.endCause = line.substr(from, line.find(';', from) - from);
            Mix(report_.hash, ClientHash());
            if (*client == 0)
                report_.scores = Scores();
            return;
        }
        // The shooter's client alone tells of a critical hit.
        constexpr std::string_view critMark = " hit the crit zone of ";
        if (const std::size_t at = line.find(critMark); at != std::string::npos) {
            const std::optional<int> shooter = VehicleNumber(std::string_view(line).substr(0, at));
            const std::optional<int> victim =
                VehicleNumber(std::string_view(line).substr(at + critMark.size()));
            const BattleController* battle = BattleController::Instance();
            if (shooter && victim && battle)
                out_ << "crit: " << PlayerName(*shooter) << " -> " << PlayerName(*victim) << " at "
                     << Seconds(battle->TimeInBattlePhoton()) << " s\n";
            return;
        }
        // Every client tells of every kill; the first client's account is the one printed. A helicopter is
        // shot down as it starts to fall.
        constexpr std::string_view killMark = " killed by ";
        constexpr std::string_view shotDownMark = " shot down by ";
        std::size_t at = line.find(killMark);
        std::size_t markSize = killMark.size();
        if (at == std::string::npos) {
            at = line.find(shotDownMark);
            markSize = shotDownMark.size();
        }
        if (*client != 0 || at == std::string::npos)
            return;
        const std::optional<int> victim = VehicleNumber(std::string_view(line).substr(0, at));
        const std::optional<int> killer = VehicleNumber(std::string_view(line).substr(at + markSize));
        const BattleController* battle = BattleController::Instance();
        if (!victim || !killer || !battle)
            return;
        out_ << "kill: " << PlayerName(*killer) << " -> " << PlayerName(*victim) << " at "
             << Seconds(battle->TimeInBattlePhoton()) << " s\n";
    }

    const SimOptions& options_;
    std::ostream& out_;
    int sinkId_ = 0;
    int errors_ = 0;
    std::string firstErrors_;
    SimReport report_;
    engine::testing::TempFolder serverFolder_{"deepreign-battlesim-server"};
    const std::string key_ = gameserver::RandomKey();
    std::unique_ptr<gameserver::GameServer> server_;
    engine::rooms::RoomServer rooms_;
    engine::testing::Lockstep lockstep_{kFrameSeconds};
    std::vector<Device> devices_;
    std::int64_t battleFrom_ = 0;
};

}  // namespace

struct SteppedBattle::Impl {
    Impl(const SimOptions& options, std::ostream& out) : options(options), battle(this->options, out) {}
    SimOptions options;
    Battle battle;
};

SteppedBattle::SteppedBattle(const SimOptions& options, std::ostream& out)
    : impl_(std::make_unique<Impl>(options, out)) {}

SteppedBattle::~SteppedBattle() = default;

bool SteppedBattle::Begin() {
    return impl_->battle.BeginSteps();
}

bool SteppedBattle::Frame() {
    return impl_->battle.Step();
}

const std::string& SteppedBattle::Failure() const {
    return impl_->battle.Failure();
}

void SteppedBattle::AsClient(std::size_t client, const std::function<void()>& action) {
    impl_->battle.Clients().As(client, action);
}

SimReport RunBattle(const SimOptions& options, std::ostream& out, std::ostream& err) {
    SimReport report = Battle(options, out).Play();
    for (const PlayerScore& score : report.scores)
        out << "score: " << score.name << (score.isBot ? " (bot)" : "") << " score " << score.score
            << " kills " << score.kills << " deaths " << score.deaths << "\n";
    out << "end: " << (report.endCause.empty() ? "none" : report.endCause) << "\n";
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(report.hash));
    out << "hash: " << hash << "\n";
    const double frames = report.simulatedSeconds / kFrameSeconds;
    const double ratio = report.wallSeconds > 0 ? report.simulatedSeconds / report.wallSeconds : 0.0;
    char speed[200];
    std::snprintf(
        speed, sizeof speed,
        "speed: %.1f simulated s in %.2f wall s, ratio %.1f (target %.0f: %s), %.3f ms per frame per "
        "simulated client\n",
        report.simulatedSeconds, report.wallSeconds, ratio, kTargetRatio,
        ratio >= kTargetRatio ? "met" : "missed",
        frames > 0 ? report.wallSeconds * 1000.0 / (frames * options.players) : 0.0);
    out << speed;
    // Only the warplanes' battles have any.
    if (report.leadMisses > 0)
        out << "lead misses: " << report.leadMisses << "\n";
    if (!report.failure.empty())
        err << "battlesim: the battle did not end properly: " << report.failure << "\n";
    return report;
}

}  // namespace battlesim
