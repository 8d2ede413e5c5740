#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/fwd.h"
#include "game/data/SocialPlatform.h"
#include "game/social/Player.h"

class PlayerStateVisualizer;

namespace SocialNetworks::Avatars {
class IAvatarRecord;
}

// A player's picture from the shared avatar atlas: the unknown picture until the player's network gives one.
class Avatar : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> unknownAvatarSprite;
    engine::Ref<engine::ui::Sprite> avatarTexture;
    engine::Ref<PlayerStateVisualizer> playerStateVisualizer;

    // Binds the widget to the player, shows the unknown picture and updates the state look.
    void Init(const HV::Models::Player& player);
    // Asks for the picture of a player with a social identity; nothing for the others.
    void DownloadAvatar();
    void Show();
    void Hide();
    engine::ui::Sprite* AvatarSprite() const { return avatarTexture.get(); }
    engine::ui::Sprite* UnknownAvatarSprite() const { return unknownAvatarSprite.get(); }
    bool IsSocialUser() const { return player_ && player_->Social().has_value(); }
    const std::optional<HV::Models::Player>& BoundPlayer() const { return player_; }
    bool HasPicture() const { return avatarRec != nullptr; }

    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void UpdateState();
    void OnVipStatusUpdated(EventInfo_B&);
    void OnAvatarLoaded(bool success, std::shared_ptr<SocialNetworks::Avatars::IAvatarRecord> record);

    std::optional<HV::Models::Player> player_;
    bool isSubscribed = false;
    bool isDestroyed = false;
    std::shared_ptr<SocialNetworks::Avatars::IAvatarRecord> avatarRec;
};

// The own player's picture, as the logged-in network has it.
class ShowAvatar : public engine::Script {
public:
    engine::Ref<Avatar> avatar;

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Refresh();
    void OnAvatarSettingsChanged(EventInfo_SimpleEvent&);

    bool subscribed_ = false;
};

namespace SocialNetworks::Avatars {

// The picture of a network's uid set on the object, painted on the toolkit sprite of the object.
class SpriteAvatar : public engine::Script {
public:
    SocialPlatform platform = SocialPlatform::Undefined;
    std::string uid;

    void LoadAvatar();
    void LoadAvatar(SocialPlatform platform, const std::string& uid);
    engine::ui::Sprite* Sprite() const { return m_sprite.get(); }

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    std::shared_ptr<IAvatarRecord> avatarRec;
    bool isDestroyed = false;
    engine::Ref<engine::ui::Sprite> m_sprite;
};

}  // namespace SocialNetworks::Avatars
