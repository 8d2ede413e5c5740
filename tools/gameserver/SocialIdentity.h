#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace gameserver {

struct SignedForm;

// The social network identity a request names: the network's key ("vkontakte", "odnoklassniki",
// "facebook", "mail") with the user id, and the network's access token that proves it.
struct SocialIdentity {
    static constexpr std::size_t maxUidBytes = 64;
    static constexpr std::size_t maxTokenBytes = 512;

    std::string network;
    std::string uid;
    std::string token;

    // The first network key the form names a user id under; none when it names none. An id that is not
    // 1 to 64 letters, digits, '-' or '_', or a token past its bound, makes `refusal` say why.
    static std::optional<SocialIdentity> Claimed(const SignedForm& form, std::string& refusal);
};

// Asks the social networks' service whether an access token is a live one of the network's user; none,
// with `error`, when the service did not answer in time.
using SocialTokenVerifier = std::function<std::optional<bool>(
    const std::string& network, const std::string& uid, const std::string& token, std::string& error)>;

// Whether an identity is the requester's own: its token checked with the social service, and the
// service's yes remembered, so that a player's every request does not ask again. Only a yes is kept, so a
// token the service refused or could not judge is asked about anew. Safe to call from several threads.
class SocialTokenCheck {
public:
    static constexpr std::size_t maxRemembered = 4096;

    explicit SocialTokenCheck(SocialTokenVerifier verifier) : verifier_(std::move(verifier)) {}

    // False, with `why`, for an identity without a token, a token the service refused, or no verdict.
    bool Trusted(const SocialIdentity& identity, std::string& why);

private:
    SocialTokenVerifier verifier_;
    std::mutex mutex_;
    // The network and uid to the digest of the token the service confirmed.
    std::map<std::string, std::string> confirmed_;
};

}  // namespace gameserver
