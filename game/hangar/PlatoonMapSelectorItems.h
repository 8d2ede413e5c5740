#pragma once

#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "game/chat/Platoon.h"
#include "game/core/bus/fwd.h"
#include "game/hangar/MapSelectorItem.h"

class FriendsManager;
class PriceRendererEx;
namespace HV::Platoons {
class PlatoonsController;
}

// The card that switches the map selection into choosing a map for a new platoon; a platoon needs a friend.
class CreatePlatoonMapSelectorItem : public MapSelectorItem {
public:
    void OnClick() override;
    void Inject(engine::di::Container& container) override;

private:
    FriendsManager* friendsManager = nullptr;
};

// A map card while a platoon is being set up: its tap creates the platoon on the map and takes the player into
// the platoon's battle.
class PlatoonCreationMapSelectorItem : public MapSelectorBase {
public:
    void Initialize(const MapInfo& info) override;
    using MapSelectorBase::Initialize;
    void OnClick() override;
    // The new platoon has arrived with the profile changes.
    void OnPlatoonCreated();

    void Inject(engine::di::Container& container) override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<PriceRendererEx> platoonCreationPriceRenderer;

private:
    HV::Platoons::PlatoonsController* platoonsController = nullptr;
};

// The card of an open platoon: its creator and remaining time; its tap takes the player into the platoon's
// battle. It goes when the platoon expires.
class PlatoonMapSelectorItem : public PlayerCountMapSelector {
public:
    const std::optional<HV::Platoons::Models::Platoon>& Platoon() const { return platoon; }

    void Initialize(const MapInfo& info, const HV::Platoons::Models::Platoon* shown);
    using PlayerCountMapSelector::Initialize;
    void Despawn() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::ui::Label> creator;
    engine::Ref<engine::ui::Label> remainingTime;

private:
    void OnTimerTick(EventInfo_SimpleEvent&);
    void TimerStep(bool manual);
    void OnExpired();
    void RemoveAlarm();

    std::optional<HV::Platoons::Models::Platoon> platoon;
    bool wasSubscribedOnTimer = false;
};
