/*
 * Builds the login parameters of a network account and answers each of the social actions defined
 * here by opening the account linking page.
 */
#include "game/social/SocialService.h"

#include "game/social/LinkAccountPage.h"
#include "game/social/Player.h"

namespace {
void OpenLinkAccountPage() {
    LinkAccountPage::OpenPageStatic();
}
}  // namespace

SocialAuthParams ISocialService::IdentityParams(SocialPlatform platform, std::string uid, std::string token) {
    // The user id always comes first, under the platform's key. A token follows only if there is
    // one, so the list has one or two entries.
    SocialAuthParams params{{HV::Models::PlatformKey(platform), std::move(uid)}};
    if (!token.empty())
        params.emplace_back(std::string(AUTH_TOKEN_KEY), std::move(token));
    return params;
}

void SocialService::InviteFriend() {
    OpenLinkAccountPage();
}

void SocialService::PostNewLevelToWall() {
    OpenLinkAccountPage();
}

// The text and the picture are not used here.
void SocialService::Post(const std::string&, engine::Texture2D*) {
    OpenLinkAccountPage();
}

void SocialService::PostAchievement(AchievementId, const std::string&) {
    OpenLinkAccountPage();
}

void SocialService::OpenSettingsSocialTab() {
    OpenLinkAccountPage();
}
