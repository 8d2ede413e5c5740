#pragma once

#include <functional>
#include <string>

namespace engine::sdk {

// Where the social networks' stand-in service answers: VK's REST endpoint, OK's REST endpoint and the
// Graph API all live under its one address. Empty until the program or a test names the service; the
// libraries' calls then fail as they do off the network.
class SocialHosts {
public:
    SocialHosts() = delete;

    static void SetService(std::string url);
    static const std::string& Service();
    // VK's REST endpoint base: a method's address is this followed by "method/" and the method's name.
    static std::string VkApi();
    // OK's REST address and its token endpoint.
    static std::string OkApi();
    static std::string OkToken();
    // The Graph API's base: a path is appended as it stands ("/me", "/UID/picture").
    static std::string Graph();
    // A network's web site ("mailru", "facebook"), where its pages for people are: this followed by a path.
    static std::string Site(const std::string& network);
};

// Runs `work` on the main thread `frames` frames from now (at least the next), as the libraries that
// answer on the main thread deliver their answers.
void AfterFrames(int frames, std::function<void()> work);

}  // namespace engine::sdk
