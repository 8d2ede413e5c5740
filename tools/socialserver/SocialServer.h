#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tools/socialserver/SocialNetwork.h"

namespace socialserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    // 0: any free port.
    int port = 0;
    // The seed and the pictures (see SocialNetwork::Options); the content's own when empty.
    std::filesystem::path seedFile{};
    std::filesystem::path avatarsDir{};
    std::int64_t tokenSeconds = 24 * 60 * 60;
    std::function<std::int64_t()> clock{};
};

// The social networks' stand-in served over HTTP on its own threads: "/vk/method/NAME", "/ok/fb.do",
// "/ok/oauth/token", "/fb/...", "/avatars/NETWORK/ID.png", "/login" and "/verify". A program runs it
// in-process, or the socialserver tool runs it for several programs.
class SocialServer {
public:
    // The most one request may send in all; the networks' calls are small forms.
    static constexpr std::size_t maxRequestBytes = 64 * 1024;

    explicit SocialServer(ServerOptions options = {});
    ~SocialServer();
    SocialServer(const SocialServer&) = delete;
    SocialServer& operator=(const SocialServer&) = delete;

    // False, with `error`, when the seed cannot be read or the address not listened on.
    bool Start(std::string& error);
    void Stop();
    int Port() const;
    // "http://HOST:PORT".
    std::string Url() const;
    SocialNetwork& Network();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The content's seed and pictures.
std::filesystem::path DefaultSeedFile();
std::filesystem::path DefaultAvatarsDir();

}  // namespace socialserver
