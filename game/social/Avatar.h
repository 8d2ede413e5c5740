#pragma once

#include <optional>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/social/Player.h"

// A player's picture: the unknown picture until the player's social network gives one.
class Avatar : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> unknownAvatarSprite;
    engine::Ref<engine::ui::Sprite> avatarTexture;

    // Binds the widget to the player and shows the unknown picture.
    void Init(const HV::Models::Player& player);
    // Asks for the picture of a player with a social account; nothing for the others.
    void DownloadAvatar();
    void Show();
    void Hide();
    bool IsSocialUser() const { return player_ && player_->Social().has_value(); }
    const std::optional<HV::Models::Player>& BoundPlayer() const { return player_; }
    bool HasPicture() const { return hasPicture_; }

    void Fields(engine::FieldVisitor& f) override;

private:
    std::optional<HV::Models::Player> player_;
    bool hasPicture_ = false;
};
