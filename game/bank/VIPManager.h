#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"

// The hangar's view of the VIP state: counts the remaining VIP time down once a second, shows the VIP or
// the ordinary icons, the VIP offer button on the main menu and the timer labels. The expiry the server
// sets is what counts; the end of the countdown only ends the state on this client's screen.
class VIPManager : public engine::Script {
public:
    static constexpr float TRANSPARENCY_RATE = 0.3f;
    static constexpr char TIMER_KEY[] = "lblVipTimer";

    // The manager of the current hangar scene, marked initialised; none outside the hangar.
    static VIPManager* Instance();
    static float VipExpRate();
    static float VipSilverRate();
    static bool IsPlayerVip();
    static bool LastSessionVipStatus();
    static void SetLastSessionVipStatus(bool value);

    engine::Ref<engine::GameObject> btnBuyVip;
    std::vector<engine::Ref<engine::GameObject>> VipIcons;
    std::vector<engine::Ref<engine::ui::Label>> TimeLabels;
    std::vector<engine::Ref<engine::GameObject>> CommonIcons;
    std::vector<engine::Ref<engine::ui::Widget>> VipDimmedIcons;
    engine::Ref<engine::ui::Label> lblBuyVip;

    // True once reached through Instance or once the hangar announced AfterHangarInit.
    bool IsInitialized() const { return isInitialized; }
    std::int64_t ExpirationTime() const { return expirationTime; }
    // A negative value stores 0.
    void SetExpirationTime(std::int64_t value);
    const std::string& ExpirationString() const { return expirationString; }
    bool IsTimerTicking() const { return isTimerTicking; }

    void UpdateVipStatus(bool newStatus);
    // One step of the countdown: ends the VIP state below one second, else counts one down and runs again
    // a second later.
    void EvaluateExpirationTime();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static constexpr core::InstanceSlot<VIPManager> instance{};

    void OnVipStatusUpdated(EventInfo_B&);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnPageChanged(EventInfo_U&);
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnAfterHangarInit(EventInfo_SimpleEvent&);
    void OnBuyVipClick(engine::GameObject*);
    void BindBuyVip(bool bind);
    void StatusUpdate(bool withVipState);
    // The remaining time by the server-corrected clock, at least 0.
    void RecomputeExpirationTime();
    void RefreshTimeLabels();
    void UpdateL10NAgents();

    bool isInitialized = false;
    std::int64_t expirationTime = 0;
    std::string expirationString;
    bool isTimerTicking = false;
};
