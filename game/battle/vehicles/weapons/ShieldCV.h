#pragma once

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "game/battle/vehicles/weapons/BattleItem.h"

class EventInfo_III;
class TankController;

namespace Consumables::BattleItems {

// The cinder title's shield: it rides under its user's tank, sounds on the user's client while it lasts,
// and its owning client removes it room-wide at its end.
class ShieldCV : public BattleItem {
public:
    static constexpr int EVENT_PRIORITY = 3;

    // Editor-set.
    engine::Ref<engine::AudioClip> shieldOnSound;
    engine::Ref<engine::AudioClip> shieldWorkSound;
    engine::Ref<engine::AudioClip> shieldOffSound;
    engine::Ref<TankController> ownerAsControllerCV;

    void OnInstantiate(double timestamp) override;
    // Hides it and announces it gone here; the owning client also removes it from the room.
    void Disappearing();
    void OnVehicleKilled(EventInfo_III& info);

    bool IsEnded() const { return ended; }
    const char* ClassName() const override { return "ShieldCV"; }
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Announce();

    int viewId = 0;
    bool subscribed = false;
    bool ended = false;
    engine::Ref<engine::AudioSource> workSound;
};

}  // namespace Consumables::BattleItems
