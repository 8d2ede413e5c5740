/*
 * Turns game events into analytics records and passes them to AnalyticsWrapper. Awake() and
 * OnDestroy() add and remove the handlers through one Subscribe() method, which covers the bus,
 * the page changes of GUIPager and the completed event chains. An event chain links an earlier
 * step to a later one: it is opened under a key, then either broken or finalized, and finalizing
 * it raises an event that this component also listens to. The VIP chain works this way, from
 * StartVipChain() to the purchase, unless the player leaves the bank first. Open chains live in a
 * shared state, not in the component.
 */
#include "game/services/AnalyticsDispatcher.h"

#include <optional>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/SubscriptionSwitch.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/text/EnumExtensions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(AnalyticsDispatcher, "AnalyticsDispatcher");

using namespace AnalyticsEnums;

struct AnalyticsDispatcher::State {
    // Holds the open chains, at most one for a key; a chain leaves the map when it is broken or
    // finalized.
    std::map<ChainKey, EventChain> events;
    engine::Event<EventChain> eventChainCompleted;
};

namespace {

constexpr const char* BANK_PAGE = "Bank";
// Serves both as the key of the open chain and as the category of the record sent when it
// completes; its enum name is what OnEventChainCompleted() compares with.
constexpr Category VIP_CHAIN = Category::VIPAccountBoughtAfterVIPConsumableClicked;

AnalyticsDispatcher::State& S() {
    return engine::Live<AnalyticsDispatcher::State>();
}

// A record whose category is the value's words and whose label is the player's level, as most rows are.
AnalyticsEventParameters LevelLabelled(Category category) {
    // Handlers that need the label for something else, such as the day of a daily bonus, build
    // their own record and carry the level as its value.
    AnalyticsEventParameters record;
    record.SetCategory(category, Subject::None).SetLabel(Subject::PlayerLevel, ProfileInfo::Level());
    return record;
}

// The place of a rewarded video, where the bus's payload of the click carries one.
template <class Payload>
std::string PlaceOf(const Payload& info) {
    // The test is made at compile time, and it needs the template: in a plain function a payload
    // without str1 would not compile, while here that branch is dropped and the place is empty.
    if constexpr (requires { info.str1; })
        return info.str1;
    else
        return {};
}

void OnRewardedVideoClicked(EventInfoOf<EventId::RewardedVideoClicked>& info) {
    const std::string place = PlaceOf(info);
    AnalyticsWrapper::LogEvent(
        AnalyticsEventParameters()
            .SetCategory(Category::RewardedVideo, Subject::None)
            .SetAction(Action::Clicked, Subject::None)
            .SetLabel(Subject::State, place.empty() ? AnalyticsId() : AnalyticsId(place))
            .SetValue(ProfileInfo::Level()));
}

// An item bought with in-game currency; an item whose price is unknown gives no record.
void LogBuying(Category category, int32_t id, const std::optional<ProfileInfo::Price>& price) {
    if (!price)
        return;
    AnalyticsWrapper::LogBuying(AnalyticsBuyingParameters()
                                    .SetId(int64_t{id})
                                    .SetType(category)
                                    .SetAmount(1)
                                    .SetCurrencyAndPrice(*price));
}

// A camouflage or sticker bought: one record labelled first with the ship, then with the player's level.
void LogLookBought(Category category, Subject subject, int32_t id) {
    // The same record is sent twice. Category and action stay as they are, and the second
    // SetLabel() puts the level where the ship was.
    AnalyticsEventParameters record;
    record.SetCategory(category, Subject::None).SetAction(Action::Bought, subject, id);
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::VehicleID, ProfileInfo::InstalledVehicle()));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::PlayerLevel, ProfileInfo::Level()));
}

// Every battle tutorial test reads the light half: running while it has an instance.
const BattleTutorial* UnfinishedTrainingBattle() {
    // Gives null when no battle tutorial has an instance and also once the tutorial is completed,
    // so callers need just one null check.
    const BattleTutorial* tutorial = BattleTutorial::Instance();
    return tutorial != nullptr && !BattleTutorial::IsCompleted() ? tutorial : nullptr;
}

}  // namespace

engine::Event<AnalyticsDispatcher::EventChain>& AnalyticsDispatcher::EventChainCompleted() {
    return S().eventChainCompleted;
}

void AnalyticsDispatcher::StartVipChain(int32_t itemId) {
    StartEventChain(VIP_CHAIN, {std::to_string(itemId)});
}

void AnalyticsDispatcher::StartEventChain(const ChainKey& key, std::string name,
                                          std::vector<std::string> args) {
    // try_emplace leaves a chain that is already open as it is: a second start under the same key
    // is dropped, along with its name and args, until the first chain is finalized or broken.
    S().events.try_emplace(key, EventChain{std::move(name), std::move(args)});
}

void AnalyticsDispatcher::BreakEventChain(const ChainKey& key) {
    S().events.erase(key);
}

// Without an open chain under the key this does nothing, so it may be called on every purchase,
// whether or not a chain led to it.
void AnalyticsDispatcher::TryFinalizeEventChain(const ChainKey& key) {
    const auto found = S().events.find(key);
    if (found == S().events.end())
        return;
    // Copied because a handler may break the chain during Invoke(), which would leave the iterator
    // and the stored chain dangling.
    const EventChain chain = found->second;
    S().eventChainCompleted.Invoke(chain);
    // Erased by key, since the iterator may no longer be valid, and only after the handlers have
    // run. Until then the chain still counts as open, so a handler that starts a new chain under
    // the same key has no effect, and one that finalizes the same key would come back here without
    // end.
    S().events.erase(key);
}

bool AnalyticsDispatcher::IsEventChainOpen(const ChainKey& key) {
    return S().events.contains(key);
}

void AnalyticsDispatcher::Awake() {
    Subscribe(true);
    engine::Debug::Log("[AnalyticsDispatcher] the game's events go to the analytics");
}

void AnalyticsDispatcher::OnDestroy() {
    Subscribe(false);
}

// One list serves both directions, so an event added here is also removed in OnDestroy(). The
// handlers are built anew on each call; removal therefore relies on two handlers with the same
// target and method being equal.
void AnalyticsDispatcher::Subscribe(bool on) {
    constexpr int order = Dispatcher::NORMAL_PRIORITY;
    const SubscriptionSwitch<AnalyticsDispatcher> both{this, on, order};
    // The event and the method are template arguments that a call cannot deduce, so the operator
    // has to be written out by name.
    both.template operator()<EventId::BattleLessonStarted, &AnalyticsDispatcher::OnBattleLessonStarted>();
    both.template
    operator()<EventId::BattleLessonAccomplished, &AnalyticsDispatcher::OnBattleLessonAccomplished>();
    both.template
    operator()<EventId::BattleTutorialSkipping, &AnalyticsDispatcher::OnBattleTutorialSkipping>();
    both.template operator()<EventId::TutorialStarted, &AnalyticsDispatcher::OnTutorialStarted>();
    both.template operator()<EventId::TutorialCompleted, &AnalyticsDispatcher::OnTutorialCompleted>();
    both.template operator()<EventId::PlayerFled, &AnalyticsDispatcher::OnPlayerFled>();
    both.template operator()<EventId::BattleEnd, &AnalyticsDispatcher::OnBattleEnd>();
    both.template operator()<EventId::TroubleDisconnect, &AnalyticsDispatcher::OnTroubleDisconnect>();
    both.template
    operator()<EventId::PhotonDisconnectWithCause, &AnalyticsDispatcher::OnPhotonDisconnectWithCause>();
    both.template operator()<EventId::ProfileServerChoosed, &AnalyticsDispatcher::OnProfileServerChoosed>();
    both.template operator()<EventId::ConsumableUsed, &AnalyticsDispatcher::OnConsumableUsed>();
    both.template operator()<EventId::ConsumableBought, &AnalyticsDispatcher::OnConsumableBought>();
    both.template operator()<EventId::VipConsumableClicked, &AnalyticsDispatcher::OnVipConsumableClicked>();
    both.template operator()<EventId::VipAccountPurchased, &AnalyticsDispatcher::OnVipAccountPurchased>();
    both.template operator()<EventId::DailyBonusTaken, &AnalyticsDispatcher::OnDailyBonusTaken>();
    both.template operator()<EventId::FortuneWheelRolled, &AnalyticsDispatcher::OnFortuneWheelRolled>();
    both.template operator()<EventId::ConsumableKitBought, &AnalyticsDispatcher::OnConsumableKitBought>();
    both.template operator()<EventId::SettingsSubmited, &AnalyticsDispatcher::OnSettingsSubmited>();
    both.template operator()<EventId::CamouflageBought, &AnalyticsDispatcher::OnCamouflageBought>();
    both.template operator()<EventId::StickerBought, &AnalyticsDispatcher::OnStickerBought>();
    // These three do not go through the switch: the first handler is a free function, and the
    // other two belong to engine events outside the bus. Each needs its own line in both branches
    // below.
    const Dispatcher::Handler<EventId::RewardedVideoClicked> rewardedVideo(&OnRewardedVideoClicked);
    const auto pageChange =
        engine::Event<std::string, std::string>::Handler::Bind(this, &AnalyticsDispatcher::OnPageChange);
    const auto chainCompleted =
        engine::Event<EventChain>::Handler::Bind(this, &AnalyticsDispatcher::OnEventChainCompleted);
    if (on) {
        Dispatcher::Subscribe<EventId::RewardedVideoClicked>(rewardedVideo, order);
        GUIPager::OnPageChange().Add(pageChange);
        EventChainCompleted().Add(chainCompleted);
    } else {
        Dispatcher::Unsubscribe<EventId::RewardedVideoClicked>(rewardedVideo);
        GUIPager::OnPageChange().Remove(pageChange);
        EventChainCompleted().Remove(chainCompleted);
    }
}

// int1 carries the lesson as a number and is cast without a range check, so the sender must pass a
// value of BattleLessons.
void AnalyticsDispatcher::OnBattleLessonStarted(EventInfo_I& info) {
    AnalyticsWrapper::LogStartTutorialStep(AnalyticsTutorialStep::Of(
        Subject::BattleLesson, static_cast<BattleTutorial::BattleLessons>(info.int1)));
}

void AnalyticsDispatcher::OnBattleLessonAccomplished(EventInfo_I& info) {
    const auto lesson = static_cast<BattleTutorial::BattleLessons>(info.int1);
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::BattleLessons, Subject::None)
                                   .SetAction(Action::Completed, Subject::None)
                                   .SetLabel(Subject::BattleLesson, EnumExtensions::ToFriendlyString(lesson))
                                   .SetValue(ProfileInfo::Level()));
    // Ends the step under the same subject and lesson that OnBattleLessonStarted() began it with;
    // the two calls must stay alike for start and end to match.
    AnalyticsWrapper::LogEndTutorialStep(AnalyticsTutorialStep::Of(Subject::BattleLesson, lesson));
}

void AnalyticsDispatcher::OnBattleTutorialSkipping(EventInfo_SimpleEvent&) {
    AnalyticsWrapper::LogBattleLessonsSkip();
}

void AnalyticsDispatcher::OnTutorialStarted(EventInfo_I& info) {
    AnalyticsWrapper::LogStartTutorialStep(
        AnalyticsTutorialStep::Of(Subject::Tutorial, static_cast<Tutorials>(info.int1)));
}

// Follows the pattern of a battle lesson but under Subject::Tutorial, in the record and in the
// step, so a lesson and a tutorial with the same number stay apart.
void AnalyticsDispatcher::OnTutorialCompleted(EventInfo_I& info) {
    const auto tutorial = static_cast<Tutorials>(info.int1);
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::Tutorials, Subject::None)
                                   .SetAction(Action::Completed, Subject::None)
                                   .SetLabel(Subject::Tutorial, EnumExtensions::ToFriendlyString(tutorial))
                                   .SetValue(ProfileInfo::Level()));
    AnalyticsWrapper::LogEndTutorialStep(AnalyticsTutorialStep::Of(Subject::Tutorial, tutorial));
}

// Sends one record for any battle left and a second one if an unfinished battle tutorial is
// running. In the second the label names the current lesson, so the level moves to the value.
void AnalyticsDispatcher::LogLeaveBattle(Action action) {
    AnalyticsWrapper::LogEvent(LevelLabelled(Category::LeaveBattle).SetAction(action, Subject::None));
    if (const BattleTutorial* tutorial = UnfinishedTrainingBattle())
        AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                       .SetCategory(Category::BattleLessons, Subject::None)
                                       .SetAction(action, Subject::None)
                                       .SetLabel(Subject::BattleLesson, EnumExtensions::ToFriendlyString(
                                                                            tutorial->CurrentBattleLesson()))
                                       .SetValue(ProfileInfo::Level()));
}

void AnalyticsDispatcher::OnPlayerFled(EventInfo_SimpleEvent&) {
    LogLeaveBattle(Action::LeftBattleManually);
}

// The action depends on int1 here, while OnPlayerFled() passes a fixed one; the records are
// otherwise built in the same way.
void AnalyticsDispatcher::OnBattleEnd(EventInfo_I& info) {
    LogLeaveBattle(LeftBattleAction(info.int1));
}

// Sends the general record alone: it does not go through LogLeaveBattle(), so no lesson record
// follows, even during the battle tutorial.
void AnalyticsDispatcher::OnTroubleDisconnect(EventInfo_SimpleEvent&) {
    AnalyticsWrapper::LogEvent(
        LevelLabelled(Category::LeaveBattle).SetAction(Action::LeftBattleDisconnected, Subject::None));
}

// The cause itself becomes the action. SetAction() takes either a fixed Action or, as here, a
// subject with its value.
void AnalyticsDispatcher::OnPhotonDisconnectWithCause(EventInfo_S& info) {
    AnalyticsWrapper::LogEvent(
        LevelLabelled(Category::PhotonDisconnect).SetAction(Subject::PhotonDisconnectCause, info.str1));
}

// The event carries no data, so the region is read from the HTTP manager at this moment; the new
// region must be set before the event is sent.
void AnalyticsDispatcher::OnProfileServerChoosed(EventInfo_SimpleEvent&) {
    AnalyticsWrapper::LogEvent(
        LevelLabelled(Category::ChooseServer)
            .SetAction(Subject::Region, std::string(engine::EnumName(Http::Manager::Region()))));
}

void AnalyticsDispatcher::OnConsumableUsed(EventInfo_II& info) {
    // int1 is the player who used the consumable and int2 the consumable; uses by other players
    // give no record.
    if (info.int1 != myPlayerId())
        return;
    AnalyticsEventParameters record;
    record.SetCategory(Category::ConsumableUsage, Subject::None)
        .SetAction(Subject::ConsumableID, info.int2)
        .SetValue(ProfileInfo::Level());
    // A record has one label, so a single use is sent twice, first with the game mode and then
    // with the map. The level goes into the value, which both share.
    AnalyticsWrapper::LogEvent(
        record.SetLabel(Subject::GameMode, std::string(engine::EnumName(GameData::Mode()))));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::MapName, currentMapName()));
}

void AnalyticsDispatcher::OnConsumableBought(EventInfo_I& info) {
    AnalyticsWrapper::LogEvent(
        LevelLabelled(Category::ConsumableBuying).SetAction(Subject::ConsumableID, info.int1));
    // An unknown consumable gives null and so an empty price: LogBuying() then sends nothing,
    // though the record above has already gone out.
    const ConsumableInfo* consumable = ConsumableInfo::GetInfo(info.int1);
    LogBuying(Category::ConsumableBuying, info.int1,
              consumable ? std::optional(consumable->Price()) : std::nullopt);
}

// Logs the click and nothing more; the chain that ties a click to a purchase is opened by
// StartVipChain().
void AnalyticsDispatcher::OnVipConsumableClicked(EventInfo_I& info) {
    AnalyticsWrapper::LogEvent(
        LevelLabelled(Category::VIPConsumableClicked).SetAction(Subject::ConsumableID, info.int1));
}

void AnalyticsDispatcher::OnVipAccountPurchased(EventInfo_SimpleEvent&) {
    AnalyticsWrapper::LogEvent(
        LevelLabelled(Category::VIPAccountBuying).SetAction(Action::Bought, Subject::None));
    // The purchase is logged in any case. If a chain is open, finalizing it leads to
    // OnEventChainCompleted(), which adds a second record naming the consumable that began it.
    TryFinalizeEventChain(VIP_CHAIN);
}

void AnalyticsDispatcher::OnDailyBonusTaken(EventInfo_I& info) {
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::DailyBonus, Subject::None)
                                   .SetAction(Action::Taken, Subject::None)
                                   .SetLabel(Subject::Day, info.int1)
                                   .SetValue(ProfileInfo::Level()));
}

// The award of a wheel entry reads as its kind, id and amount.
void AnalyticsDispatcher::OnFortuneWheelRolled(EventInfo_I& info) {
    const auto& entries = GameData::roulettItems.live();
    // Entries are numbered from 1, so int1 = 1 is index 0, and int1 = 0 gives −1 and is rejected
    // below. Widening before the subtraction keeps even the smallest int from overflowing.
    const int64_t index = int64_t{info.int1} - 1;
    // With 8 entries, 8 is the last valid number; 9 gives index 8 and ends here. Without a
    // catalogue or a matching entry the roll leaves no record at all.
    if (!entries || index < 0 || index >= static_cast<int64_t>(entries->size()))
        return;
    const Halvo::Entity& award = (*entries)[static_cast<size_t>(index)].entity;
    AnalyticsWrapper::LogEvent(
        AnalyticsEventParameters()
            .SetCategory(Category::FortuneWheel, Subject::None)
            .SetAction(Action::Rolled, Subject::None)
            .SetLabel(Subject::Reward,
                      core::Format("{0} {1} {2}", engine::EnumName(award.type), award.id, award.amount))
            .SetValue(ProfileInfo::Level()));
}

void AnalyticsDispatcher::OnConsumableKitBought(EventInfo_I& info) {
    AnalyticsWrapper::LogEvent(
        LevelLabelled(Category::ConsumableKitBuying).SetAction(Subject::KitID, info.int1));
    // Stays empty when the kits are not loaded or the id is not among them; the record above is
    // sent either way, but no buying record follows.
    std::optional<ProfileInfo::Price> price;
    if (const auto& kits = GameData::consumableKitInfos.live())
        if (const auto found = kits->find(info.int1); found != kits->end())
            price = found->second.Price();
    LogBuying(Category::ConsumableKitBuying, info.int1, price);
}

void AnalyticsDispatcher::OnSettingsSubmited(EventInfo_SimpleEvent&) {
    DevToDevWrapper::SetDataUser();
}

void AnalyticsDispatcher::OnCamouflageBought(EventInfo_I& info) {
    LogLookBought(Category::CamouflageBuying, Subject::CamouflageID, info.int1);
}

void AnalyticsDispatcher::OnStickerBought(EventInfo_I& info) {
    LogLookBought(Category::StickerBuying, Subject::StickerID, info.int1);
}

// Only the page being left matters. Leaving the bank without VIP ends the chain, so a later
// purchase is not credited to the old click. A player who is already VIP keeps it, so the chain
// can still be finalized if the page changes before VipAccountPurchased arrives.
void AnalyticsDispatcher::OnPageChange(std::string previous, std::string) {
    if (previous == BANK_PAGE && !ProfileInfo::IsPlayerVIP())
        BreakEventChain(VIP_CHAIN);
}

void AnalyticsDispatcher::OnEventChainCompleted(EventChain chain) {
    // Chains of any key are announced through the same event, so the others are passed over here.
    // The comparison is by text, because a completed chain carries its key as a string.
    if (chain.key != engine::EnumName(VIP_CHAIN))
        return;
    // The first argument is reported as the consumable; a chain opened without arguments still
    // gives a record, with an empty id.
    AnalyticsWrapper::LogEvent(LevelLabelled(VIP_CHAIN).SetAction(
        Subject::ConsumableID, chain.args.empty() ? AnalyticsId() : AnalyticsId(chain.args.front())));
}
