/*
 * Forwards game events from the bus to AppsFlyerImpl as named events with text parameters. Awake
 * subscribes the handlers and OnDestroy removes them, so the two lists must stay in step. Vehicle,
 * camouflage and sticker purchases and level changes also go through a filter table, which lets
 * only listed ids become events of their own, named by prefix plus id. The two handlers that
 * report a battle's end go on to check whether the battle tutorial is completed. The class keeps
 * no state: what it sends comes from the event or from static game data.
 */
#include "game/services/AppsFlyerDispatcher.h"

#include <algorithm>
#include <span>

#include "engine/base/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/core/text/EnumExtensions.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsObjects.h"
#include "game/tutorials/core/BattleTutorial.h"

ENGINE_REGISTER_COMPONENT(AppsFlyerDispatcher, "AppsFlyerDispatcher");

namespace {

// Only vehicle 2 gets an event of its own, "bought_vehicle_id_2". The filter table refers to these
// arrays instead of copying them, so they must stay at namespace scope, where they live as long as
// the program.
constexpr std::array<int32_t, 1> vehicleIds{2};
constexpr std::array<int32_t, 1> camouflageIds{1};
constexpr std::array<int32_t, 1> stickerIds{1};
// Level 10 gives "level_up_10", while level 11 is reported only by the general level event.
constexpr std::array<int32_t, 9> levels{2, 3, 4, 5, 6, 7, 8, 9, 10};

// Both members are views that own nothing, so the prefix text and the id array must outlive the
// filter.
struct IdFilter {
    std::string_view prefix;
    std::span<const int32_t> ids;
};

// The first row with a matching prefix decides, so a second row for the same prefix would have no
// effect. CAMPAIGN_ID has no row, which makes the lookup answer false for it with any id.
constexpr std::array<IdFilter, 4> dictionaryId{{
    {AFInAppEventType::BOUGHT_VEHICLE_ID, vehicleIds},
    {AFInAppEventType::BOUGHT_CAMOUFLAGE_ID, camouflageIds},
    {AFInAppEventType::BOUGHT_STICKER_ID, stickerIds},
    {AFInAppEventType::LEVEL_UP, levels},
}};

constexpr const char* tutorialCompletion = "af_tutorial_completion";
constexpr const char* contentId = "af_content_id";

}  // namespace

bool AFInAppEventType::DictionaryIdContains(std::string_view prefix, int32_t id) {
    // Prefixes are compared by their characters, not by address, so an equal text from another
    // place matches too.
    const auto* filter = std::find_if(dictionaryId.begin(), dictionaryId.end(),
                                      [prefix](const IdFilter& each) { return each.prefix == prefix; });
    // The test for end() has to come first: without a matching row there is no filter whose ids
    // could be read.
    return filter != dictionaryId.end() && std::ranges::find(filter->ids, id) != filter->ids.end();
}

std::string AppsFlyerDispatcher::EndCauseName(int32_t cause) {
    return engine::EnumName(AnalyticsEnums::LeftBattleAction(cause));
}

// An id outside the filter is dropped without a log line. With BOUGHT_VEHICLE_ID, id 2 sends
// "bought_vehicle_id_2" with no parameters and id 3 sends nothing.
void AppsFlyerDispatcher::TrackRichEventWithID(std::string_view prefix, int32_t id) {
    if (AFInAppEventType::DictionaryIdContains(prefix, id))
        AppsFlyerImpl::TrackRichEvent(std::string(prefix) + std::to_string(id), {});
}

// Each subscription ties an event to a handler on this object. A new one needs its counterpart in
// OnDestroy with the same event and the same handler.
void AppsFlyerDispatcher::Awake() {
    Dispatcher::Subscribe<EventId::TutorialCompleted, &AppsFlyerDispatcher::OnTutorialCompleted>(this, 3);
    Dispatcher::Subscribe<EventId::BattleLessonAccomplished, &AppsFlyerDispatcher::OnBattleLessonAccomplished>(this,
                                                                                                              3);
    Dispatcher::Subscribe<EventId::PlayerLevelChanged, &AppsFlyerDispatcher::OnPlayerLevelChanged>(this, 3);
    Dispatcher::Subscribe<EventId::VehicleBought, &AppsFlyerDispatcher::OnVehicleBought>(this, 3);
    Dispatcher::Subscribe<EventId::PlayerFled, &AppsFlyerDispatcher::OnPlayerFled>(this, 3);
    Dispatcher::Subscribe<EventId::BattleEnd, &AppsFlyerDispatcher::OnBattleEnd>(this, 3);
    Dispatcher::Subscribe<EventId::TroubleDisconnect, &AppsFlyerDispatcher::OnTroubleDisconnect>(this, 3);
    Dispatcher::Subscribe<EventId::PhotonDisconnectWithCause, &AppsFlyerDispatcher::OnPhotonDisconnect>(this, 3);
    Dispatcher::Subscribe<EventId::CamouflageBought, &AppsFlyerDispatcher::OnCamouflageBought>(this, 3);
    Dispatcher::Subscribe<EventId::StickerBought, &AppsFlyerDispatcher::OnStickerBought>(this, 3);
}

// The bus was given this object's address, so a subscription left out here would still point to it
// after its destruction.
void AppsFlyerDispatcher::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TutorialCompleted, &AppsFlyerDispatcher::OnTutorialCompleted>(this);
    Dispatcher::Unsubscribe<EventId::BattleLessonAccomplished, &AppsFlyerDispatcher::OnBattleLessonAccomplished>(
        this);
    Dispatcher::Unsubscribe<EventId::PlayerLevelChanged, &AppsFlyerDispatcher::OnPlayerLevelChanged>(this);
    Dispatcher::Unsubscribe<EventId::VehicleBought, &AppsFlyerDispatcher::OnVehicleBought>(this);
    Dispatcher::Unsubscribe<EventId::PlayerFled, &AppsFlyerDispatcher::OnPlayerFled>(this);
    Dispatcher::Unsubscribe<EventId::BattleEnd, &AppsFlyerDispatcher::OnBattleEnd>(this);
    Dispatcher::Unsubscribe<EventId::TroubleDisconnect, &AppsFlyerDispatcher::OnTroubleDisconnect>(this);
    Dispatcher::Unsubscribe<EventId::PhotonDisconnectWithCause, &AppsFlyerDispatcher::OnPhotonDisconnect>(this);
    Dispatcher::Unsubscribe<EventId::CamouflageBought, &AppsFlyerDispatcher::OnCamouflageBought>(this);
    Dispatcher::Unsubscribe<EventId::StickerBought, &AppsFlyerDispatcher::OnStickerBought>(this);
}

void AppsFlyerDispatcher::OnTutorialCompleted(EventInfo_I& info) {
    AppsFlyerImpl::TrackRichEvent(tutorialCompletion,
                                  {{contentId, EnumExtensions::ToFriendlyString(static_cast<Tutorials>(info.int1))}});
}

// Lessons share the event name with whole tutorials; only the content id tells them apart.
void AppsFlyerDispatcher::OnBattleLessonAccomplished(EventInfo_I& info) {
    AppsFlyerImpl::TrackRichEvent(
        tutorialCompletion,
        {{contentId, EnumExtensions::ToFriendlyString(static_cast<BattleTutorial::BattleLessons>(info.int1))}});
}

// The event carries no level, so both sends read the profile, which must already hold the new
// level when the event is raised. Reaching level 5 sends "af_level_achieved" with af_level 5, then
// "level_up_5".
void AppsFlyerDispatcher::OnPlayerLevelChanged(EventInfo_SimpleEvent&) {
    AppsFlyerImpl::TrackRichEvent("af_level_achieved", {{"af_level", std::to_string(ProfileInfo::Level())},
                                                        {"af_score", std::to_string(ProfileInfo::Experience())}});
    TrackRichEventWithID(AFInAppEventType::LEVEL_UP, ProfileInfo::Level());
}

// The general event goes out for every vehicle with the id as a parameter; the second send is
// subject to the filter.
void AppsFlyerDispatcher::OnVehicleBought(EventInfo_I& info) {
    AppsFlyerImpl::TrackRichEvent(AFInAppEventType::VEHICLE_BOUGHT,
                                  {{AFInAppEventParameterName::VEHICLE_ID, std::to_string(info.int1)}});
    TrackRichEventWithID(AFInAppEventType::BOUGHT_VEHICLE_ID, info.int1);
}

void AppsFlyerDispatcher::OnPlayerFled(EventInfo_SimpleEvent&) {
    AppsFlyerImpl::TrackRichEvent(AFInAppEventType::LEFT_BATTLE_MANUALLY, {});
}

void AppsFlyerDispatcher::OnBattleEnd(EventInfo_I& info) {
    AppsFlyerImpl::TrackRichEvent(AFInAppEventType::BATTLE_END,
                                  {{AFInAppEventParameterName::CAUSE, EndCauseName(info.int1)}});
    CheckBattleTutorial();
}

// Reports under the same name as OnBattleEnd. This event brings no cause number, so the cause is
// fixed here.
void AppsFlyerDispatcher::OnTroubleDisconnect(EventInfo_SimpleEvent&) {
    AppsFlyerImpl::TrackRichEvent(AFInAppEventType::BATTLE_END,
                                  {{AFInAppEventParameterName::CAUSE,
                                    engine::EnumName(AnalyticsEnums::Action::LeftBattleDisconnected)}});
    CheckBattleTutorial();
}

void AppsFlyerDispatcher::OnPhotonDisconnect(EventInfo_S& info) {
    AppsFlyerImpl::TrackRichEvent(AFInAppEventType::PHOTON_DISCONNECT,
                                  {{AFInAppEventParameterName::CAUSE, info.str1}});
}

// Unlike a vehicle, a camouflage has no general event, so buying any id but 1 sends nothing.
void AppsFlyerDispatcher::OnCamouflageBought(EventInfo_I& info) {
    TrackRichEventWithID(AFInAppEventType::BOUGHT_CAMOUFLAGE_ID, info.int1);
}

// Stickers follow the camouflage rule: only a listed id, here 1, is reported.
void AppsFlyerDispatcher::OnStickerBought(EventInfo_I& info) {
    TrackRichEventWithID(AFInAppEventType::BOUGHT_STICKER_ID, info.int1);
}

void AppsFlyerDispatcher::CheckBattleTutorial() {
    // The instance is tested first, so IsCompleted is asked only while a battle tutorial exists.
    if (BattleTutorial::Instance() != nullptr && BattleTutorial::IsCompleted())
        AppsFlyerImpl::TrackRichEvent(tutorialCompletion,
                                      {{contentId, EnumExtensions::ToFriendlyString(Tutorials::battleTutorial)}});
}
