#include "tools/gameserver/GameServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ProfileStore.h"
#include "tools/gameserver/Signature.h"

namespace gameserver {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t clientClockOffset = 31'536'000;
constexpr size_t receivedKept = 100;
constexpr size_t maxBodyBytes = 4 * 1024 * 1024;

// The codes this server sends.
constexpr int invalidParameters = 1000;
constexpr int internalServerError = 1002;
constexpr int deploying = 1503;
constexpr int playerBanned = 4000;

// What the client's start-up requires of the options: every section it cannot do without.
Json MinimalOptions() {
    return Json{
        {"GameData", Json::object()},
        {"SocialSettings", Json::object()},
        {"BotSettings", Json::object()},
        {"TanksData", Json::object()},
        {"MatchmakerSettings", Json{{"rules", Json::array()}}},
        {"TournamentAwards", Json::object()},
        {"Chat", Json::object()},
        {"ProfileInfo", Json::object()},
        {"Maps", Json::array()},
        {"ClanSettings", Json::object()},
        {"DonateCatalog", Json::array()},
    };
}

std::string_view ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

std::optional<std::int64_t> ParseInt64(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Bounds the parser's recursion: a request is outside input.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

Json ParseObject(const std::string& text) {
    if (!NestingWithin(text, 64))
        return nullptr;
    return Json::parse(text, nullptr, false);
}

// The fields of a url-encoded form, in their order.
class FormFields {
public:
    explicit FormFields(const std::string& body) {
        std::size_t start = 0;
        while (start <= body.size()) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos)
                end = body.size();
            const std::string pair = body.substr(start, end - start);
            if (!pair.empty()) {
                const std::size_t equals = pair.find('=');
                fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                                    equals == std::string::npos
                                        ? std::string()
                                        : httplib::detail::decode_url(pair.substr(equals + 1), true));
            }
            start = end + 1;
        }
    }
    // The first value of that name; empty when there is none.
    std::string Get(std::string_view name) const {
        for (const auto& [fieldName, value] : fields) {
            if (fieldName == name)
                return value;
        }
        return {};
    }

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

Json Refusal(int code) {
    return Json{{"status", 0}, {"error", code}};
}

}  // namespace

struct GameServer::State {
    ServerOptions options;
    httplib::Server http;
    std::thread thread;
    int port = 0;
    bool started = false;

    mutable std::mutex mutex;
    ProfileStore store;
    Json optionsDocument;
    Fault fault;
    std::vector<Json> pendingChanges;
    std::vector<ReceivedRequest> received;
    std::mt19937_64 random{std::random_device{}()};

    explicit State(ServerOptions o)
        : options(std::move(o)), store(options.dataDir / GameServer::profilesFileName) {}

    void Log(const std::string& line) const {
        if (options.log)
            options.log(line);
    }
    std::int64_t UnixNow() const {
        if (options.clock)
            return options.clock();
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    std::string RandomId() {
        static constexpr char hex[] = "0123456789abcdef";
        std::string id;
        for (int i = 0; i < 2; ++i) {
            std::uint64_t bits = random();
            for (int digit = 0; digit < 16; ++digit, bits >>= 4)
                id += hex[bits & 0x0F];
        }
        return id;
    }

    void Translations(const httplib::Request& req, httplib::Response& res) const {
        const std::filesystem::path file = options.optionsFile.parent_path() / "translations" /
                                           req.matches[1].str() /
                                           ("client." + req.matches[2].str() + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            res.status = 404;
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        res.set_content(text.str(), "application/json");
    }

    bool LoadOptions(std::string& error) {
        std::ifstream in(options.optionsFile, std::ios::binary);
        if (!in) {
            Log("no options document at " + options.optionsFile.string() +
                "; answering /options/load with a minimal one");
            optionsDocument = MinimalOptions();
            return true;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            optionsDocument = Json::parse(text.str());
        } catch (const Json::exception& e) {
            error = options.optionsFile.string() + " is not JSON: " + e.what();
            return false;
        }
        if (!optionsDocument.is_object()) {
            error = options.optionsFile.string() + " is not a JSON object";
            return false;
        }
        return true;
    }

    void Send(httplib::Response& res, int status, const std::string& body,
              const std::string& requestSignature, bool signIt = true, bool spoil = false) const {
        res.status = status;
        res.set_header("STATUS",
                       "HTTP/1.1 " + std::to_string(status) + " " + std::string(ReasonPhrase(status)));
        if (signIt) {
            std::string signature = Sha512Hex(options.authKey + requestSignature + body);
            if (spoil)
                signature.back() = signature.back() == '0' ? '1' : '0';
            res.set_header("X-SIGNATURE", signature);
        }
        res.set_content(body, "application/json; charset=utf-8");
    }

    void Play(const Fault& played, httplib::Response& res, const std::string& requestSignature) const {
        using Kind = Fault::Kind;
        switch (played.kind) {
            case Kind::CutTransport:
                res.status = 200;
                res.set_content_provider(64, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            case Kind::BadGateway:
                Send(res, 502, "Bad Gateway", requestSignature);
                return;
            case Kind::Unavailable:
                Send(res, 503, Refusal(deploying).dump(), requestSignature);
                return;
            case Kind::UnavailableWithMessage: {
                Json body = Refusal(deploying);
                body["message"] = "The server is being updated. Please come back in a few minutes.";
                Send(res, 503, body.dump(), requestSignature);
                return;
            }
            case Kind::NoSignature:
                Send(res, 200, Json{{"status", 1}}.dump(), requestSignature, false);
                return;
            case Kind::WrongSignature:
                Send(res, 200, Json{{"status", 1}}.dump(), requestSignature, true, true);
                return;
            case Kind::NotJson:
                Send(res, 200, "Internal error", requestSignature);
                return;
            case Kind::Refuse:
                Send(res, 200, Refusal(played.errorCode).dump(), requestSignature);
                return;
            case Kind::Banned: {
                Json body = Refusal(playerBanned);
                body["banned"] = true;
                Send(res, 200, body.dump(), requestSignature);
                return;
            }
            case Kind::Body:
                Send(res, 200, played.body, requestSignature);
                return;
            case Kind::None:
                return;
        }
    }

    // The fault to play for this request, counting it down.
    std::optional<Fault> TakeFault() {
        if (fault.kind == Fault::Kind::None || fault.times == 0)
            return std::nullopt;
        Fault played = fault;
        if (fault.times > 0 && --fault.times == 0)
            fault = Fault{};
        return played;
    }

    using Route = Json (State::*)(const FormFields& form, const std::string& device);

    // The library reads form bodies only up to a few kilobytes; profiles are longer, so the body is read
    // here.
    void Handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                Route route) {
        std::string body;
        reader([&body](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
        std::lock_guard lock(mutex);
        const std::string signature = req.get_header_value("X-SIGNATURE");
        const bool signatureValid = ConstantTimeEquals(signature, Sha512Hex(options.authKey + body));
        if (received.size() == receivedKept)
            received.erase(received.begin());
        received.push_back({req.path, body, signature, signatureValid});

        if (std::optional<Fault> played = TakeFault()) {
            Play(*played, res, signature);
            return;
        }
        if (!signatureValid) {
            Log("refused " + req.path + ": the request signature does not match its body");
            Send(res, 200, Refusal(invalidParameters).dump(), signature);
            return;
        }
        if (!route) {
            Send(res, 404, Refusal(invalidParameters).dump(), signature);
            return;
        }

        const FormFields form(body);
        std::string device = form.Get("device");
        const bool newDevice = device.empty();
        if (newDevice)
            device = RandomId();
        std::string error;
        if (!store.Ensure(device, UnixNow() - clientClockOffset, error)) {
            Log("refused " + req.path + ": " + error);
            Send(res, 200, Refusal(internalServerError).dump(), signature);
            return;
        }
        Json reply = (this->*route)(form, device);
        if (reply.value("status", 0) != 0) {
            if (newDevice)
                reply["device"] = device;
            if (!pendingChanges.empty()) {
                reply["profileChanges"] = std::move(pendingChanges.front());
                pendingChanges.erase(pendingChanges.begin());
            }
        }
        Send(res, 200, reply.dump(), signature);
    }

    Json OptionsLoad(const FormFields&, const std::string& device) {
        return Json{
            {"status", 1},
            {"version", Json{{"version", "0"}, {"important", 0}, {"market", ""}}},
            {"time", UnixNow()},
            {"location", Json{{"country_code", "DE"}}},
            {"playerId", store.PlayerId(device)},
            {"playerPrivilege", 0},
            {"token", RandomId()},
            {"options", optionsDocument},
        };
    }

    // The client's copy is stale when it was stamped before the server's; then the server's profile goes
    // back, otherwise the client's document is taken.
    Json PlayerSave(const FormFields& form, const std::string& device) {
        std::optional<std::int64_t> timestamp = ParseInt64(form.Get("timestamp"));
        std::optional<std::int64_t> lastTimestamp = ParseInt64(form.Get("lastTimestamp"));
        Json document = ParseObject(form.Get("data"));
        if (!timestamp || !lastTimestamp || !document.is_object()) {
            Log("refused /player/save: \"data\", \"timestamp\" or \"lastTimestamp\" is unreadable");
            return Refusal(invalidParameters);
        }
        if (*lastTimestamp < store.Timestamp(device))
            return Json{{"status", 1}, {"profile", store.Envelope(device)}};
        std::string error;
        if (!store.Take(device, document, *timestamp, error)) {
            Log("refused /player/save: " + error);
            return Refusal(internalServerError);
        }
        return Json{{"status", 1}};
    }
};

GameServer::GameServer(ServerOptions options) : state_(std::make_unique<State>(std::move(options))) {}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(std::string& error) {
    State& s = *state_;
    if (s.started) {
        error = "a server starts once";
        return false;
    }
    s.started = true;
    if (s.options.authKey.empty()) {
        error = "no signing key";
        return false;
    }
    if (!s.store.Load(error) || !s.LoadOptions(error))
        return false;

    auto route = [&s](State::Route handler) {
        return [&s, handler](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) { s.Handle(req, res, reader, handler); };
    };
    s.http.set_payload_max_length(maxBodyBytes);
    // One request per connection: a stop would otherwise wait for idle connections to time out.
    s.http.set_keep_alive_max_count(1);
    s.http.Post("/options/load", route(&State::OptionsLoad));
    s.http.Post("/player/save", route(&State::PlayerSave));
    s.http.Post(".*", route(nullptr));
    // Plain GETs, unsigned both ways: the client fetches these as static files. The pattern admits no
    // separators or dots of its own, so a request cannot reach outside the folder.
    s.http.Get(R"(/translations/([0-9A-Za-z_-]{1,64})/client\.([a-z]{0,8})\.json)",
               [&s](const httplib::Request& req, httplib::Response& res) { s.Translations(req, res); });

    s.port = s.options.port == 0
                 ? s.http.bind_to_any_port(s.options.host)
                 : (s.http.bind_to_port(s.options.host, s.options.port) ? s.options.port : -1);
    if (s.port <= 0) {
        error = "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port);
        s.port = 0;
        return false;
    }
    s.thread = std::thread([&s] { s.http.listen_after_bind(); });
    // A stop that comes before the accept loop runs would be lost, and the loop would never end.
    while (!s.http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void GameServer::Stop() {
    State& s = *state_;
    if (!s.thread.joinable())
        return;
    s.http.stop();
    s.thread.join();
}

int GameServer::Port() const {
    return state_->port;
}

std::string GameServer::Url() const {
    return "http://" + state_->options.host + ":" + std::to_string(state_->port);
}

void GameServer::SetFault(Fault fault) {
    std::lock_guard lock(state_->mutex);
    state_->fault = std::move(fault);
}

void GameServer::ClearFault() {
    SetFault(Fault{});
}

bool GameServer::PushProfileChanges(const std::string& json) {
    Json changes = ParseObject(json);
    if (!changes.is_object())
        return false;
    std::lock_guard lock(state_->mutex);
    state_->pendingChanges.push_back(std::move(changes));
    return true;
}

std::vector<ReceivedRequest> GameServer::Received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

}  // namespace gameserver
