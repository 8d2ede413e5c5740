/*
 * Drives three map selector cards: one opens platoon creation, one creates a platoon on its map
 * and enters battle, and one shows an existing platoon until it expires. The first two work
 * through the selection's creation mode, which one switches on and the other off. The last two
 * hand their platoon to the match maker through PlatoonThatCreatedThisRoom. The platoon card
 * refreshes its remaining time on timer ticks and holds at most one expiry alarm, tracked by a
 * flag so that it can be dropped from several places.
 */
#include "game/hangar/PlatoonMapSelectorItems.h"

#include <cmath>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/battle/matchmaking/PlatoonMatchMaker.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/MapSelection.h"
#include "game/social/FriendsManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PriceRenderer.h"

ENGINE_REGISTER_COMPONENT(CreatePlatoonMapSelectorItem, "CreatePlatoonMapSelectorItem");
ENGINE_REGISTER_COMPONENT(PlatoonCreationMapSelectorItem, "PlatoonCreationMapSelectorItem");
ENGINE_REGISTER_COMPONENT(PlatoonMapSelectorItem, "PlatoonMapSelectorItem");

namespace {

using HV::Platoons::Models::PlatoonSettings;

constexpr int EVENT_PRIORITY = 3;

}  // namespace

void CreatePlatoonMapSelectorItem::Inject(engine::di::Container& container) {
    MapSelectorItem::Inject(container);
    friendsManager = container.TryResolve<FriendsManager>();
}

// Falls back to the global instance when nothing was injected. Having no manager at all is treated
// like having no accepted friends.
void CreatePlatoonMapSelectorItem::OnClick() {
    const FriendsManager* friends = friendsManager ? friendsManager : FriendsManager::Instance();
    if (!friends || !friends->HasAcceptedFriends()) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("PlatoonErrorNoFriends"));
        return;
    }
    if (MapSelection* selection = mapSelection.get())
        selection->SetPlatoonCreationMode(true);
}

void PlatoonCreationMapSelectorItem::Inject(engine::di::Container& container) {
    MapSelectorBase::Inject(container);
    platoonsController = container.TryResolve<HV::Platoons::PlatoonsController>();
}

// Without a price the renderer is hidden and SetPrice is not called.
void PlatoonCreationMapSelectorItem::Initialize(const MapInfo& info) {
    MapSelectorBase::Initialize(info);
    PriceRendererEx* price = platoonCreationPriceRenderer.get();
    if (!price)
        return;
    const bool priced = ProfileInfo::Price::ToBool(PlatoonSettings::Price());
    price->gameObject()->SetActive(priced);
    if (priced)
        price->SetPrice(PlatoonSettings::Price());
}

// The checks run before anything changes: with a platoon already present, or too little money, the
// creation mode stays on and no request is sent.
void PlatoonCreationMapSelectorItem::OnClick() {
    if (platoonsController && platoonsController->MyPlatoons()) {
        engine::Debug::Log("Platoon was already created, returning");
        return;
    }
    const std::optional<ProfileInfo::Price>& price = PlatoonSettings::Price();
    // ToBool has to come first, as the price is optional and is dereferenced right after it.
    if (ProfileInfo::Price::ToBool(price) && !price->PlayerHasThisMoney()) {
        bodykit_detail::GoToBank(*price);
        return;
    }
    if (MapSelection* selection = mapSelection.get())
        selection->SetPlatoonCreationMode(false);
    if (!platoonsController)
        return;
    // Creation finishes through a callback that may come after the card is gone, so it keeps a Ref
    // and looks the card up again instead of capturing this.
    const engine::Ref<PlatoonCreationMapSelectorItem> self(this);
    platoonsController->CreatePlatoon(
        mapInfo.id,
        [self] {
            if (PlatoonCreationMapSelectorItem* card = self.get())
                card->OnPlatoonCreated();
        },
        {});
}

// Requires exactly one platoon, so that front() can only be the one just created. With none or
// several, an error is logged and no battle is entered.
void PlatoonCreationMapSelectorItem::OnPlatoonCreated() {
    const HV::Platoons::PlatoonsController::PlatoonList* mine =
        platoonsController ? platoonsController->MyPlatoons() : nullptr;
    if (!mine || mine->size() != 1) {
        engine::Debug::LogError("Entering battle on platoon creation failed");
        return;
    }
    auto* platoonMatchMaker = dynamic_cast<Matchmaking::PlatoonMatchMaker*>(matchMaker);
    if (!platoonMatchMaker) {
        engine::Debug::LogError("platoonMatchMaker is null");
        return;
    }
    // Must be set before EnterBattle, so that the match maker already has the platoon when the
    // battle is entered.
    platoonMatchMaker->PlatoonThatCreatedThisRoom = mine->front();
    EnterBattle();
}

void PlatoonCreationMapSelectorItem::Fields(engine::FieldVisitor& f) {
    MapSelectorBase::Fields(f);
    f("platoonCreationPriceRenderer", platoonCreationPriceRenderer);
}

// Keeps its own copy of the platoon, so the caller's pointer is not needed after the call. A null
// platoon clears the creator's name and sets no alarm.
void PlatoonMapSelectorItem::Initialize(const MapInfo& info, const HV::Platoons::Models::Platoon* shown) {
    PlayerCountMapSelector::Initialize(info);
    platoon = shown ? std::optional(*shown) : std::nullopt;
    auto* platoonMatchMaker = dynamic_cast<Matchmaking::PlatoonMatchMaker*>(matchMaker);
    if (!platoonMatchMaker) {
        engine::Debug::LogError(core::Format("platoonMatchMaker is null: {0}, platoon: {1}", gameObject()->name(),
                                             platoon ? platoon->ToString() : std::string("null")));
        return;
    }
    platoonMatchMaker->PlatoonThatCreatedThisRoom = platoon;
    gameObject()->SetName("Platoon " + engine::EnumName(mapInfo.id));
    if (engine::ui::Label* label = creator.get())
        label->SetText(platoon ? platoon->Player.NickName() : std::string());
    // The manual step fills in the time at once, even on an inactive card, instead of leaving old
    // text until the next tick.
    TimerStep(true);
    // A card can be initialized again for another platoon, so the previous alarm goes before a new
    // one is set.
    RemoveAlarm();
    if (platoon) {
        HalvoTimer::Subscribe(platoon->ExpirationTime, engine::MakeDelegate(this, &PlatoonMapSelectorItem::OnExpired),
                              false);
        wasSubscribedOnTimer = true;
    }
}

void PlatoonMapSelectorItem::OnEnable() {
    PlayerCountMapSelector::OnEnable();
    Dispatcher::Subscribe<EventId::TimerTick, &PlatoonMapSelectorItem::OnTimerTick>(this, EVENT_PRIORITY);
}

void PlatoonMapSelectorItem::OnDisable() {
    PlayerCountMapSelector::OnDisable();
    Dispatcher::Unsubscribe<EventId::TimerTick, &PlatoonMapSelectorItem::OnTimerTick>(this);
}

// The alarm is independent of enabling and disabling, so OnDisable does not remove it and it has
// to be dropped here.
void PlatoonMapSelectorItem::OnDestroy() {
    RemoveAlarm();
    PlayerCountMapSelector::OnDestroy();
}

void PlatoonMapSelectorItem::OnTimerTick(EventInfo_SimpleEvent&) {
    TimerStep(false);
}

// A manual call skips the check for being active in the hierarchy, but still needs the localizer
// to be loaded.
void PlatoonMapSelectorItem::TimerStep(bool manual) {
    if (!Localizer::Loaded() || (!manual && !gameObject()->activeInHierarchy())) {
        engine::Debug::LogError("returning in OnTimerTick");
        return;
    }
    engine::ui::Label* label = remainingTime.get();
    if (!platoon || !label)
        return;
    // The current time is rounded down to a whole number before subtracting: an expiration of 1000
    // at 940.7 leaves 60.
    const auto now = static_cast<std::int64_t>(std::floor(GameData::CorrectedCurrentTimeStamp()));
    label->SetText(Clock::GetTimerString(platoon->ExpirationTime - now, false));
}

void PlatoonMapSelectorItem::OnExpired() {
    Despawn();
}

// The exchange reads and clears the flag in one step, so repeated calls do nothing. Initialize,
// Despawn and OnDestroy can therefore each call it without knowing whether an alarm is set.
void PlatoonMapSelectorItem::RemoveAlarm() {
    if (!std::exchange(wasSubscribedOnTimer, false))
        return;
    HalvoTimer::Unsubscribe(engine::MakeDelegate(this, &PlatoonMapSelectorItem::OnExpired));
}

void PlatoonMapSelectorItem::Despawn() {
    RemoveAlarm();
    PlayerCountMapSelector::Despawn();
}

void PlatoonMapSelectorItem::Fields(engine::FieldVisitor& f) {
    PlayerCountMapSelector::Fields(f);
    f("creator", creator);
    f("remainingTime", remainingTime);
}
