#pragma once

#include <cstdint>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"

class Indicator;
class TweenBase;

// Counts the player's time online for the fortune wheel's waiting rule: a second a tick while the game has
// focus, saved into the stored settings a minute at a time. The stored values are the player's own
// (keyed by the nickname): the timeout left at the last refresh, the time online and the last spin's date.
class FortuneWheelController : public engine::Script {
public:
    struct State {
        int32_t timerCount = 0;
    };
    // Ticks not yet added to the stored time online.
    static constexpr auto timerCount = engine::LiveField{&State::timerCount};
    static constexpr int32_t SAVE_EVERY_TICKS = 60;

    static int32_t Timeout();
    static void SetTimeout(int32_t seconds);
    // The stored time online and the ticks not yet saved.
    static int32_t TimeOnline();
    static void SetTimeOnline(int32_t seconds);
    static std::string LastTimeSpin();
    static void SetLastTimeSpin(const std::string& text);

    // The server's "timeout" less the server's time now.
    static void RefreshTimeout();
    static void SaveLastTimeSpin();
    static void ResetTimeOnline();
    static void SaveTimeOnline();
    static void ResetTimer();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnTimerTick(EventInfo_SimpleEvent&);
    void Subscribe();
    void Unsubscribe();

    bool subscribed = false;
};

// The hangar's button to the fortune wheel: a "!" badge while a spin is allowed, a pulse while a prize
// waits or a spin is allowed, and the countdown to the next spin.
class ButtonOpenFortunePage : public engine::Script {
public:
    static constexpr char PAGE_NAME[] = "FortunePage";

    engine::Ref<Indicator> indicator;
    engine::Ref<engine::ui::Label> lblTime;
    engine::Ref<TweenBase> tweenAlphaScript;

    static ButtonOpenFortunePage* Instance() { return instance; }
    // While the badge shows; the hangar's right panel shows its own badge then.
    static bool IsRewardAvailable();

    void UpdateElements();
    void OnClick(engine::GameObject* clicked);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnProfileLoaded(EventInfo_SimpleEvent&);

    static constexpr core::InstanceSlot<ButtonOpenFortunePage> instance{};
};
