#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tools/gameserver/SocialIdentity.h"
#include "tools/socialserver/SocialNetwork.h"

namespace socialserver {

// What a program or a game server asks the social service over HTTP, each question bounded in time and in
// the bytes of its answer. Blocking: run it off the main thread, or before the loop starts.
class SocialClient {
public:
    static constexpr std::chrono::seconds defaultTimeout{5};
    static constexpr std::size_t maxAnswerBytes = 16 * 1024;

    // `url`: "http://HOST:PORT".
    explicit SocialClient(std::string url, std::chrono::seconds timeout = defaultTimeout);

    // The login of a user with its password; none, with `error`, when refused or unanswered.
    std::optional<Grant> Login(Network network, const std::string& userId, const std::string& password,
                               std::string& error) const;
    // Whether the token is a live one of that user; none, with `error`, when the service did not answer.
    std::optional<bool> Verify(Network network, const std::string& userId, const std::string& token,
                               std::string& error) const;

private:
    std::optional<std::string> Post(const std::string& path, const Params& form, int& status,
                                    std::string& error) const;

    std::string url_;
    std::chrono::seconds timeout_;
};

// A game server's check of a player's network token with the service at `url`, for the game's network keys
// ("vkontakte", "odnoklassniki", "facebook"), each question bounded by `timeout`.
gameserver::SocialTokenVerifier TokenVerifier(std::string url,
                                              std::chrono::seconds timeout = std::chrono::seconds{3});

}  // namespace socialserver
