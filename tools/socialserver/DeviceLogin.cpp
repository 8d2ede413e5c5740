/*
 * Puts a grant from the social service into the library of the matching network, so that the game
 * finds a login there. Both entry points go through GrantNextLogin, which sets what an interactive
 * login will give; StoreLoginOnDevice also records the grant as a login already kept.
 */
#include "tools/socialserver/DeviceLogin.h"

#include "engine/sdk/FacebookSdk.h"
#include "engine/sdk/OkSdk.h"
#include "engine/sdk/VkAndroid.h"
#include "tools/socialserver/SocialClient.h"

namespace socialserver {

namespace {

engine::sdk::OkSdk::Account OkAccount(const Grant& grant) {
    return {grant.userId, grant.accessToken, grant.refreshToken, grant.expiresAt, grant.refreshExpiresAt};
}

// The person grants whatever the game asks of these.
engine::sdk::FacebookSdk::AccessToken FacebookToken(const Grant& grant) {
    return {grant.userId, grant.accessToken, {"public_profile", "email", "user_friends", "user_likes"}};
}

void GrantNextLogin(Network network, const Grant& grant) {
    switch (network) {
        case Network::Vk:
            // VK's account takes the token first and the user id second, the reverse of OK's and
            // Facebook's. Both are strings, so a swap would still compile.
            engine::sdk::VkAndroid::SetLoginScript(
                {.grants = true, .account = {grant.accessToken, grant.userId}});
            break;
        case Network::Ok:
            engine::sdk::OkSdk::SetAccount(OkAccount(grant));
            break;
        case Network::Fb:
            engine::sdk::FacebookSdk::SetAccount(FacebookToken(grant));
            break;
    }
}

}  // namespace

void StoreLoginOnDevice(Network network, const Grant& grant) {
    // The stored login alone would not decide what a later interactive login grants, so both are
    // set from the same grant.
    GrantNextLogin(network, grant);
    switch (network) {
        case Network::Vk:
            engine::sdk::VkAndroid::SetStoredLogin({grant.accessToken, grant.userId});
            break;
        case Network::Ok:
            engine::sdk::OkSdk::SetStoredLogin(OkAccount(grant));
            break;
        case Network::Fb:
            engine::sdk::FacebookSdk::SetStoredLogin(FacebookToken(grant));
            break;
    }
}

bool LogInOnDevice(const SocialClient& client, Network network, const std::string& userId,
                   const std::string& password, std::string& error) {
    const std::optional<Grant> grant = client.Login(network, userId, password, error);
    if (!grant)
        return false;
    // Reached only with a grant, so a refused login leaves the account set earlier in place.
    GrantNextLogin(network, *grant);
    return true;
}

}  // namespace socialserver
