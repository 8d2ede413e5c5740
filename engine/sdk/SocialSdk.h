#pragma once

#include <functional>
#include <string>

namespace engine::sdk {

// The social network's SDK as the game asks it about app links, headless: it answers as the program or a
// test configured it and counts the questions. It comes up initialised with no link, as on a device that
// was not started from one.
class SocialSdk {
public:
    SocialSdk() = delete;

    struct AppLinkResult {
        // The link that started the application; empty when there was none.
        std::string url;
    };
    using AppLinkCallback = std::function<void(const AppLinkResult&)>;

    static bool IsInitialized();
    // Answers the link that started the application; the answer comes at once.
    static void GetAppLink(const AppLinkCallback& callback);

    static void SetInitialized(bool initialized);
    static void SetAppLink(std::string url);
    static int AppLinkQuestions();
};

}  // namespace engine::sdk
