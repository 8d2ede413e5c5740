#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The stand-in of the three social networks the client logs into: their users, friendships, groups and
// pictures, seeded from a file, and the access tokens it hands out at login. It answers the REST calls
// the client's adapters and libraries make, and tells a game server whether a token belongs to a user.
namespace socialserver {

enum class Network { Vk, Ok, Fb };

// "vk", "ok", "fb".
std::optional<Network> NetworkNamed(std::string_view name);
std::string_view NameOf(Network network);

// The version of VK's REST API this service speaks; calls of any other are refused.
inline constexpr std::string_view vkApiVersion = "5.73";

// One answer to one request.
struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// A request's parameters (query and form alike), first of each name first.
using Params = std::vector<std::pair<std::string, std::string>>;

// What a login hands out.
struct Grant {
    std::string accessToken;
    std::string refreshToken;
    std::string userId;
    std::int64_t expiresAt = 0;
    std::int64_t refreshExpiresAt = 0;
};

class SocialNetwork {
public:
    // Every bound of what one request may ask, so that no client grows the answers or the tables.
    static constexpr std::size_t maxParams = 32;
    static constexpr std::size_t maxParamBytes = 16 * 1024;
    static constexpr std::size_t maxIdsPerRequest = 1000;
    static constexpr std::size_t maxIdBytes = 32;
    static constexpr std::size_t maxTokens = 4096;
    static constexpr std::size_t maxPictureBytes = 256 * 1024;
    static constexpr std::size_t maxSeedBytes = 1024 * 1024;

    struct Options {
        // The seed: {"users": [...], "friendships": [[network, a, b]], "groups": [...]}.
        std::filesystem::path seedFile{};
        // The pictures, NETWORK_ID.png; a user without one has none.
        std::filesystem::path avatarsDir{};
        std::int64_t tokenSeconds = 24 * 60 * 60;
        // Unix seconds; the system clock when unset.
        std::function<std::int64_t()> clock{};
    };

    SocialNetwork();
    ~SocialNetwork();
    SocialNetwork(const SocialNetwork&) = delete;
    SocialNetwork& operator=(const SocialNetwork&) = delete;

    // False, with `error`, when the seed or a picture cannot be read; nothing is held then.
    bool Load(Options options, std::string& error);
    // Where the service is reached, for the picture addresses in its answers.
    void SetBaseUrl(std::string url);
    std::string BaseUrl() const;
    std::size_t UserCount() const;

    // The login of a person who knows the user's password; none for a wrong one or an unknown user.
    std::optional<Grant> Login(Network network, const std::string& userId, const std::string& password);
    // The same without the password, for a process that holds the service itself.
    std::optional<Grant> Issue(Network network, const std::string& userId);
    // Whether `token` is a live access token of that user.
    bool Verify(Network network, const std::string& userId, const std::string& token) const;

    // Thread-safe: the answer to `method` ("GET", "POST") of `path` with `params`.
    Answer Handle(const std::string& method, const std::string& path, const Params& params);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace socialserver
