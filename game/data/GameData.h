#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/object/Script.h"
#include "engine/rooms/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/fwd.h"
#include "game/core/time/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/GameDataAppearance.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/Titles.h"
#include "game/data/fwd.h"

namespace engine {
class Template;
}
namespace engine::ui {
class UICamera;
}

// The game-wide configuration object. Its static part holds the process's title and answers every question
// that depends on it; code that differs per title asks IsGame with a mask of the titles taking the branch.
// The server's options and the catalogues they fill are its parts GameDataOptions and GameDataCatalogues, and
// the appearance catalogues its part GameDataAppearance.
class GameData : public engine::Script,
                 public GameDataOptions,
                 public GameDataCatalogues,
                 public GameDataAppearance {
public:
    // The current client's share of this class's statics; the static members name its fields.
    struct State;
    enum class GameMode : int32_t { Unknown = 0, Deathmatch = 1, Team = 2 };

    struct TitleInfo {
        Game game;
        Interface interfaceIndex;
        std::string_view shortName;
        std::string_view assetsProjectFolder;
        std::string_view vehicleTypeString;
    };

    static constexpr int TUTORIAL_VEHICLE_ID = 15;
    static constexpr int TUTORIAL_VEHICLE_ID_VM = 9;
    static constexpr int TUTORIAL_VEHICLE_ID_GH = 8;
    static constexpr int TUTORIAL_VEHICLE_ID_DR = 17;
    static constexpr int TUTORIAL_VEHICLE_ID_BQ = 3;
    static constexpr int TUTORIAL_BOT_VEHICLE_ID = 1;
    static constexpr int TUTORIAL_CREW_ID = 1;
    static constexpr int TUTORIAL_BOT_CREW_ID = 1;
    static constexpr int TUTORIAL_CAMO_ID = 0;
    static constexpr int TUTORIAL_CAMO_ID_GH = 14;
    static constexpr int EXTRA_FUEL_VEHICLE_ID = 6;
    static constexpr int STANDART_FUEL_CAN_AMOUNT = 10;
    static constexpr int EXTRA_FUEL_CAN_AMOUNT = 2;
    static constexpr int MAX_GAME_FUEL_AMOUNT = 12;
    static constexpr int LINK_SUGGESTION_BATTLES_COUNT = 3;
    static constexpr char UNKNOWN_FLAG_NAME[] = "xx";
    static constexpr char NEW_YEAR_SUFFIX[] = "_ny";
    static constexpr char CONSUMABLES_SPRITE_FRAMED_VERSION_SUFFIX[] = "_square";
    static constexpr double TIME_BUGFIX_1970_SECONDS = 31536000.0;

    // Keyed by the thirteen title values.
    static const std::map<Game, int> freeVehicleIds;
    static const std::map<Game, int> freeVehicleCamos;
    // Keyed by each title value, each title value with AmazonBuild, and VelmoraZevura.
    static const std::map<Game, std::string> androidBundleIds;
    // The modes the server enables, in its order; empty until the options arrive.
    static const engine::LiveField<State, std::vector<GameMode>> gameModes;
    // The consumables by id; absent until the options' catalogue is read.
    static const engine::LiveField<State, std::optional<std::map<int, std::unique_ptr<IConsumableInfo>>>> consumableInfos;
    // The vehicles by id.
    static const engine::LiveField<State, std::map<int, VehicleInfo>> vehicleInfos;
    // The crews by id; absent in titles without crews, this one among them.
    static const engine::LiveField<State, std::optional<std::map<int, CrewInfo>>> crewInfos;
    // The crews of crewInfos by shop position; pointers into crewInfos, replaced with it.
    static const engine::LiveField<State, std::vector<const CrewInfo*>> crewSortedByPosition;
    // Minutes of training: entry i is the level-up to level i + 1.
    static const engine::LiveField<State, std::vector<float>> crewInventionTimes;
    // Gold for finishing the whole of entry i's training at once.
    static const engine::LiveField<State, std::vector<float>> crewSpeedupPrices;
    static const engine::LiveField<State, bool> isPriceMultiplierEnabled;
    // Absent until the options carry multipliers.
    static const engine::LiveField<State, std::optional<std::vector<PriceMultiplier>>> priceMultipliers;
    // Created empty with the client; the project context shares it.
    static const engine::LiveField<State, BonusForPurchaseOptions> bonusForPurchaseOptions;

    // The process's title: DeepReign unless start-up chose another before anything read it.
    static Game CurrentGame();
    // Chooses the process's title, a title with or without a store edition's bit. The process ends with an
    // error once the title has been read, or chosen as another: code that ran as one title must not go on as
    // another.
    static void SetCurrentGame(Game value);
    static bool IsGame(Game mask) { return IsGame(CurrentGame(), mask); }
    static constexpr bool IsGame(Game source, Game required) {
        return (static_cast<int32_t>(source) & static_cast<int32_t>(required)) != 0;
    }
    static constexpr bool IsGameWithoutFlags(Game value) {
        return (static_cast<int32_t>(value) & storeFlags) == 0;
    }
    static constexpr Game ClearGameFlags(Game value) {
        return static_cast<Game>(static_cast<int32_t>(value) & ~storeFlags);
    }
    static Game GetGameForPlatform(Game source, Game platform);

    static Interface CurInterface();
    // The Interface of the value's first title bit in a fixed order; NovaRidge, with an error, when it has
    // none.
    static Interface GetInterface(Game game);
    static std::string GetInterfaceShortName(Interface value);
    static std::string InterfaceShortName();
    // Conversions by member name; none for a value without a namesake (Tanks, All, an unnamed value).
    static std::optional<Game> InterfaceToGame(Interface value);
    static std::optional<Interface> GameToInterface(Game value);
    static const TitleInfo* FindTitle(Interface value);

    static std::string CurrentVehicleTypeString();
    static int CurGameFreeVehicleId();
    static int CurGameFreeVehicleCamoId();
    static float FreeVehicleCamoGain() { return freeVehicleCamoGain; }
    static void SetFreeVehicleCamoGain(float value) { freeVehicleCamoGain = value; }
    static int CurrentTutorialVehicleId() { return GetTutorialVehicleId(CurrentGame()); }
    static int GetTutorialVehicleId(Game game);
    static std::vector<int> CurrentTutorialVehicleDecorations() {
        return GetTutorialVehicleDecorations(CurrentGame());
    }
    static std::vector<int> GetTutorialVehicleDecorations(Game game);
    static int CurrentTutorialCamoId() { return GetTutorialCamoId(CurrentGame()); }
    static int GetTutorialCamoId(Game game);

    static std::string GetHangarSceneName(bool isVip);
    static std::string HangarSceneName();
    // The active scene's name; empty before any scene.
    static std::string ActiveSceneName();
    // Whether the active scene's name is the name of this map id.
    template <engine::NamedEnum MapId>
    static bool IsScene(MapId mapId) {
        auto current = engine::EnumParse<MapId>(ActiveSceneName());
        return current && *current == mapId;
    }

    static std::string GetBundleId();
    static std::string GetBundleVersion();
    static bool IsPackageIntalled(const std::string& packageId);
    static bool isAndroidGingerBread();
    static bool DeviceHasHyroscope();

    // The game clock: seconds from 1971-01-01 UTC. Without a live object it goes on from real time.
    static double CurrentTimeStamp();
    // The game clock as whole Unix seconds.
    static double CorrectedCurrentTimeStamp();
    // The game clock read as Unix seconds, a year before the server's date; the corrected one is that date.
    static core::DateTime CurrentDateTime();
    static core::DateTime CorrectedDateTime();
    // The server time of the options reply; the smallest date-time until one arrived.
    static core::DateTime ServerTime();
    static bool TimeLoaded() { return timeLoaded; }
    // True until the clock has started from a valid server time.
    static bool TimeGettingError() { return timeGettingError; }
    // Takes the options reply's "time" (Unix seconds) as received now. Beyond the calendar's range it throws
    // std::out_of_range and changes nothing.
    static void ReceiveServerTime(std::int64_t unixSeconds);
    // Game time plus the time the application spent paused.
    static float GetCorrectedTime();

    // The one-time start, run by the bus's wake-up or the loading driver, whichever comes first.
    static void Init();
    // Ends start-up: the splash stops waiting, a critical message is shown and the server region is asked
    // again at the next start. From then on the client only waits to quit: nothing more is saved.
    static void CriticalError(const std::string& text);
    static bool HadCriticalError() { return criticalError; }
    // Ends the application; the exit code tells the program's caller how the run ended.
    static void QuitGame(int exitCode = 0);
    static std::optional<std::string> GetForcedGUID();
    static bool IsHangarScene();
    static engine::ui::UICamera* CurSceneGuiCamera();
    static engine::ui::UICamera* CurSceneTk2dGuiCamera();
    // The sprite resolution set chosen at the first wake-up, "2x" or "1x"; empty before.
    static const std::string& SpriteResolution() { return tk2dPlatform; }

    struct RoomType {
        std::uint8_t code;
        std::function<void(engine::rooms::RoomClient&)> registerOn;
    };
    // The room service's custom types in registration order, the bus's events (65) first; the battle layer
    // appends its records (84, 66, 68, 82).
    static std::vector<RoomType>& RoomTypes();
    // Registers, in that order, each type the client does not know yet.
    static void RegisterRoomTypes(engine::rooms::RoomClient& client);

    // Where later layers connect. The localiser gives texts (unset, a key stands for its text). For the
    // critical error the splash hides its waiting indicator, the message box shows a critical message whose
    // closing ends the application (unset, the text is logged as an error) and the server chooser forgets
    // the chosen region.
    static inline core::Hook<std::string(std::string_view key)> getText{"GameData::getText"};
    static inline core::Hook<void()> hideSplashWaitingIndicator{"GameData::hideSplashWaitingIndicator"};
    static inline core::Hook<void(const std::string& text)> showCriticalMessage{
        "GameData::showCriticalMessage"};
    static inline core::Hook<void()> clearServerChoice{"GameData::clearServerChoice"};
    // The options request of the server link, started once the server region is chosen.
    static inline core::Hook<void()> receiveServerData{"GameData::receiveServerData"};
    // True once the options request has ended with its data taken, or at a forced update.
    static bool ServerDataReceived() { return serverDataReceived; }
    static void SetServerDataReceived(bool value) { serverDataReceived = value; }
    // The interface cameras of the hangar controller, the battle interface and the loading scene, each
    // present while its owner lives.
    struct SceneGui {
        engine::ui::UICamera* guiCamera = nullptr;
        engine::ui::UICamera* tk2dGuiCamera = nullptr;
    };
    static inline core::Hook<std::optional<SceneGui>()> hangarGui{"GameData::hangarGui"};
    static inline core::Hook<std::optional<SceneGui>()> battleGui{"GameData::battleGui"};
    static inline core::Hook<std::optional<SceneGui>()> loadingGui{"GameData::loadingGui"};
    // The input-mapping library's name for its manager object; its copy keeps the template's name while
    // empty.
    static const engine::LiveField<State, std::string> inputManagerName;
    // The device's clock; defined with the statics, so that this header needs only a declaration of DateTime.
    static core::Hook<core::DateTime()> deviceUtcNow;

    static GameMode Mode();
    // An unknown or disabled mode becomes the first enabled one (Deathmatch when none is); a change is
    // announced.
    static void SetMode(GameMode value);
    static constexpr GameMode DefaultGameMode() { return GameMode::Deathmatch; }
    static bool IsTeamMode() { return Mode() == GameMode::Team; }
    static bool IsMode(GameMode mode) { return Mode() == mode; }
    static std::string GameModeLocalizationKey();

    static GameData* Instance() { return instance; }
    // Forgets the cached package answers, the mode, the server's mode list, flags and catalogues, the
    // one-time starts, the clock, the room types and the connections.
    static void ResetForTests();

    // The version name given when the platform cannot tell it.
    std::string playerBundleVersion;
    std::string buildNumber = "0";
    // A fixed device identifier, used when not empty.
    std::string forcedGUID;
    engine::Ref<engine::Template> rewiredInputManager;
    // The shared secret with which the server link signs requests and checks replies.
    std::string AuthenticationKey;
    // The culture of the device's locale, for the numbers shown to the player.
    const core::Culture* cultureInfo = nullptr;
    engine::Ref<engine::GameObject> pushNotifications;
    double currentTimeStamp = 0;
    float lastPausedAt = 0;

    // Starts the clock from the received server time; a server time in an earlier year than the device's
    // clock ends start-up instead.
    void InitTime();
    // Once a second after the clock has started: the server time advanced by real time.
    void GameTimerTick();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnHangarInit(EventInfo_SimpleEvent& info);
    void StartInit(EventInfo_SimpleEvent& info);
    void InitLocale();
    static void ChooseSpriteResolution();
    static std::string Localized(std::string_view key);

    static constexpr int32_t storeFlags =
        static_cast<int32_t>(Game::AmazonBuild) | static_cast<int32_t>(Game::ZevuraBuild);

    static constexpr core::InstanceSlot<GameData> instance{};
    static const engine::LiveField<State, GameMode> gameMode;
    static const engine::LiveField<State, std::string> bundleId;
    static const engine::LiveField<State, std::string> bundleVersion;
    static const engine::LiveField<State, float> freeVehicleCamoGain;
    static const engine::LiveField<State, double> deltaToRealTimeSinceStartup;
    static const engine::LiveField<State, bool> inited;
    static const engine::LiveField<State, bool> isTk2dPlatformSet;
    static const engine::LiveField<State, std::string> tk2dPlatform;
    static const engine::LiveField<State, core::DateTime> serverTime;
    static const engine::LiveField<State, float> serverTimeReceiveSinceStart;
    static const engine::LiveField<State, bool> timeLoaded;
    static const engine::LiveField<State, double> timeStamp;
    static const engine::LiveField<State, float> timeCorrection;
    static const engine::LiveField<State, bool> timeGettingError;
    static const engine::LiveField<State, bool> serverDataReceived;
    static const engine::LiveField<State, bool> criticalError;

    bool pauseStarted = false;
};

constexpr auto EnumNameTable(GameData::GameMode) {
    using enum GameData::GameMode;
    return std::to_array<engine::EnumEntry<GameData::GameMode>>(
        {{Unknown, "Unknown"}, {Deathmatch, "Deathmatch"}, {Team, "Team"}});
}
