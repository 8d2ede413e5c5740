#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/ui/UpDownButtons.h"

// The main menu's way to the account linking page, with the reward that linking still earns; it is not
// there while a network is logged in.
class SocialLoginButton : public engine::Script {
public:
    // Where the hangar connects: whether its right-hand column is being scrolled by a swipe, which a tap
    // that ends the swipe must not turn into a page change.
    static inline core::Hook<bool()> rightPanelSwiping{"SocialLoginButton::rightPanelSwiping"};

    engine::Ref<engine::GameObject> activateGO;
    engine::Ref<engine::GameObject> loginGO;
    engine::Ref<engine::ui::Label> lActivationRewardMoney;
    engine::Ref<engine::ui::SlicedSprite> moneyIcon;

    void OpenSettingsSocialTab(engine::GameObject* pressed = nullptr);
    void ApplyMode();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // While a network is logged in, or no network is offered.
    static bool NotOffered();
    void OnLogin();
    void OnLogout();

    bool listening_ = false;
};

// The base of the small social buttons: outside the hangar they are there only while a network is
// logged in.
class SocialButton : public ActivatedUpDownButton {
public:
    engine::Ref<engine::ui::Sprite> socialNetworkLogo;
    engine::Ref<engine::GameObject> socialNotLoggedInLogo;

    virtual void ChangeLogo() {}

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};
