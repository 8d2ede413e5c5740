#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

class VehicleController;

// Warns the player of the animal title, in the top panel, that the vehicle has stood idle for a third and
// for two thirds of the allowed idle time, with a countdown to the end. Any other vehicle is left alone:
// ending the battle after the allowed time is the vehicle's own rule.
class InactivityObserver : public engine::Script {
public:
    // Whether the vehicle is the animal title's vehicle.
    static inline core::Hook<bool(const VehicleController&)> isAnimalTitleVehicle{
        "InactivityObserver::isAnimalTitleVehicle"};
    // The animal title's top panel: its warning notice (a localisation key or a text, its colour and
    // parameters), and hiding it. Nothing happens without that panel.
    static inline core::Hook<void(const std::string&, engine::Color, const std::vector<std::string>&)>
        showAdditionalWarningNotice{"InactivityObserver::showAdditionalWarningNotice"};
    static inline core::Hook<void()> hideAdditionalWarningNotice{
        "InactivityObserver::hideAdditionalWarningNotice"};

    static constexpr const char* FIRST_NOTICE_KEY = "lblKeepPlaying";
    static constexpr const char* COUNTDOWN_KEY = "lblInactive";

    // Fractions of the allowed idle time until the local vehicle appears, seconds from then on.
    float firstNoticedValue = 0.333F;
    float secondNoticedValue = 0.666F;
    engine::Color firstNoticedColor{1, 0.8F, 0, 1};
    engine::Color secondNoticedColor{247 / 255.0F, 76 / 255.0F, 68 / 255.0F, 1};
    bool isFirstNoticed = false;
    bool isSecondNoticed = false;

    VehicleController* TankControllerBQ() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnTimerTick(EventInfo_SimpleEvent& info);
    void FirstNotice();
    void CountdownStep(float idle);
    void Reset();

    engine::Ref<VehicleController> tankControllerBQ;
};
