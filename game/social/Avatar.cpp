#include "game/social/Avatar.h"

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"

ENGINE_REGISTER_COMPONENT(Avatar, "Avatar");

namespace {
void SetShown(engine::ui::Sprite* sprite, bool shown) {
    if (sprite != nullptr && sprite->gameObject()->activeSelf() != shown)
        sprite->gameObject()->SetActive(shown);
}
}  // namespace

void Avatar::Fields(engine::FieldVisitor& f) {
    f("unknownAvatarSprite", unknownAvatarSprite);
    f("avatarTexture", avatarTexture);
}

void Avatar::Init(const HV::Models::Player& player) {
    player_ = player;
    hasPicture_ = false;
    SetShown(avatarTexture.get(), false);
    SetShown(unknownAvatarSprite.get(), true);
}

void Avatar::DownloadAvatar() {
    if (!IsSocialUser())
        return;
    // No social network serves pictures to this build: the player keeps the unknown picture.
    engine::Debug::Log("[Avatar] no picture source for a " +
                       std::string(engine::EnumName(player_->Social()->platform)) +
                       " player; the unknown picture stays");
}

void Avatar::Show() {
    SetShown(avatarTexture.get(), hasPicture_);
    SetShown(unknownAvatarSprite.get(), !hasPicture_);
}

void Avatar::Hide() {
    SetShown(avatarTexture.get(), false);
    SetShown(unknownAvatarSprite.get(), false);
}
