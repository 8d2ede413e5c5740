#pragma once

#include "engine/base/ClientState.h"
#include "game/data/SocialPlatform.h"

// A social network the player is logged in to.
class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual SocialPlatform Platform() const = 0;
};

// Which social network, if any, the player plays through. This build has no network adapter, so no
// service becomes active and nobody is logged in.
class SocialSettings {
public:
    struct State {
        ISocialService* service = nullptr;
    };
    // The active service; none until a network logs in.
    static constexpr auto service = engine::LiveField{&State::service};

    static ISocialService* GetSocialService() { return service; }
    static SocialPlatform Platform() {
        const ISocialService* active = service;
        return active != nullptr ? active->Platform() : SocialPlatform::Undefined;
    }
    static bool IsLoggedIn() { return Platform() != SocialPlatform::Undefined; }
};
