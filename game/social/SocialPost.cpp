/*
 * Posts a screenshot through the current social service and then reports the post to the
 * analytics, without waiting for the network's verdict.
 */
#include "game/social/SocialPost.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "game/core/tools/MiscTools.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialSettings.h"

namespace SocialPost {

void PostScreenshot(const std::string& text, AnalyticsEnums::SocialPostCategory category,
                    std::vector<std::unique_ptr<engine::Texture2D>>& kept, std::string_view who) {
    ISocialService* service = SocialSettings::GetSocialService();
    if (!service) {
        engine::Debug::LogWarning("[" + std::string(who) + "] no social network to post to");
        return;
    }
    // Stored before the post, which gets only a bare pointer. The list may grow later without
    // harm, as that moves the owning pointers and not the pictures.
    kept.push_back(MiscTools::GetScreenshot());
    service->Post(text, kept.back().get());
    AnalyticsWrapper::LogSocialPost(service->Platform(), category);
    // The second report is skipped when there is no live wrapper.
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::OtherEvent)
            .Next(HVAppMetrica::ParameterLevel1::SocialPost)
            .Next(category)
            .AddLevelInValue()
            .Send();
}

}  // namespace SocialPost
