/*
 * Fills a name label and an avatar picture from a social service. Initialize keeps the service
 * pointer and goes on to SetUp when that service is logged in; for a null or logged-out one the
 * label and picture stay as they were.
 */
#include "game/social/SocialUserInfoView.h"

#include <string>

#include "engine/base/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/core/text/Conversions.h"
#include "game/social/Avatar.h"
#include "game/social/ISocialService.h"
#include "game/social/Player.h"
#include "game/social/SocialSettings.h"

ENGINE_REGISTER_COMPONENT(SocialUserInfoView, "SocialUserInfoView");

void SocialUserInfoView::Fields(engine::FieldVisitor& f) {
    f("avatar", avatar);
    f("nameLabel", nameLabel);
}

void SocialUserInfoView::Initialize(ISocialService* service) {
    socialService = service;
    if (service && service->IsLoggedIn())
        SetUp();
}

void SocialUserInfoView::SetUp() {
    const HV::Models::Player* player = socialService->Player();
    const auto& social = player ? player->Social() : std::nullopt;
    // One name is enough: with an empty first name and "Petrov", the join gives " Petrov" and the
    // trim removes the blank.
    if (social && (!social->FirstName.empty() || !social->LastName.empty())) {
        if (engine::ui::Label* label = nameLabel.get())
            label->SetText(std::string(core::TrimBlanks(social->FirstName + " " + social->LastName)));
        if (Avatar* picture = avatar.get()) {
            picture->Init(*player);
            picture->DownloadAvatar();
        }
        return;
    }
    // Reached without a player, without social data or with both names empty; the avatar is not
    // touched on this path.
    if (engine::ui::Label* label = nameLabel.get())
        label->SetText(std::string(SocialSettings::PlatformName(socialService->Platform())));
}
