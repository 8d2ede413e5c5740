/*
 * Follows the local vehicle once it appears and, at each timer tick, compares its idle time with
 * two thresholds to choose between resetting, the first notice and the countdown. The two flags
 * remember what has been shown, so a notice is not repeated until Reset clears them. The
 * thresholds start as fractions and become seconds when the vehicle appears, so
 * `GameData::maxInactivityTime` must be set by then.
 */
#include "game/battle/props/InactivityObserver.h"

#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(InactivityObserver, "InactivityObserver");

VehicleController* InactivityObserver::TankControllerBQ() const {
    return tankControllerBQ.get();
}

void InactivityObserver::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &InactivityObserver::OnMainTankAppeared>(this, 3);
}

void InactivityObserver::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &InactivityObserver::OnMainTankAppeared>(this);
    // The tick is subscribed to only after a fitting vehicle appears, so this may find nothing to
    // remove.
    Dispatcher::Unsubscribe<EventId::TimerTick, &InactivityObserver::OnTimerTick>(this);
}

void InactivityObserver::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    VehicleController* vehicle = BattleRegistry::MyVehicle();
    if (vehicle == nullptr || !isAnimalTitleVehicle(*vehicle))
        return;
    // A reconnect brings the vehicle again; the fractions are turned into seconds only once.
    const bool first = !tankControllerBQ;
    tankControllerBQ = vehicle;
    // Removing the handler before adding it keeps a single subscription when the vehicle appears
    // again; two would run each tick twice.
    Dispatcher::Unsubscribe<EventId::TimerTick, &InactivityObserver::OnTimerTick>(this);
    Dispatcher::Subscribe<EventId::TimerTick, &InactivityObserver::OnTimerTick>(this, 3);
    if (!first)
        return;
    // With 9 s allowed, 0.333 becomes 2.997 s and 0.666 becomes 5.994 s.
    firstNoticedValue *= GameData::maxInactivityTime;
    secondNoticedValue *= GameData::maxInactivityTime;
}

void InactivityObserver::OnTimerTick(EventInfo_SimpleEvent&) {
    const VehicleController* vehicle = tankControllerBQ.get();
    if (vehicle == nullptr)
        return;
    const float idle = vehicle->InactivityTime();
    // The higher threshold is tested first, since an idle time beyond it is beyond the lower one
    // as well.
    if (idle > secondNoticedValue)
        CountdownStep(idle);
    else if (idle > firstNoticedValue)
        FirstNotice();
    else
        Reset();
}

void InactivityObserver::FirstNotice() {
    if (isFirstNoticed)
        return;
    isFirstNoticed = true;
    showAdditionalWarningNotice(FIRST_NOTICE_KEY, firstNoticedColor, {});
}

void InactivityObserver::CountdownStep(float idle) {
    if (isSecondNoticed)
        return;
    // The number shown is one less than the seconds left, rounded up. With 9 s allowed, 6.5 s idle
    // gives 3 and shows 2, 7.5 s shows 1, and 8.5 s gives 1, which hides the notice and ends the
    // countdown.
    const int left = static_cast<int>(std::ceil(GameData::maxInactivityTime - idle));
    if (left - 1 >= 1) {
        showAdditionalWarningNotice(COUNTDOWN_KEY, secondNoticedColor, {std::to_string(left - 1)});
        return;
    }
    hideAdditionalWarningNotice();
    isSecondNoticed = true;
}

void InactivityObserver::Reset() {
    // Runs on every tick below the first threshold, so the panel is told to hide even when nothing
    // is shown.
    hideAdditionalWarningNotice();
    isFirstNoticed = false;
    isSecondNoticed = false;
}

void InactivityObserver::Fields(engine::FieldVisitor& f) {
    f("firstNoticedValue", firstNoticedValue);
    f("secondNoticedValue", secondNoticedValue);
    f("firstNoticedColor", firstNoticedColor);
    f("secondNoticedColor", secondNoticedColor);
}
