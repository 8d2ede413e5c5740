/*
 * Translates the game's analytics records into GameAnalytics calls for custom events, currencies,
 * purchases, social actions, tutorial progress and user data. The Log methods go through Active()
 * and do nothing when logging is stopped or no wrapper exists. SetUser composes the user id and
 * initialises the analytics with the Android credentials. SetDataUser publishes the profile and
 * keeps a text copy in dataLines, which SetUser attaches when it finds an earlier user id.
 * Tutorial steps get their number, and the tutorial its start and finish, from the fixed tables at
 * the top.
 */
#include <array>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/sdk/GameAnalytics.h"
#include "game/core/debug/AnalyticsErrorParameters.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/debug/AnalyticsTimingParameters.h"
#include "game/core/json/Json.h"
#include "game/core/text/EnumExtensions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/DateTime.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/AnalyticsCurrencyParameters.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/net/HttpManager.h"
#include "game/services/AnalyticsObjects.h"

namespace {

using AnalyticsEnums::Subject;
using engine::sdk::GameAnalytics;

// Subject and name together form the key, so the same name may appear under another subject with
// its own number.
struct StepNumber {
    Subject subject;
    std::string_view name;
    int32_t number;
};

// The array size is written out and must follow the rows: a row too many does not compile, and a
// row too few leaves a blank entry with the number 0. A step without a row here is not reported at
// all.
constexpr std::array<StepNumber, 21> kStepNumbers{{
    {Subject::Tutorial, "battleTutorial", 1100},   {Subject::BattleLesson, "greetings", 2100},
    {Subject::BattleLesson, "move", 2200},         {Subject::BattleLesson, "turret", 2300},
    {Subject::BattleLesson, "throttle", 2400},     {Subject::BattleLesson, "upDown", 2500},
    {Subject::BattleLesson, "pickUpBonus", 2600},  {Subject::BattleLesson, "fire", 2700},
    {Subject::BattleLesson, "moveToMapZone", 2715}, {Subject::BattleLesson, "fireOnTarget", 2730},
    {Subject::BattleLesson, "useSuperWeapon", 2760}, {Subject::BattleLesson, "useDefense", 2800},
    {Subject::BattleLesson, "killEnemies", 2900},  {Subject::BattleLesson, "warmTrap", 2910},
    {Subject::Tutorial, "enterName", 3100},        {Subject::Tutorial, "goToBattle", 3200},
    {Subject::Tutorial, "vehicleUpgrade", 3300},   {Subject::Tutorial, "crewUpgrade", 3350},
    {Subject::Tutorial, "buyCamouflage", 3400},    {Subject::Tutorial, "buyVehicle", 3500},
    {Subject::Tutorial, "buySuperWeapons", 3600},
}};

// Per title, the tutorial steps that start and end its tutorial.
struct TutorialBounds {
    Game game;
    std::string_view start;
    std::string_view end;
};

// The names must be spelt as in kStepNumbers, where these steps have the subject Tutorial. A title
// without a row still sends its step events, but neither the start nor the finish of the tutorial.
constexpr std::array<TutorialBounds, 5> kTutorialBounds{{
    {Game::GrimHammer, "battleTutorial", "buyCamouflage"},
    {Game::Velmora, "battleTutorial", "buyCamouflage"},
    {Game::SkyLancer, "battleTutorial", "buySuperWeapons"},
    {Game::DeepReign, "battleTutorial", "buySuperWeapons"},
    {Game::BeastQuarrels, "battleTutorial", "buyCamouflage"},
}};

// Gives null both when logging is stopped and when no wrapper exists, so callers need a single
// test. Some only ask whether it is null; others go on to use the wrapper.
DevToDevWrapper* Active() {
    return DevToDevWrapper::StopLog() ? nullptr : DevToDevWrapper::Instance();
}

struct DevToDevState {
    // True until SetUser has once found the analytics enabled; the server's switch is not read
    // again after that.
    bool isFirstTry = true;
};

DevToDevState& S() {
    return engine::Live<DevToDevState>();
}

// Two networks have fixed names; any other platform is reported under its enum name.
std::string NetworkOf(SocialPlatform platform) {
    switch (platform) {
        case SocialPlatform::Vkontakte: return "vk";
        case SocialPlatform::Facebook: return "facebook";
        default: return engine::EnumName(platform);
    }
}

// A user-data value as the previous-user lines write it: texts as they are, the rest as the system's own
// text of the value (True, 7), not as JSON (true, 7.0).
std::string ValueText(const core::JsonNode& value) {
    // dump() would put quotes around a text, giving NickName='"Skipper"' instead of
    // NickName='Skipper'.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return core::Format("{0}", value.get<bool>());
    if (value.is_number_float())
        return core::Format("{0}", value.get<double>());
    // Whole numbers end up here, where their JSON text is already the wanted one: 7 gives 7.
    return value.dump();
}

}  // namespace

void DevToDevCredentials::SetKeySecret(std::string key, std::string secret) {
    Key = std::move(key);
    Secret = std::move(secret);
}

// The secret is left out, so the text can be logged without showing it.
std::string DevToDevCredentials::ToString() const {
    return "Platform: " + std::to_string(static_cast<int32_t>(platform)) + ", Key: " + Key;
}

void DevToDevCredentials::Fields(engine::FieldVisitor& f) {
    f("Platform", platform);
    f("Key", Key);
    f("Secret", Secret);
}

bool DevToDevWrapper::StopLog() {
    // The headless client is a release build; only the store edition keeps its analytics to itself.
    return GameData::IsGame(Game::ZevuraBuild);
}

// A version that is already set wins; only an empty one is filled from the application. Error
// events and the user id both use it, so Start should have run before them. Logging is only ever
// switched on here, so a false IsLogEnabled leaves the analytics as they are.
void DevToDevWrapper::Start() {
    if (bundleVersion.empty())
        bundleVersion = engine::Application::version();
    if (IsLogEnabled)
        GameAnalytics::SetLogEnabled(true);
}

void DevToDevWrapper::Fields(engine::FieldVisitor& f) {
    f("IsLogEnabled", IsLogEnabled);
    f("Credentials", Credentials);
    f("bundleVersion", bundleVersion);
}

void DevToDevWrapper::LogEvent(const AnalyticsEventParameters& record) {
    if (!Active())
        return;
    core::JsonNode parameters = core::JsonNode::object();
    // Parameters are stored by name, so a later one replaces an earlier one of the same name, and
    // the record's own value, written last, wins over them all.
    for (const AEParameter& parameter : record.aEParameters)
        parameters[parameter.name] = parameter.param;
    parameters[record.valueName] = record.value;
    GameAnalytics::CustomEvent("LogEvent", parameters);
}

void DevToDevWrapper::LogScreen(const std::string& title) {
    if (Active())
        GameAnalytics::CustomEvent("Screen " + title);
}

void DevToDevWrapper::LogTiming(const AnalyticsTimingParameters& record) {
    if (!Active())
        return;
    GameAnalytics::CustomEvent("LogTiming", {{"timingCategory", record.GetTimingCategory()},
                                             {"timingInterval", record.GetTimingInterval()},
                                             {"timingName", record.GetTimingName()},
                                             {"timingLabel", record.GetTimingLabel()}});
}

void DevToDevWrapper::LogError(const AnalyticsErrorParameters& record) {
    DevToDevWrapper* wrapper = Active();
    if (!wrapper)
        return;
    core::JsonNode parameters = record.ToDictionary();
    // Written after the record's own entries, so it replaces one of the same name.
    parameters["ErrorBundleVersion"] = wrapper->bundleVersion;
    GameAnalytics::CustomEvent("LogError", parameters);
}

// The awards are added to the balances in the profile, so this must be called before the profile
// is credited. With 500 silver and an award of 100 it reports 600; had the award been booked
// already, it would be counted twice. Experience is sent as it stands.
void DevToDevWrapper::LogLevelUp(int32_t level, int32_t silverAward, int32_t goldAward) {
    if (!Active())
        return;
    GameAnalytics::LevelUp(level, {{"Silver", silverAward + ProfileInfo::Silver()},
                                   {"Gold", goldAward + ProfileInfo::Gold()},
                                   {"Experience", ProfileInfo::Experience()}});
}

void DevToDevWrapper::LogCurrencyEarned(const AnalyticsCurrencyParameters& record) {
    LogCurrencyEP(record, "earned");
}

// Sends one accrual for each currency with an amount other than zero, all with the same accrual
// type. A record of zeros sends nothing.
void DevToDevWrapper::LogCurrencyEP(const AnalyticsCurrencyParameters& record, const std::string& accrualType) {
    if (!Active() || !record.isAnyNotZero)
        return;
    for (const auto& [currency, amount] : record.ResultWithoutZero())
        GameAnalytics::CurrencyAccrual(amount, currency, accrualType);
}

void DevToDevWrapper::LogBuying(const AnalyticsBuyingParameters& record) {
    if (!Active())
        return;
    GameAnalytics::InAppPurchase(record.GetId(), record.GetType_(), record.GetAmount(), record.GetPrice(),
                                 record.GetCurrency());
}

void DevToDevWrapper::LogSelection(AnalyticsEnums::Screens screen, bool yes) {
    if (!Active())
        return;
    // The doubled braces make an object with a single pair: the screen's name is the key and the
    // answer its text value.
    GameAnalytics::CustomEvent("LogSelection",
                               {{EnumExtensions::ToFriendlyString(screen), yes ? "True" : "False"}});
}

void DevToDevWrapper::LogSocial(SocialPlatform platform) {
    if (Active())
        GameAnalytics::SocialNetworkConnect(NetworkOf(platform));
}

void DevToDevWrapper::LogSocialPost(SocialPlatform platform, AnalyticsEnums::SocialPostCategory category) {
    if (Active())
        GameAnalytics::SocialNetworkPost(NetworkOf(platform), EnumExtensions::ToFriendlyString(category));
}

void DevToDevWrapper::LogStartTutorialStep(const AnalyticsTutorialStep& step) {
    LogTutorialStep(step, true);
}

void DevToDevWrapper::LogEndTutorialStep(const AnalyticsTutorialStep& step) {
    LogTutorialStep(step, false);
}

// Needs no step, so it bypasses the number table and depends only on Active().
void DevToDevWrapper::LogBattleLessonsSkip() {
    if (Active())
        GameAnalytics::Tutorial(GameAnalytics::TutorialState::Skipped);
}

// Subject and name must both match exactly. BattleLesson with "fire" gives 2700, while Tutorial
// with "fire" gives no number.
std::optional<int32_t> DevToDevWrapper::TutorialStepId(const AnalyticsTutorialStep& step) {
    for (const StepNumber& entry : kStepNumbers) {
        if (entry.subject == step.subject && entry.name == step.name)
            return entry.number;
    }
    return std::nullopt;
}

std::optional<std::string> DevToDevWrapper::TutorialStepName(const AnalyticsTutorialStep& step) {
    std::optional<int32_t> number = TutorialStepId(step);
    if (!number)
        return std::nullopt;
    // For the lesson "fire" this gives "Tutorials. 2700. " followed by the subject's abbreviation
    // and the step's words. The start and the end of a step are sent under this text, so both
    // calls must bring the same words for the names to agree.
    return core::Format("{0}. {1}. {2}. {3}", "Tutorials", *number, EnumExtensions::ToAbbreviationString(step.subject),
                        step.words);
}

// Serves both the start and the end of a step. It sends the step's own progression event first,
// then, for certain steps, the start or finish of the whole tutorial.
void DevToDevWrapper::LogTutorialStep(const AnalyticsTutorialStep& step, bool start) {
    if (!Active())
        return;
    std::optional<std::string> name = TutorialStepName(step);
    if (!name)
        return;
    if (start)
        GameAnalytics::StartProgressionEvent(*name);
    else
        GameAnalytics::EndProgressionEvent(*name, true);
    // Battle lessons stop here, because the bounds name only steps of the subject Tutorial.
    if (step.subject != Subject::Tutorial)
        return;
    for (const TutorialBounds& bounds : kTutorialBounds) {
        if (bounds.game != GameData::CurrentGame())
            continue;
        // For SkyLancer, starting "battleTutorial" sends Start and ending "buySuperWeapons" sends
        // Finish. Ending "battleTutorial" matches neither branch, since each bound counts in one
        // direction only.
        if (start && step.name == bounds.start)
            GameAnalytics::Tutorial(GameAnalytics::TutorialState::Start);
        else if (!start && step.name == bounds.end)
            GameAnalytics::Tutorial(GameAnalytics::TutorialState::Finish);
    }
}

void DevToDevWrapper::SetUser() {
    DevToDevWrapper* wrapper = Active();
    if (!wrapper)
        return;
    if (S().isFirstTry) {
        if (!GameDataOptions::isDevToDevEnabled) {
            engine::Debug::Log("[DevToDevWrapper] The game analytics are switched off by the server.");
            // Destroys the wrapper's whole game object, not just the component. isFirstTry stays
            // true on this path, so a later call that finds a wrapper reads the switch again.
            engine::Object::Destroy(wrapper->gameObject());
            return;
        }
        S().isFirstTry = false;
    }
    std::string profileId = std::to_string(ProfileInfo::profileId);
    const std::string previous = GameAnalytics::UserId();
    if (previous == profileId)
        return;
    if (!previous.empty()) {
        core::DateTime now = core::DateTime::UtcNow();
        std::vector<std::string> lines{
            "UserId='" + previous + "'",
            core::Format("Date and time='{0:D2}/{1:D2}/{2:D4} {3:D2}:{4:D2}:{5:D2}'", now.Month(), now.Day(),
                         now.Year(), now.Hour(), now.Minute(), now.Second())};
        // These lines are whatever the last SetDataUser call left. They describe the earlier user
        // only if SetDataUser has not yet run for the new one.
        lines.insert(lines.end(), wrapper->dataLines.begin(), wrapper->dataLines.end());
        GameAnalytics::MergeUserData("Previous User", lines);
    }
    // A profile id below 1 is left out of the user id. The blank after the number belongs to this
    // part, so leaving it out does not put two blanks in a row.
    std::string idPart = ProfileInfo::profileId >= 1 ? "#" + profileId + " " : "";
    GameAnalytics::SetTrackingAvailable(true);
    GameAnalytics::SetUserId(core::Format("{0} {1}{2} v{3}", GameData::InterfaceShortName(), idPart,
                                          engine::EnumName(Http::Manager::Region()), wrapper->bundleVersion));
    // The user id is already in place when the key and secret are handed over; the level follows
    // afterwards.
    wrapper->Initialize();
    GameAnalytics::SetCurrentLevel(ProfileInfo::Level());
}

void DevToDevWrapper::SetDataUser() {
    DevToDevWrapper* wrapper = Active();
    if (!wrapper)
        return;
    const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
    core::JsonNode data = core::JsonNode::object();
    data["NickName"] = ProfileInfo::PlayerName();
    data["Id"] = static_cast<int32_t>(ProfileInfo::profileId);
    data["Region"] = engine::EnumName(Http::Manager::Region());
    data["Version"] = wrapper->bundleVersion;
    data["Level"] = ProfileInfo::Level();
    data["Eula"] = static_cast<bool>(ProfileInfo::EULA);
    data["Silver"] = ProfileInfo::Silver();
    data["Gold"] = ProfileInfo::Gold();
    data["Fuel"] = ProfileInfo::Fuel();
    // Without an installed vehicle the entry stays in the data with an empty text.
    data["Vehicle"] = vehicle ? vehicle->PrefabName() : std::string();
    data["IsPlayerVip"] = ProfileInfo::IsPlayerVIP();
    // Cleared first, or the lines of earlier calls would pile up. They are built from the same
    // JSON that is sent, so a new field appears in both: level 7 gives Level='7' and an accepted
    // Eula gives Eula='True'.
    wrapper->dataLines.clear();
    for (const auto& [name, value] : data.items())
        wrapper->dataLines.push_back(core::Format("{0}='{1}'", name, ValueText(value)));
    GameAnalytics::SetUserName(ProfileInfo::PlayerName());
    GameAnalytics::SetUserData(data);
}

// Returns false and starts nothing when there is no Android entry or when its key or secret is
// empty.
bool DevToDevWrapper::Initialize() {
    const DevToDevCredentials* credential = GetCredential(DevToDevCredentials::Platform::Android);
    if (!credential || credential->Key.empty() || credential->Secret.empty())
        return false;
    InitializeAnalytics(credential);
    return true;
}

// The first entry for the platform wins. The pointer leads into Credentials, so it must not be
// kept across a change to that list; null means that no entry matches.
const DevToDevCredentials* DevToDevWrapper::GetCredential(DevToDevCredentials::Platform platform) const {
    for (const DevToDevCredentials& credential : Credentials) {
        if (credential.platform == platform)
            return &credential;
    }
    return nullptr;
}

void DevToDevWrapper::InitializeAnalytics(const DevToDevCredentials* credential) {
    if (credential)
        GameAnalytics::Initialize(credential->Key, credential->Secret);
}
