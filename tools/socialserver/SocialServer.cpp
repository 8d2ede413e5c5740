/*
 * Puts a SocialNetwork behind HTTP. Start loads the seed, registers one handler for every GET and
 * POST path, begins listening, and then tells the network the address it is reached at. Each
 * request is reduced to a method, a path and a parameter list, and the network's answer is copied
 * into the response. The handler works on State, so the destructor calls Stop before State is
 * released.
 */
#include "tools/socialserver/SocialServer.h"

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
    // Refers into `server`, which must stay declared above it because members are initialised in
    // declaration order.
    httplib::Server& http;
    int port = 0;

    void Serve(const httplib::Request& req, httplib::Response& res) {
        Params params;
        // A key sent twice stays two pairs, since httplib keeps parameters in a multimap.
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
    s.port = s.server.Serve(s.options.host, s.options.port, error);
    if (s.port <= 0)
        return false;
    // Url() reads `port`, so this has to follow the assignment above; with port 0 requested, the
    // real number is known only then.
    s.network.SetBaseUrl(Url());
    return true;
}

void SocialServer::Stop() {
    state_->server.Stop();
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
