/*
 * Keeps one invitation row in step with the invite offer and turns a click on it into a request to
 * the active network. The click handler stays attached from Awake to OnDestroy, while changes of
 * the offer are followed only between OnEnable and OnDisable. Enabling therefore redraws the logo,
 * the amount and the bonus objects.
 */
#include "game/social/InviteItem.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/data/ProfileInfo.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialSettings.h"

ENGINE_REGISTER_COMPONENT(InviteItem, "InviteItem");

void InviteItem::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>())
        button->clicked().Add(engine::MakeDelegate(this, &InviteItem::InviteClicked));
}

void InviteItem::OnDestroy() {
    inviteChanged_.Disconnect();
    if (auto* button = GetComponent<engine::ui::Button>())
        button->clicked().Remove(engine::MakeDelegate(this, &InviteItem::InviteClicked));
}

void InviteItem::OnEnable() {
    if (engine::ui::Sprite* logo = platformLogo.get())
        logo->SetSprite(SocialSettings::GetCurPlatformSocialNetworkLogo(SocialNetworkIconType::socialButton));
    // Dropping the old connection first keeps one subscription even if the row is enabled twice in
    // a row.
    inviteChanged_.Disconnect();
    inviteChanged_ = SocialSettings::OnLastInviteChanged().Subscribe(
        engine::MakeDelegate(this, &InviteItem::OnLastInviteChanged));
    if (engine::ui::Label* bonus = bonusValue.get())
        bonus->SetText("+" + std::to_string(ProfileInfo::MaxFuel()));
    // The subscription reports later changes only, so the present state is read once here.
    RefreshBonus();
}

void InviteItem::OnDisable() {
    inviteChanged_.Disconnect();
}

void InviteItem::OnLastInviteChanged() {
    RefreshBonus();
}

void InviteItem::RefreshBonus() {
    const bool available = SocialSettings::IsBonusForInviteAvailable();
    for (const engine::Ref<engine::GameObject>& object : bonusObjects)
        if (engine::GameObject* shown = object.get())
            shown->SetActive(available);
}

void InviteItem::InviteClicked(engine::GameObject*) {
    // Looked up at each click, so a network set after the row was built is used.
    if (ISocialService* service = SocialSettings::GetSocialService())
        service->InviteFriend();
}

void InviteItem::Fields(engine::FieldVisitor& f) {
    f("platformLogo", platformLogo);
    f("bonusValue", bonusValue);
    f("bonusObjects", bonusObjects);
}
