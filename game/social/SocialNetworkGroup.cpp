/*
 * Carries one join from the player's confirmation to the network's answer. Join subscribes to the
 * service's two events and asks the player; a yes passes the group's id to the service, whose
 * answer ends the subscription and is raised again as Joined or JoinFailed. A join of the game's
 * own group may also be reported as a social activity.
 */
#include "game/social/SocialNetworkGroup.h"

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameDataOptions.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialSettings.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

std::string SocialNetworkGroupInfo::ToString() const {
    return core::Format("SocialNetworkGroupInfo: {{platform:{0}; id:{1}; name:{2}; url:{3}}}",
                        engine::EnumName(platform_), id_, name_, url_);
}

SocialNetworkGroup::SocialNetworkGroup(SocialNetworkGroupInfo groupInfo, bool isMember,
                                       ISocialService* socialService)
    : info_(std::move(groupInfo)), service_(socialService), isMember_(isMember) {}

SocialNetworkGroup::~SocialNetworkGroup() {
    Listen(false);
}

void SocialNetworkGroup::SetSocialService(ISocialService* value) {
    // Must come before the swap: Listen works on the current service, so afterwards the handlers
    // would stay on the old one.
    Listen(false);
    service_ = value;
}

void SocialNetworkGroup::Listen(bool listen) {
    // Keeps at most one subscription, so joining twice does not run the handlers twice.
    if (!service_ || listening_ == listen)
        return;
    listening_ = listen;
    const auto joined = engine::MakeDelegate(this, &SocialNetworkGroup::OnGroupJoined);
    const auto failed = engine::MakeDelegate(this, &SocialNetworkGroup::OnGroupJoinError);
    if (listen) {
        service_->GroupJoined += joined;
        service_->GroupJoinErrorOccured += failed;
    } else {
        service_->GroupJoined -= joined;
        service_->GroupJoinErrorOccured -= failed;
    }
}

void SocialNetworkGroup::Join() {
    Listen(true);
    // The callback carries its own copies, so a late answer does not read this group.
    const std::string id = info_.Id();
    ISocialService* service = service_;
    MessageBox::Show(MessageBox::Type::Question, Localizer::GetText("lblJoinGroupConfirm", info_.Name()),
                     [service, id](MessageBox::Answer answer) {
                         if (answer == MessageBox::Answer::Yes && service)
                             service->JoinGroup(id);
                     });
}

bool SocialNetworkGroup::IsGameGroup(std::string_view networkKey, const std::string& id) {
    const std::string gameGroup = GameGroupId(networkKey);
    // Without the empty test, a missing entry would match an empty id.
    return !gameGroup.empty() && gameGroup == id;
}

std::string SocialNetworkGroup::GameGroupId(std::string_view networkKey) {
    const core::JsonNode& groups = GameDataOptions::socialGroups;
    if (!groups.is_object())
        return {};
    const auto found = groups.find(networkKey);
    return found != groups.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void SocialNetworkGroup::OnGroupJoined(std::string id) {
    // The event names whichever group was joined, so other ids are passed over.
    if (id != info_.Id())
        return;
    isMember_ = true;
    Listen(false);
    Joined(id);
    const bool joinedBefore = SocialSettings::IsCredited(SocialAction::joined);
    // A "vk" join is reported only if joining was not credited yet; an "fb" join is reported
    // either way.
    if (IsGameGroup("fb", id) || (IsGameGroup("vk", id) && !joinedBefore))
        if (SocialSettings* owner = SocialSettings::Instance())
            owner->ReportSocialActivity(SocialAction::joined);
}

void SocialNetworkGroup::OnGroupJoinError() {
    Listen(false);
    JoinFailed();
}
