#include "tools/socialserver/DeviceLogin.h"

#include "engine/sdk/FacebookSdk.h"
#include "engine/sdk/OkSdk.h"
#include "engine/sdk/VkAndroid.h"
#include "tools/socialserver/SocialClient.h"

namespace socialserver {

bool LogInOnDevice(const SocialClient& client, Network network, const std::string& userId,
                   const std::string& password, std::string& error) {
    const std::optional<Grant> grant = client.Login(network, userId, password, error);
    if (!grant)
        return false;
    switch (network) {
    case Network::Vk:
        engine::sdk::VkAndroid::SetLoginScript({.grants = true, .account = {grant->accessToken, grant->userId}});
        break;
    case Network::Ok:
        engine::sdk::OkSdk::SetAccount(
            {grant->userId, grant->accessToken, grant->refreshToken, grant->expiresAt, grant->refreshExpiresAt});
        break;
    case Network::Fb:
        // The person logged into the game with Facebook before, granting whatever it asks of these: the
        // library keeps that login.
        engine::sdk::FacebookSdk::SetStoredLogin(
            {grant->userId, grant->accessToken, {"public_profile", "email", "user_friends", "user_likes"}});
        break;
    }
    return true;
}

}  // namespace socialserver
