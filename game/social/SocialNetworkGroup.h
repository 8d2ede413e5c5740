#pragma once

#include <string>
#include <utility>

#include "engine/base/Event.h"
#include "game/data/SocialPlatform.h"

class ISocialService;

// One group of the game on a social network.
class SocialNetworkGroupInfo {
public:
    SocialNetworkGroupInfo() = default;
    SocialNetworkGroupInfo(SocialPlatform platform, std::string id, std::string name, std::string url)
        : platform_(platform), id_(std::move(id)), name_(std::move(name)), url_(std::move(url)) {}

    SocialPlatform Platform() const { return platform_; }
    void SetPlatform(SocialPlatform value) { platform_ = value; }
    const std::string& Id() const { return id_; }
    void SetId(std::string value) { id_ = std::move(value); }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& Url() const { return url_; }
    void SetUrl(std::string value) { url_ = std::move(value); }

private:
    SocialPlatform platform_ = SocialPlatform::Undefined;
    std::string id_;
    std::string name_;
    std::string url_;
};

// A group as an adapter lists it: the group, whether the player is in it, and the adapter that joins it.
class SocialNetworkGroup {
public:
    SocialNetworkGroup(SocialNetworkGroupInfo groupInfo, bool isMember, ISocialService* socialService)
        : info_(std::move(groupInfo)), socialService_(socialService), isMember_(isMember) {}

    engine::Event<std::string> Joined;
    engine::Event<> JoinFailed;

    const SocialNetworkGroupInfo& Info() const { return info_; }
    void SetInfo(SocialNetworkGroupInfo value) { info_ = std::move(value); }
    ISocialService* SocialService() const { return socialService_; }
    void SetSocialService(ISocialService* value) { socialService_ = value; }
    bool IsMember() const { return isMember_; }
    void SetIsMember(bool value) { isMember_ = value; }

private:
    SocialNetworkGroupInfo info_;
    ISocialService* socialService_ = nullptr;
    bool isMember_ = false;
};
