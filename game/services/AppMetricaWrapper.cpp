/*
 * Turns game events and calls from other code into mobile analytics reports and user profile
 * attributes. Awake creates and activates the client when there is an application key, OnEnable
 * subscribes the handlers to the event bus, and each handler builds a ReportEventData path of
 * nested levels that Send hands to the client as JSON. A null client means that analytics is off,
 * and the lifecycle methods and the senders test for it. Static callers reach the active wrapper
 * through shared client state. Several reports are made only while JustInstalled holds, and the
 * device id is requested only then.
 */
#include "game/services/AppMetricaWrapper.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/sdk/MobileAnalytics.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/SubscriptionSwitch.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/core/text/StringFormat.h"
#include "game/data/DecorationsData.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"

ENGINE_REGISTER_COMPONENT(HVAppMetrica::AppMetricaWrapper, "HVAppMetrica.AppMetricaWrapper");

namespace HVAppMetrica {

namespace {

using State = AppMetricaWrapper::State;

State& Shared() {
    return engine::Live<State>();
}

// Built on each use: a global string would be a writable global.
std::string NoData() {
    return EnumExtensions::ToFriendlyString(ParameterLevel1::NoData);
}

// Step numbers by lesson and by tutorial value, for the other titles and for the animal title; 0 is none.
constexpr std::array<int, 13> LESSON_STEPS{110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230};
// Indexed by lesson value, and the steps do not rise with it: lesson 5 is step 120, lesson 8 is
// 150 and lesson 10 is 130. Lessons with 0 are not reported.
constexpr std::array<int, 13> LESSON_STEPS_BQ{0, 110, 0, 0, 0, 120, 0, 0, 150, 0, 130, 160, 140};
// battleTutorial, enterName, goToBattle, vehicleUpgrade, buyCamouflage, buyVehicle, buySuperWeapons,
// crewUpgrade, buyConsumable.
constexpr std::array<int, 9> TUTORIAL_STEPS{300, 310, 320, 330, 350, 360, 370, 340, 0};
// The position is the numeric value of the tutorial, so a change in the order of that enum has to
// be made in both tables. The last entry, buyConsumable, has step 350 here and none in the table
// above.
constexpr std::array<int, 9> TUTORIAL_STEPS_BQ{300, 310, 320, 330, 360, 370, 380, 340, 350};

std::string ModeWords() {
    return EnumExtensions::ToFriendlyString(GameData::Mode());
}

}  // namespace

// An empty text adds no level, so the path gets shorter and never holds an empty key.
AppMetricaWrapper::ReportEventData& AppMetricaWrapper::ReportEventData::Next(const std::string& text) {
    if (!text.empty())
        push_back(text);
    return *this;
}

// Adds a level that repeats the last one with the id behind it: after a level "Sticker", id 7 adds
// "Sticker ID 7".
AppMetricaWrapper::ReportEventData& AppMetricaWrapper::ReportEventData::NextId(int64_t id) {
    // back() on an empty vector is undefined, so the call is logged and the report stays as it
    // was.
    if (empty()) {
        engine::Debug::LogError("[AppMetrica] " + eventName + ": an id without a level before it");
        return *this;
    }
    push_back(core::Format("{0} ID {1}", back(), id));
    return *this;
}

// Values are kept apart from the levels: they end up as one array under the last level, whatever
// the order in which values and levels were added.
AppMetricaWrapper::ReportEventData& AppMetricaWrapper::ReportEventData::AddValues(
    const std::vector<std::string>& texts) {
    values.insert(values.end(), texts.begin(), texts.end());
    return *this;
}

AppMetricaWrapper::ReportEventData& AppMetricaWrapper::ReportEventData::AddLevelInValue() {
    values.push_back(core::Format("Level {0}", ProfileInfo::Level()));
    return *this;
}

AppMetricaWrapper::ReportEventData& AppMetricaWrapper::ReportEventData::AddVehicleIdInValue() {
    values.push_back(core::Format("Vehicle ID {0}", ProfileInfo::InstalledVehicle()));
    return *this;
}

// Builds the JSON from the inside out. Levels A, B, C without values give {"A":{"B":"C"}}, as the
// last level becomes the value; levels A, B with the value V give {"A":{"B":["V"]}}. A report
// without levels has no parameters at all, even if it has values.
std::optional<nlohmann::ordered_json> AppMetricaWrapper::ReportEventData::Parameters() const {
    if (empty())
        return std::nullopt;
    nlohmann::ordered_json inner;
    size_t outer;
    if (!values.empty()) {
        inner = nlohmann::ordered_json::object({{back(), values}});
        // Counts the levels still to be wrapped around the inner object: one has been used here,
        // two in the branch below.
        outer = size() - 1;
    } else if (size() >= 2) {
        inner = nlohmann::ordered_json::object({{(*this)[size() - 2], back()}});
        outer = size() - 2;
    } else {
        // A single level has nothing to hold as its value, so the words for no data stand in for
        // it.
        return nlohmann::ordered_json::object({{front(), NoData()}});
    }
    // The test sees the count before the decrement and the body the index after it, so the levels
    // are wrapped from the nearest to the outermost, index 0, and an outer of 0 wraps nothing.
    while (outer-- > 0)
        inner = nlohmann::ordered_json::object({{(*this)[outer], std::move(inner)}});
    return inner;
}

// Does nothing for an empty report, a missing wrapper or a missing client, so the handlers build
// and send without testing first. The levels are kept, so a second call would send the same report
// again.
AppMetricaWrapper::ReportEventData& AppMetricaWrapper::ReportEventData::Send() {
    std::optional<nlohmann::ordered_json> parameters = Parameters();
    if (!parameters || wrapper_ == nullptr || !wrapper_->client_)
        return *this;
    engine::Debug::Log("[AppMetrica] " + eventName + " " + parameters->dump());
    wrapper_->client_->ReportEvent(eventName, *parameters);
    return *this;
}

AppMetricaWrapper* AppMetricaWrapper::Live() {
    return Shared().live;
}

bool AppMetricaWrapper::IsInitialized() {
    return Shared().isInitialized;
}

// Evaluated afresh at each call, so the reports that depend on it stop as soon as one condition
// fails, for example when the player reaches level 2.
bool AppMetricaWrapper::JustInstalled() {
    return ProfileInfo::Level() == 1 && firstEnterPending() && !ProfileInfo::WasInBattle();
}

std::optional<std::string> AppMetricaWrapper::DeviceId() {
    DeviceIdAnswer& answer = *Shared().appMetricaDeviceId;
    // The service's thread may write the id at any moment, so it is copied out under the lock and
    // the caller works on its own copy.
    const std::lock_guard lock(answer.lock);
    return answer.id;
}

void AppMetricaWrapper::AddDeviceId(Http::Request& request) {
    if (!IsInitialized() || !JustInstalled())
        return;
    // While no answer has come the request goes out without the field.
    if (std::optional<std::string> id = DeviceId())
        request.Form().AddField("deviceId", *id);
}

void AppMetricaWrapper::ClearDeviceId() {
    if (!IsInitialized() || !JustInstalled())
        return;
    DeviceIdAnswer& answer = *Shared().appMetricaDeviceId;
    const std::lock_guard lock(answer.lock);
    if (answer.id)
        engine::Debug::Log("[AppMetrica] The server has the device id; it is not sent again");
    answer.id.reset();
}

std::optional<int> AppMetricaWrapper::TutorialStepNumber(bool lesson, int32_t value, Game game) {
    // The flags are stripped first, as a value that still carried them would not compare equal to
    // the plain game.
    const bool beast = GameData::ClearGameFlags(game) == Game::BeastQuarrels;
    int step = 0;
    // The range is tested before the table is read, because the value comes from an event as a
    // plain integer. Lesson 5 gives 160 in the common table and 120 in the other; lesson 13 is out
    // of range and gives no step.
    if (lesson && value >= 0 && value < static_cast<int32_t>(LESSON_STEPS.size()))
        step = (beast ? LESSON_STEPS_BQ : LESSON_STEPS)[value];
    else if (!lesson && value >= 0 && value < static_cast<int32_t>(TUTORIAL_STEPS.size()))
        step = (beast ? TUTORIAL_STEPS_BQ : TUTORIAL_STEPS)[value];
    return step != 0 ? std::optional<int>(step) : std::nullopt;
}

// An empty result means that the lesson or tutorial has no step number; the handlers take it as
// the sign to report nothing.
std::string AppMetricaWrapper::StepText(bool lesson, int32_t value, const std::string& words) const {
    std::optional<int> step = TutorialStepNumber(lesson, value);
    return step ? core::Format(FORMAT_TUTORIAL, *step, words) : std::string();
}

// With isDefault most attributes get a starting value, 0, false or the words for no data, instead
// of the player's own. The profile id and the VIP state are read from the profile in both cases.
void AppMetricaWrapper::ReportUserProfile(bool isDefault) {
    AppMetricaWrapper* wrapper = Live();
    if (!IsInitialized() || wrapper == nullptr)
        return;
    nlohmann::ordered_json attributes;
    attributes[UP_ID] = static_cast<int32_t>(ProfileInfo::profileId);
    attributes[UP_SERVER] = isDefault ? NoData() : std::string(engine::EnumName(Http::Manager::Region()));
    attributes[UP_LEVEL] = isDefault ? 0 : ProfileInfo::Level();
    attributes[UP_VIP] = ProfileInfo::IsPlayerVIP();
    attributes[UP_CURRENT_VEHICLE] = isDefault ? 0 : ProfileInfo::InstalledVehicle();
    attributes[UP_CURRENT_CREW] = isDefault ? 0 : ProfileInfo::InstalledCrewID().value_or(0);
    // These six are set one at a time later, by the methods for bundles, server, agreement,
    // lessons and tutorial. A report without isDefault leaves them out.
    if (isDefault) {
        attributes[UP_FIRST_DOWNLOAD_OF_BUNDLES] = false;
        attributes[UP_SELECTED_SERVER] = NoData();
        attributes[UP_EULA] = false;
        attributes[UP_BATTLE_LESSON] = NoData();
        attributes[UP_SKIP_BATTLE_LESSON] = false;
        attributes[UP_TUTORIAL] = NoData();
    }
    wrapper->SendProfile(attributes);
}

// All profile attributes pass through here, so the single-attribute methods need no client test of
// their own.
void AppMetricaWrapper::SendProfile(const nlohmann::ordered_json& attributes) {
    if (!client_)
        return;
    engine::Debug::Log("[AppMetrica] Profile " + attributes.dump());
    client_->ReportUserProfile(attributes);
}

// The strings are the keys under which a document gives these values, so a renamed key no longer
// matches documents that use the old one.
void AppMetricaWrapper::Fields(engine::FieldVisitor& f) {
    f("productName", productName);
    f("apiKey", apiKey);
    f("ExceptionsReporting", ExceptionsReporting);
    f("SessionTimeoutSec", SessionTimeoutSec);
    f("LocationTracking", LocationTracking);
    f("Logs", Logs);
    f("HandleFirstActivationAsUpdate", HandleFirstActivationAsUpdate);
    f("StatisticsSending", StatisticsSending);
}

void AppMetricaWrapper::Awake() {
    // Without a key no client is made, and the empty client_ keeps the later callbacks from doing
    // anything. The whole game object is destroyed, not just this component.
    if (apiKey.empty()) {
        engine::Debug::Log("[AppMetrica] No application key: mobile analytics is off");
        engine::Object::Destroy(gameObject());
        return;
    }
    client_ = std::make_unique<engine::sdk::MobileAnalytics>();
    engine::sdk::MobileAnalyticsConfig config;
    config.apiKey = apiKey;
    // Clamped before the cast, since a negative number would turn into a huge unsigned one: -1
    // would become 4294967295 seconds.
    config.sessionTimeout = static_cast<uint32_t>(std::max(SessionTimeoutSec, 0));
    config.logs = Logs;
    config.handleFirstActivationAsUpdate = HandleFirstActivationAsUpdate;
    config.statisticsSending = StatisticsSending;
    config.locationTracking = false;
    client_->Activate(config);
    // Published only after activation, so code that finds IsInitialized true meets a client that
    // has been activated.
    Shared().live = this;
    Shared().isInitialized = true;
    engine::Debug::Log("[AppMetrica] Activated");
}

void AppMetricaWrapper::Start() {
    if (client_)
        StartCoroutine(StartRoutine(engine::Ref<AppMetricaWrapper>(this)));
}

// Static, with a Ref in place of this, because the component can be destroyed while the routine
// waits.
engine::Routine AppMetricaWrapper::StartRoutine(engine::Ref<AppMetricaWrapper> wrapper) {
    wrapper->client_->ResumeSession();
    if (!JustInstalled())
        co_return;
    wrapper->ReportFirstStart();
    ReportUserProfile(true);
    // At most three requests, two seconds apart. The id is looked for before each one, so an
    // answer to the first ends the loop at the start of the second round.
    for (int round = 0; round < 3; ++round) {
        if (DeviceId())
            co_return;
        // The answer may come on the service's thread: it only stores the id, under the lock.
        wrapper->client_->RequestDeviceId(
            [answer = Shared().appMetricaDeviceId](std::optional<std::string> id, const std::string&) {
                // The lambda captures the holder of the answer and not the wrapper, so an answer
                // that arrives after the component is gone touches none of its members.
                const std::lock_guard lock(answer->lock);
                answer->id = std::move(id);
            });
        co_yield engine::WaitForSeconds(2);
        // The wrapper may have gone during the wait, and the next round would call its client.
        if (!wrapper)
            co_return;
    }
}

void AppMetricaWrapper::OnEnable() {
    if (!client_)
        return;
    // Subscribed here and released in OnDisable, so a disabled wrapper reports no bus events.
    Subscribe(true);
    if (!ExceptionsReporting)
        return;
    // The engine's log has no stack traces to give; the exception's line is the whole report.
    engine::Ref<AppMetricaWrapper> self(this);
    // The sink sees every type of log line and passes on exceptions alone. It holds a Ref and
    // tests both that and the client, as either may be gone when a line is logged.
    exceptionSink_ = engine::Debug::AddSink([self](engine::LogType type, const std::string& message) {
        if (type == engine::LogType::Exception && self && self->client_)
            self->client_->ReportError(message, {});
    });
}

void AppMetricaWrapper::OnDisable() {
    if (!client_)
        return;
    Subscribe(false);
    // Goes by the stored sink and not by ExceptionsReporting, so a sink that was added is removed
    // even if that setting has changed since.
    if (exceptionSink_) {
        engine::Debug::RemoveSink(*exceptionSink_);
        exceptionSink_.reset();
    }
}

void AppMetricaWrapper::OnDestroy() {
    // Another wrapper's Awake may have taken over the shared pointer; without this test the end of
    // the older one would switch the newer one off.
    if (Shared().live == this) {
        Shared().live = nullptr;
        Shared().isInitialized = false;
    }
    client_.reset();
}

void AppMetricaWrapper::OnApplicationPause(bool paused) {
    // A repeated status is dropped, so the session is not paused or resumed twice in a row by this
    // callback.
    if (!client_ || paused == _actualPauseStatus)
        return;
    _actualPauseStatus = paused;
    if (paused)
        client_->PauseSession();
    else
        client_->ResumeSession();
}

// Two levels and no values: the second becomes the value of the first. Has no JustInstalled test
// of its own; StartRoutine makes it before the call.
void AppMetricaWrapper::ReportFirstStart() {
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::AfterInstallation)
        .Next(ParameterLevel2::FirstStart)
        .Send();
}

void AppMetricaWrapper::ReportFirstDownloadOfBundles() {
    if (!JustInstalled())
        return;
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::AfterInstallation)
        .Next(ParameterLevel2::DownloadedBundles)
        .Send();
    // Replaces the false that the default profile gave this attribute at the first start.
    ReportUserProfileBoolean(UP_FIRST_DOWNLOAD_OF_BUNDLES, true);
}

void AppMetricaWrapper::ReportEula() {
    if (!JustInstalled())
        return;
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::AfterInstallation)
        .Next(ParameterLevel2::Eula)
        .Send();
    ReportUserProfileBoolean(UP_EULA, true);
}

// Can be called at any server choice, as it returns by itself once the player no longer counts as
// just installed.
void AppMetricaWrapper::ReportSelectedServer(WorldRegion region) {
    if (!JustInstalled())
        return;
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::AfterInstallation)
        .Next(ParameterLevel2::SelectedServer)
        .AddValues({std::string(engine::EnumName(region))})
        .Send();
    ReportUserProfileEnum(UP_SELECTED_SERVER, region);
}

void AppMetricaWrapper::ReportUserProfileBoolean(const std::string& name, bool value) {
    // The inner braces are one pair of a text and a value, which the JSON library turns into an
    // object with a single member.
    SendProfile({{name, value}});
}

void AppMetricaWrapper::ReportUserProfileNumber(const std::string& name, int64_t number) {
    SendProfile({{name, number}});
}

void AppMetricaWrapper::ReportUserProfileTutorial(Tutorials tutorial) {
    ReportUserProfileEnum(UP_TUTORIAL, tutorial);
}

void AppMetricaWrapper::ReportUserProfileBattleLessons(int32_t lesson) {
    SendProfile({{UP_BATTLE_LESSON, battleLessonWords(lesson)}});
}

void AppMetricaWrapper::ReportUserProfileSkipBattleLessons() {
    ReportUserProfileBoolean(UP_SKIP_BATTLE_LESSON, true);
}

void AppMetricaWrapper::ReportUserProfileVehicle() {
    ReportUserProfileNumber(UP_CURRENT_VEHICLE, ProfileInfo::InstalledVehicle());
}

void AppMetricaWrapper::ReportUserProfileCrew() {
    // No installed crew is sent as 0, the same value the default profile uses.
    ReportUserProfileNumber(UP_CURRENT_CREW, ProfileInfo::InstalledCrewID().value_or(0));
}

// One list serves both directions, so whatever is subscribed is also released. A new handler needs
// a line here to be called, and its parameter has to be the info type of its event.
void AppMetricaWrapper::Subscribe(bool on) {
    constexpr int order = Dispatcher::NORMAL_PRIORITY;
    const SubscriptionSwitch<AppMetricaWrapper> both{this, on, order};
    both.template operator()<EventId::TutorialCompleted, &AppMetricaWrapper::OnTutorialCompleted>();
    both.template operator()<EventId::BattleTutorialSkipping, &AppMetricaWrapper::OnBattleTutorialSkipping>();
    both.template
    operator()<EventId::BattleLessonAccomplished, &AppMetricaWrapper::OnBattleLessonAccomplished>();
    both.template operator()<EventId::ProfileServerChoosed, &AppMetricaWrapper::OnProfileServerChoosed>();
    both.template operator()<EventId::VehicleInstalled, &AppMetricaWrapper::OnVehicleInstalled>();
    both.template operator()<EventId::CrewInstalled, &AppMetricaWrapper::OnCrewInstalled>();
    both.template operator()<EventId::BattleEnd, &AppMetricaWrapper::OnBattleEnd>();
    both.template operator()<EventId::TroubleDisconnect, &AppMetricaWrapper::OnTroubleDisconnect>();
    both.template
    operator()<EventId::PhotonDisconnectWithCause, &AppMetricaWrapper::OnPhotonDisconnectWithCause>();
    both.template operator()<EventId::RewardedVideoClicked, &AppMetricaWrapper::OnRewardedVideoClicked>();
    both.template operator()<EventId::ConsumableUsed, &AppMetricaWrapper::OnConsumableUsed>();
    both.template operator()<EventId::ConsumableBought, &AppMetricaWrapper::OnConsumableBought>();
    both.template operator()<EventId::VipAccountPurchased, &AppMetricaWrapper::OnVipAccountPurchased>();
    both.template operator()<EventId::DailyBonusTaken, &AppMetricaWrapper::OnDailyBonusTaken>();
    both.template operator()<EventId::FortuneWheelRolled, &AppMetricaWrapper::OnFortuneWheelRolled>();
    both.template operator()<EventId::ConsumableKitBought, &AppMetricaWrapper::OnConsumableKitBought>();
    both.template operator()<EventId::CamouflageBought, &AppMetricaWrapper::OnCamouflageBought>();
    both.template operator()<EventId::StickerBought, &AppMetricaWrapper::OnStickerBought>();
    both.template operator()<EventId::DecorationBought, &AppMetricaWrapper::OnDecorationBought>();
    both.template operator()<EventId::CrewBought, &AppMetricaWrapper::OnCrewBought>();
    both.template operator()<EventId::CrewUpgradeBought, &AppMetricaWrapper::OnCrewUpgradeBought>();
    both.template
    operator()<EventId::CrewUpgradeDeliveryBought, &AppMetricaWrapper::OnCrewUpgradeDeliveryBought>();
}

void AppMetricaWrapper::OnTutorialCompleted(EventInfo_I& info) {
    const auto tutorial = static_cast<Tutorials>(info.int1);
    const std::string step = StepText(false, info.int1, EnumExtensions::ToFriendlyString(tutorial));
    // Tutorials without a step number, such as buyConsumable in the common table, end here and
    // leave the profile attribute alone as well.
    if (step.empty())
        return;
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::AfterInstallation)
        .Next(ParameterLevel2::Tutorial)
        .AddValues({step})
        .Send();
    // Finds the highest tutorial value marked as accomplished; entries that are present but not
    // accomplished are passed over.
    std::optional<int32_t> highest;
    for (const auto& [done, accomplished] : ProfileInfo::accomplishedTutorials.live())
        if (accomplished && (!highest || static_cast<int32_t>(done) > *highest))
            highest = static_cast<int32_t>(done);
    // Keeps the attribute from moving back. With 5 as the highest, completing 3 sends only the
    // event, while 5 or 6 also updates the profile. Equality has to pass, as the completed
    // tutorial may already be in the map, and an empty map always updates.
    if (!highest || info.int1 >= *highest)
        ReportUserProfileTutorial(tutorial);
}

void AppMetricaWrapper::OnBattleTutorialSkipping(EventInfo_SimpleEvent&) {
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::AfterInstallation)
        .Next(ParameterLevel2::SkipBattleLesson)
        .Send();
    ReportUserProfileSkipBattleLessons();
}

void AppMetricaWrapper::OnBattleLessonAccomplished(EventInfo_I& info) {
    const std::string step = StepText(true, info.int1, battleLessonWords(info.int1));
    // A lesson with no step in this title's table sends neither the event nor the profile
    // attribute.
    if (step.empty())
        return;
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::AfterInstallation)
        .Next(ParameterLevel2::BattleLesson)
        .AddValues({step})
        .Send();
    ReportUserProfileBattleLessons(info.int1);
}

void AppMetricaWrapper::OnProfileServerChoosed(EventInfo_SimpleEvent&) {
    const WorldRegion region = Http::Manager::Region();
    // ReportSelectedServer makes the opposite test, so a choice gives one event: under the
    // installation branch for a new player, under the server branch for others.
    if (!JustInstalled())
        ReportEvent(Events::OtherEvent)
            .Next(ParameterLevel1::ChooseServer)
            .Next(EnumExtensions::ToFriendlyString(region))
            .Send();
    ReportSelectedServer(region);
}

// The event's number is not used; the vehicle is read from ProfileInfo, so the profile has to be
// up to date when the event is raised.
void AppMetricaWrapper::OnVehicleInstalled(EventInfo_I&) {
    ReportUserProfileVehicle();
}

void AppMetricaWrapper::OnCrewInstalled(EventInfo_I&) {
    ReportUserProfileCrew();
}

// Gives back an unsent report with the levels mode, leaving and map; the caller adds the cause and
// sends it. With a cause the map is its key. If the cause is an empty text, Next skips it and the
// map becomes the innermost value.
AppMetricaWrapper::ReportEventData AppMetricaWrapper::LeaveBattle() {
    ReportEventData report = ReportEvent(Events::BattleEvent);
    report.Next(ModeWords()).Next(ParameterLevel2::LeaveBattle).Next(currentMapName());
    return report;
}

void AppMetricaWrapper::OnBattleEnd(EventInfo_I& info) {
    LeaveBattle().Next(battleEndCauseWords(info.int1)).Send();
}

void AppMetricaWrapper::OnTroubleDisconnect(EventInfo_SimpleEvent&) {
    LeaveBattle().Next(AnalyticsEnums::Action::LeftBattleDisconnected).Send();
}

void AppMetricaWrapper::OnPhotonDisconnectWithCause(EventInfo_S& info) {
    LeaveBattle().Next(info.str1).Send();
}

// The bus carries this click without its place, so the report names none.
void AppMetricaWrapper::OnRewardedVideoClicked(EventInfo_SimpleEvent&) {
    ReportEvent(Events::OtherEvent).Next(ParameterLevel1::RewardedVideo).Send();
}

void AppMetricaWrapper::OnConsumableUsed(EventInfo_II& info) {
    // The event names the player who used the item, and only the local player's own uses are
    // reported.
    if (info.int1 != myPlayerId())
        return;
    ReportEvent(Events::BattleEvent)
        .Next(ModeWords())
        .Next(ParameterLevel2::ConsumableUsage)
        .NextId(info.int2)
        .Send();
}

// The item stands twice in the path, alone and with its id, and the player's level is the value.
// Id 7 at level 5 ends in "ID 7" as the key of ["Level 5"].
void AppMetricaWrapper::ReportBoughtItem(ParameterLevel2 item, int32_t id) {
    ReportEvent(Events::Buying).Next(ParameterLevel1::InGame).Next(item).NextId(id).AddLevelInValue().Send();
}

// Adds no values, so the upgrade level takes the innermost place: crew 3 raised to level 2 gives
// {"Crew ID 3":"Upgrade Level 2"} under the item.
void AppMetricaWrapper::ReportCrewUpgrade(ParameterLevel2 item, const EventInfo_II& info) {
    ReportEvent(Events::Buying)
        .Next(ParameterLevel1::InGame)
        .Next(item)
        .Next(core::Format("Crew ID {0}", info.int1))
        .Next(core::Format("Upgrade Level {0}", info.int2))
        .Send();
}

void AppMetricaWrapper::OnConsumableBought(EventInfo_I& info) {
    ReportBoughtItem(ParameterLevel2::Consumable, info.int1);
}

// There is no id to add, so the player's level hangs directly under the item.
void AppMetricaWrapper::OnVipAccountPurchased(EventInfo_SimpleEvent&) {
    ReportEvent(Events::Buying)
        .Next(ParameterLevel1::InGame)
        .Next(ParameterLevel2::VIPAccount)
        .AddLevelInValue()
        .Send();
}

// The day is a key and the player's level its value: day 3 at level 5 gives {"Day 3":["Level 5"]}.
void AppMetricaWrapper::OnDailyBonusTaken(EventInfo_I& info) {
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::DailyBonus)
        .Next(core::Format("Day {0}", info.int1))
        .AddLevelInValue()
        .Send();
}

void AppMetricaWrapper::OnFortuneWheelRolled(EventInfo_I& info) {
    ReportEvent(Events::OtherEvent)
        .Next(ParameterLevel1::FortuneWheel)
        .Next(core::Format("Sector ID {0}", info.int1))
        .AddLevelInValue()
        .Send();
}

void AppMetricaWrapper::OnConsumableKitBought(EventInfo_I& info) {
    ReportBoughtItem(ParameterLevel2::ConsumableKit, info.int1);
}

void AppMetricaWrapper::OnCamouflageBought(EventInfo_I& info) {
    ReportBoughtItem(ParameterLevel2::Camouflage, info.int1);
}

void AppMetricaWrapper::OnStickerBought(EventInfo_I& info) {
    ReportBoughtItem(ParameterLevel2::Sticker, info.int1);
}

void AppMetricaWrapper::OnDecorationBought(EventInfo_I& info) {
    const auto& catalogue = GameData::decorationInfos.live();
    const auto found = catalogue.find(info.int1);
    // The event carries only the id and the words come from the catalogue, so a decoration that is
    // not listed there is not reported.
    if (found == catalogue.end())
        return;
    const DecorationsData& decoration = found->second;
    // Not sent through ReportBoughtItem, because the level before the id is made of the
    // decoration's target and workshop type. NextId repeats both words in front of the id, and no
    // player level is added.
    ReportEvent(Events::Buying)
        .Next(ParameterLevel1::InGame)
        .Next(ParameterLevel2::Decoration)
        .Next(core::Format("{0} {1}", engine::EnumName(decoration.Target()),
                           engine::EnumName(decoration.WorkShopType())))
        .NextId(info.int1)
        .Send();
}

void AppMetricaWrapper::OnCrewBought(EventInfo_I& info) {
    ReportBoughtItem(ParameterLevel2::Crew, info.int1);
}

void AppMetricaWrapper::OnCrewUpgradeBought(EventInfo_II& info) {
    ReportCrewUpgrade(ParameterLevel2::CrewUpgrade, info);
}

void AppMetricaWrapper::OnCrewUpgradeDeliveryBought(EventInfo_II& info) {
    ReportCrewUpgrade(ParameterLevel2::CrewUpgradeDelivery, info);
}

}  // namespace HVAppMetrica
