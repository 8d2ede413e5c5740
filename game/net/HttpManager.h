#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Delegate.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "game/core/debug/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/data/fwd.h"
#include "game/net/HttpServer.h"
#include "game/net/fwd.h"

namespace Http {

// Receives the answer of a request. Bound to an engine object it is skipped once the object is gone.
using ResponseCallback = engine::Delegate<void(Response&)>;
// Told whether the call succeeded, with its response; weak like ResponseCallback.
using ResultCallback = engine::Delegate<void(bool, Response&)>;

// The single client of the game server: makes the requests, numbers them, and sends each in a routine on
// its own object, so requests outlive the scenes that started them.
class Manager : public engine::Script, public engine::di::Injectable {
public:
    // This client's share of the statics below.
    struct State {
        std::string sessionToken;
        int requestNum = 0;
        WorldRegion region = WorldRegion::Europe;
        std::string protocol;
        std::string server;
        std::string photonPostfix;
        std::string authenticationKey;
        std::map<WorldRegion, std::string> regionAddresses;
    };
    static constexpr const char* signatureHeader = "X-SIGNATURE";
    // Where the signing key comes from unless the program names a key file.
    static constexpr const char* authKeyVariable = "DEEPREIGN_AUTH_KEY";
    // Pages of the server, opened in the browser with OpenURL.
    static constexpr const char* ROUTE_PROFILE = "/public/profile/";
    static constexpr const char* ROUTE_RESETPASSWORD = "/public/resetPassword/";
    static constexpr const char* ROUTE_SUPPORT = "/public/profile/feedback";

    // The games-centre session data of a web build; Android builds never have it.
    struct MailRuData {
        std::string UserID;
        std::string Token;
        std::string Currency;
    };

    static Manager* Instance() { return instance; }
    // The battle reporter on the manager's object; null without a live manager.
    static Http::BattleServer* BattleServer();

    // A request for the current server followed by `path` ("/shop/buyModule"); nothing is sent yet.
    static std::shared_ptr<Request> CreateRequest(std::string_view path);
    // Builds and sends the request and calls exactly one of the callbacks with its response, on the main
    // thread, in a later frame; an absent callback is logged instead. Without a live manager the request
    // fails at once.
    static void StartAsyncRequest(std::shared_ptr<Request> request, ResponseCallback successCallback = {},
                                  ResponseCallback failCallback = {});

    // Registers the player's account under the address; the password comes by mail.
    static void Register(const std::string& email, ResultCallback result);
    static void Login(const std::string& email, const std::string& password, ResultCallback result);
    static void RateThisGame(ResponseCallback successCallback = {}, ResponseCallback failCallback = {});
    static void RateThisGameCancel(ResponseCallback successCallback = {}, ResponseCallback failCallback = {});
    // The player keeps the given nickname for now.
    static void RejectNickName(ResultCallback result);
    // Takes the fuel reward for a friend's invite.
    static void FuelForInvite(ResultCallback result);
    // Fills the tank for the full refill's price; the answer's profile changes carry fuel and balance.
    static void BuyFullFuel(ResultCallback result);

    // Opens a page of the chosen server (a path such as ROUTE_SUPPORT) in the browser, logged in with the
    // session: the token goes into the address, and into the log only masked.
    static void OpenURL(const std::string& url);

    // Asks the server to change the player's nickname ("/player/changeNickName", field "nick"); exactly one
    // of the callbacks gets the response.
    static void ChangeNickName(const std::string& nick, ResponseCallback successCallback,
                               ResponseCallback failCallback);

    // Posts a record to the server's log, "/player/log": "location", "action", "timestamp" (the game clock)
    // and the pairs in order, an absent text sent empty and a pair with an absent key or value left out.
    // Nothing comes back; the outcome is only logged.
    static void ReportStats(
        const std::optional<std::string>& location, const std::optional<std::string>& action,
        const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>& query);
    // Reports a caught exception under the location "Exception" with its "Message".
    static void ReportException(const std::string& action, const std::exception& e);

    // Lower-case hex SHA-512 of the bytes, 128 characters.
    static std::string computeHash(std::string_view data);
    // The player's text for a server error code.
    static std::string LocalizeServerErrCode(Error err);

    static const std::string& SessionToken() { return sessionToken; }
    static void SetSessionToken(std::string token) { sessionToken = std::move(token); }
    // How many requests have been built in this process.
    static int RequestNum() { return requestNum; }
    // Counts one more built request and gives its number.
    static int NextRequestNum() { return ++requestNum; }

    // The game servers of every title, by the title's Interface value, each list in table order.
    static const std::map<Interface, std::vector<Http::Server>>& Servers();
    // The entries of the build's title that players choose from: every one but the debug entry that the
    // program gave an address.
    static std::vector<Http::Server> GetAvailableServers();
    static std::optional<Http::Server> GetServer(Interface iface, WorldRegion region);
    // Where the deployment serves a region ("http://127.0.0.1:8080"): the table holds no hosts, so an entry
    // has one only from the program.
    static void SetRegionAddress(WorldRegion region, const std::string& address);

    static WorldRegion Region() { return region; }
    // Chooses the build's title's entry for the region; a region the title has no entry for leaves no
    // address, and requests are then refused until a region with one is chosen.
    static void SetRegion(WorldRegion value);
    // Protocol, "://" and host of the chosen game server.
    static std::string CurrentServer() { return protocol + "://" + server; }
    static const std::string& Protocol() { return protocol; }
    static const std::string& Server() { return server; }
    static const std::string& PhotonPostfix() { return photonPostfix; }
    // Points the chosen entry at an address of the program's own ("http://127.0.0.1:8080"), such as a
    // stand-in server's; the region and its suffix stay.
    static void SetCurrentServer(const std::string& address);

    // The key set by the program, else the one in the environment; none when neither is set.
    static std::optional<std::string> AuthenticationKey();
    static void SetAuthenticationKey(std::string key) { authenticationKey = std::move(key); }
    // Takes the file's text without the line break that ends it. False, with an error line, when the file
    // cannot be read or holds no key.
    static bool SetAuthenticationKeyFromFile(const std::string& path);

    // Where the social layer and the analytics connect: the analytics' user data refreshed after a reply's
    // profile changes; the player's id in the platform game service while signed in; the linked social
    // network's authentication fields; the games-centre session data.
    static inline core::Hook<void()> refreshAnalyticsUser{"Http::Manager::refreshAnalyticsUser"};
    static inline core::Hook<std::optional<std::string>()> platformGameServiceUserId{
        "Http::Manager::platformGameServiceUserId"};
    static inline core::Hook<std::vector<std::pair<std::string, std::string>>()> socialAuthParams{
        "Http::Manager::socialAuthParams"};
    static inline core::Hook<std::optional<MailRuData>()> mailRuData{"Http::Manager::mailRuData"};

    // The "http" channel the manager was given; before that, a channel of its own at the standard level.
    static const HV::ILogger& Logger();

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    // Forgets the token, the count, the server, the key set by the program and every hook.
    static void ResetForTests();

private:
    // Sends the request with one callback told which way it went.
    static void StartWithResult(std::shared_ptr<Request> request, ResultCallback result);

    static constexpr core::InstanceSlot<Manager> instance{};
    static constexpr auto sessionToken = engine::LiveField{&State::sessionToken};
    static constexpr auto requestNum = engine::LiveField{&State::requestNum};
    static constexpr auto region = engine::LiveField{&State::region};
    static constexpr auto protocol = engine::LiveField{&State::protocol};
    static constexpr auto server = engine::LiveField{&State::server};
    static constexpr auto photonPostfix = engine::LiveField{&State::photonPostfix};
    static constexpr auto authenticationKey = engine::LiveField{&State::authenticationKey};
    static constexpr auto regionAddresses = engine::LiveField{&State::regionAddresses};

    const HV::ILogger* m_logger = nullptr;
    engine::Ref<Http::BattleServer> m_battleServer;
};

}  // namespace Http
