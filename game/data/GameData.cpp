/*
 * Holds the process-wide state of the running title: which game it is, the clock based on server
 * time, the game mode, the catalogues and the reaction to critical errors. The title is chosen
 * before anything reads it and then stays fixed. Awake claims the single instance, starts the
 * timer and subscribes to the bus; the choice of a profile server then leads through StartInit to
 * the server link. Server time is stored by ReceiveServerTime, checked by InitTime and carried
 * forward by GameTimerTick. Shared values live in State, apart from the component, so they outlast
 * an instance.
 */
#include "game/data/GameData.h"

#include "engine/base/ClientState.h"
#include "game/core/bus/Dispatcher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/app/SystemInfo.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AndroidBridge.h"
#include "game/core/text/Culture.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/CrewInfo.h"
#include "game/data/IConsumableInfo.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/VehicleInfo.h"

ENGINE_REGISTER_COMPONENT(GameData, "GameData");

// Core names the title's bundles and wakes the game data with the bus; both are known here.
static const bool onWakeSet [[maybe_unused]] = [] {
    // Runs during static initialisation, so no start-up code has to call it. The bool exists only
    // to give the lambda something to initialise.
    Dispatcher::onWake = &GameData::Init;
    return true;
}();

namespace {

// One row for each title; store editions have none and use their title's row. FindTitle searches
// by interface, and ForEveryTitle takes its keys from here. A new title needs a row here, a place
// in interfaceOrder and a bundle id.
constexpr auto titles = std::to_array<GameData::TitleInfo>({
    {Game::CinderVale, Interface::CinderVale, "CV", "01_CINDER_VALE", "tank"},
    {Game::NovaRidge, Interface::NovaRidge, "NR", "02_NOVA_RIDGE", "SFTank"},
    {Game::JollyGrove, Interface::JollyGrove, "JG", "03_JOLLY_GROVE", "tank"},
    {Game::OrbitLynx, Interface::OrbitLynx, "OL", "04_ORBIT_LYNX", "ship"},
    {Game::RumbleDash, Interface::RumbleDash, "RD", "10_RUMBLE_DASH", "KQ_car"},
    {Game::CloudDuelist, Interface::CloudDuelist, "CD", "05_AIRCRAFTS", "aircraft"},
    {Game::RotorQuarrel, Interface::RotorQuarrel, "RQ", "06_HELICOPTERS", "Helicopter"},
    {Game::Velmora, Interface::Velmora, "VM", "07_VELMORA", "Tank"},
    {Game::GrimHammer, Interface::GrimHammer, "GH", "08_GRIM_HAMMER", "Tank"},
    {Game::SkyLancer, Interface::SkyLancer, "SL", "09_SKY_LANCER", "aircraft"},
    {Game::DeepReign, Interface::DeepReign, "DR", "11_DEEP_REIGN", "Ship"},
    {Game::BeastQuarrels, Interface::BeastQuarrels, "BQ", "13_BEAST_QUARRELS", "Tank"},
    {Game::HoverLance, Interface::HoverLance, "HL", "14_HOVER_LANCE", "Helicopter"},
});

// The order in which a value's title bits are tried for its interface.
constexpr auto interfaceOrder = std::to_array<Game>({
    Game::NovaRidge,
    Game::CinderVale,
    Game::JollyGrove,
    Game::OrbitLynx,
    Game::RumbleDash,
    Game::CloudDuelist,
    Game::SkyLancer,
    Game::RotorQuarrel,
    Game::Velmora,
    Game::GrimHammer,
    Game::DeepReign,
    Game::BeastQuarrels,
    Game::HoverLance,
});

template <class Value>
std::map<Game, Value> ForEveryTitle(const Value& value) {
    std::map<Game, Value> map;
    // The static maps below are built from this table during start-up. It is constexpr, so it is
    // ready before them.
    for (const auto& title : titles)
        map.emplace(title.game, value);
    return map;
}

std::vector<GameData::RoomType> DefaultRoomTypes() {
    using Adapter = Dispatcher::PhotonEventAdapter;
    // The code appears twice: beside the lambda it lets RegisterRoomTypes skip a type the client
    // already has, and inside it is what the client registers.
    return {{Dispatcher::ADAPTER_TYPE_CODE, [](engine::rooms::RoomClient& client) {
                 client.RegisterType<Adapter>(Dispatcher::ADAPTER_TYPE_CODE, &Adapter::SerializeAdapter,
                                              &Adapter::DeserializeAdapter);
             }}};
}

// A copy of the resource template at `path`, named `name`; none, with an error, when the resource is missing.
engine::GameObject* CreateFromResource(const std::string& path, const std::string& name) {
    engine::GameObject* object = engine::Instantiate(engine::Resources::Load<engine::Template>(path));
    if (!object) {
        engine::Debug::LogError(core::Format("GameData: no resource '{0}' to create {1} from.", path, name));
        return nullptr;
    }
    object->SetName(name);
    return object;
}

// The process's title: chosen once at start-up, before anything reads it, and kept for the process's life.
struct ProcessTitle {
    // The title in force when none is chosen.
    std::atomic<Game> value{Game::DeepReign};
    std::atomic<bool> chosen{false};
    // Set by the first CurrentGame call; from then on SetCurrentGame refuses.
    std::atomic<bool> read{false};
};
ProcessTitle processTitle;

// Ends the process instead of returning, so no code runs on with a doubtful title. The message is
// flushed first because abort need not flush streams.
[[noreturn]] void RefuseTitle(const std::string& why) {
    std::fprintf(stderr, "GameData::SetCurrentGame: %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed: a plain char may be negative for bytes above 127, and
    // tolower is undefined for negative values other than EOF.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

// Kept in one struct so that ResetForTests can restore all of it by assigning State{}. Each member
// is also named in ENGINE_LIVE_FIELDS below, and a new one belongs in both places.
struct GameData::State {
    std::vector<GameMode> gameModes;
    // An optional map tells a catalogue that was never set from one that is empty.
    std::optional<std::map<int, std::unique_ptr<IConsumableInfo>>> consumableInfos;
    std::map<int, VehicleInfo> vehicleInfos;
    std::optional<std::map<int, CrewInfo>> crewInfos;
    // These pointers own nothing and must not outlive the CrewInfo objects they point to.
    std::vector<const CrewInfo*> crewSortedByPosition;
    std::vector<float> crewInventionTimes;
    std::vector<float> crewSpeedupPrices;
    bool isPriceMultiplierEnabled = false;
    std::optional<std::vector<PriceMultiplier>> priceMultipliers;
    BonusForPurchaseOptions bonusForPurchaseOptions;
    std::string inputManagerName;
    GameMode gameMode = GameMode::Deathmatch;
    std::string bundleId;
    std::string bundleVersion;
    float freeVehicleCamoGain = 0;
    // The game clock minus the seconds since start-up, saved when the instance is destroyed so
    // that the clock can run on without it.
    double deltaToRealTimeSinceStartup = 0;
    bool inited = false;
    bool isTk2dPlatformSet = false;
    std::string tk2dPlatform;
    core::DateTime serverTime;
    // Seconds since start-up at the moment the server time arrived.
    float serverTimeReceiveSinceStart = 0;
    bool timeLoaded = false;
    // The server time accepted by InitTime, a fixed base to which GameTimerTick adds the time
    // elapsed.
    double timeStamp = 0;
    // The total seconds spent paused, added to engine time by GetCorrectedTime.
    float timeCorrection = 0;
    // Starts as true: the time counts as failed until InitTime has accepted one.
    bool timeGettingError = true;
    bool serverDataReceived = false;
    bool criticalError = false;
};

ENGINE_LIVE_FIELDS(GameData, State, gameModes, consumableInfos, vehicleInfos, crewInfos, isPriceMultiplierEnabled,
                   priceMultipliers, bonusForPurchaseOptions, inputManagerName, gameMode, bundleId, bundleVersion,
                   freeVehicleCamoGain, deltaToRealTimeSinceStartup, inited, isTk2dPlatformSet, tk2dPlatform,
                   serverTime, serverTimeReceiveSinceStart, timeLoaded, timeStamp, timeCorrection,
                   timeGettingError, serverDataReceived, criticalError, crewSortedByPosition,
                   crewInventionTimes, crewSpeedupPrices);

// A hook, so that another device clock can be put in its place; ResetForTests restores the real
// one.
core::Hook<core::DateTime()> GameData::deviceUtcNow{"GameData::deviceUtcNow", &core::DateTime::UtcNow};

// Keyed by plain titles, so the flags of a store edition must be cleared before a lookup.
const std::map<Game, int> GameData::freeVehicleIds = ForEveryTitle(6);
const std::map<Game, int> GameData::freeVehicleCamos = ForEveryTitle(11);

// Holds store editions as well as titles, so it is looked up with CurrentGame as it stands. Its
// keys are also the values SetCurrentGame accepts.
const std::map<Game, std::string> GameData::androidBundleIds = {
    {Game::CinderVale, "com.cindervale.game"},
    {Game::NovaRidge, "com.novaridge.game"},
    {Game::JollyGrove, "com.jollygrove.game"},
    {Game::OrbitLynx, "com.orbitlynx.game"},
    {Game::RumbleDash, "com.rumbledash.game"},
    {Game::CloudDuelist, "com.cloudduelist.game"},
    {Game::RotorQuarrel, "com.rotorquarrel.game"},
    {Game::Velmora, "com.velmora.game"},
    {Game::GrimHammer, "com.grimhammer.game"},
    {Game::SkyLancer, "com.skylancer.game"},
    {Game::DeepReign, "com.deepreign.game"},
    {Game::BeastQuarrels, "com.beastquarrels.game"},
    {Game::HoverLance, "com.hoverlance.game"},
    {Game::CinderValeAmazon, "com.cindervale.game.amazon"},
    {Game::NovaRidgeAmazon, "com.novaridge.game.amazon"},
    {Game::JollyGroveAmazon, "com.jollygrove.game.amazon"},
    {Game::OrbitLynxAmazon, "com.orbitlynx.game.amazon"},
    {Game::RumbleDashAmazon, "com.rumbledash.game.amazon"},
    {Game::CloudDuelistAmazon, "com.cloudduelist.game.amazon"},
    {Game::RotorQuarrelAmazon, "com.rotorquarrel.game.amazon"},
    {Game::VelmoraAmazon, "com.velmora.game.amazon"},
    {Game::GrimHammerAmazon, "com.grimhammer.game.amazon"},
    {Game::SkyLancerAmazon, "com.skylancer.game.amazon"},
    {Game::DeepReignAmazon, "com.deepreign.game.amazon"},
    {Game::BeastQuarrelsAmazon, "com.beastquarrels.game.amazon"},
    {Game::HoverLanceAmazon, "com.hoverlance.game.amazon"},
    {Game::VelmoraZevura, "com.velmora.game.zevura"},
};

Game GameData::CurrentGame() {
    // The flag only goes from false to true, so it is written at the first call and later calls
    // just read it.
    if (!processTitle.read.load(std::memory_order_relaxed))
        processTitle.read.store(true, std::memory_order_relaxed);
    return processTitle.value.load(std::memory_order_relaxed);
}

void GameData::SetCurrentGame(Game value) {
    // The values the code keeps bundle ids for: the titles, and the store editions of them.
    if (!androidBundleIds.contains(value))
        RefuseTitle(core::Format("{0} is not a title", static_cast<int32_t>(value)));
    const Game current = processTitle.value.load();
    // Any choice after a read is refused, even of the same title, because code may already have
    // acted on the value.
    if (processTitle.read.load())
        RefuseTitle(core::Format("{1} is chosen after the title was read as {0}", current, value));
    // The exchange marks the title as chosen and tells whether it was so before. Until the first
    // read, repeating the same choice is allowed; a different one ends the process.
    if (processTitle.chosen.exchange(true) && current != value)
        RefuseTitle(core::Format("the title is {0} already, not {1}", current, value));
    processTitle.value.store(value);
}

Game GameData::GetGameForPlatform(Game source, Game platform) {
    // The source's own store flags go first, so an edition moved to another platform does not
    // carry both. A platform outside the three accepted ones is logged, and the cleared title is
    // returned.
    Game cleared = ClearGameFlags(source);
    if (platform == Game::Undefined || platform == Game::AmazonBuild || platform == Game::ZevuraBuild)
        return platform | cleared;
    engine::Debug::LogError(
        core::Format("CANT ADD {0} to {1}. RESULT WILL BE MEANINGLESS!", platform, cleared));
    return cleared;
}

Interface GameData::CurInterface() {
    return GetInterface(CurrentGame());
}

Interface GameData::GetInterface(Game game) {
    for (Game title : interfaceOrder) {
        // Relies on each title in interfaceOrder having an Interface of the same name, since the
        // optional is dereferenced directly.
        if (IsGame(game, title))
            return *GameToInterface(title);
    }
    // A value with no known title still gets an interface, so callers need no failure path.
    engine::Debug::LogError("Unknown Interface!!!");
    return Interface::NovaRidge;
}

std::string GameData::GetInterfaceShortName(Interface value) {
    const TitleInfo* title = FindTitle(value);
    return title ? std::string(title->shortName) : std::string();
}

std::string GameData::InterfaceShortName() {
    return GetInterfaceShortName(CurInterface());
}

std::optional<Game> GameData::InterfaceToGame(Interface value) {
    // The two enums are matched by name, not by number, so a title must be spelled alike in both.
    // A value without a counterpart gives nullopt.
    return engine::EnumParse<Game>(engine::FindEnumName(value));
}

std::optional<Interface> GameData::GameToInterface(Game value) {
    // Clearing the flags lets a store edition be found under its title's name: CinderValeAmazon
    // gives Interface::CinderVale.
    return engine::EnumParse<Interface>(engine::FindEnumName(ClearGameFlags(value)));
}

// The pointer leads into a constant table and stays valid for the life of the process; it is null
// for an interface without a row.
const GameData::TitleInfo* GameData::FindTitle(Interface value) {
    auto title = std::find_if(titles.begin(), titles.end(),
                              [value](const TitleInfo& t) { return t.interfaceIndex == value; });
    return title == titles.end() ? nullptr : &*title;
}

std::string GameData::CurrentVehicleTypeString() {
    // No null check is needed: CurInterface returns an interface from interfaceOrder or its
    // NovaRidge fallback, and each of these has a row in titles.
    return std::string(FindTitle(CurInterface())->vehicleTypeString);
}

int GameData::CurGameFreeVehicleId() {
    // The map has plain titles only, and at() throws for a key it lacks, so the flags must be
    // cleared first.
    return freeVehicleIds.at(ClearGameFlags(CurrentGame()));
}

int GameData::CurGameFreeVehicleCamoId() {
    return freeVehicleCamos.at(ClearGameFlags(CurrentGame()));
}

int GameData::GetTutorialVehicleId(Game game) {
    // IsGame tests the title's bits, so store editions get the same vehicle as their title.
    if (IsGame(game, Game::Velmora))
        return TUTORIAL_VEHICLE_ID_VM;
    if (IsGame(game, Game::GrimHammer))
        return TUTORIAL_VEHICLE_ID_GH;
    if (IsGame(game, Game::DeepReign))
        return TUTORIAL_VEHICLE_ID_DR;
    if (IsGame(game, Game::BeastQuarrels))
        return TUTORIAL_VEHICLE_ID_BQ;
    return TUTORIAL_VEHICLE_ID;
}

std::vector<int> GameData::GetTutorialVehicleDecorations(Game game) {
    if (IsGame(game, Game::BeastQuarrels))
        return {21, 599};
    return {};
}

int GameData::GetTutorialCamoId(Game game) {
    return IsGame(game, Game::GrimHammer) ? TUTORIAL_CAMO_ID_GH : TUTORIAL_CAMO_ID;
}

std::string GameData::GetHangarSceneName(bool isVip) {
    // Nova Ridge gives "scnh_nr_premium" for a VIP player and "scnh_nr_standart" otherwise, with
    // the suffix added at New Year. IsHangarScene compares the active scene with this name, so the
    // spelling must match that of the scenes.
    std::string name = "scnh_" + Lower(InterfaceShortName()) + "_" + (isVip ? "premium" : "standart");
    if (isNewYear)
        name += NEW_YEAR_SUFFIX;
    return name;
}

std::string GameData::HangarSceneName() {
    return GetHangarSceneName(ProfileInfo::IsPlayerVIP());
}

std::string GameData::ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

std::string GameData::GetBundleId() {
    // Worked out once and then kept in State. The name reported by Android comes first; where
    // there is none, the table supplies the id for the current title.
    if (bundleId->empty()) {
        auto packageName = engine::sdk::AndroidBridge::GetPackageName();
        bundleId = packageName ? *packageName : androidBundleIds.at(CurrentGame());
    }
    return bundleId;
}

std::string GameData::GetBundleVersion() {
    if (bundleVersion->empty()) {
        auto versionName = engine::sdk::AndroidBridge::GetPackageVersionName(
            GetBundleId(), engine::sdk::AndroidBridge::GET_META_DATA);
        // If Android reports no version and no instance exists, the string stays empty and the
        // next call tries again.
        if (versionName)
            bundleVersion = *versionName;
        else if (instance)
            bundleVersion = instance->playerBundleVersion;
    }
    return bundleVersion;
}

bool GameData::IsPackageIntalled(const std::string& packageId) {
    // No answer from the bridge counts as not installed.
    return engine::sdk::AndroidBridge::HasLaunchIntentForPackage(packageId).value_or(false);
}

bool GameData::isAndroidGingerBread() {
    // Static, so the pattern is compiled only once. It matches a system string such as "Android OS
    // 2.3.6".
    static const std::regex gingerBread(R"(Android.*?2\.3\.\d)");
    return std::regex_search(engine::SystemInfo::operatingSystem(), gingerBread);
}

bool GameData::DeviceHasHyroscope() {
    // Decided by device type alone: a handheld counts as having one.
    return engine::SystemInfo::deviceType() == engine::DeviceType::Handheld;
}

double GameData::CurrentTimeStamp() {
    if (instance)
        return instance->currentTimeStamp;
    // Without an instance the clock runs on from the saved offset. If it stood at 5000 when
    // destroyed 200 s after start-up, the offset is 4800, and at 230 s this returns 5030.
    return deltaToRealTimeSinceStartup + engine::Time::realtimeSinceStartupAsDouble();
}

double GameData::CorrectedCurrentTimeStamp() {
    // The way through DateTime does more than add the constant: it rounds to milliseconds and
    // comes back as whole seconds, so a fraction of .9996 moves to the next second and .9994 does
    // not.
    return Clock::DateTimeToUnixTimeStamp(
        Clock::UnixTimeStampToDateTime(CurrentTimeStamp()).AddSeconds(TIME_BUGFIX_1970_SECONDS));
}

core::DateTime GameData::CurrentDateTime() {
    return Clock::UnixTimeStampToDateTime(CurrentTimeStamp());
}

core::DateTime GameData::CorrectedDateTime() {
    return Clock::UnixTimeStampToDateTime(CorrectedCurrentTimeStamp());
}

core::DateTime GameData::ServerTime() {
    return serverTime;
}

void GameData::ReceiveServerTime(std::int64_t unixSeconds) {
    serverTime = Clock::UnixTimeStampToDateTime(static_cast<double>(unixSeconds));
    // The moment of arrival is stored with the time, so that later ticks add only what has passed
    // since then.
    serverTimeReceiveSinceStart = engine::Time::realtimeSinceStartup();
    timeLoaded = true;
}

float GameData::GetCorrectedTime() {
    return engine::Time::time() + timeCorrection;
}

void GameData::InitTime() {
    // Only the year is compared, so a device clock that is wrong by days still passes within the
    // same year. On failure the game clock and the profile's visit stamps are left as they were.
    if (serverTime->Year() < deviceUtcNow().Year()) {
        timeGettingError = true;
        CriticalError(Localized("NTPConnectionError"));
        return;
    }
    timeStamp = MiscTools::ConvertToUnixTimestamp(serverTime);
    currentTimeStamp = timeStamp;
    ProfileInfo::lastVisit = 0;
    ProfileInfo::lastProfileSaveTimestamp = 0;
    timeGettingError = false;
}

void GameData::GameTimerTick() {
    // Counts afresh from the fixed base at each tick, so late or missed ticks add up to no drift.
    // A base of 1000 received at 20 s and read at 35.5 s gives 1015.5.
    const float sinceReceive = engine::Time::realtimeSinceStartup() - serverTimeReceiveSinceStart;
    currentTimeStamp = timeStamp + static_cast<double>(sinceReceive);
}

GameData::GameMode GameData::Mode() {
    // The tutorial overrides the mode without storing anything, so the chosen mode is back when
    // the tutorial ends.
    if (ProfileInfo::IsBattleTutorial())
        return GameMode::Deathmatch;
    return gameMode;
}

void GameData::SetMode(GameMode value) {
    // A mode that is Unknown or not on the current list is replaced by the first one listed, or by
    // Deathmatch when the list is empty.
    if (value == GameMode::Unknown ||
        std::find(gameModes->begin(), gameModes->end(), value) == gameModes->end())
        value = gameModes->empty() ? GameMode::Deathmatch : gameModes->front();
    // Compared after the replacement, so a rejected value that ends up as the current mode sends
    // no event.
    if (value == gameMode)
        return;
    gameMode = value;
    Dispatcher::Send<EventId::GameModeChanged>();
}

std::string GameData::GameModeLocalizationKey() {
    return core::Format("lbl{0}Mode", Mode());
}

void GameData::ResetForTests() {
    // This covers the members of State only. The hooks and lists kept outside it are reset one by
    // one below, and a new one needs its own line.
    engine::Live<State>() = State{};
    receiveServerData = {};
    RoomTypes() = DefaultRoomTypes();
    getText = nullptr;
    hideSplashWaitingIndicator = nullptr;
    showCriticalMessage = nullptr;
    clearServerChoice = nullptr;
    hangarGui = nullptr;
    battleGui = nullptr;
    loadingGui = nullptr;
    deviceUtcNow = &core::DateTime::UtcNow;
    ResetOptionsForTests();
    ResetCataloguesForTests();
    ResetAppearanceForTests();
}

void GameData::Init() {
    if (inited)
        return;
    // Both the bus's wake hook and Awake call Init, and only the first call does the work. Setting
    // the flag beforehand makes a call during that work return at once.
    inited = true;
    if (!engine::GameObject::Find("QualityManager"))
        CreateFromResource("Common/QualityManager", "QualityManager");
    engine::Debug::LogWarning(core::Format("<color=yellow>Game = {0}</color>", CurrentGame()));
}

void GameData::CriticalError(const std::string& text) {
    // Set before the callbacks so that they can already see it. Each callback is optional; without
    // one to show the message, the text goes to the log.
    criticalError = true;
    if (hideSplashWaitingIndicator)
        hideSplashWaitingIndicator();
    if (showCriticalMessage)
        showCriticalMessage(text);
    else
        engine::Debug::LogError(text);
    if (clearServerChoice)
        clearServerChoice();
}

void GameData::QuitGame(int exitCode) {
    engine::Application::Quit(exitCode);
}

std::optional<std::string> GameData::GetForcedGUID() {
    if (instance && !instance->forcedGUID.empty())
        return instance->forcedGUID;
    return std::nullopt;
}

bool GameData::IsHangarScene() {
    return (hangarGui && hangarGui()) || ActiveSceneName() == HangarSceneName();
}

engine::ui::UICamera* GameData::CurSceneGuiCamera() {
    // The order is the priority: hangar, battle, then loading. A GUI without a camera is passed
    // over and the next source is asked.
    for (const auto* source : {&hangarGui, &battleGui, &loadingGui}) {
        std::optional<SceneGui> gui = *source ? (*source)() : std::nullopt;
        if (gui && gui->guiCamera)
            return gui->guiCamera;
    }
    return nullptr;
}

engine::ui::UICamera* GameData::CurSceneTk2dGuiCamera() {
    // Unlike in CurSceneGuiCamera, a hangar or battle GUI ends the search even if its tk2d camera
    // is null. Only the loading GUI must also have a guiCamera to be used.
    if (auto gui = hangarGui ? hangarGui() : std::nullopt)
        return gui->tk2dGuiCamera;
    if (auto gui = battleGui ? battleGui() : std::nullopt)
        return gui->tk2dGuiCamera;
    if (auto gui = loadingGui ? loadingGui() : std::nullopt; gui && gui->guiCamera)
        return gui->tk2dGuiCamera;
    return nullptr;
}

std::vector<GameData::RoomType>& GameData::RoomTypes() {
    // Built on first use, so code that adds types during static initialisation finds the list
    // ready whatever the order.
    static std::vector<RoomType> types = DefaultRoomTypes();
    return types;
}

void GameData::RegisterRoomTypes(engine::rooms::RoomClient& client) {
    // By index: a registration may append further types.
    for (std::size_t i = 0; i < RoomTypes().size(); ++i) {
        // A copy, because a registration that appends to the list may move its elements and leave
        // a reference dangling.
        const RoomType type = RoomTypes()[i];
        if (!client.Types().IsRegistered(type.code))
            type.registerOn(client);
    }
}

std::string GameData::Localized(std::string_view key) {
    // Without a text source the key itself is returned, so a message is never lost.
    return getText ? getText(key) : std::string(key);
}

void GameData::ChooseSpriteResolution() {
    if (isTk2dPlatformSet)
        return;
    isTk2dPlatformSet = true;
    // Both limits must be passed: a screen 1280 wide with a memory size of 512 still gets "1x".
    // The choice is made once and kept.
    const bool large = engine::Screen::width() > 1279 && engine::SystemInfo::systemMemorySize() > 699;
    tk2dPlatform = large ? "2x" : "1x";
    engine::Debug::Log("Sprite resolution set: " + tk2dPlatform);
}

void GameData::InitLocale() {
    // This name stays, and shows up in the log, when the device gives no locale. Otherwise
    // language "pt" and country "BR" make "pt-BR". A name without a known culture falls back to
    // en-US.
    std::string name = "Error";
    if (auto locale = engine::sdk::AndroidBridge::GetDefaultLocale())
        name = locale->language + "-" + locale->country;
    const core::Culture* culture = core::Culture::Find(name);
    cultureInfo = culture ? culture : core::Culture::Find("en-US");
    engine::Debug::Log("Loaded locale " + name);
    MiscTools::SetPlayerCulture(cultureInfo);
}

void GameData::Awake() {
    // Must come first, so that a refused second instance neither subscribes nor adds a timer.
    if (instance.Refuses(this, core::SecondInstance::DestroysItsObject))
        return;
    Dispatcher::Subscribe<EventId::AfterHangarInit, &GameData::OnHangarInit>(this);
    // The clock is set before the timer component is added, so the timer can use it from its first
    // moment.
    HalvoTimer::correctedCurrentTimeStamp = &GameData::CorrectedCurrentTimeStamp;
    gameObject()->AddComponent<HalvoTimer>();
    ChooseSpriteResolution();
    Init();
    if (engine::rooms::RoomClient* client = Dispatcher::RoomClient())
        RegisterRoomTypes(*client);
    // From here on the static clock reads this component instead of the saved offset.
    instance.Take(this);
    DontDestroyOnLoad(gameObject());
    if (rewiredInputManager) {
        engine::GameObject* manager = engine::Instantiate(rewiredInputManager.get(), transform());
        if (manager && !inputManagerName->empty())
            manager->SetName(inputManagerName);
    }
    SetBattleRoomLifetime(1);
    SetBonusChancesData({});
    // Forgets a time received earlier, so it has to arrive anew.
    serverTime = {};
    timeLoaded = false;
    InitLocale();
    // Code that uses the current culture then behaves alike on every device; the player's own
    // culture was handed to MiscTools separately for texts shown on screen.
    core::Culture::SetCurrent(core::Culture::Invariant());
    Dispatcher::Subscribe<EventId::ProfileServerChoosed, &GameData::StartInit>(this, 1);
}

void GameData::OnDestroy() {
    // A refused second instance is destroyed too and must not take down the subscriptions and
    // clock of the real one.
    if (instance != this)
        return;
    deltaToRealTimeSinceStartup = currentTimeStamp - engine::Time::realtimeSinceStartupAsDouble();
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &GameData::OnHangarInit>(this);
    Dispatcher::Unsubscribe<EventId::ProfileServerChoosed, &GameData::StartInit>(this);
    MiscTools::SetPlayerCulture(nullptr);
    instance.Reset();
}

void GameData::StartInit(EventInfo_SimpleEvent&) {
    if (receiveServerData)
        receiveServerData();
    else
        engine::Debug::LogError("[GameData] no server link to load the options with");
}

void GameData::OnHangarInit(EventInfo_SimpleEvent&) {
    // The hangar may open many times, but the object is created once and survives scene changes.
    // If the resource was missing, the pointer is still unset and the next hangar tries again.
    if (pushNotifications)
        return;
    if (engine::GameObject* object = CreateFromResource("Common/PushNotifications", "PushNotifications")) {
        DontDestroyOnLoad(object);
        pushNotifications = object;
    }
}

void GameData::OnApplicationPause(bool paused) {
    const float now = engine::Time::realtimeSinceStartup();
    if (paused) {
        // The length of the pause is added on resume: paused at 100 s and resumed at 130 s adds 30
        // to timeCorrection.
        lastPausedAt = now;
        pauseStarted = true;
    } else if (pauseStarted) {
        // A resume with no pause before it must not count the whole run as paused.
        timeCorrection += now - lastPausedAt;
        pauseStarted = false;
    }
}

void GameData::Fields(engine::FieldVisitor& f) {
    // A visitor sees the quoted names, so a member can be renamed as long as its string stays the
    // same.
    f("playerBundleVersion", playerBundleVersion);
    f("buildNumber", buildNumber);
    f("forcedGUID", forcedGUID);
    f("rewiredInputManager", rewiredInputManager);
    f("AuthenticationKey", AuthenticationKey);
}
