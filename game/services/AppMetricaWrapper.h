/*
 * Turns game events and player attributes into reports for a mobile analytics client. A report
 * starts at ReportEvent, which hands out a builder; levels are appended to its path, leaf values
 * are kept beside it, and Send closes the composition. Profile attributes take a separate way, as
 * JSON objects passed to SendProfile. State groups the live wrapper, the initialised flag and the
 * slot for the device id, while facts owned by higher layers come in through static hooks that are
 * set from outside.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/core/text/EnumExtensions.h"
#include "game/core/tools/Hook.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpServer.h"

namespace engine::sdk {
class MobileAnalytics;
}
namespace Http {
class Request;
}

namespace HVAppMetrica {

// The kind becomes the report's name through its friendly text, so OtherEvent reaches the service
// as "Other Event", with a space. Renaming an entry in the table below therefore changes what is
// reported.
enum class Events : int32_t { Buying = 0, Completion = 1, Visit = 2, BattleEvent = 3, OtherEvent = 4 };
// The parameter has no name because its value is not used: its type alone selects the overload for
// this enum.
constexpr auto EnumNameTable(Events) {
    using enum Events;
    // to_array takes its length from the rows, so this function still compiles when an enumerator
    // has no row. Add the row together with the enumerator.
    return std::to_array<engine::EnumEntry<Events>>({{Buying, "Buying"},
                                                     {Completion, "Completion"},
                                                     {Visit, "Visit"},
                                                     {BattleEvent, "BattleEvent"},
                                                     {OtherEvent, "OtherEvent"}});
}

// Some names occur in ParameterLevel2 as well, with other numbers: NicknameChanging is 13 here and
// 9 there, Tutorial is 5 here and 27 there. The numbers must not be carried from one enum to the
// other; scoped enums keep the compiler from mixing them up silently.
enum class ParameterLevel1 : int32_t {
    NoData = 0,
    Real = 1,
    InGame = 2,
    Quest = 3,
    BattleLesson = 4,
    Tutorial = 5,
    TeamMode = 6,
    ChooseServer = 7,
    FortuneWheel = 8,
    DailyBonus = 9,
    SocialPost = 10,
    RewardedVideo = 11,
    EnterName = 12,
    NicknameChanging = 13,
    RateThisGame = 14,
    AfterInstallation = 15,
};
// The using enum inside the body keeps the short names local. Pulling both level enums into one
// scope would clash on the names they share, such as BattleLesson.
constexpr auto EnumNameTable(ParameterLevel1) {
    using enum ParameterLevel1;
    return std::to_array<engine::EnumEntry<ParameterLevel1>>({{NoData, "NoData"},
                                                              {Real, "Real"},
                                                              {InGame, "InGame"},
                                                              {Quest, "Quest"},
                                                              {BattleLesson, "BattleLesson"},
                                                              {Tutorial, "Tutorial"},
                                                              {TeamMode, "TeamMode"},
                                                              {ChooseServer, "ChooseServer"},
                                                              {FortuneWheel, "FortuneWheel"},
                                                              {DailyBonus, "DailyBonus"},
                                                              {SocialPost, "SocialPost"},
                                                              {RewardedVideo, "RewardedVideo"},
                                                              {EnterName, "EnterName"},
                                                              {NicknameChanging, "NicknameChanging"},
                                                              {RateThisGame, "RateThisGame"},
                                                              {AfterInstallation, "AfterInstallation"}});
}

// Usually the narrower step under a ParameterLevel1 entry: InGame followed by CrewUpgrade gives
// the path "In Game", "Crew Upgrade". The builder accepts either enum at any position, so the
// order of levels is up to the caller.
enum class ParameterLevel2 : int32_t {
    Camouflage = 0,
    Consumable = 1,
    ConsumableKit = 2,
    Crew = 3,
    CrewUpgrade = 4,
    CrewUpgradeDelivery = 5,
    Decoration = 6,
    Fuel = 7,
    GameProlongation = 8,
    NicknameChanging = 9,
    RespawnBonus = 10,
    RespawnHasten = 11,
    Sticker = 12,
    Vehicle = 13,
    VIPAccount = 14,
    Module = 15,
    ModuleDelivery = 16,
    JoinBattle = 17,
    LeaveBattle = 18,
    PickedUpBonus = 19,
    ConsumableUsage = 20,
    FirstStart = 21,
    DownloadedBundles = 22,
    SelectedServer = 23,
    Eula = 24,
    BattleLesson = 25,
    SkipBattleLesson = 26,
    Tutorial = 27,
};
constexpr auto EnumNameTable(ParameterLevel2) {
    using enum ParameterLevel2;
    return std::to_array<engine::EnumEntry<ParameterLevel2>>({{Camouflage, "Camouflage"},
                                                              {Consumable, "Consumable"},
                                                              {ConsumableKit, "ConsumableKit"},
                                                              {Crew, "Crew"},
                                                              {CrewUpgrade, "CrewUpgrade"},
                                                              {CrewUpgradeDelivery, "CrewUpgradeDelivery"},
                                                              {Decoration, "Decoration"},
                                                              {Fuel, "Fuel"},
                                                              {GameProlongation, "GameProlongation"},
                                                              {NicknameChanging, "NicknameChanging"},
                                                              {RespawnBonus, "RespawnBonus"},
                                                              {RespawnHasten, "RespawnHasten"},
                                                              {Sticker, "Sticker"},
                                                              {Vehicle, "Vehicle"},
                                                              {VIPAccount, "VIPAccount"},
                                                              {Module, "Module"},
                                                              {ModuleDelivery, "ModuleDelivery"},
                                                              {JoinBattle, "JoinBattle"},
                                                              {LeaveBattle, "LeaveBattle"},
                                                              {PickedUpBonus, "PickedUpBonus"},
                                                              {ConsumableUsage, "ConsumableUsage"},
                                                              {FirstStart, "FirstStart"},
                                                              {DownloadedBundles, "DownloadedBundles"},
                                                              {SelectedServer, "SelectedServer"},
                                                              {Eula, "Eula"},
                                                              {BattleLesson, "BattleLesson"},
                                                              {SkipBattleLesson, "SkipBattleLesson"},
                                                              {Tutorial, "Tutorial"}});
}

// The mobile-analytics service's wrapper, made with the project context from its template: one per run,
// living across scenes. It owns the service's client, keeps its session with the application's pauses, sends
// the player's profile attributes and turns game events into nested reports.
class AppMetricaWrapper : public engine::Script {
public:
    // The service answers on a thread of its own, which may outlive the client that asked: the answer's
    // slot is shared with it rather than lent.
    struct DeviceIdAnswer {
        // Guards id, which is written from the service's thread and read from the game's. Hold it
        // for reads as well as writes, since an optional string cannot be read while another
        // thread assigns it.
        std::mutex lock;
        // Empty until an answer has been stored, which keeps "not answered yet" apart from any
        // text the service may give.
        std::optional<std::string> id;
    };
    struct State {
        // Created along with the State, so the slot exists before a request is made. A callback
        // holding its own copy of the pointer can still write after this one has been replaced; it
        // then fills the old slot and leaves the new one alone.
        std::shared_ptr<DeviceIdAnswer> appMetricaDeviceId = std::make_shared<DeviceIdAnswer>();
        bool isInitialized = false;
        // Non-owning: it does not keep the wrapper alive and may be used only while that wrapper
        // exists. Null means there is none.
        AppMetricaWrapper* live = nullptr;
    };

    // The number and the dot are part of the attribute's name, not formatting added later.
    // Changing either yields a different name for the service.
    static constexpr const char* UP_ID = "01. Profile ID";
    static constexpr const char* UP_SERVER = "02. Server";
    static constexpr const char* UP_LEVEL = "03. Level";
    static constexpr const char* UP_VIP = "04. Is VIP";
    static constexpr const char* UP_CURRENT_VEHICLE = "05. Vehicle ID";
    static constexpr const char* UP_CURRENT_CREW = "06. Crew ID";
    static constexpr const char* UP_FIRST_DOWNLOAD_OF_BUNDLES = "20. Downloaded bundles";
    static constexpr const char* UP_SELECTED_SERVER = "22. Selected Server";
    static constexpr const char* UP_EULA = "24. Eula";
    static constexpr const char* UP_BATTLE_LESSON = "26. Battle Lesson";
    static constexpr const char* UP_SKIP_BATTLE_LESSON = "28. Skip Battle Lesson";
    static constexpr const char* UP_TUTORIAL = "30. Tutorial";
    // Two positional slots: 110 and "abc" give "110. abc".
    static constexpr const char* FORMAT_TUTORIAL = "{0}. {1}";

    // A report composed as a path of levels with leaf values; an empty path sends nothing.
    class ReportEventData : public std::vector<std::string> {
    public:
        // The path is the object itself, through the vector base, and starts empty. The wrapper
        // may be null while a report is merely composed: Next, NextId, AddValues and Parameters
        // work without one, which lets the tests check paths with no engine running.
        ReportEventData(AppMetricaWrapper* wrapper, std::string eventName)
            : eventName(std::move(eventName)), wrapper_(wrapper) {}

        // Appends the friendly text, so ParameterLevel1::InGame adds "In Game". Returning the
        // builder itself allows the calls to be chained.
        template <engine::NamedEnum E>
        ReportEventData& Next(E value) {
            push_back(EnumExtensions::ToFriendlyString(value));
            return *this;
        }
        // An empty text adds no level, so a missing word shortens the path instead of leaving a
        // blank key in it.
        ReportEventData& Next(const std::string& text);
        // A null pointer leaves the path as it is. The check must come before the conversion,
        // because building a std::string from null is undefined behaviour.
        ReportEventData& Next(const char* text) { return text ? Next(std::string(text)) : *this; }
        // The constraint admits an exact bool and nothing that merely converts to one. With a
        // plain bool parameter, Next(7) would compile and add "True".
        template <class B>
        requires std::same_as<B, bool> ReportEventData& Next(B value) {
            // Text rather than a JSON boolean, because a level may become an object key and JSON
            // keys are strings.
            push_back(value ? "True" : "False");
            return *this;
        }
        // "<last level> ID <id>"; without a level there is nothing to name and the path is left alone.
        ReportEventData& NextId(int64_t id);
        // Fills values, not the path. Values without a level have nothing to hang on: an empty
        // path with "Level 3" still gives no parameters.
        ReportEventData& AddValues(const std::vector<std::string>& texts);
        ReportEventData& AddLevelInValue();
        ReportEventData& AddVehicleIdInValue();
        // The nested parameters the service gets; none without levels.
        std::optional<nlohmann::ordered_json> Parameters() const;
        ReportEventData& Send();

        std::string eventName;
        // Leaves placed as an array under the last level: "Quest" with "a" and "b" gives {"Quest":
        // ["a", "b"]}, and a single value is still an array. Without values the last level itself
        // becomes the leaf, as in {"After Installation": "First Start"}, and a lone level gets "No
        // Data".
        std::vector<std::string> values;

    private:
        // Borrowed, and copied along with the builder, so a report must not be sent after its
        // wrapper is gone.
        AppMetricaWrapper* wrapper_;
    };

    // What this wrapper reads of the layers above it.
    static inline core::Hook<bool()> firstEnterPending{"AppMetricaWrapper::firstEnterPending"};
    // Tells the player's own events from those of others: with 5 here, a consumable used by player
    // 6 is not reported. Like the other hooks it is static, so what is set stays set when a
    // wrapper is destroyed.
    static inline core::Hook<int()> myPlayerId{"AppMetricaWrapper::myPlayerId"};
    static inline core::Hook<std::string()> currentMapName{"AppMetricaWrapper::currentMapName"};
    static inline core::Hook<std::string(int32_t cause)> battleEndCauseWords{
        "AppMetricaWrapper::battleEndCauseWords"};
    static inline core::Hook<std::string(int32_t lesson)> battleLessonWords{
        "AppMetricaWrapper::battleLessonWords"};

    static AppMetricaWrapper* Live();
    // False after a start with an empty apiKey, true once a wrapper with a key has been activated.
    static bool IsInitialized();
    static bool JustInstalled();
    // May be called before the service is up: without an activated client it sends nothing.
    static void ReportUserProfile(bool isDefault);
    static void AddDeviceId(Http::Request& request);
    static void ClearDeviceId();
    static std::optional<std::string> DeviceId();
    // The step number of a battle lesson (`lesson`) or a hangar tutorial in the title `game`; none where the
    // title has no such step.
    static std::optional<int> TutorialStepNumber(bool lesson, int32_t value,
                                                 Game game = GameData::CurrentGame());

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Forwarding of logged exceptions ends here, so one written while the wrapper is disabled is
    // not reported.
    void OnDisable() override;
    void OnDestroy() override;
    // Acts on a change of state, not on the call: true, true, false pauses the session once and
    // resumes it once.
    void OnApplicationPause(bool paused) override;

    // Returns the builder by value, while Next and its kin return a reference to it. Chain within
    // one statement or store a copy: a reference bound to the end of a chain dangles once the
    // statement is over.
    ReportEventData ReportEvent(Events kind) {
        return ReportEventData(this, EnumExtensions::ToFriendlyString(kind));
    }
    void ReportFirstStart();
    void ReportFirstDownloadOfBundles();
    void ReportEula();
    void ReportSelectedServer(WorldRegion region);
    void ReportUserProfileBoolean(const std::string& name, bool value);
    void ReportUserProfileNumber(const std::string& name, int64_t number);
    template <engine::NamedEnum E>
    void ReportUserProfileEnum(const std::string& name, E value) {
        // The inner braces matter: one pair of name and text becomes the object {name: text}. With
        // a single pair of braces the JSON library would build an array of two strings.
        SendProfile({{name, EnumExtensions::ToFriendlyString(value)}});
    }
    void ReportUserProfileTutorial(Tutorials tutorial);
    void ReportUserProfileBattleLessons(int32_t lesson);
    void ReportUserProfileSkipBattleLessons();
    void ReportUserProfileVehicle();
    void ReportUserProfileCrew();

    std::string productName;
    // An empty key leaves the service inactive, and nothing is sent.
    std::string apiKey;
    // When false, logged exceptions are not forwarded, though the rest of the service still
    // starts.
    bool ExceptionsReporting = true;
    int32_t SessionTimeoutSec = 10;
    bool LocationTracking = true;
    bool Logs = true;
    bool HandleFirstActivationAsUpdate = false;
    bool StatisticsSending = true;

private:
    // An ordered_json keeps attributes in the order they were added, where the library's default
    // type would sort them by name.
    void SendProfile(const nlohmann::ordered_json& attributes);
    std::string StepText(bool lesson, int32_t value, const std::string& words) const;
    // Static, with the wrapper handed over as a Ref, so the routine carries no hidden this pointer
    // across its waits.
    static engine::Routine StartRoutine(engine::Ref<AppMetricaWrapper> wrapper);
    void Subscribe(bool on);

    void OnTutorialCompleted(EventInfo_I& info);
    void OnBattleTutorialSkipping(EventInfo_SimpleEvent& info);
    void OnBattleLessonAccomplished(EventInfo_I& info);
    void OnProfileServerChoosed(EventInfo_SimpleEvent& info);
    void OnVehicleInstalled(EventInfo_I& info);
    void OnCrewInstalled(EventInfo_I& info);
    void OnBattleEnd(EventInfo_I& info);
    void OnTroubleDisconnect(EventInfo_SimpleEvent& info);
    void OnPhotonDisconnectWithCause(EventInfo_S& info);
    void OnRewardedVideoClicked(EventInfo_SimpleEvent& info);
    // The first number is the player, compared with myPlayerId before anything is reported.
    void OnConsumableUsed(EventInfo_II& info);
    void OnConsumableBought(EventInfo_I& info);
    void OnVipAccountPurchased(EventInfo_SimpleEvent& info);
    void OnDailyBonusTaken(EventInfo_I& info);
    void OnFortuneWheelRolled(EventInfo_I& info);
    void OnConsumableKitBought(EventInfo_I& info);
    void OnCamouflageBought(EventInfo_I& info);
    void OnStickerBought(EventInfo_I& info);
    void OnDecorationBought(EventInfo_I& info);
    void OnCrewBought(EventInfo_I& info);
    // The first number is the crew and the second the level: (3, 2) is reported as "Crew ID 3"
    // with "Upgrade Level 2".
    void OnCrewUpgradeBought(EventInfo_II& info);
    void OnCrewUpgradeDeliveryBought(EventInfo_II& info);
    // Gives back the builder, so the caller can append further levels before sending.
    ReportEventData LeaveBattle();
    void ReportBoughtItem(ParameterLevel2 item, int32_t id);
    void ReportCrewUpgrade(ParameterLevel2 item, const EventInfo_II& info);

    // The last pause state acted upon, against which a repeated notification is recognised.
    bool _actualPauseStatus = false;
    // Forwards the log's exceptions while enabled.
    std::optional<int> exceptionSink_;
    // The client's type is only forward declared here and the wrapper declares no destructor of
    // its own, so a source file that creates or destroys wrappers must include the client's full
    // header.
    std::unique_ptr<engine::sdk::MobileAnalytics> client_;
};

}  // namespace HVAppMetrica
