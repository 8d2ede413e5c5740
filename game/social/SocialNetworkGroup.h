#pragma once

#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "game/data/SocialPlatform.h"

class ISocialService;

// Where one of the game's groups on a social network is and what it is called.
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

    std::string ToString() const;

private:
    SocialPlatform platform_ = SocialPlatform::Undefined;
    std::string id_;
    std::string name_;
    std::string url_;
};

// One of the game's groups on a network with the player's membership, as the network's adapter made it.
// Joining asks the player first and then the adapter; the adapter's answer names the group it joined.
class SocialNetworkGroup {
public:
    engine::Event<std::string> Joined;
    engine::Event<> JoinFailed;

    SocialNetworkGroup(SocialNetworkGroupInfo groupInfo, bool isMember, ISocialService* socialService);
    ~SocialNetworkGroup();
    SocialNetworkGroup(const SocialNetworkGroup&) = delete;
    SocialNetworkGroup& operator=(const SocialNetworkGroup&) = delete;

    const SocialNetworkGroupInfo& Info() const { return info_; }
    void SetInfo(SocialNetworkGroupInfo value) { info_ = std::move(value); }
    ISocialService* SocialService() const { return service_; }
    void SetSocialService(ISocialService* value);
    bool IsMember() const { return isMember_; }
    void SetIsMember(bool value) { isMember_ = value; }

    void Join();
    // Whether the id is the game's own group on the network of the options' group map under `networkKey`
    // ("vk", "ok", "fb"); a missing or mistyped entry matches no id.
    static bool IsGameGroup(std::string_view networkKey, const std::string& id);
    // The id of the game's own group on that network, as the options' group map names it; empty when the
    // entry is missing or no text.
    static std::string GameGroupId(std::string_view networkKey);

private:
    void Listen(bool listen);
    void OnGroupJoined(std::string id);
    void OnGroupJoinError();

    SocialNetworkGroupInfo info_;
    ISocialService* service_ = nullptr;
    bool isMember_ = false;
    bool listening_ = false;
};
