/*
 * Answers app-link questions from a small state kept per client and counts them. The callback runs
 * inside GetAppLink, so the link has to be set before the question is asked.
 */
#include "engine/sdk/SocialSdk.h"

#include <utility>

#include "engine/base/ClientState.h"

namespace engine::sdk {
namespace {

struct State {
    bool initialized = true;
    std::string appLink;
    int appLinkQuestions = 0;
};

State& Sdk() {
    return Live<State>();
}

}  // namespace

bool SocialSdk::IsInitialized() {
    return Sdk().initialized;
}

void SocialSdk::GetAppLink(const AppLinkCallback& callback) {
    ++Sdk().appLinkQuestions;
    // The link is copied first, so a callback that sets a new one does not change the answer it is
    // reading. A question without a callback is still counted.
    const AppLinkResult result{Sdk().appLink};
    if (callback)
        callback(result);
}

void SocialSdk::SetInitialized(bool initialized) {
    Sdk().initialized = initialized;
}

void SocialSdk::SetAppLink(std::string url) {
    Sdk().appLink = std::move(url);
}

int SocialSdk::AppLinkQuestions() {
    return Sdk().appLinkQuestions;
}

}  // namespace engine::sdk
