/*
 * Shows players' calls for help in the map selection: the tab marks each game mode that has a
 * fitting call, and the card offers one call's room to join. Both take calls from the injected
 * controller, keep those that match the installed vehicle's group and the mode, and listen for
 * each call's expiry. New calls, expiries and vehicle changes make them evaluate again. The card
 * keeps an ordered candidate list, from which FindMostSuitableHelpCall picks currentHelpCall and
 * passes it to the matchmaker and the labels; without a joinable call it acts as a plain player
 * count card.
 */
#include "game/hangar/HelpCallMapSelection.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/battle/matchmaking/HelpCallMatchMaker.h"
#include "game/chat/HelpCallController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/time/Clock.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(HelpCallMapSelectionTab, "HelpCallMapSelectionTab");
ENGINE_REGISTER_COMPONENT(HelpCallMapSelector, "HelpCallMapSelector");

namespace {

using HV::HelpCall::HelpCall;
using HV::HelpCall::HelpCallPtr;
using HV::HelpCall::SenderArea;

constexpr int EVENT_PRIORITY = 3;

// The call is live, for the installed vehicle's group and in that mode.
bool FitsGameMode(const HelpCall& call, GameData::GameMode mode) {
    // Without an installed vehicle no call fits. The expiry test is strict, so a call ending
    // exactly now is already out.
    const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
    return vehicle && call.VehicleGroup == vehicle->vehicleGroup &&
           call.GameMode == static_cast<int32_t>(mode) &&
           call.ExpirationTime > GameData::CorrectedCurrentTimeStamp();
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->SetActive(active);
}

}  // namespace

void HelpCallGameModeSticker::Fields(engine::FieldVisitor& f) {
    f("GameMode", GameMode);
    f("Sprite", Sprite);
}

void HelpCallMapSelectionTab::Inject(engine::di::Container& container) {
    Init(container.TryResolve<HV::HelpCall::HelpCallController>());
}

// The controller must be injected before this runs. When it is missing or disabled, the stickers
// are hidden and nothing is subscribed; the lookup list stays empty, so IsStickerShown answers
// false for every mode.
void HelpCallMapSelectionTab::Awake() {
    if (!helpCallController || !helpCallController->IsEnabled()) {
        for (const HelpCallGameModeSticker& sticker : helpCallGameModeStickers)
            if (engine::ui::Sprite* sprite = sticker.Sprite.get())
                sprite->gameObject()->SetActive(false);
        return;
    }
    Dispatcher::Subscribe<EventId::VehicleInstalled, &HelpCallMapSelectionTab::OnVehicleInstalled>(
        this, EVENT_PRIORITY);
    helpCallController->OnNewHelpCall += engine::MakeDelegate(this, &HelpCallMapSelectionTab::OnNewHelpCall);
    listening = true;
    for (const HelpCallGameModeSticker& sticker : helpCallGameModeStickers) {
        // Each mode keeps one entry; if the scene lists a mode twice, the later sprite replaces
        // the earlier one.
        auto same = std::find_if(stickers.begin(), stickers.end(),
                                 [&](const auto& entry) { return entry.first == sticker.GameMode; });
        if (same != stickers.end())
            same->second = sticker.Sprite;
        else
            stickers.emplace_back(sticker.GameMode, sticker.Sprite);
    }
    FindSuitableHelpCalls();
}

// The project's controller may be gone before the hangar at the end of the process; the handler it holds,
// bound to this component, is skipped once the component is destroyed.
void HelpCallMapSelectionTab::OnDestroy() {
    StopWatching();
    // The flag is set only when Awake got as far as subscribing, so a tab that was never listening
    // does not unsubscribe. Exchanging it also makes a repeated call harmless.
    if (std::exchange(listening, false))
        Dispatcher::Unsubscribe<EventId::VehicleInstalled, &HelpCallMapSelectionTab::OnVehicleInstalled>(
            this);
}

// Re-evaluates all stickers from the controller's current calls, so it can be run at any time and
// as often as needed.
void HelpCallMapSelectionTab::FindSuitableHelpCalls() {
    if (!helpCallController)
        return;
    const std::vector<HelpCallPtr> calls = helpCallController->GetHelpCallsBySender({SenderArea::All});
    for (const auto& [mode, sticker] : stickers) {
        bool any = false;
        for (const HelpCallPtr& call : calls) {
            if (!FitsGameMode(*call, mode))
                continue;
            // The loop goes on after the first match, because every fitting call has to be
            // watched: the sticker may only go out when the last of them ends.
            any = true;
            Watch(call);
        }
        if (engine::ui::Sprite* sprite = sticker.get())
            sprite->gameObject()->SetActive(any);
    }
}

bool HelpCallMapSelectionTab::IsStickerShown(GameData::GameMode mode) const {
    const engine::ui::Sprite* sprite = StickerOf(mode);
    return sprite && sprite->gameObject()->activeSelf();
}

// Null both for a mode without a sticker and for a sticker whose sprite is unset.
engine::ui::Sprite* HelpCallMapSelectionTab::StickerOf(GameData::GameMode mode) const {
    auto found = std::find_if(stickers.begin(), stickers.end(),
                              [mode](const auto& entry) { return entry.first == mode; });
    return found != stickers.end() ? found->second.get() : nullptr;
}

// One handler per call, however often the stickers are evaluated.
void HelpCallMapSelectionTab::Watch(const HelpCallPtr& call) {
    // Calls are compared by identity, not by content. The weak pointers do not keep a call alive,
    // and an entry whose call is gone locks to null, which never equals the call passed in.
    const bool known = std::any_of(watched.begin(), watched.end(),
                                   [&](const std::weak_ptr<HelpCall>& seen) { return seen.lock() == call; });
    if (known)
        return;
    watched.emplace_back(call);
    call->OnExpired += engine::MakeDelegate(this, &HelpCallMapSelectionTab::OnHelpCallExpired);
}

// Calls that no longer exist took their handler lists with them, so only the living ones need the
// removal.
void HelpCallMapSelectionTab::StopWatching() {
    for (const std::weak_ptr<HelpCall>& seen : watched)
        if (const HelpCallPtr call = seen.lock())
            call->OnExpired -= engine::MakeDelegate(this, &HelpCallMapSelectionTab::OnHelpCallExpired);
    watched.clear();
}

void HelpCallMapSelectionTab::OnNewHelpCall(const HelpCallPtr&) {
    FindSuitableHelpCalls();
}

void HelpCallMapSelectionTab::OnHelpCallExpired(const HelpCall& call) {
    // Drops the expired call along with entries whose call is already gone, so the list does not
    // grow over a long stay.
    std::erase_if(watched, [&](const std::weak_ptr<HelpCall>& seen) {
        const HelpCallPtr shown = seen.lock();
        return !shown || shown.get() == &call;
    });
    // Expiries can also arrive outside the hangar scene, where the stickers are not evaluated.
    if (GameData::IsHangarScene())
        FindSuitableHelpCalls();
}

void HelpCallMapSelectionTab::OnVehicleInstalled(EventInfo_I&) {
    // The watched calls were chosen for the previous vehicle's group, so they are released before
    // the search watches those of the new one.
    StopWatching();
    FindSuitableHelpCalls();
}

void HelpCallMapSelectionTab::Fields(engine::FieldVisitor& f) {
    f("helpCallGameModeStickers", helpCallGameModeStickers);
}

void HelpCallMapSelector::Inject(engine::di::Container& container) {
    PlayerCountMapSelector::Inject(container);
    helpCallController = container.TryResolve<HV::HelpCall::HelpCallController>();
}

void HelpCallMapSelector::Awake() {
    PlayerCountMapSelector::Awake();
    Dispatcher::Subscribe<EventId::GameModeChanged, &HelpCallMapSelector::OnGameModeChanged>(this,
                                                                                             EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::VehicleInstalled, &HelpCallMapSelector::OnVehicleInstalled>(
        this, EVENT_PRIORITY);
    if (helpCallController)
        helpCallController->OnNewHelpCall += engine::MakeDelegate(this, &HelpCallMapSelector::OnNewHelpCall);
    // Null when the matchmaker is of another kind; each use below checks it, and the card then
    // works without recording the call.
    helpMatchMaker = dynamic_cast<Matchmaking::HelpCallMatchMaker*>(matchMaker);
}

// The timer is followed only while the card is enabled, unlike the other events, which stay
// subscribed from Awake to OnDestroy so that a disabled card keeps its candidates current.
void HelpCallMapSelector::OnEnable() {
    PlayerCountMapSelector::OnEnable();
    Dispatcher::Subscribe<EventId::TimerTick, &HelpCallMapSelector::OnTimerTick>(this, EVENT_PRIORITY);
}

void HelpCallMapSelector::OnDisable() {
    PlayerCountMapSelector::OnDisable();
    Dispatcher::Unsubscribe<EventId::TimerTick, &HelpCallMapSelector::OnTimerTick>(this);
}

// As the tab, the card leaves the controller's handler to be skipped.
void HelpCallMapSelector::OnDestroy() {
    StopWatchingCandidates();
    Dispatcher::Unsubscribe<EventId::TimerTick, &HelpCallMapSelector::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::GameModeChanged, &HelpCallMapSelector::OnGameModeChanged>(this);
    Dispatcher::Unsubscribe<EventId::VehicleInstalled, &HelpCallMapSelector::OnVehicleInstalled>(this);
    PlayerCountMapSelector::OnDestroy();
}

// Candidates are matched against mapInfo.id, so they can be taken only after the base class has
// received the map. The choice comes last, as it works on the list just taken.
void HelpCallMapSelector::Initialize(const MapInfo& info) {
    PlayerCountMapSelector::Initialize(info);
    if (helpMatchMaker)
        helpMatchMaker->HelpCallThatCreatedThisRoom =
            currentHelpCall ? std::optional<HelpCall>(*currentHelpCall) : std::nullopt;
    gameObject()->SetName("HelpCall " + std::string(engine::EnumName(mapInfo.id)));
    TimerStep(true);
    TakeCandidates();
    FindMostSuitableHelpCall();
}

// The card's test is the tab's plus the map, and it uses the current game mode rather than one set
// on the card. A mode change therefore requires the candidates to be taken anew.
bool HelpCallMapSelector::CheckIfSuitableHelpCall(const HelpCall& call) const {
    return call.MapId == static_cast<int32_t>(mapInfo.id) && FitsGameMode(call, GameData::Mode());
}

// Rebuilds the list from scratch. The old handlers are released first, even without a controller,
// so a call that fits both before and after is not subscribed twice.
void HelpCallMapSelector::TakeCandidates() {
    StopWatchingCandidates();
    if (!helpCallController)
        return;
    for (const HelpCallPtr& call :
         helpCallController->GetHelpCallsBySender({SenderArea::Country, SenderArea::Friends}))
        if (CheckIfSuitableHelpCall(*call))
            AddCandidate(call);
}

// Later-ending calls first; a call ending at the same time as others goes before them.
void HelpCallMapSelector::AddCandidate(const HelpCallPtr& call) {
    // Finds the first listed call that the new one compares below. With no such call, or an empty
    // list, this is the end, so the insertion keeps the list ordered without sorting.
    auto at = std::find_if(helpCalls.begin(), helpCalls.end(),
                           [&](const HelpCallPtr& listed) { return call->CompareTo(*listed) < 0; });
    helpCalls.insert(at, call);
    call->OnExpired += engine::MakeDelegate(this, &HelpCallMapSelector::OnHelpCallExpired);
}

// Matches by value, so a different object describing the same call finds the listed one. The
// handler is removed from the listed object, since that is the one it was added to. An unknown
// call is ignored.
void HelpCallMapSelector::RemoveCandidate(const HelpCall& call) {
    auto found = std::find_if(helpCalls.begin(), helpCalls.end(),
                              [&](const HelpCallPtr& listed) { return *listed == call; });
    if (found == helpCalls.end())
        return;
    (*found)->OnExpired -= engine::MakeDelegate(this, &HelpCallMapSelector::OnHelpCallExpired);
    helpCalls.erase(found);
}

void HelpCallMapSelector::StopWatchingCandidates() {
    for (const HelpCallPtr& call : helpCalls)
        call->OnExpired -= engine::MakeDelegate(this, &HelpCallMapSelector::OnHelpCallExpired);
    helpCalls.clear();
}

void HelpCallMapSelector::FindMostSuitableHelpCall() {
    // Works on a copy, so that the reordering below applies to this choice alone and helpCalls
    // keeps its order.
    std::vector<HelpCallPtr> ordered = helpCalls;
    const Disconnect::BattleConnectManager* guard = Disconnect::BattleConnectManager::Instance();
    if (guard && !guard->LastRoomName().empty()) {
        const std::string& last = guard->LastRoomName();
        // Moves calls into the room last joined to the back without disturbing the order
        // otherwise. With rooms A, B, C and A the last one, the order becomes B, C, A, so A is
        // chosen only if neither B nor C can be joined.
        std::stable_partition(ordered.begin(), ordered.end(),
                              [&](const HelpCallPtr& call) { return call->RoomName != last; });
    }
    auto joinable = std::find_if(ordered.begin(), ordered.end(), [](const HelpCallPtr& call) {
        return Matchmaking::HelpCallMatchMaker::CheckIfSuitableRoom(call->RoomName);
    });
    if (joinable == ordered.end()) {
        ChooseNone();
        return;
    }
    // The choice is shared with the matchmaker in two forms: the call itself, copied, and the
    // existing room of its name as the previous room.
    currentHelpCall = *joinable;
    if (helpMatchMaker)
        helpMatchMaker->HelpCallThatCreatedThisRoom = *currentHelpCall;
    if (matchMaker)
        matchMaker->SetPreviousRoom(matchMaker->SelectExistingRoom(currentHelpCall->RoomName));
    ShowRemainingTime();
    if (engine::ui::Label* label = senderNickName.get())
        label->SetText(currentHelpCall->PlayerNickName);
    if (engine::ui::Label* label = lblPlayersCount.get())
        label->SetText(std::to_string(
            Matchmaking::HelpCallMatchMaker::GetPlayersCount(currentHelpCall->RoomName, true)));
    SetActive(helpCallObjectsWrapper, true);
}

// Clears the choice in the card and the matchmaker together, so that a room created later is not
// tied to a call that is no longer offered.
void HelpCallMapSelector::ChooseNone() {
    currentHelpCall = nullptr;
    if (helpMatchMaker)
        helpMatchMaker->HelpCallThatCreatedThisRoom.reset();
    SetActive(helpCallObjectsWrapper, false);
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // The base version is named explicitly on purpose. A virtual call would reach this class's
    // UpdateRoomStatus, which searches again and, still finding nothing, would come back here
    // without end. The waiting indicator shows unless a client is in the lobby.
    PlayerCountMapSelector::UpdateRoomStatus(!client || !client->InLobby());
}

// Chooses again before showing anything, because rooms may have filled or closed since the last
// update. Without a call the base class shows its own count, with the indicator the caller asked
// for.
void HelpCallMapSelector::UpdateRoomStatus(bool showWaitingIndicator) {
    FindMostSuitableHelpCall();
    if (!currentHelpCall) {
        PlayerCountMapSelector::UpdateRoomStatus(showWaitingIndicator);
        return;
    }
    const std::string room = currentHelpCall->RoomName;
    SetPlayersCount(Matchmaking::HelpCallMatchMaker::GetPlayersCount(room, true), showWaitingIndicator);
    // A room that has reached the player limit prompts another search, which may switch the card
    // to the next joinable call.
    if (Matchmaking::HelpCallMatchMaker::GetPlayersCount(room, false) >= GameDataOptions::maxPlayers)
        FindMostSuitableHelpCall();
}

void HelpCallMapSelector::OnNewHelpCall(const HelpCallPtr& call) {
    if (!call || !CheckIfSuitableHelpCall(*call))
        return;
    // Removing first makes a repeated announcement replace the listed call instead of adding a
    // second entry, and puts it in the place its current end time calls for.
    RemoveCandidate(*call);
    AddCandidate(call);
    FindMostSuitableHelpCall();
}

void HelpCallMapSelector::OnHelpCallExpired(const HelpCall& call) {
    // Determined before the removal, because the list may let go of the call there and the
    // argument is not read afterwards. The end of a call that was not chosen leaves the display
    // alone.
    const bool chosen = currentHelpCall && *currentHelpCall == call;
    RemoveCandidate(call);
    if (chosen)
        FindMostSuitableHelpCall();
}

// The list holds only calls for the former vehicle's group, so choosing again from it would not be
// enough; it is taken anew first.
void HelpCallMapSelector::OnVehicleInstalled(EventInfo_I&) {
    TakeCandidates();
    FindMostSuitableHelpCall();
}

void HelpCallMapSelector::OnGameModeChanged(EventInfo_SimpleEvent&) {
    TakeCandidates();
    FindMostSuitableHelpCall();
}

void HelpCallMapSelector::OnTimerTick(EventInfo_SimpleEvent&) {
    TimerStep(false);
}

// Initialize passes true to refresh a card that is not yet active in the hierarchy; ticks pass
// false and skip such a card. Having no call is checked first, so cards without one return without
// logging.
void HelpCallMapSelector::TimerStep(bool manual) {
    if (!currentHelpCall)
        return;
    if (!Localizer::Loaded() || (!manual && !gameObject()->activeInHierarchy())) {
        engine::Debug::LogError("returning in OnTimerTick");
        return;
    }
    ShowRemainingTime();
}

// A call whose time has just run out shows zero until its end arrives.
void HelpCallMapSelector::ShowRemainingTime() {
    engine::ui::Label* label = remainingTime.get();
    if (!label || !currentHelpCall)
        return;
    // The cast drops the fraction and the maximum keeps it from going negative: 90.7 seconds left
    // are shown as 90, and -0.4 as 0.
    const double left = currentHelpCall->ExpirationTime - GameData::CorrectedCurrentTimeStamp();
    label->SetText(Clock::GetTimerString(static_cast<std::int64_t>(std::max(0.0, left)), false));
}

// The base class's fields are visited first; leaving that call out would leave the inherited
// references unset.
void HelpCallMapSelector::Fields(engine::FieldVisitor& f) {
    PlayerCountMapSelector::Fields(f);
    f("helpCallObjectsWrapper", helpCallObjectsWrapper);
    f("senderNickName", senderNickName);
    f("remainingTime", remainingTime);
}
