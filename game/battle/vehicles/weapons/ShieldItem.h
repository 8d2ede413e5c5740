#pragma once

#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

class EventInfo_III;
class EventInfo_U;

// A shield raised by a consumable: on every client it rides on its user's body, shows the vehicle's shield
// for the consumable's duration and then removes itself, or ends at once when its user is killed. Each
// client ends its own copy by its own timer.
class ShieldItem : public BattleItem {
public:
    // Shows or hides the shield of the vehicle's body kit for `duration` seconds; false when the vehicle has
    // no body kit. Absent: no vehicle carries a body kit, so false.
    static inline core::Hook<bool(VehicleController& vehicle, bool active, float duration)> bodykitShowShield{
        "ShieldItem::bodykitShowShield"};

    static constexpr float SHOW_DELAY = 2;

    void OnInstantiate(double timestamp) override;
    void ShowShield();
    void Disappearing();
    void OnVehicleKilled(EventInfo_III& info);

    bool IsShown() const { return shown; }
    const char* ClassName() const override { return "ShieldItem"; }
    void OnDestroy() override;

private:
    // Logs the hits its user takes while the shield is up, after the user's own handler has scaled them.
    void OnTankTakesDamage(EventInfo_U& info);
    void Subscribe(bool on);
    // Hides the shield and announces the item gone, once; the teardown has its object going already.
    void End(bool destroyObject);

    int viewId = 0;
    bool shown = false;
    bool ended = false;
    bool subscribed = false;
};
