/*
 * Registers the device for push messages, turns the game's timers into local reminders while the
 * application is paused, and sends JSON requests to the push service. A successful registration
 * sets a shared flag, without which nothing is scheduled. On pause the remaining times are stored
 * in the shared state, from which the pusher reads them to schedule the reminders; on resume the
 * reminders are cleared. The request manager works separately, sending the player's tags after
 * registration and offering coroutines that create and delete messages.
 */
#include "game/services/PushNotifications.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/sdk/PushClient.h"
#include "engine/ui/Toggle.h"
#include "engine/web/WebRequest.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/net/HttpManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(PushNotifications, "PushNotifications");
ENGINE_REGISTER_COMPONENT(AndroidPusher, "AndroidPusher");
ENGINE_REGISTER_COMPONENT(PushwooshRequestManager, "PushwooshRequestManager");

namespace {

constexpr core::InstanceSlot<PushNotifications> instance{};
constexpr core::InstanceSlot<PushwooshRequestManager> requestManager{};

// Shared by the static getters, the notification component and the pusher. The two times are in
// seconds, and -1 stands for no reminder.
struct State {
    int32_t moduleUpgradeRemain = -1;
    int32_t dailyBonusRemain = -1;
    engine::Ref<AndroidPusher> localPusher;
    bool isPushWooshInitialized = false;
    bool isScheduled = false;
};

State& S() {
    return engine::Live<State>();
}

constexpr const char* SET_TAGS_PATH = "/json/1.3/setTags";
constexpr const char* CREATE_MESSAGE_PATH = "/json/1.3/createMessage";
constexpr const char* DELETE_MESSAGE_PATH = "/json/1.3/deleteMessage";

const char* Flag(bool value) {
    return value ? "True" : "False";
}

// The request under the manager's address, not yet sent; none, with a line saying so, where the build has no
// service to talk to.
std::shared_ptr<engine::web::WebRequest> JsonRequest(const PushwooshRequestManager& manager, const char* path,
                                                     std::string body) {
    if (manager.baseAddress.empty()) {
        engine::Debug::Log(core::Format("pushwoosh: no service address, {0} is not sent", path));
        return nullptr;
    }
    // The paths begin with a slash, so the base address is expected without one at its end.
    return engine::web::WebRequest::Post(manager.baseAddress + path, std::move(body),
                                         PushwooshRequestManager::CONTENT_TYPE);
}

}  // namespace

PushNotifications* PushNotifications::Instance() {
    return instance;
}

PushwooshRequestManager* PushNotifications::PwRequestManager() {
    // Null both when there is no instance and when its reference is not set, so callers have one
    // case to test.
    return instance ? instance->pwRequestManager.get() : nullptr;
}

int32_t PushNotifications::ModuleUpgradeRemain() {
    return S().moduleUpgradeRemain;
}

int32_t PushNotifications::DailyBonusRemain() {
    return S().dailyBonusRemain;
}

bool PushNotifications::IsPushWooshInitialized() {
    return S().isPushWooshInitialized;
}

bool PushNotifications::IsScheduled() {
    return S().isScheduled;
}

bool PushNotifications::SendFuelNotification() {
    // Worked out anew on each call, unlike the two remaining times, which are stored when
    // scheduling starts.
    return ProfileInfo::isPushForFuel && !ProfileInfo::IsFullTank();
}

void PushNotifications::Fields(engine::FieldVisitor& f) {
    f("pwRequestManager", pwRequestManager);
}

void PushNotifications::Awake() {
    instance.Take(this, core::SecondInstance::Yields);
}

void PushNotifications::Start() {
    PushwooshInit();
}

void PushNotifications::OnDestroy() {
    // Removal has to name the same object and method as the Add calls in PushwooshInit. A delegate
    // left behind would call into a destroyed component.
    engine::sdk::PushClient::OnRegistered().Remove(
        engine::MakeDelegate(this, &PushNotifications::OnPushwooshInitialized));
    engine::sdk::PushClient::OnFailedToRegister().Remove(
        engine::MakeDelegate(this, &PushNotifications::OnFailedToRegisteredForPushNotifications));
    instance.Release(this);
}

void PushNotifications::PushwooshInit() {
    // After a successful registration a further component neither subscribes nor replaces the
    // pusher.
    if (S().isPushWooshInitialized)
        return;
    engine::sdk::PushClient::SetApplicationCode(GameDataOptions::pushwooshAppCode,
                                                GameDataOptions::pushwooshFCMSenderId);
    // The pusher must exist before registration is asked for, because the success handler uses it
    // to clear old reminders.
    S().localPusher = engine::Ref<AndroidPusher>(gameObject()->AddComponent<AndroidPusher>());
    engine::sdk::PushClient::OnRegistered().Add(
        engine::MakeDelegate(this, &PushNotifications::OnPushwooshInitialized));
    engine::sdk::PushClient::OnFailedToRegister().Add(
        engine::MakeDelegate(this, &PushNotifications::OnFailedToRegisteredForPushNotifications));
    // Comes last, so both handlers are in place before an answer can arrive.
    engine::sdk::PushClient::RegisterForPushNotifications();
}

// The argument goes unused; the device id is read from the client instead. A repeated callback is
// logged and ignored, so the tags are not sent twice.
void PushNotifications::OnPushwooshInitialized(std::string) {
    if (S().isPushWooshInitialized) {
        engine::Debug::LogError("OnPushwooshInitialized. Ignore Second Initialization");
        return;
    }
    S().isPushWooshInitialized = true;
    // Clears what may still be pending from before and resets the flag to match, so that the next
    // pause can schedule.
    if (AndroidPusher* pusher = S().localPusher.get())
        pusher->RemovingOldNotifications();
    S().isScheduled = false;
    const std::string hwid = engine::sdk::PushClient::HardwareId();
    engine::Debug::Log(hwid);
    if (PushwooshRequestManager* manager = pwRequestManager.get())
        manager->SetTagsAsync(hwid);
}

// The initialised flag stays false after a failure, so later attempts to schedule are turned down
// with a log line.
void PushNotifications::OnFailedToRegisteredForPushNotifications(std::string error) {
    engine::Debug::LogError(core::Format("OnFailedToRegisteredForPushNotifications! {0}", error));
}

void PushNotifications::OnApplicationPause(bool paused) {
    if (paused)
        ScheduleLocalNotifications();
    else
        RemoveLocalNotification();
}

void PushNotifications::ScheduleLocalNotifications() {
    // Empty means that there is no hangar controller, false that it exists but is not ready. Both
    // prevent scheduling, but the log line tells them apart as NULL and False.
    const std::optional<bool> initialized = hangarInitialized();
    if (initialized.value_or(false) && S().isPushWooshInitialized && !S().isScheduled) {
        SettingLocalNotifications();
        return;
    }
    engine::Debug::LogError(core::Format(
        "HangarController.Instance = {0}, HangarController.Instance.IsInitialized = {1}, IsScheduled = {2}, "
        "IsPushWooshInitialized = {3}",
        initialized ? "HangarController" : "NULL", initialized ? Flag(*initialized) : "NULL",
        Flag(S().isScheduled), Flag(S().isPushWooshInitialized)));
}

void PushNotifications::RemoveLocalNotification() {
    if (AndroidPusher* pusher = S().localPusher.get()) {
        pusher->RemovingOldNotifications();
        // Reset on resume, since a flag left true would make the next pause refuse to schedule.
        S().isScheduled = false;
    }
}

void PushNotifications::SettingLocalNotifications() {
    if (!S().isPushWooshInitialized) {
        engine::Debug::LogError("SettingLocalNotifications(). IsPushWooshInitialized = false!");
        return;
    }
    // The times have to be stored before the pusher is called, because it reads them back through
    // the static getters.
    S().isScheduled = true;
    S().moduleUpgradeRemain = GetModuleUpgradeRemain();
    S().dailyBonusRemain = GetDailyBonusRemain();
    if (AndroidPusher* pusher = S().localPusher.get()) {
        // Clearing first keeps reminders from an earlier round from appearing beside the new ones.
        pusher->RemovingOldNotifications();
        pusher->SchedulingLocalNotifications();
    }
    engine::Debug::Log("On pushes scheduled");
}

// Returns the shortest delivery time among the vehicles that wait for a module: 300 and 120
// seconds give 120. Without settings, with the toggle off or with nothing on its way the result is
// -1.
int32_t PushNotifications::GetModuleUpgradeRemain() {
    const Settings* settings = Settings::Instance();
    const engine::ui::ToggleButton* toggle = settings ? settings->pushForUpgrade.get() : nullptr;
    if (!toggle || !toggle->isOn())
        return -1;
    // Starts empty instead of at a large number, so that having no delivery differs from any real
    // time.
    std::optional<int32_t> soonest;
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades)
        if (upgrades && upgrades->IsWaitingForAnyModule()) {
            const int32_t remain = upgrades->ModuleDeliveryRemainingTimeInSecondsCeilingInt();
            soonest = soonest ? std::min(*soonest, remain) : remain;
        }
    if (!soonest)
        return -1;
    engine::Debug::Log(core::Format("moduleUpgradeRemain: {0}", *soonest));
    return *soonest;
}

// The fraction is cut off towards zero: 59.9 seconds become 59, and 0.4 becomes 0, which the
// pusher does not schedule. A day that has already begun gives zero or a negative number, with the
// same effect.
int32_t PushNotifications::GetDailyBonusRemain() {
    if (!ProfileInfo::isPushForDailyBonus)
        return -1;
    const double remain = ProfileInfo::nextDayServerTime - GameData::CorrectedCurrentTimeStamp();
    // A remainder beyond an int cannot come from a sane clock; it saturates instead of wrapping.
    return static_cast<int32_t>(std::clamp(std::trunc(remain), double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

void AndroidPusher::SchedulingLocalNotifications() {
    const int32_t module = PushNotifications::ModuleUpgradeRemain();
    const bool fuel = PushNotifications::SendFuelNotification();
    const int32_t daily = PushNotifications::DailyBonusRemain();
    engine::Debug::Log(
        core::Format("AndroidPusher.SchedulingLocalNotifications(). ModuleUpgradeRemain = {0}, "
                     "SendFuelNotification = {1}, DailyBonusRemain = {2}",
                     module, Flag(fuel), daily));
    // Zero is skipped along with -1, so a module that is already due brings no reminder.
    if (module > 0)
        engine::sdk::PushClient::ScheduleLocalNotification(Localizer::GetText("lblItemDelivered"), module);
    // The refill time is asked for only when a fuel reminder is wanted, and an empty answer means
    // that none is scheduled.
    if (fuel)
        if (const std::optional<int32_t> refill = PushNotifications::refillSecondsRemainingFull())
            engine::sdk::PushClient::ScheduleLocalNotification(Localizer::GetText("lblGasTankRefilled"),
                                                               *refill);
    if (daily >= 1)
        engine::sdk::PushClient::ScheduleLocalNotification(Localizer::GetText("lblDailyBonusNotification"),
                                                           daily);
}

void AndroidPusher::RemovingOldNotifications() {
    // Clears the reminders together and not one by one, which is why each round schedules the
    // whole set again.
    engine::sdk::PushClient::ClearLocalNotifications();
}

PushwooshRequestManager* PushwooshRequestManager::Instance() {
    return requestManager;
}

void PushwooshRequestManager::Fields(engine::FieldVisitor& f) {
    f("baseAddress", baseAddress);
}

void PushwooshRequestManager::Awake() {
    requestManager.Take(this);
}

void PushwooshRequestManager::OnDestroy() {
    requestManager.Release(this);
}

// Builds an object of the form {"request": {"application", "hwid", "tags"}}. The tags are read
// from the profile and the region at the time of the call, and the player's id is written as text.
std::string PushwooshRequestManager::SetTagsBody(const std::string& hwid) {
    core::JsonNode tags = core::JsonNode::object();
    tags["playerId"] = std::to_string(ProfileInfo::profileId);
    tags["playerLevel"] = ProfileInfo::Level();
    tags["region"] = std::string(engine::EnumName(Http::Manager::Region()));
    core::JsonNode request = core::JsonNode::object();
    request["application"] = GameDataOptions::pushwooshAppCode;
    request["hwid"] = hwid;
    request["tags"] = std::move(tags);
    core::JsonNode body = core::JsonNode::object();
    body["request"] = std::move(request);
    return core::WriteJson(body);
}

void PushwooshRequestManager::SetTagsAsync(const std::string& hwid) {
    std::string body = SetTagsBody(hwid);
    // Logged before the body is moved into the request, after which the string can no longer be
    // relied on.
    engine::Debug::Log(
        core::Format("Setting tags for {0}, {1}.\nTags: {2}", GameDataOptions::pushwooshAppCode, hwid, body));
    auto request = JsonRequest(*this, SET_TAGS_PATH, std::move(body));
    if (!request)
        return;
    // The caller does not wait. The callback works on the answer alone and captures nothing.
    request->SendWebRequest(this, [](engine::web::WebRequest& answer) {
        engine::Debug::Log("pushwoosh setTags response: " + answer.text());
        if (!answer.error().empty())
            engine::Debug::LogError("pushwoosh setTags error: " + answer.error());
    });
}

engine::Routine PushwooshRequestManager::CreateMessage(const core::JsonNode& messages) {
    core::JsonNode request = core::JsonNode::object();
    request["application"] = GameDataOptions::pushwooshAppCode;
    request["auth"] = GameDataOptions::pushwooshApiToken;
    request["notifications"] = messages;
    core::JsonNode body = core::JsonNode::object();
    body["request"] = std::move(request);
    // Yields the request as a nested routine, so whoever waits for this one also waits for the
    // answer.
    co_yield std::make_unique<engine::Routine>(CreateMessageApiRequest(core::WriteJson(body)));
}

// The text is taken by value, so it lives in the coroutine's own frame and does not depend on the
// caller's string.
engine::Routine PushwooshRequestManager::CreateMessageApiRequest(std::string json) {
    auto request = JsonRequest(*this, CREATE_MESSAGE_PATH, std::move(json));
    // Ends without touching the stored response when there is no service address.
    if (!request)
        co_return;
    std::shared_ptr<engine::AsyncOperation> sending = request->SendWebRequest();
    // The request is held by a shared pointer in the coroutine's frame, so its text and error can
    // still be read after the wait.
    co_yield sending;
    engine::Debug::Log("pushwoosh creating message, response: " + request->text());
    if (!request->error().empty())
        engine::Debug::Log("pushwoosh creating message, error: " + request->error());
    engine::PlayerPrefs::SetString("prevPushwooshResponse", request->text());
    engine::Debug::Log(core::Format("saving pushwoosh response {0}", request->text()));
}

// The code is held by value across the wait. The body carries the token and the message code, but
// no application code as in CreateMessage.
engine::Routine PushwooshRequestManager::DeleteMessageApiRequest(std::string messageCode) {
    engine::Debug::Log(core::Format("pushwoosh messageCode to delete: {0}", messageCode));
    core::JsonNode request = core::JsonNode::object();
    request["auth"] = GameDataOptions::pushwooshApiToken;
    request["message"] = messageCode;
    core::JsonNode body = core::JsonNode::object();
    body["request"] = std::move(request);
    auto sent = JsonRequest(*this, DELETE_MESSAGE_PATH, core::WriteJson(body));
    if (!sent)
        co_return;
    std::shared_ptr<engine::AsyncOperation> sending = sent->SendWebRequest();
    co_yield sending;
    engine::Debug::Log(core::Format("pushwoosh deleting message, response: {0}", sent->text()));
    if (!sent->error().empty())
        engine::Debug::Log(core::Format("pushwoosh deleting message, error: {0}", sent->error()));
}
