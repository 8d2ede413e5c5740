#include "tools/socialserver/SocialServer.h"

#include <chrono>
#include <thread>

#include <httplib.h>

#include "tools/gameserver/GuardedHttpServer.h"

namespace socialserver {

std::filesystem::path DefaultSeedFile() {
    return std::filesystem::path(DEEPREIGN_CONTENT_DIR) / "social" / "network.json";
}

std::filesystem::path DefaultAvatarsDir() {
    return std::filesystem::path(DEEPREIGN_CONTENT_DIR) / "social" / "avatars";
}

struct SocialServer::State {
    explicit State(ServerOptions o)
        : options(std::move(o)),
          server(gameserver::ConnectionLimits{}, maxRequestBytes, R"({"error":"busy"})"),
          http(server.Http()) {}

    ServerOptions options;
    SocialNetwork network;
    gameserver::GuardedHttpServer server;
    httplib::Server& http;
    std::thread thread;
    int port = 0;

    void Serve(const httplib::Request& req, httplib::Response& res) {
        Params params;
        for (const auto& [key, value] : req.params)
            params.emplace_back(key, value);
        const Answer answer = network.Handle(req.method, req.path, params);
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType);
    }
};

SocialServer::SocialServer(ServerOptions options) : state_(std::make_unique<State>(std::move(options))) {}

SocialServer::~SocialServer() {
    Stop();
}

bool SocialServer::Start(std::string& error) {
    State& s = *state_;
    SocialNetwork::Options load{
        .seedFile = s.options.seedFile.empty() ? DefaultSeedFile() : s.options.seedFile,
        .avatarsDir = s.options.avatarsDir.empty() ? DefaultAvatarsDir() : s.options.avatarsDir,
        .tokenSeconds = s.options.tokenSeconds,
        .clock = s.options.clock,
    };
    if (!s.network.Load(std::move(load), error))
        return false;
    const auto serve = [&s](const httplib::Request& req, httplib::Response& res) { s.Serve(req, res); };
    s.http.Get(".*", serve);
    s.http.Post(".*", serve);
    bool inUse = false;
    s.port = s.server.Bind(s.options.host, s.options.port, inUse);
    if (s.port <= 0) {
        error = inUse ? "port " + std::to_string(s.options.port) + " is in use"
                      : "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port);
        s.port = 0;
        return false;
    }
    s.network.SetBaseUrl(Url());
    s.thread = std::thread([&s] { s.http.listen_after_bind(); });
    // A stop before the accept loop runs would be lost; a loop that never runs is a failed start.
    for (int waited = 0; waited < 5'000 && !s.http.is_running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!s.http.is_running()) {
        error = "the accept loop on " + s.options.host + ":" + std::to_string(s.port) + " did not start";
        Stop();
        return false;
    }
    return true;
}

void SocialServer::Stop() {
    State& s = *state_;
    if (!s.thread.joinable())
        return;
    s.server.Stop();
    s.thread.join();
}

int SocialServer::Port() const {
    return state_->port;
}

std::string SocialServer::Url() const {
    const std::string& host = state_->options.host;
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(state_->port);
}

SocialNetwork& SocialServer::Network() {
    return state_->network;
}

}  // namespace socialserver
