/*
 * Decides when the menu's login button and a network's own button are on screen. The login button
 * hides itself while someone is logged in or no network is available, and follows the owner's
 * login and logout events from Start until it is destroyed. The other button makes its decision
 * once, in Awake, and removes itself if it has no place in the scene.
 */
#include "game/social/SocialButtons.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/social/LinkAccountPage.h"
#include "game/social/SocialSettings.h"

ENGINE_REGISTER_COMPONENT(SocialLoginButton, "SocialLoginButton");
ENGINE_REGISTER_COMPONENT(SocialButton, "SocialButton");

void SocialLoginButton::Fields(engine::FieldVisitor& f) {
    f("activateGO", activateGO);
    f("loginGO", loginGO);
    f("lActivationRewardMoney", lActivationRewardMoney);
    f("moneyIcon", moneyIcon);
}

void SocialLoginButton::Awake() {
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>())
        button->clicked().Add(engine::MakeDelegate(this, &SocialLoginButton::OpenSettingsSocialTab));
    // Start comes a frame after the menu shows: no frame shows a button that is not offered.
    if (NotOffered())
        gameObject()->SetActive(false);
}

bool SocialLoginButton::NotOffered() {
    return SocialSettings::IsLoggedIn() || SocialSettings::AvailableSocialServices().empty();
}

// Subscribes before the button may be hidden below, so that a button hidden for a logged-in player
// still hears the logout that brings it back.
void SocialLoginButton::Start() {
    ApplyMode();
    if (SocialSettings* owner = SocialSettings::Instance()) {
        owner->LoginSucceed += engine::MakeDelegate(this, &SocialLoginButton::OnLogin);
        owner->LogoutSucceed += engine::MakeDelegate(this, &SocialLoginButton::OnLogout);
        listening_ = true;
    }
    // Asked again because a login or the list of services can have changed since Awake.
    if (NotOffered())
        gameObject()->SetActive(false);
}

void SocialLoginButton::OnDestroy() {
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>())
        button->clicked().Remove(engine::MakeDelegate(this, &SocialLoginButton::OpenSettingsSocialTab));
    SocialSettings* owner = SocialSettings::Instance();
    // listening_ is false if Start never ran or found no owner, and the owner may be gone before
    // the button; in either case there is nothing to unsubscribe from.
    if (!listening_ || !owner)
        return;
    owner->LoginSucceed -= engine::MakeDelegate(this, &SocialLoginButton::OnLogin);
    owner->LogoutSucceed -= engine::MakeDelegate(this, &SocialLoginButton::OnLogout);
}

void SocialLoginButton::OnLogin() {
    gameObject()->SetActive(false);
}

void SocialLoginButton::OnLogout() {
    gameObject()->SetActive(true);
}

void SocialLoginButton::OpenSettingsSocialTab(engine::GameObject*) {
    // While the right panel is being swiped, the click is taken as part of the swipe and dropped.
    // With no rightPanelSwiping set, every click opens the page.
    if (rightPanelSwiping && rightPanelSwiping())
        return;
    LinkAccountPage::OpenPageStatic();
}

void SocialLoginButton::ApplyMode() {
    // The two objects are alternatives: with a reward due activateGO shows and loginGO hides,
    // otherwise the reverse. Either may be unset.
    const bool rewarded = ProfileInfo::IsNeededToShowRewardForLinkSocial();
    if (engine::GameObject* login = loginGO.get())
        login->SetActive(!rewarded);
    if (engine::GameObject* activate = activateGO.get())
        activate->SetActive(rewarded);
    LinkAccountPage::ShowLinkReward(lActivationRewardMoney.get(), moneyIcon.get());
    // Comes after ShowLinkReward, which is handed the same icon, so the size is taken from the
    // sprite the icon ends up with.
    if (engine::ui::SlicedSprite* icon = moneyIcon.get())
        if (const engine::ui::SpriteDefinition* sprite = icon->CurrentSprite())
            icon->SetDimensions(sprite->size);
}

void SocialButton::Fields(engine::FieldVisitor& f) {
    ActivatedUpDownButton::Fields(f);
    f("socialNetworkLogo", socialNetworkLogo);
    f("socialNotLoggedInLogo", socialNotLoggedInLogo);
}

void SocialButton::Awake() {
    ActivatedUpDownButton::Awake();
    const SocialPlatform platform = SocialSettings::Platform();
    // Mail counts as no login here: Odnoklassniki gives true, Mail and Undefined give false.
    const bool networkLoggedIn = platform != SocialPlatform::Undefined && platform != SocialPlatform::Mail;
    // In the hangar the button stays whatever the login; elsewhere it needs a network login.
    if (!GameData::IsHangarScene() && !networkLoggedIn) {
        // Hidden first, so that its disappearance does not depend on when Destroy takes effect.
        gameObject()->SetActive(false);
        Destroy(gameObject());
    }
}
