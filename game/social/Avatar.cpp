/*
 * Shows players' pictures that come from the shared avatar registry. An Avatar is bound to a
 * player by Init, shows the unknown picture, and swaps it for the atlas sprite when the registry
 * answers DownloadAvatar. ShowAvatar drives such a widget for the own player and repeats this on
 * login, logout and changed avatar settings. SpriteAvatar needs no player and paints the sprite of
 * its own object from a platform and uid. Answers may come late, so both callbacks hold an engine
 * Ref and check it before use.
 */
#include "game/social/Avatar.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/ui/PlayerStateVisualizer.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"
#include "game/social/AvatarRegistry.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialSettings.h"

ENGINE_REGISTER_COMPONENT(Avatar, "Avatar");
ENGINE_REGISTER_COMPONENT(ShowAvatar, "ShowAvatar");
ENGINE_REGISTER_COMPONENT(SocialNetworks::Avatars::SpriteAvatar, "SocialNetworks.Avatars.SpriteAvatar");

namespace {

// Accepts a missing sprite, and leaves an object alone that is already in the wanted state.
void SetShown(engine::ui::Sprite* sprite, bool shown) {
    if (sprite != nullptr && sprite->gameObject()->activeSelf() != shown)
        sprite->gameObject()->SetActive(shown);
}

// Points a sprite at the record's slot of the atlas.
void Paint(engine::ui::Sprite& sprite, const SocialNetworks::Avatars::IAvatarRecord& record) {
    // The index has a meaning only within its collection, so the collection is set first. A record
    // without one leaves the sprite as it was.
    if (const engine::ui::SpriteCollection* collection = record.Collection()) {
        sprite.SetCollection(collection->name());
        sprite.SetSprite(record.Index());
    }
}

constexpr int32_t Flag(PlayerVisualState state) {
    return static_cast<int32_t>(state);
}

}  // namespace

void Avatar::Fields(engine::FieldVisitor& f) {
    f("unknownAvatarSprite", unknownAvatarSprite);
    f("avatarTexture", avatarTexture);
    f("playerStateVisualizer", playerStateVisualizer);
}

void Avatar::Init(const HV::Models::Player& player) {
    player_ = player;
    // Letting go of the old record makes HasPicture false, so Show cannot bring back the previous
    // player's picture.
    avatarRec.reset();
    SetShown(avatarTexture.get(), false);
    SetShown(unknownAvatarSprite.get(), true);
    UpdateState();
}

void Avatar::DownloadAvatar() {
    if (!IsSocialUser())
        return;
    const HV::Models::Social& social = *player_->Social();
    engine::Ref<Avatar> self(this);
    // The registry answers within this call when the picture is already in the atlas, otherwise
    // after the download. Init must therefore have bound the player first, since the answer is
    // compared with him.
    SocialNetworks::Avatars::Registry::Instance()->GetAvatar(
        social.Platform(), social.Uid(), [self](bool success, std::shared_ptr<SocialNetworks::Avatars::IAvatarRecord> record) {
            if (Avatar* widget = self.get())
                widget->OnAvatarLoaded(success, std::move(record));
        });
}

void Avatar::OnAvatarLoaded(bool success, std::shared_ptr<SocialNetworks::Avatars::IAvatarRecord> record) {
    if (!success || isDestroyed || record == nullptr)
        return;
    // A picture asked for a player the widget no longer shows is not his.
    if (!IsSocialUser() || player_->Social()->Uid() != record->Uid() ||
        player_->Social()->Platform() != record->Platform())
        return;
    // Keeping the record also keeps the registry slot's weak reference to it alive for as long as
    // the widget shows the picture.
    avatarRec = std::move(record);
    SetShown(unknownAvatarSprite.get(), false);
    if (engine::ui::Sprite* picture = avatarTexture.get()) {
        Paint(*picture, *avatarRec);
        SetShown(picture, true);
    }
}

void Avatar::Show() {
    SetShown(avatarTexture.get(), HasPicture());
    SetShown(unknownAvatarSprite.get(), !HasPicture());
}

void Avatar::Hide() {
    SetShown(avatarTexture.get(), false);
    SetShown(unknownAvatarSprite.get(), false);
}

void Avatar::OnEnable() {
    UpdateState();
}

// Combines the flags of the state look. The own player's VIP flag is read from ProfileInfo and he
// counts as online; another player's flags come from the copy given to Init. With an activity
// timestamp of 0 another player gets neither Online nor Offline, so a VIP among them shows Vip
// alone.
void Avatar::UpdateState() {
    PlayerStateVisualizer* look = playerStateVisualizer.get();
    if (look == nullptr || !player_)
        return;
    int32_t state = Flag(PlayerVisualState::None);
    if (player_->Id() == ProfileInfo::profileId) {
        state |= Flag(PlayerVisualState::Online);
        if (ProfileInfo::IsPlayerVIP())
            state |= Flag(PlayerVisualState::Vip);
        // UpdateState runs on each enable and each Init, and the flag keeps it to one
        // subscription. That subscription stays until OnDestroy, even if the widget is bound to
        // another player meanwhile; the event then merely recomputes his look.
        if (!isSubscribed) {
            isSubscribed = true;
            Dispatcher::Subscribe<EventId::VipStatusUpdated, &Avatar::OnVipStatusUpdated>(this, 3);
        }
    } else {
        if (player_->IsVip())
            state |= Flag(PlayerVisualState::Vip);
        if (player_->LastActivityTimestamp() != 0)
            state |= Flag(player_->IsOnline() ? PlayerVisualState::Online : PlayerVisualState::Offline);
    }
    look->SetState(static_cast<PlayerVisualState>(state));
}

void Avatar::OnVipStatusUpdated(EventInfo_B&) {
    UpdateState();
}

void Avatar::OnDestroy() {
    isDestroyed = true;
    if (isSubscribed)
        Dispatcher::Unsubscribe<EventId::VipStatusUpdated, &Avatar::OnVipStatusUpdated>(this);
    isSubscribed = false;
}

void ShowAvatar::Fields(engine::FieldVisitor& f) {
    f("avatar", avatar);
}

void ShowAvatar::Start() {
    if (SocialSettings* owner = SocialSettings::Instance()) {
        owner->LoginSucceed += engine::MakeDelegate(this, &ShowAvatar::Refresh);
        owner->LogoutSucceed += engine::MakeDelegate(this, &ShowAvatar::Refresh);
    }
    Dispatcher::Subscribe<EventId::AvatarSettingsChanged, &ShowAvatar::OnAvatarSettingsChanged>(this, 3);
    subscribed_ = true;
    Refresh();
}

void ShowAvatar::OnDestroy() {
    // Without a finished Start there is nothing to disconnect.
    if (!subscribed_)
        return;
    if (SocialSettings* owner = SocialSettings::Instance()) {
        owner->LoginSucceed -= engine::MakeDelegate(this, &ShowAvatar::Refresh);
        owner->LogoutSucceed -= engine::MakeDelegate(this, &ShowAvatar::Refresh);
    }
    Dispatcher::Unsubscribe<EventId::AvatarSettingsChanged, &ShowAvatar::OnAvatarSettingsChanged>(this);
    subscribed_ = false;
}

void ShowAvatar::OnAvatarSettingsChanged(EventInfo_SimpleEvent&) {
    Refresh();
}

// Takes the first service in the list that is logged in and ignores the rest. With two logged in,
// the order of AvailableSocialServices decides whose picture is shown.
void ShowAvatar::Refresh() {
    Avatar* widget = avatar.get();
    if (widget == nullptr)
        return;
    for (ISocialService* service : SocialSettings::AvailableSocialServices()) {
        if (service == nullptr || !service->IsLoggedIn())
            continue;
        // Init comes before DownloadAvatar, which reads the platform and uid from the bound
        // player.
        widget->Init(HV::Models::Player(ProfileInfo::profileId, ProfileInfo::PlayerName(), 0, service->Platform(),
                                        service->Uid(), ProfileInfo::lastProfileSaveTimestamp,
                                        ProfileInfo::IsPlayerVIP(), std::nullopt));
        widget->DownloadAvatar();
        return;
    }
    // No network is logged in, so a picture left from an earlier login is hidden.
    if (engine::ui::Sprite* picture = widget->AvatarSprite())
        SetShown(picture, false);
    SetShown(widget->UnknownAvatarSprite(), true);
}

namespace SocialNetworks::Avatars {

void SpriteAvatar::Fields(engine::FieldVisitor& f) {
    f("platform", platform);
    f("uid", uid);
}

void SpriteAvatar::Start() {
    LoadAvatar();
}

void SpriteAvatar::OnDestroy() {
    isDestroyed = true;
}

void SpriteAvatar::LoadAvatar(SocialPlatform newPlatform, const std::string& newUid) {
    platform = newPlatform;
    uid = newUid;
    LoadAvatar();
}

void SpriteAvatar::LoadAvatar() {
    // An object whose platform or uid is not set yet asks for nothing; the overload with arguments
    // can fill them in later.
    if (platform == SocialPlatform::Undefined || uid.empty())
        return;
    // The sprite is looked up on the first load and then reused. One is added if the object has
    // none, so the picture has something to be painted on.
    if (m_sprite.get() == nullptr) {
        m_sprite = gameObject()->GetComponent<engine::ui::Sprite>();
        if (m_sprite.get() == nullptr) {
            engine::Debug::Log("SpriteAvatar - Missing sprite object. Creating.");
            m_sprite = gameObject()->AddComponent<engine::ui::Sprite>();
        }
    }
    engine::Ref<SpriteAvatar> self(this);
    Registry::Instance()->GetAvatar(platform, uid, [self](bool success, std::shared_ptr<IAvatarRecord> record) {
        SpriteAvatar* avatar = self.get();
        // The Ref covers an object that is already gone, the flag one whose OnDestroy has run
        // while the Ref still resolves.
        if (!success || avatar == nullptr || avatar->isDestroyed || record == nullptr)
            return;
        avatar->avatarRec = std::move(record);
        if (engine::ui::Sprite* sprite = avatar->m_sprite.get())
            Paint(*sprite, *avatar->avatarRec);
    });
}

}  // namespace SocialNetworks::Avatars
