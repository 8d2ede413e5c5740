/*
 * Moves the player's profile between the game's shared state and the JSON document exchanged with
 * the server. SaveToServer builds the document with PrepareForSave and hands it to sendSave; the
 * answer returns through SaveSucceeded or SaveFailed, and both end in SaveFinished, which starts a
 * queued save or releases the waiting callbacks. An answer that carries a profile goes through
 * LoadProfile into ApplyLoadedData, which fills the state with the help of the smaller readers
 * below. lastProfileSaveTimestamp ties both directions together: a completed save or load renews
 * it, and the next save sends it along.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/Debug.h"
#include "engine/object/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/debug/DT.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/EnumText.h"
#include "game/core/text/Excerpt.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/BankKit.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/FlashSale.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/HalvoProduct.h"
#include "game/data/JsonView.h"
#include "game/data/KitAwardData.h"
#include "game/data/League.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

using core::JsonNode;

namespace {

constexpr int32_t FREE_VEHICLE = 6;
constexpr int32_t FREE_VEHICLE_MAX_FUEL = 12;
constexpr int32_t PLAIN_MAX_FUEL = 10;
constexpr double YEAR_SECONDS = 31536000;

// The shortest decimal that reads back as the same float, so 0.1F is written as 0.1.
JsonNode SingleNumber(float value) {
    // Widening 0.1F straight to double would write 0.10000000149011612. The short text is read
    // back as a double instead. It has no terminating null, so its end comes from the returned
    // pointer.
    char text[32];
    auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return JsonNode(std::stod(std::string(text, end)));
}

// Returns null both for a node that is not an object and for a missing key. A key holding JSON
// null still gives a pointer, to a null node. The pointer refers into the given object and must
// not outlive it.
const JsonNode* Member(const JsonNode& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Clamps while the value is still 64 bits wide, since a bare cast would wrap: 3000000000 becomes
// 2147483647 instead of -1294967296.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Integers saturate at the int32 limits, fractions are first rounded half to even (2.5 gives 2,
// 3.5 gives 4), and a text that does not parse counts as 0. A caller that must tell a real 0 from
// unreadable input needs another reader.
int32_t ToInt32(const JsonNode& value) {
    if (value.is_number_integer())
        return Saturated(value.get<int64_t>());
    if (value.is_number())
        return core::TruncateToInt32(core::RoundHalfToEven(value.get<double>()));
    return Saturated(
        core::ParseInt64(value.is_string() ? value.get<std::string>() : std::string()).value_or(0));
}

// Rebuilds a panel to exactly capacity slots, with -1 where the list has no entry. With capacity 3
// the list [5, 8] gives 5, 8, -1, and a list of four loses its last entry. A null or non-array
// list gives -1 throughout.
void FillSlots(std::vector<int32_t>& slots, const JsonNode* list, int32_t capacity) {
    slots.clear();
    for (int32_t i = 0; i < capacity; ++i) {
        const bool present = list && list->is_array() && static_cast<std::size_t>(i) < list->size();
        slots.push_back(present ? ToInt32((*list)[static_cast<std::size_t>(i)]) : -1);
    }
}

}  // namespace

// Coroutine that yields once and then fills the profile with start values. An exception is stored
// in the task instead of leaving the coroutine; without a task it is dropped.
engine::Routine ProfileInfo::Load(std::shared_ptr<LoadTask> task) {
    co_yield nullptr;
    try {
        const std::string key = DeviceGuidKey();
        if (engine::PlayerPrefs::HasKey(key))
            appGUID = engine::PlayerPrefs::GetString(key);
        else if (engine::PlayerPrefs::FoundDamaged())
            engine::Debug::LogError(
                "The device id '" + key +
                "' was lost with the damaged settings: the server will make this device a "
                "new player, and the old one is reached only with that id");
        LoadDefaults();
    } catch (...) {
        if (task)
            task->exception = std::current_exception();
    }
    // Set after success and failure alike, and after the exception is stored, so a waiter is
    // released and finds the exception already in place.
    if (task)
        task->IsCompleted = true;
}

// Derived values follow their inputs: CalcLevel runs after the experience is set, and
// SetInstalledVehicle after the upgrades are emptied, so the vehicle cannot pick up a record of
// the previous state.
void ProfileInfo::LoadDefaults() {
    engine::Debug::Log("Load defaults");
    ratedForBonus = false;
    gold = START_GOLD;
    silver = START_SILVER;
    fuel = START_FUEL;
    maxFuel = START_MAX_FUEL;
    experience = 0;
    CalcLevel();
    vehicleUpgrades->clear();
    doubleExpVehicles->clear();
    SetInstalledVehicle(1);
    dailyBonusDay = 0;
    launchesCount = 0;
    nickEntered = false;
    daysInARow = 0;
    doubleExpVehicles->push_back(1);
    lastProfileSaveTimestamp = 0;
    SetVIPExpirationDate(static_cast<int32_t>(MiscTools::unixOrigin()));
    avatarOption = 0;
    controlOption = 0;
    autoAimingType = 1;
    isHideMyFlag = false;
    isSliderControl = true;
    isVoiceDisabled = false;
    LoadTutorials(nullptr);
    roulettParams = {{"attempts", 0}, {"sector", 0}, {"timeout", 0}};
}

// Collects the values the client sends, under keys that ApplyLoadedData reads back, apart from
// TutorialIndex. Loaded values such as Experience, NickName and Tanks are not part of a save. A
// key renamed here has to be renamed there too.
std::string ProfileInfo::PrepareForSave() {
    // Tutorials are keyed by enum name, which is how LoadTutorials finds them, so renaming an
    // enumerator cuts it off from saved progress.
    JsonNode tutorials = JsonNode::object();
    for (const auto& entry : EnumNameTable(Tutorials{}))
        tutorials[std::string(entry.name)] = accomplishedTutorials[entry.value];
    JsonNode acceleration = JsonNode::object();
    acceleration["x"] = SingleNumber(initialAcceleration->x);
    acceleration["y"] = SingleNumber(initialAcceleration->y);
    acceleration["z"] = SingleNumber(initialAcceleration->z);

    JsonNode document = JsonNode::object();
    document["Gold"] = gold.live();
    document["Silver"] = silver.live();
    document["Fuel"] = fuel.live();
    document["MaxFuel"] = maxFuel.live();
    document["DoubleExpTanks"] = doubleExpVehicles;
    document["CompletedTutorials"] = std::move(tutorials);
    document["InitialAcceleration"] = std::move(acceleration);
    document["OverallBattleStatisticsJson"] = overallBattleStatisticsJson;
    document["LaunchesCount"] = launchesCount.live();
    document["TutorialIndex"] = TutorialIndex();
    document["Achievements"] = savedAchievements;
    document["ConsumableInventoryPanelItems"] = consumableInventoryPanelItems;
    document["SuperWeaponsInventoryPanelItems"] = superWeaponsInventoryPanelItems;
    document["Invert"] = isInvert.live();
    document["SliderControl"] = isSliderControl.live();
    document["FireOnDoubleTap"] = isFireOnDoubleTap.live();
    document["HideMyFlag"] = isHideMyFlag.live();
    document["PushForDailyBonus"] = isPushForDailyBonus.live();
    document["PushForUpgrade"] = isPushForUpgrade.live();
    document["PushForFuel"] = isPushForFuel.live();
    document["VoiceDisabled"] = isVoiceDisabled.live();
    document["AvatarOption"] = avatarOption.live();
    document["ControlOption"] = controlOption.live();
    document["AutoAimingType"] = autoAimingType.live();
    document["LanguageIndex"] = languageIndex.live();
    document["GameMode"] = static_cast<int32_t>(GameData::Mode());
    document["LastMapId"] = lastMapId.live();
    // Written from the current VIP state but loaded into lastSessionVipStatus, so after the next
    // load it tells what this session had.
    document["LastSessionVipStatus"] = isPlayerVIP.live();
    return core::WriteJson(document);
}

// Runs one save at a time. While one is under way, a further call marks that another is needed and
// queues its callback, so ten such calls lead to a single follow-up save with the state as it is
// then.
void ProfileInfo::SaveToServer(SaveCallback finishCallback) {
    if (m_isSaveToServerActive) {
        m_isSaveToServerRequired = true;
        if (finishCallback)
            m_awaitedSaveCallbacks->push_back(std::move(finishCallback));
        return;
    }
    m_isSaveToServerActive = true;
    m_saveCallback = std::move(finishCallback);
    // Emptied before the two early failures, because SaveFailed takes an empty document as the
    // sign that nothing was sent.
    m_saveDocument->clear();
    if (GameData::HadCriticalError()) {
        SaveFailed({nullptr, {}, "the client stopped at a critical error"});
        return;
    }
    if (!sendSave) {
        SaveFailed({nullptr, {}, "no connection to the server"});
        return;
    }
    m_saveDocument = PrepareForSave();
    // The time of this save is kept aside until the answer comes; SaveSucceeded adopts it if the
    // server sends no profile back.
    m_saveTimestamp = core::TruncateToInt64(GameData::CurrentTimeStamp());
    sendSave(m_saveDocument, m_saveTimestamp, lastProfileSaveTimestamp);
}

// Without a profile in the answer, the local state stands. With one, the profile replaces it and
// brings its own timestamp through LoadProfile; if that fails, the callbacks are told the save
// failed.
void ProfileInfo::SaveSucceeded(const SaveAnswer& answer) {
    SaveCallback callback = std::move(m_saveCallback);
    m_saveCallback = nullptr;
    const JsonNode* profile = answer.data ? Member(*answer.data, "profile") : nullptr;
    if (profile) {
        engine::Debug::Log("Profile data load required");
        if (!LoadProfile(*profile)) {
            engine::Debug::LogError("Can't load profile! result: " + core::Excerpt(answer.text));
            ReportSavingFailed(answer, "Can't load profile!");
            if (callback)
                callback(answer, false);
            SaveFinished(answer, false);
            return;
        }
        profileLoadedFromServer();
        engine::Debug::Log("Profile data load success");
    } else {
        lastProfileSaveTimestamp = m_saveTimestamp;
    }
    // Runs while the save is still marked active, so a save requested by the callback is queued
    // and then started by SaveFinished.
    if (callback)
        callback(answer, true);
    SaveFinished(answer, true);
}

void ProfileInfo::SaveFailed(const SaveAnswer& answer) {
    SaveCallback callback = std::move(m_saveCallback);
    m_saveCallback = nullptr;
    engine::Debug::LogWarning("Save profile data fail: " + answer.error);
    // A save that never left the client has nothing to tell the server.
    if (!m_saveDocument->empty())
        ReportSavingFailed(answer, answer.error);
    if (callback)
        callback(answer, false);
    SaveFinished(answer, false);
}

void ProfileInfo::ReportSavingFailed(const SaveAnswer& answer, const std::string& error) {
    if (reportStats)
        reportStats("profile", "savingFailed",
                    {{"clientData", m_saveDocument}, {"response", answer.text}, {"error", error}});
}

// If another save was asked for meanwhile, it starts at once and the waiting callbacks stay
// queued, because the save that just ended may not contain their changes. Otherwise they receive
// this answer.
void ProfileInfo::SaveFinished(const SaveAnswer& answer, bool isSuccess) {
    if (m_isSaveToServerRequired) {
        // Both flags drop before the call: with the active flag still set, SaveToServer would
        // queue the request and return without sending.
        m_isSaveToServerRequired = false;
        m_isSaveToServerActive = false;
        SaveToServer();
        return;
    }
    // Taken out first: a callback may ask for the next save, which then waits for this one to end.
    std::deque<SaveCallback> waiting = std::move(m_awaitedSaveCallbacks);
    m_awaitedSaveCallbacks->clear();
    // Cleared before the loop, so a waiting callback that asks for a save starts it directly
    // instead of queueing behind a save that is over.
    m_isSaveToServerActive = false;
    for (SaveCallback& callback : waiting)
        callback(answer, isSuccess);
}

// Checks the envelope before the state is touched: data, timestamp and playerId must be present,
// the last two as numbers.
bool ProfileInfo::LoadProfile(const JsonNode& profileData) {
    if (!profileData.is_object()) {
        engine::Debug::LogError("Can't get profile data for loading!");
        return false;
    }
    const JsonNode* data = Member(profileData, "data");
    const JsonNode* timestamp = Member(profileData, "timestamp");
    const JsonNode* playerId = Member(profileData, "playerId");
    if (!data || !timestamp || !playerId || !timestamp->is_number() || !playerId->is_number()) {
        engine::Debug::LogError("Can't get 'data', 'timestamp' or 'playerId' from profile data for loading!");
        return false;
    }
    // A timestamp may arrive as a floating-point number, which can lie outside the int64 range;
    // that gives no stamp, and the load stops.
    const std::optional<int64_t> stamp = timestamp->is_number_integer()
                                             ? timestamp->get<int64_t>()
                                             : core::CastToInt64(timestamp->get<double>());
    if (!stamp) {
        engine::Debug::LogError("Can't read 'timestamp' from profile data for loading: " +
                                core::Excerpt(timestamp->dump()));
        return false;
    }
    // Taken over before the data is applied, so the id stays changed even if ApplyLoadedData
    // returns false. Data that is not an object is treated as an empty one and then fails on the
    // required values.
    profileId = ToInt32(*playerId);
    engine::Debug::Log(core::Format("<color=yellow>Loaded profile ID: {0}</color>", profileId));
    return ApplyLoadedData(data->is_object() ? *data : JsonNode::object(), *stamp);
}

// Not all or nothing: if a required value is missing, the readable rest is still taken over, but
// the timestamp stays, NotifyAboutChanges is not called and false is returned. Order matters:
// MaxFuel comes before Tanks, which may adjust it, and Tanks before CurrentTank, so that the
// installed vehicle finds its new record.
bool ProfileInfo::ApplyLoadedData(const JsonNode& document, int64_t timestamp) {
    const JsonPrefs prefs = JsonView(document);
    // Two helpers below turn this false without stopping the load. One tests a condition and logs
    // the name; the other takes results of ReadCount and ReadAmount, which have already logged.
    bool complete = true;
    // A required value that does not read keeps the value held before, so no save sends back a guess.
    auto required = [&complete](bool readable, const char* name) {
        if (!readable) {
            engine::Debug::LogError(std::string("Can't read ") + name + " value");
            complete = false;
        }
        return readable;
    };
    auto counted = [&complete](auto value) {
        complete = complete && value.has_value();
        return value;
    };

    if (std::optional<int32_t> value = counted(ReadCount(prefs, "Gold")))
        gold = *value;
    if (std::optional<int32_t> value = counted(ReadCount(prefs, "Silver")))
        silver = *value;
    if (std::string value = prefs.ValueString("NickName"); required(!value.empty(), "NickName"))
        SetPlayerName(std::move(value));
    playerEmail = prefs.ValueString("Email");
    if (std::optional<int32_t> value = counted(ReadCount(prefs, "Experience")))
        SetExperience(*value);
    if (std::optional<double> value = counted(ReadAmount(prefs, "Fuel")))
        fuel = *value;
    if (std::optional<int32_t> value = counted(ReadCount(prefs, "MaxFuel")))
        maxFuel = *value;
    if (std::optional<double> value = counted(ReadAmount(prefs, "LastVisit")))
        lastVisit = *value;
    isFuelForInviteAvailable = prefs.ValueBool("IsFuelForInviteAvailable", true);
    const JsonNode* tanks = prefs.ValueObjectDict("Tanks", nullptr);
    if (required(tanks && !tanks->empty(), "Tanks"))
        GetVehiclesFromDict(tanks);
    if (const JsonNode* crews = prefs.ValueObjectDict("Crews", nullptr))
        crewUpgrades = CrewUpgrades::GetCrewUpgradesDictFromJson(*crews);
    if (std::optional<int32_t> value = counted(ReadCount(prefs, "CurrentTank"))) {
        SetInstalledVehicle(*value);
        UpdateInstalledUseVehicle();
    }
    isCheater = prefs.ValueBool("IsCheater", false);
    SetVIPExpirationDate(prefs.ValueInt("VipExpiration", static_cast<int32_t>(MiscTools::unixOrigin())));
    if (GameData::ServerTime() != core::DateTime())
        SetIsPlayerVIP(MiscTools::ConvertToUnixTimestamp(GameData::ServerTime()) + YEAR_SECONDS <
                       vipExpirationDate);
    lastSessionVipStatus = prefs.ValueBool("LastSessionVipStatus", false);
    vipSilverRate = prefs.ValueFloat("VipSilverRate", vipSilverRate);
    vipExpRate = prefs.ValueFloat("VipExpRate", vipExpRate);
    // Emptied here as well, because GetDoubleExpVehiclesList returns before its own clear when the
    // list is missing.
    doubleExpVehicles->clear();
    GetDoubleExpVehiclesList(prefs.ValueObjectList("DoubleExpTanks", nullptr));
    const JsonNode* kits = prefs.ValueObjectDict("Kits", nullptr);
    kitsDict = kits ? *kits : JsonNode::object();
    ParseKits(&kitsDict.live());
    ParseKitsAwards(prefs.ValueObjectList("KitsAwards", nullptr));
    if (prefs.Contains("InitialAcceleration"))
        initialAcceleration = {prefs.ValueFloat("InitialAcceleration/x"),
                               prefs.ValueFloat("InitialAcceleration/y"),
                               prefs.ValueFloat("InitialAcceleration/z")};
    GetSocialActivity(prefs.ValueObjectList("SocialActivity", nullptr));
    lastLevelUpAward = prefs.ValueInt("LastLevelUpAward", 1);
    savedAchievements = prefs.ValueObjectDict("Achievements");
    questsDict = prefs.ValueObjectDict("DailyTasks");
    SetGameMode(prefs);
    ReadOverallBattleStatistics(Member(document, "OverallBattleStatisticsJson"));
    // These settings fall back to a fixed default when absent, not to the value held before, and
    // their absence does not make the load incomplete.
    isInvert = prefs.ValueBool("Invert", false);
    isSliderControl = prefs.ValueBool("SliderControl", true);
    isFireOnDoubleTap = prefs.ValueBool("FireOnDoubleTap", false);
    isHideMyFlag = prefs.ValueBool("HideMyFlag", false);
    isPushForDailyBonus = prefs.ValueBool("PushForDailyBonus", true);
    isPushForUpgrade = prefs.ValueBool("PushForUpgrade", true);
    isPushForFuel = prefs.ValueBool("PushForFuel", true);
    isVoiceDisabled = prefs.ValueBool("VoiceDisabled", false);
    avatarOption = prefs.ValueInt("AvatarOption", 0);
    controlOption = prefs.ValueInt("ControlOption", 0);
    autoAimingType = prefs.ValueInt("AutoAimingType", 1);
    // A missing index comes from defaultLanguage if that is set, else the index held before stays.
    // A loaded 0 is also replaced when defaultLanguage is set.
    languageIndex = prefs.ValueInt("LanguageIndex", defaultLanguage ? defaultLanguage() : languageIndex);
    if (languageIndex == 0 && defaultLanguage)
        languageIndex = defaultLanguage();
    if (applyLanguage)
        applyLanguage(languageIndex);
    launchesCount = prefs.ValueInt("LaunchesCount", 1);
    nextDayServerTime = prefs.ValueDouble("NextDayServerTime", 0);
    dailyBonusDay = prefs.ValueInt("DailyBattleBonus/day", 0);
    dailyBonusMissed = prefs.ValueInt("DailyBattleBonus/missed", 0);
    dailyBonusIsAvailable = prefs.ValueBool("DailyBattleBonus/isAvailable", false);
    goldKitAwardIsObtained = prefs.ValueBool("GoldKitAwardIsObtained", true);
    goldKitAwardVal = prefs.ValueInt("GoldKitAwardVal", 0);
    isSocialActivated = prefs.ValueBool("IsSocialActivated", false);
    lastMapId = prefs.ValueInt("LastMapId", 0);
    nickEntered = prefs.ValueBool("NickEntered", true);
    nickRejected = prefs.ValueBool("NickRejected", true);
    daysInARow = prefs.ValueInt("DaysInARow", 0);
    ratedForBonus = prefs.ValueBool("RatedForBonus", false);
    isGameRated = prefs.ValueBool("IsGameRated", false);
    unreadMessages = prefs.ValueInt("UnreadMessages", 0);
    ReadHalvoOffers(prefs);
    ReadFlashSale(prefs);
    broadcastMessenger->ParseBroadcastMessages(prefs);
    ReadBattleInventory(prefs);
    if (const JsonNode* wheel = prefs.ValueObjectDict("WheelOfFortune", nullptr))
        LoadRoulettParamsFromDict(wheel);
    if (const JsonNode* weekly = prefs.ValueObjectDict("weeklyAwards", nullptr))
        weeklyAwardsDict = *weekly;
    if (const JsonNode* clanInfo = prefs.ValueObjectDict("ClanInfo", nullptr))
        clanInfoDict = *clanInfo;
    if (const JsonNode* notifications = prefs.ValueObjectList(notificationsJsonObjectName.live(), nullptr))
        notificationsList = *notifications;
    // After a partial load the next save still names the older time as its base, so the server is
    // not told that this profile was fully taken over.
    if (complete)
        lastProfileSaveTimestamp = timestamp;
    DT::Log("Profile data loaded, lastProfileSaveTimestamp={0}", lastProfileSaveTimestamp);
    if (prefs.Contains("isServerLogsEnabled")) {
        isServerLogsEnabled = prefs.ValueBool("isServerLogsEnabled", isServerLogsEnabled);
        DT::Log("isServerLogsEnabled set to {0}", isServerLogsEnabled ? "True" : "False");
    }
    if (prefs.Contains("Ads")) {
        // A separate view, because BeginGroup changes where its keys are looked up, while prefs
        // has to go on reading at the root.
        JsonPrefs ads = JsonView(document);
        ads.BeginGroup("Ads");
        LoadAdsParametersFromDic(ads);
    }
    LoadTutorials(prefs.ValueObjectDict("CompletedTutorials", nullptr));
    SetIsGoldDiscountLimitReached(prefs.ValueBool("IsGoldDiscountLimitReached", false));
    SetIsSilverDiscountLimitReached(prefs.ValueBool("IsSilverDiscountLimitReached", false));
    SetIsVIPDiscountLimitReached(prefs.ValueBool("IsVipDiscountLimitReached", false));
    SetLeague(CollectionExtensions::ExtractOrDefault(document, "League", HV::Models::League::None));
    SetLastLeague(CollectionExtensions::ExtractOrDefault(document, "LastLeague", HV::Models::League::None));
    if (prefs.Contains("EULA"))
        EULA = prefs.ValueBool("EULA", EULA);
    else
        engine::Debug::LogError("!!!Could't load EULA!!!");
    if (prefs.Contains("Platoons")) {
        const JsonNode* platoons = Member(document, "Platoons");
        myPlatoonsObjectList = platoons && platoons->is_array() ? *platoons : JsonNode();
    }
    if (!complete)
        return false;
    NotifyAboutChanges(true);
    return true;
}

// The fallback -1 marks a missing or unreadable key, so a stored negative is refused the same way:
// -5 gives nullopt and the caller keeps its value, while 0 is accepted.
std::optional<int32_t> ProfileInfo::ReadCount(const JsonPrefs& prefs, const char* key) {
    constexpr int32_t unreadable = -1;
    const int32_t value = prefs.ValueInt(key, unreadable);
    if (value >= 0)
        return value;
    engine::Debug::LogError(std::string("Can't read ") + key + " value");
    return std::nullopt;
}

// Same contract as ReadCount, for fractions. The finite check is needed because infinity would
// pass the comparison with 0.
std::optional<double> ProfileInfo::ReadAmount(const JsonPrefs& prefs, const char* key) {
    constexpr double unreadable = -1;
    const double value = prefs.ValueDouble(key, unreadable);
    if (std::isfinite(value) && value >= 0)
        return value;
    engine::Debug::LogError(std::string("Can't read ") + key + " value");
    return std::nullopt;
}

// The level is brought up to date first, so listeners of the events read the new one. The hangar
// reload follows after they have been told.
void ProfileInfo::NotifyAboutChanges(bool tanksChanged) {
    CalcLevel();
    SendMoneyChange();
    if (tanksChanged)
        Dispatcher::Send<EventId::ShopInfoLoadedFromServer>();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    ReloadHangarForVipState();
}

// Only a hangar that has finished its start is reloaded: the loading scene picks the hangar of the current
// state by itself, and a battle ends in it. A reload already on its way is not asked for again.
void ProfileInfo::ReloadHangarForVipState() {
    if (!isHangarInitialized || !isHangarInitialized() || !loadHangarScene || isHangarReloadRequired)
        return;
    const std::string scene = GameData::HangarSceneName();
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->name() == scene)
        return;
    // Set before the load starts, so a call made during it returns at the first check.
    isHangarReloadRequired = true;
    DT::Log("The hangar reloads as '{0}' for the VIP change", scene);
    if (GameData::hideSplashWaitingIndicator)
        GameData::hideSplashWaitingIndicator();
    loadHangarScene(scene);
}

// Builds the new map apart and swaps it in when done; a missing or empty dictionary returns early
// and keeps the vehicles held before.
void ProfileInfo::GetVehiclesFromDict(const JsonNode* vehicles) {
    if (!vehicles || !vehicles->is_object() || vehicles->empty()) {
        DT::LogError("No user vehicles loaded");
        return;
    }
    std::map<int32_t, std::shared_ptr<VehicleUpgrades>> owned;
    for (const auto& [name, record] : vehicles->items()) {
        std::optional<int32_t> id = core::ParseInt32(name);
        if (!id)
            continue;
        owned[*id] = std::make_shared<VehicleUpgrades>(
            VehicleUpgrades::FromDictionary(record.is_object() ? &record : nullptr, *id));
    }
    vehicleUpgrades = std::move(owned);
    // Fits the capacity to the vehicles just loaded. With vehicle 6, a capacity of 10 becomes 12
    // and 15 stays. Without it, a player who is not VIP drops from 15 to 10, while a VIP keeps 15.
    const bool ownsFreeVehicle = vehicleUpgrades->contains(FREE_VEHICLE);
    if (ownsFreeVehicle && maxFuel < FREE_VEHICLE_MAX_FUEL)
        SetMaxFuel(FREE_VEHICLE_MAX_FUEL);
    else if (!ownsFreeVehicle && !isPlayerVIP && maxFuel > PLAIN_MAX_FUEL)
        SetMaxFuel(PLAIN_MAX_FUEL);
    RemoveExpiredBodykits();
    // The map now holds new records, so the installed vehicle is bound again before the event goes
    // out.
    if (isHangarInitialized && isHangarInitialized()) {
        UpdateInstalledUseVehicle();
        Dispatcher::Send<EventId::VehiclesUpgradesReceived>();
    }
}

void ProfileInfo::GetDoubleExpVehiclesList(const JsonNode* list) {
    if (!list || !list->is_array()) {
        DT::LogError("No doubleExp vehicles loaded");
        return;
    }
    doubleExpVehicles->clear();
    for (const JsonNode& element : *list)
        doubleExpVehicles->push_back(ToInt32(element));
}

void ProfileInfo::ReadOverallBattleStatistics(const JsonNode* statistics) {
    // Kept as loaded even when it does not read: the next save hands the server its own text back rather
    // than wiping its copy.
    const bool given = statistics && statistics->is_string() && !statistics->get<std::string>().empty();
    // Without statistics the next save carries an empty JSON object as text, while the listener
    // gets an empty text and can tell the two cases apart.
    overallBattleStatisticsJson = given ? statistics->get<std::string>() : "{}";
    if (overallBattleStatisticsLoaded)
        overallBattleStatisticsLoaded(given ? overallBattleStatisticsJson : std::string());
}

// Groups the kits by type and keeps those whose product is in the catalogue and active, so the
// catalogue has to be filled before a profile is applied.
void ProfileInfo::ParseKits(const JsonNode* kits) {
    bankKits->clear();
    if (!kits || !kits->is_object())
        return;
    for (const auto& [typeName, typeKits] : kits->items()) {
        std::optional<BankKits::Type> type = engine::EnumParse<BankKits::Type>(typeName);
        if (!type || !typeKits.is_object())
            continue;
        for (const auto& [entity, kitObject] : typeKits.items()) {
            std::optional<BankKits::Kit> kit = BankKits::Factory::Get(*type, entity, kitObject);
            if (!kit)
                continue;
            auto product = GameData::productCatalog->find(kit->ID);
            if (product == GameData::productCatalog->end() || !product->second.IsActive)
                continue;
            // The id is copied out first, because the kit that holds it is moved in the same call.
            // If an id repeats within a type, try_emplace keeps the earlier kit.
            std::string id = kit->ID;
            bankKits[*type].try_emplace(std::move(id), std::move(*kit));
        }
    }
}

void ProfileInfo::ParseKitsAwards(const JsonNode* awards) {
    kitsAwards->clear();
    if (!awards || !awards->is_array())
        return;
    for (const JsonNode& award : *awards) {
        if (std::optional<BankKits::KitAwardData> data = BankKits::KitAwardData::Create(award))
            kitsAwards->push_back(std::move(*data));
        else
            engine::Debug::LogWarning("[Kits] A kit award without its product id or price is skipped.");
    }
}

void ProfileInfo::GetSocialActivity(const JsonNode* list) {
    if (!list || !list->is_array())
        return;
    for (const JsonNode& element : *list) {
        const std::string text = element.is_string() ? element.get<std::string>() : element.dump();
        std::optional<SocialAction> action = core::ParseEnumText<SocialAction>(text, false);
        // A number can parse as an enum value that has no name, so the name is checked as well.
        if (action && !engine::FindEnumName(*action).empty())
            socialActivity->push_back(*action);
        else
            engine::Debug::Log("cant parse socialactivity: " + core::Excerpt(text));
    }
}

// A missing key leaves the mode alone; a number outside Unknown to Team gives the default mode. A
// mode added past Team has to widen this range.
void ProfileInfo::SetGameMode(const JsonPrefs& prefs) {
    if (!prefs.Contains("GameMode"))
        return;
    const int32_t value = prefs.ValueInt("GameMode");
    const bool known = value >= static_cast<int32_t>(GameData::GameMode::Unknown) &&
                       value <= static_cast<int32_t>(GameData::GameMode::Team);
    GameData::SetMode(known ? static_cast<GameData::GameMode>(value) : GameData::DefaultGameMode());
}

// For the two panels the presence of the key decides. If it is present but not a list, the panel
// is reset to empty slots; if absent, the panel keeps its content.
void ProfileInfo::ReadBattleInventory(const JsonPrefs& prefs) {
    if (prefs.Contains("BattleInterfaceData"))
        engine::Debug::LogError("Clear this");
    if (const JsonNode* consumables = prefs.ValueObjectDict("Consumables", nullptr))
        LoadInventory(*consumables);
    if (prefs.Contains("ConsumableInventoryPanelItems"))
        LoadConsumableInventoryPanelItemsFromDict(
            prefs.ValueObjectList("ConsumableInventoryPanelItems", nullptr));
    if (prefs.Contains("SuperWeaponsInventoryPanelItems"))
        LoadSuperWeaponsInventoryPanelItemsFromDict(
            prefs.ValueObjectList("SuperWeaponsInventoryPanelItems", nullptr));
}

// Entries are stored under their id field, not under the name they have in the document. If two
// share an id, the later one wins.
void ProfileInfo::LoadInventory(const JsonNode& inventory) {
    consumableInventory->clear();
    if (!inventory.is_object())
        return;
    // One unreadable entry is skipped; the others are still owned.
    for (const auto& [name, entry] : inventory.items()) {
        int32_t id = 0;
        int32_t count = 0;
        if (!entry.is_object() || !CollectionExtensions::Extract(entry, "id", id, true) ||
            !CollectionExtensions::Extract(entry, "count", count, true)) {
            engine::Debug::LogError("Error while parsing inventory data");
            continue;
        }
        consumableInventory->insert_or_assign(id, ConsumableProfileData(entry));
    }
}

void ProfileInfo::LoadConsumableInventoryPanelItemsFromDict(const JsonNode* list) {
    FillSlots(consumableInventoryPanelItems, list, GameData::consumablesInventoryCapacity);
}

void ProfileInfo::LoadSuperWeaponsInventoryPanelItemsFromDict(const JsonNode* list) {
    FillSlots(superWeaponsInventoryPanelItems, list, GameData::consumablesSuperWeaponInventoryCapacity);
}

void ProfileInfo::LoadRoulettParamsFromDict(const JsonNode* wheel) {
    roulettParams->clear();
    for (const char* key : {"attempts", "sector", "timeout"}) {
        int32_t value = 0;
        if (wheel && wheel->is_object())
            CollectionExtensions::Extract(*wheel, key, value, false);
        roulettParams[key] = value;
    }
}

// Expects a view with the group Ads already opened; the paths are relative to it.
void ProfileInfo::LoadAdsParametersFromDic(const JsonPrefs& ads) {
    mustToShowBtnGetDoubleRewardOnAfterBattleScreen = ads.ValueBool("afterBattleScreen/show", false);
    mustToShowBtnModuleDeliveryForAdsViewing = ads.ValueBool("deliveryScreen/show", false);
    timeToShowBtnModuleDeliveryForAdsViewing = ads.ValueInt("deliveryScreen/timeToShow", 0);
    adsPlatform = ads.ValueString("platform", "VantaAds");
    adsServicesByPriority = ads.ValueBool("byPriority", false);
}

// Goes through the enum rather than the document, so unknown names there are ignored and each
// tutorial gets an entry. A null document, as passed by LoadDefaults, gives the defaults
// throughout.
void ProfileInfo::LoadTutorials(const JsonNode* tutorials) {
    for (const auto& entry : EnumNameTable(Tutorials{})) {
        const JsonNode* value = tutorials ? Member(*tutorials, std::string(entry.name).c_str()) : nullptr;
        if (!value) {
            accomplishedTutorials[entry.value] = GetTutorDefaultValue(entry.value);
            continue;
        }
        bool done = false;
        CollectionExtensions::Extract(*tutorials, entry.name, done, false);
        accomplishedTutorials[entry.value] = done;
    }
}

void ProfileInfo::ReadFlashSale(const JsonPrefs& prefs) {
    if (!prefs.Contains("FlashSale/id")) {
        SetCurrentFlashSale(std::nullopt);
        return;
    }
    std::string id = prefs.ValueString("FlashSale/id");
    // Compared before the sale is replaced, since afterwards the ids would match. Loading the same
    // id again does not raise the page, but a sale that returns after a load without it does.
    if (!CurrentFlashSale() || CurrentFlashSale()->id != id)
        showFlashSalePage = true;
    SetCurrentFlashSale(FlashSale(std::move(id), prefs.ValueInt("FlashSale/lifetimeEnd", 0)));
}

void ProfileInfo::ReadHalvoOffers(const JsonPrefs& prefs) {
    halvoOffers->clear();
    const JsonNode* offers = prefs.ValueObjectDict("HalvoOffers", nullptr);
    if (!offers)
        return;
    for (const auto& [name, offer] : offers->items()) {
        const std::string status = prefs.ValueString("HalvoOffers/" + name + "/status");
        std::optional<HalvoOffersStates> state = core::ParseEnumText<HalvoOffersStates>(status, true);
        // One offer with an unreadable or unnamed state is left out, and the remaining offers are
        // still read.
        if (status.empty() || !state || engine::FindEnumName(*state).empty()) {
            engine::Debug::LogError("Can't parse offer state for game " + name);
            continue;
        }
        halvoOffers[name] = *state;
    }
}
