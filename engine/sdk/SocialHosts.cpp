/*
 * Builds the networks' addresses from one service address held per client, and delays work by
 * frames through the engine's posted tasks. Every address is put together when asked for, so a
 * changed service takes effect on the next call.
 */
#include "engine/sdk/SocialHosts.h"

#include <utility>

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"

namespace engine::sdk {
namespace {

struct State {
    std::string service;
};

// A delay in frames stays within a few seconds of play, so no answer waits for ever.
constexpr int maxFrames = 600;

}  // namespace

void SocialHosts::SetService(std::string url) {
    // The paths added later begin with a slash, so "host//" is cut to "host" and "/vk/" then gives
    // "host/vk/".
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    Live<State>().service = std::move(url);
}

const std::string& SocialHosts::Service() {
    return Live<State>().service;
}

std::string SocialHosts::VkApi() {
    return Service() + "/vk/";
}

std::string SocialHosts::OkApi() {
    return Service() + "/ok/fb.do";
}

std::string SocialHosts::OkToken() {
    return Service() + "/ok/oauth/token";
}

std::string SocialHosts::Graph() {
    return Service() + "/fb";
}

std::string SocialHosts::Site(const std::string& network) {
    return Service() + "/site/" + network;
}

void AfterFrames(int frames, std::function<void()> work) {
    if (frames > maxFrames)
        frames = maxFrames;
    // Each posted task uses up one frame and posts the next: 3 posts 2, 2 posts 1, and 1 runs the
    // work. Zero and negative counts also run in the first task. The lambda is mutable so that the
    // work can be moved onward instead of copied.
    Engine::Current().Post([frames, work = std::move(work)]() mutable {
        if (frames <= 1)
            work();
        else
            AfterFrames(frames - 1, std::move(work));
    });
}

}  // namespace engine::sdk
