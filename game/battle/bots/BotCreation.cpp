// The master's creation of one bot: vehicle, parameters, loadout, record, name, kick time, spawn pose and
// crew, announced to the room.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/RoomViews.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/base/CrewData.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/bots/BotBehaviourType.h"
#include "game/battle/bots/BotNames.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/BodykitData.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserVehicle.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"

using engine::rooms::Array;
using engine::rooms::Value;
using Parameter = VehicleInfo::VehicleParameter;
using HV::Bots::BotBehaviourType;

namespace {

// What outlives a single creation: the vehicle pool, rebuilt by each creation, and the two name
// lists, which are kept so that successive bots draw from the same objects.
struct CreationState {
    std::map<int, std::vector<int>> vehicleInfos;
    BotNames tutorialBotNames;
    bool tutorialNamesMade = false;
    // The battle server's names of the current battle, read once per reply.
    std::shared_ptr<const core::JsonNode> serverNamesSource;
    bool serverNamesRead = false;
    BotNames serverNames;
};

CreationState& state() {
    return engine::Live<CreationState>();
}

// Two room levels that are not vehicle groups; VehicleGroup maps them to real ones before it
// searches the pool.
constexpr int NEWCOMERS_ROOM_LEVEL = 100;
constexpr int CHEATERS_ROOM_LEVEL = 999;
// Almost 28 hours, so a tutorial bot is not removed by its kick time during the tutorial.
constexpr double TUTORIAL_KICK_SECONDS = 100000;
// The parameters each bot's record carries; one that the vehicle lacks is still listed, with 0.
constexpr Parameter BOT_PARAMETERS[] = {Parameter::Armor, Parameter::Damage,  Parameter::Speed,
                                        Parameter::RoF,   Parameter::IRCMRoF, Parameter::RocketDamage};
constexpr ModuleType BOT_MODULES[] = {ModuleType::Cannon, ModuleType::Tracks, ModuleType::Reloader,
                                      ModuleType::Engine, ModuleType::Armor};
// The titles whose bots take their equipment from the options' loadouts. In the others Loadout
// answers null and the random bodykits stay.
constexpr Game LOADOUT_TITLES = Game::NovaRidge | Game::DeepReign | Game::BeastQuarrels | Game::JollyGrove |
                                Game::HoverLance | Game::RotorQuarrel;

// Why a creation ended without a bot; the view id it had taken goes back.
struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

// 0 stands for no client, no room or a level that is missing or not an int; VehicleGroup then
// raises it to 1.
int RoomLevel() {
    const engine::rooms::RoomClient* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const Value* level =
        room ? room->CustomProperties().Find(std::string(Halvo::Constants::PhotonPropertyKey::ROOM_LEVEL))
             : nullptr;
    return level && level->IsInt() ? level->AsInt() : 0;
}

double RoomClock() {
    const engine::rooms::RoomClient* client = Client();
    return client && client->IsConnected() ? client->ServiceTime() : 0;
}

// The pool's group for the room's level group; the nearest existing one (the lower on a tie) when the pool
// skips that group.
int VehicleGroup(const std::map<int, std::vector<int>>& pool) {
    if (pool.empty())
        throw Failed("the bot vehicle pool is empty");
    int level = RoomLevel();
    if (level == NEWCOMERS_ROOM_LEVEL)
        level = 1;
    else if (level == CHEATERS_ROOM_LEVEL)
        level = BotDispatcher::CHEATER_BOT_ROOM_LEVEL;
    // The inner max keeps the upper limit from falling below 1, since std::clamp needs ordered
    // limits. With groups 1, 2 and 5, a room level of 7 becomes 5 and 0 becomes 1.
    level = std::clamp(level, 1, std::max(1, pool.rbegin()->first));
    if (pool.contains(level))
        return level;
    // The map runs upwards and the comparison is strict, so the lower group wins a tie: with
    // groups 1, 3 and 5, level 4 takes 3.
    int nearest = pool.begin()->first;
    for (const auto& [group, vehicles] : pool)
        if (std::abs(group - level) < std::abs(nearest - level))
            nearest = group;
    engine::Debug::LogWarning(core::Format(
        "[BotDispatcher] The bot vehicle pool has no group {0}; the bot takes group {1}.", level, nearest));
    return nearest;
}

// Needs the pool that LoadTankInfo fills. Outside the tutorial the vehicle is drawn evenly from
// the group; the tutorial has a fixed one and does not look at the pool.
const VehicleInfo& ChooseVehicle() {
    const std::map<int, VehicleInfo>& catalogue = GameData::vehicleInfos;
    int id = GameData::TUTORIAL_BOT_VEHICLE_ID;
    if (!ProfileInfo::IsBattleTutorial()) {
        const std::vector<int>& group =
            BotDispatcher::VehicleInfos().at(VehicleGroup(BotDispatcher::VehicleInfos()));
        // The upper bound of Next is exclusive, so the index stays in range. The group cannot be
        // empty, as LoadTankInfo creates one only by adding a vehicle to it.
        id = group[static_cast<std::size_t>(MiscTools::random->Next(0, static_cast<int>(group.size())))];
    }
    auto found = catalogue.find(id);
    if (found == catalogue.end())
        throw Failed(core::Format("vehicle {0} is not in the catalogue", id));
    return found->second;
}

BotDispatcher::BotVehicleParams BaseParameters(const VehicleInfo& vehicle) {
    BotDispatcher::BotVehicleParams parameters;
    for (Parameter parameter : BOT_PARAMETERS) {
        auto found = std::find_if(vehicle.baseParams.begin(), vehicle.baseParams.end(),
                                  [parameter](const auto& entry) { return entry.first == parameter; });
        // Each parameter gets an entry, so the modules applied later and the record find the same
        // six in the same order.
        parameters.emplace_back(parameter, found != vehicle.baseParams.end() ? found->second : 0.0F);
    }
    return parameters;
}

// The two overloads give GiveBodykitIdForBot one name for the rule that differs between patterns
// and decals.
bool Excluded(const PatternData& pattern) {
    return pattern.IsForHalloween();
}

bool Excluded(const DecalData& decal) {
    return decal.IsForVictoryDay();
}

template <class Bodykit>
std::int32_t GiveBodykitIdForBot(bool randomEquipment, const OrderedMap<std::int32_t, Bodykit>& bodykits) {
    if (!randomEquipment)
        return 0;
    // 0 means no bodykit and takes part in the draw like the others: with three eligible bodykits,
    // one bot in four stays plain. It also keeps the list from being empty.
    std::vector<std::int32_t> ids{0};
    for (const auto& [id, bodykit] : bodykits)
        if (!bodykit.IsForVip() && !bodykit.IsHidden() && !Excluded(bodykit))
            ids.push_back(id);
    return ids[static_cast<std::size_t>(MiscTools::random->Next(0, static_cast<int>(ids.size())))];
}

// Null means that the title uses no loadouts. A title that does use them but has none in the
// options ends the creation instead.
const BotBehaviourType* Loadout(BotBehaviours botBehaviour) {
    if (!GameData::IsGame(LOADOUT_TITLES))
        return nullptr;
    const std::vector<BotBehaviourType>& records = BotBehaviourType::Records();
    if (records.empty())
        throw Failed("the options hold no bot loadouts");
    const auto index = static_cast<std::size_t>(botBehaviour);
    // The tutorial bot, and any personality beyond the list, takes the first loadout. The pointer
    // is good only until the options change, so it must not be held across a frame.
    return &records[index < records.size() && botBehaviour != BotBehaviours::Tutorial ? index : 0];
}

BotNames& ServerNames() {
    CreationState& s = state();
    const Http::BattleServer* reporter = Http::Manager::BattleServer();
    std::shared_ptr<const core::JsonNode> source = reporter ? reporter->botNames : nullptr;
    // Compares pointers, not contents. Keeping the shared pointer holds the old reply alive, so a
    // new one cannot turn up at the same address and be missed. The flag makes the first call
    // build the list even when there is no reply yet.
    if (!s.serverNamesRead || source != s.serverNamesSource) {
        s.serverNamesRead = true;
        s.serverNamesSource = source;
        // The names are put back under a "bots" key for BotNames; without a reply it gets an empty
        // object.
        core::JsonNode reply = core::JsonNode::object();
        if (source)
            reply["bots"] = *source;
        s.serverNames = BotNames(reply);
    }
    return s.serverNames;
}

BotName ChooseName() {
    std::optional<BotName> name = ProfileInfo::IsBattleTutorial()
                                      ? BotDispatcher::TutorialBotNames().GetName(true)
                                      : ServerNames().GetName(true);
    // Falls back to the built-in names when the server's list gives nothing, so a missing reply
    // does not stop the creation.
    if (!name)
        name = BotDispatcher::TutorialBotNames().GetName(true);
    if (!name) {
        engine::Debug::LogError("<color=yellow>[BotDispatcher][CreateBot] Error! BotName is null! </color>");
        throw Failed("no name");
    }
    return *name;
}

double DrawKickTime() {
    if (ProfileInfo::IsBattleTutorial())
        return RoomClock() + TUTORIAL_KICK_SECONDS;
    // A share between 0.9 and 1 of the lifetime: a lifetime of 300 seconds ends 270 to 300 seconds
    // from now, which spreads the departures of bots made together.
    const float share = 0.9F + 0.1F * static_cast<float>(MiscTools::random->NextDouble());
    return RoomClock() + static_cast<double>(GameData::botLifetime * share);
}

// The animal title's tutorial bots take their team's points one after another, from where the tutorial
// says; a point past the end of the list is a map without enough points for the tutorial.
engine::Transform* AnimalTutorialPoint(SpawnPoints& points, int teamId) {
    const std::optional<int> index = VehicleLinks::battleTutorialSpawnIndexBQ();
    if (!index)
        return points.GetRandomPoint(teamId);
    const auto& lists = points.Points();
    // The order of the checks matters: the negative values are ruled out before the casts, which
    // would turn them into huge indices, and the team is checked before its list is read.
    if (teamId < 0 || static_cast<std::size_t>(teamId) >= lists.size() || *index < 0 ||
        static_cast<std::size_t>(*index) >= lists[static_cast<std::size_t>(teamId)].size())
        throw Failed(core::Format("team {0} has no spawn point {1}", teamId, *index));
    return lists[static_cast<std::size_t>(teamId)][static_cast<std::size_t>(*index)].get();
}

// Picks the point by title and mode and answers a valid reference or throws, so Create never
// raises a spawn without a place.
engine::Transform& SpawnPoint(const VehicleInfo& vehicle, int teamId) {
    SpawnPoints* points = SpawnPoints::Instance();
    engine::Transform* point = nullptr;
    if (points != nullptr && GameData::IsGame(Game::DeepReign)) {
        // The bounds are looked up by prefab name. Without a host or known bounds no free point
        // can be searched for, and a random one is taken.
        const BattleHost* controller = BattleRegistry::Host();
        const std::optional<engine::Bounds> bounds =
            controller ? controller->VehicleBounds(vehicle.PrefabNameBot()) : std::nullopt;
        if (ProfileInfo::IsBattleTutorial())
            point = points->GetNearestFrontPoint(teamId);
        else if (bounds) {
            // A ship put where another lies would start inside it: the bot waits for the next entry instead.
            point = points->FindFreePointByBounds(teamId, *bounds, false);
            if (point == nullptr)
                throw Failed(core::Format("no spawn point of team {0} is free", teamId));
        } else
            point = points->GetRandomPoint(teamId);
    } else if (points != nullptr && GameData::IsGame(Game::BeastQuarrels) && ProfileInfo::IsBattleTutorial()) {
        point = AnimalTutorialPoint(*points, teamId);
    } else if (points != nullptr) {
        point = points->GetRandomPoint(teamId);
    }
    // Catches both a map without spawn points and a choice above that found none.
    if (point == nullptr)
        throw Failed(core::Format("team {0} has no spawn point", teamId));
    return *point;
}

// The record's crew and its battle template; none while crews are off, and none, with an error line, for a
// crew the catalogue does not offer.
std::string AddCrew(TankData& tankData, const BotBehaviourType* currentBehaviour) {
    const bool tutorial = ProfileInfo::IsBattleTutorial();
    // The tutorial needs only the global switch; other bots also need a loadout with crews on.
    if (!GameData::isCrewsEnabled ||
        (!tutorial && (currentBehaviour == nullptr || !currentBehaviour->useCrews)))
        return {};
    // The tutorial keeps these values: its fixed crew at level 1 without decoration.
    std::int32_t crewId = GameData::TUTORIAL_BOT_CREW_ID;
    std::int32_t level = 1;
    std::optional<DecorData> decoration;
    if (currentBehaviour != nullptr && !tutorial) {
        crewId = currentBehaviour->GetCrewsRandomId(level);
        // The draw has already logged why it gave no crew, so nothing is added here.
        if (crewId == 0)
            return {};
        decoration =
            currentBehaviour->GetDecorDataWithRandomId(DecorationsData::DecorationsTarget::Crew, crewId);
    }
    const CrewInfo* crew = nullptr;
    // A crew that is coming soon or hidden counts as not offered, even if the loadout names it.
    if (GameData::crewInfos)
        if (auto found = GameData::crewInfos->find(crewId);
            found != GameData::crewInfos->end() && !found->second.IsComingSoon() && !found->second.IsHidden())
            crew = &found->second;
    if (crew == nullptr) {
        engine::Debug::LogError(
            core::Format("[BotDispatcher] Crew {0} is not offered; the bot has no crew.", crewId));
        return {};
    }
    // Written only once the crew is known to be offered, so the earlier exits leave the record
    // without crew data.
    tankData.crewData = CrewData{crewId, level, std::move(decoration)};
    return crew->PrefabNameBattle();
}

// The creation itself; `failed` tells the caller that no bot came of it.
engine::Routine Create(BotBehaviours botBehaviour, bool randomEquipment, bool& failed) {
    // Starts as a failure and is cleared only after the spawn is raised, so each early exit or
    // exception reports one without further code.
    failed = true;
    engine::rooms::RoomViews* views = nullptr;
    int viewId = 0;
    try {
        // Must come before ChooseVehicle, which draws from this pool.
        BotDispatcher::LoadTankInfo();
        const VehicleInfo& vehicle = ChooseVehicle();
        const UserVehicle botUserVehicle(vehicle.Id(), nullptr);
        // Spreads the work over several frames.
        co_yield engine::WaitForNextFrame{};
        BotDispatcher::BotVehicleParams parameters = BaseParameters(vehicle);
        for (ModuleType module : BOT_MODULES)
            BotDispatcher::GiveModuleForBot(botUserVehicle, parameters, module, botBehaviour);
        co_yield engine::WaitForNextFrame{};

        // Taken after the last wait, so the id is not held while other code runs between frames;
        // from here to the end the creation runs without a break.
        views = engine::rooms::RoomViews::Current();
        viewId = views ? views->AllocateRoomViewId() : 0;
        // No id was taken, so there is nothing to give back and the creation ends without a log
        // line.
        if (viewId <= 0)
            co_return;
        std::int32_t patternId = GiveBodykitIdForBot(randomEquipment, GameData::patternInfos.live());
        std::int32_t decalId = GiveBodykitIdForBot(randomEquipment, GameData::decalInfos.live());
        const BotBehaviourType* currentBehaviour = Loadout(botBehaviour);
        // The loadout's choice replaces the random one, also when it is 0; randomEquipment then
        // has no effect on pattern and decal.
        if (currentBehaviour != nullptr) {
            patternId = currentBehaviour->GetCamouflageRandomId();
            decalId = currentBehaviour->GetDecalsRandomId();
        }
        auto record = std::make_shared<TankData>(
            "Bot", BotDispatcher::GetAveragePlayerLevel(), "xx", false, SocialPlatform::Undefined, "",
            std::map<Parameter, float>(parameters.begin(), parameters.end()), patternId, decalId, 0, false, 0,
            false, "", 0, 0, 1.0F);
        // Built from the view id, so bots with different views get different player ids. The
        // profile id below is its negative.
        record->playerId = viewId + BotDispatcher::DEFAULT_BOT_ID;
        if (currentBehaviour != nullptr && GameData::IsGame(Game::DeepReign | Game::BeastQuarrels))
            record->SetDecorData(currentBehaviour->GetDecorDataWithRandomId(
                DecorationsData::DecorationsTarget::Tank, vehicle.Id()));
        record->profileId = -record->playerId;
        const BattleHost* battle = BattleRegistry::Host();
        Matchmaking::IMatchMaker* matchMaker = battle ? battle->MatchMaker() : nullptr;
        // The team has to be known before the spawn point is chosen; without a matchmaker it is 0.
        record->teamId = matchMaker ? matchMaker->GetTeamForNewPlayer(*record) : 0;
        record->hideMyFlag = GameData::IsTeamMode();
        const BotName name = ChooseName();
        record->playerName = name.Name;
        record->country = name.Country;
        const double kickTime = DrawKickTime();
        // May throw when no place is free. That is harmless here, since nothing has been announced
        // yet and the handler returns the view id.
        const engine::Transform& point = SpawnPoint(vehicle, record->teamId);
        // Has to run before the data is put together, because it adds the crew to the record that
        // goes into it.
        const std::string crewPrefabName = AddCrew(*record, currentBehaviour);
        // The values have no keys, so their order is their meaning. A bot without a crew sends an
        // empty value in the last place, not an empty string.
        Array data{vehicle.PrefabNameBot(),
                   Value::Custom(TankData::TYPE_CODE, *record),
                   static_cast<std::int32_t>(botBehaviour),
                   kickTime,
                   std::int32_t{vehicle.Id()},
                   BattleValues::FromVector3(point.position()),
                   BattleValues::FromQuaternion(point.rotation()),
                   crewPrefabName.empty() ? Value() : Value(crewPrefabName)};
        if (!BotSpawnEvent::Raise(viewId, std::move(data)))
            throw Failed("this client is not the master");
        failed = false;
    } catch (const std::exception& e) {
        // Returns the id only if one was taken; a failure while choosing the vehicle arrives here
        // with 0.
        if (viewId > 0 && views != nullptr)
            views->UnAllocateViewId(viewId);
        engine::Debug::LogWarning(core::Format("[BotDispatcher] No bot created: {0}.", e.what()));
    }
}

}  // namespace

engine::Routine BotDispatcher::CreateBotForCurrentProject() {
    if (GameData::IsGame(Game::RumbleDash))
        co_return;
    const VehicleController* mine = BattleRegistry::MyVehicle();
    // The own vehicle's data decides below whether the bot may have random equipment, so without
    // it no bot is made and the count is reduced at once.
    if (mine == nullptr || !mine->data) {
        ReserveBotCountReduce();
        co_return;
    }
    const bool tutorial = ProfileInfo::IsBattleTutorial();
    const BotBehaviours behaviour = tutorial ? BotBehaviours::Tutorial : SelectRandomBotType();
    // Bots facing a newbie, and those of the tutorial, go without random patterns and decals.
    const bool randomEquipment = !tutorial && !mine->data->newbie;
    bool failed = false;
    // Waits until the creation has finished. The flag lives in this routine's frame, which
    // outlasts the inner one, so the reference stays valid over the waits.
    co_yield Create(behaviour, randomEquipment, failed);
    if (failed)
        ReserveBotCountReduce();
}

// For a caller that chooses the personality itself. The outcome is dropped: a failure is not
// reported and the bot count is not touched.
engine::Routine BotDispatcher::CreateBot(BotBehaviours botBehaviour, bool randomEquipment) {
    bool failed = false;
    co_yield Create(botBehaviour, randomEquipment, failed);
}

BotBehaviours BotDispatcher::SelectRandomBotType() {
    // Two lists in step: the weight at a position belongs to the personality at the same position.
    std::vector<int> weights;
    std::vector<BotBehaviours> values;
    for (const auto& [behaviour, weight] : botTypePriorities) {
        values.push_back(behaviour);
        weights.push_back(weight);
    }
    if (values.empty())
        return BotBehaviours::Target;
    try {
        // Asks for one value, so the front of the answer is the pick; weights that cannot be drawn
        // from lead to a Target bot.
        return MiscTools::GetRandomFromSeveral(weights, values, 1).front();
    } catch (const std::exception&) {
        engine::Debug::LogError("[BotDispatcher] The bot type weights do not add up; a Target bot is made.");
        return BotBehaviours::Target;
    }
}

void BotDispatcher::LoadTankInfo() {
    std::map<int, std::vector<int>>& pool = state().vehicleInfos;
    // Without this each creation would add the same ids again.
    pool.clear();
    // Only vehicles on offer enter the pool, so a group whose vehicles are all hidden or coming
    // soon does not exist in it.
    for (const VehicleInfo* vehicle : GameData::vehiclesSortedByPosition)
        if (vehicle != nullptr && !vehicle->IsComingSoon() && !vehicle->IsHidden())
            pool[vehicle->vehicleGroup].push_back(vehicle->Id());
}

const std::map<int, std::vector<int>>& BotDispatcher::VehicleInfos() {
    return state().vehicleInfos;
}

// Adds one module to the parameters in place, at a level that depends on the personality. Tutorial
// and Target bots keep their base values.
void BotDispatcher::GiveModuleForBot(const UserVehicle& botUserVehicle, BotVehicleParams& botVehicleParams,
                                     ModuleType moduleType, BotBehaviours botBehaviour) {
    if (ProfileInfo::IsBattleTutorial())
        return;
    int percent = 0;
    switch (botBehaviour) {
        case BotBehaviours::Target:
            return;
        case BotBehaviours::Fighter:
            // The upper bounds are exclusive: a Fighter gets 40 to 59 percent of the top level, an
            // Agressor 60 to 99.
            percent = MiscTools::random->Next(40, 60);
            break;
        case BotBehaviours::Agressor:
            percent = MiscTools::random->Next(60, 100);
            break;
        default:
            break;
    }
    const VehicleInfo* info = botUserVehicle.Info();
    // Stays 0 when the vehicle has no entry for this module, and the level then comes out as 0.
    int top = 0;
    if (info != nullptr)
        if (auto found = info->moduleUpgradesMaxLevel.find(moduleType);
            found != info->moduleUpgradesMaxLevel.end())
            top = found->second;
    // The cast cuts off the fraction: 50 percent of a top level of 5 is 2.5 and gives level 2, and
    // 99 percent of 10 gives 9, so the top itself is not reached.
    const auto level =
        static_cast<std::int32_t>(static_cast<float>(percent) / 100.0F * static_cast<float>(top));
    botUserVehicle.ApplyModule(botVehicleParams, moduleType, level, true);
}

// Averages the human players only, so that the levels of bots, which come from this value, do not
// feed back into it.
int BotDispatcher::GetAveragePlayerLevel() {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    float sum = 0;
    int count = 0;
    if (vehicles != nullptr)
        for (const auto& [id, vehicle] : *vehicles)
            if (const VehicleController* player = vehicle.get(); player && player->data && !player->IsBot()) {
                sum += static_cast<float>(player->data->playerLevel);
                ++count;
            }
    // Also avoids the division by zero below.
    if (count == 0)
        return 1;
    // Halves go to the even number: levels 4 and 5 average 4.5 and give 4, while 5 and 6 give 6.
    return static_cast<int>(core::RoundHalfToEven(static_cast<double>(sum / static_cast<float>(count))));
}

// Made on first use and then kept, so later calls draw from the same object and not from a fresh
// copy.
BotNames& BotDispatcher::TutorialBotNames() {
    CreationState& s = state();
    if (!s.tutorialNamesMade) {
        s.tutorialNamesMade = true;
        s.tutorialBotNames = BotNames::GetDummyNames();
    }
    return s.tutorialBotNames;
}

