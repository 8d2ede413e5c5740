#include "tools/gameserver/GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonTreeBuilder.h"
#include "engine/base/Utf8.h"
#include "tools/gameserver/AccountStore.h"
#include "tools/gameserver/AddressShares.h"
#include "tools/gameserver/SupportDesk.h"
#include "tools/gameserver/Avatars.h"
#include "tools/gameserver/Awards.h"
#include "tools/gameserver/BankShop.h"
#include "tools/gameserver/Broadcasts.h"
#include "tools/gameserver/BundleStore.h"
#include "tools/gameserver/CamoShop.h"
#include "tools/gameserver/ChatModeration.h"
#include "tools/gameserver/ChatRooms.h"
#include "tools/gameserver/ConsumableKitShop.h"
#include "tools/gameserver/ConsumableShop.h"
#include "tools/gameserver/CrewShop.h"
#include "tools/gameserver/DailyTasks.h"
#include "tools/gameserver/Database.h"
#include "tools/gameserver/DecorationShop.h"
#include "tools/gameserver/FlashSale.h"
#include "tools/gameserver/FortuneWheel.h"
#include "tools/gameserver/FuelStation.h"
#include "tools/gameserver/GameOffers.h"
#include "tools/gameserver/KitCredit.h"
#include "tools/gameserver/Leaderboards.h"
#include "tools/gameserver/ModuleShop.h"
#include "tools/gameserver/Numbers.h"
#include "tools/gameserver/OptionsPatch.h"
#include "tools/gameserver/PlatoonStore.h"
#include "tools/gameserver/PlayerInfo.h"
#include "tools/gameserver/PlayerLocation.h"
#include "tools/gameserver/ProfileStore.h"
#include "tools/gameserver/RateLimit.h"
#include "tools/gameserver/Sessions.h"
#include "tools/gameserver/SharedPictures.h"
#include "tools/gameserver/ShopRules.h"
#include "tools/gameserver/Signature.h"
#include "tools/gameserver/SignedForm.h"
#include "tools/gameserver/SocialRequests.h"
#include "tools/gameserver/StoredFile.h"
#include "tools/gameserver/TankShop.h"
#include "tools/gameserver/WallUploads.h"
#include "tools/gameserver/WeeklyTournament.h"

namespace gameserver {
namespace {

using Json = nlohmann::ordered_json;

using shop::clientClockOffset;
constexpr size_t receivedKept = 100;
constexpr size_t maxBodyBytes = 4 * 1024 * 1024;
// Room for the request line, the headers and a chunked body's framing.
constexpr size_t maxRequestBytes = maxBodyBytes + 64 * 1024;
constexpr size_t maxDeviceIdBytes = 64;
constexpr size_t sessionsKept = 10'000;
constexpr size_t mailsKept = 10'000;
constexpr std::chrono::seconds newPlayerInterval{3};
// All addresses together make new players far faster than one may.
constexpr int newPlayersAtOnceInAll = 1000;
constexpr std::chrono::milliseconds newPlayerIntervalInAll{50};
// The addresses whose new players are counted at once.
constexpr std::size_t signUpAddressesKept = 100'000;
constexpr size_t reportsKept = 100;
constexpr size_t reportPairsAllowed = 32;
constexpr size_t reportNameBytes = 64;
constexpr size_t reportTimestampBytes = 32;
// The client keeps balances as 32-bit counts.
// What the server gives and a save may not change: balances, experience, the ships with their modules and
// the purchases and the game offers' states, which decide an award, the leagues, and the ads settings, which
// decide a video's reward. A save's own values of these are checked against the server's and not taken.
constexpr std::array<const char*, 27> serverMembers{
    "Gold",
    "Silver",
    "Experience",
    "Tanks",
    "CurrentTank",
    "Crews",
    "VipExpiration",
    "IsPlayerVip",
    "FlashSale",
    "FlashSalesOffered",
    "HalvoOffers",
    "Consumables",
    "WheelOfFortune",
    "WheelOfFortuneDay",
    "DailyBattleBonus",
    "DailyBattleBonusDate",
    "NextDayServerTime",
    "LastLevelUpAward",
    "DailyTasks",
    "League",
    "LastLeague",
    "GoldKitAwardIsObtained",
    "GoldKitAwardVal",
    "KitsAwards",
    "KitPayouts",
    "ClanInfo",
    "Ads",
};

// The codes this server sends.
constexpr int invalidParameters = 1000;
constexpr int internalServerError = 1002;
constexpr int invalidFeedbackMessage = 1004;
constexpr int deploying = 1503;
constexpr int invalidNickname = 1001;
constexpr int shopNotEnoughMoney = 3000;
constexpr int playerBanned = 4000;
constexpr int unknownToken = 4001;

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
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

std::optional<std::int64_t> ParseInt64(const std::string& text) {
    return ParseWhole(text);
}

Json ParseObject(const std::string& text) {
    if (!NestingWithin(text, 64))
        return nullptr;
    return engine::ParseTree(text);
}

// The seats a battle's bots take names for, each with the country its flag shows.
constexpr std::array<std::pair<const char*, const char*>, 4> botSeats{
    {{"Marlin", "DE"}, {"Skipjack", "FR"}, {"Barracuda", "IT"}, {"Wahoo", "ES"}}};

// The bots' names of the battle start reply. A title whose translations name its bots (a tank, a beast)
// numbers them as its client numbers its own; the naval title keeps its fish.
Json BotNamesFor(const Json& optionsDocument, const std::filesystem::path& translations) {
    std::string word;
    const auto localization = optionsDocument.find("ClientLocalization");
    if (localization != optionsDocument.end() && localization->is_object()) {
        const auto current = localization->find("current");
        // A stamp is a folder's name, never a path.
        const auto isStamp = [](const std::string& text) {
            return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
            });
        };
        if (current != localization->end() && current->is_string() && isStamp(current->get<std::string>())) {
            std::ifstream in(translations / current->get<std::string>() / "client.en.json", std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const Json texts = in ? ParseObject(text.str()) : Json();
            const auto name = texts.is_object() ? texts.find("tutorialBotName") : texts.end();
            if (name != texts.end() && name->is_string())
                word = name->get<std::string>();
        }
    }
    Json names = Json::array();
    for (std::size_t seat = 0; seat < botSeats.size(); ++seat) {
        const auto& [fish, country] = botSeats[seat];
        names.push_back(
            Json{{"name", word.empty() ? std::string(fish) : word + " " + std::to_string(seat + 1)},
                 {"countryCode", country}});
    }
    return names;
}

// Printable ASCII, so that it can be stored and logged as it is.
bool IsDeviceId(std::string_view device) {
    return device.size() <= maxDeviceIdBytes &&
           std::all_of(device.begin(), device.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Outside input goes into log lines: a line break or a terminal control in it must not pass as the server's
// own. Every byte outside printable ASCII is escaped, so no encoding can smuggle one in.
std::string EscapeControls(std::string_view line) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(line.size());
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7F) {
            escaped += "\\x";
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::uint64_t> ParseLength(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Empty when the form has no field of that name.
const std::string& Field(const SignedForm& form, std::string_view name) {
    static const std::string none;
    const std::string* value = form.Find(name);
    return value ? *value : none;
}

// A location, an action or a pair's name of a report: a short word of letters, digits and ". _ -".
bool IsReportName(std::string_view name) {
    return !name.empty() && name.size() <= reportNameBytes &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
           });
}

bool IsDecimalNumber(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && text.size() <= reportTimestampBytes && error == std::errc() &&
           end == text.data() + text.size() && std::isfinite(value);
}

// An address a mail can go to: printable ASCII without spaces, one "@" after a name and before a dotted host.
bool IsEmail(std::string_view email) {
    constexpr std::size_t maxEmailBytes = 254;
    const std::size_t at = email.find('@');
    if (email.size() > maxEmailBytes || at == 0 || at == std::string_view::npos ||
        email.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view host = email.substr(at + 1);
    const std::size_t dot = host.find('.');
    return dot != 0 && dot != std::string_view::npos && host.back() != '.' &&
           std::all_of(email.begin(), email.end(), [](char c) { return c > 0x20 && c <= 0x7E; });
}

Json Refusal(int code) {
    return Json{{"status", 0}, {"error", code}};
}

// The client cuts a nickname to 14 characters; one of 1 to 14 characters of valid UTF-8 without control
// characters is taken.
bool IsValidNickname(const std::string& nick) {
    constexpr std::size_t maxCharacters = 14;
    const std::optional<std::size_t> characters = engine::PrintableCharacterCount(nick);
    return characters && *characters >= 1 && *characters <= maxCharacters;
}

// A whole amount from a number or a decimal text; none otherwise.
std::optional<std::int64_t> Amount(const Json& value) {
    return WholeNumber(value);
}

}  // namespace

enum class ChatRoomKind { Country = 0, Clan = 1, Friend = 2 };
constexpr int chatMessagesAtOnce = 3;
constexpr std::size_t chatSendersKept = 10000;

struct GameServer::State {
    using Handler = Json (State::*)(const SignedForm& form, const std::string& device);
    struct Route {
        // Null for a path that is not served.
        Handler handler = nullptr;
        // The options load opens sessions: a token it does not know is one kept from an earlier run of the
        // server, which the new session replaces.
        bool opensSession = false;
    };

    ServerOptions options;
    GuardedHttpServer server;
    // Where the client sends a player to rate or update the game.
    static constexpr const char* storePage = "market://details?id=com.deepreign.game";
    // The path of the request being handled, under the lock.
    std::string requestPath;
    httplib::Server& http;
    int port = 0;
    bool started = false;

    mutable std::mutex mutex;
    Database database;
    ProfileStore store{database};
    Json optionsDocument;
    Json botNames;
    Fault fault;
    std::vector<Json> pendingChanges;
    std::vector<ReceivedRequest> received;
    std::vector<PlayerReport> reports;
    BattleStore battles{database};
    AccountStore accounts{database};
    SocialTokenCheck socialTokens{options.verifySocialToken};
    Leaderboards boards{database};
    SocialRequests social{database};
    ChatModeration moderation{database};
    ChatRooms chat{database};
    // A player's chat messages beyond a few a second are refused.
    KeyedRateLimit chatFlood{chatMessagesAtOnce, std::chrono::seconds(1), chatSendersKept};
    PlatoonStore platoons{database};
    // The own platoons last answered to each device, so that a save carries them only when they changed.
    std::map<std::string, Json> platoonsAnswered;
    Broadcasts broadcasts;
    SharedPictures sharedPictures{options.dataDir, options.shareHost};
    WeeklyTournament tournament{database, boards};
    bank_shop::Transactions storeTransactions{database};
    // The passwords mailed since the start, by address: the stand-in of the mail itself.
    std::map<std::string, std::string> mailbox;
    const std::string unknownPasswordHash = UnmatchedPasswordHash();
    Sessions sessions{sessionsKept};
    AddressShares shares{database, options.addressShare};
    SupportDesk support{database};
    KeyedRateLimit newPlayersOfAddress{GameServer::newPlayersAtOnce, newPlayerInterval, signUpAddressesKept};
    RateLimit newPlayers{newPlayersAtOnceInAll, newPlayerIntervalInAll};
    std::mt19937_64 random{std::random_device{}()};
    std::mt19937_64 wheelRandom{options.wheelSeed.value_or(std::random_device{}())};
    std::string issuer;

    explicit State(ServerOptions o)
        : options(std::move(o)),
          server(options.limits, maxRequestBytes, Refusal(internalServerError).dump()),
          http(server.Http()) {}

    void Log(const std::string& line) const {
        if (options.log)
            options.log(EscapeControls(line));
    }
    std::int64_t UnixNow() const {
        if (options.clock)
            return options.clock() + options.clockAhead;
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count() +
               options.clockAhead;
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

    // The database, beside the files an earlier server kept its players and accounts in, which it takes
    // once.
    bool OpenStore(std::string& error) {
        std::error_code failure;
        std::filesystem::create_directories(options.dataDir, failure);
        if (failure) {
            error = "cannot make " + options.dataDir.string() + ": " + failure.message();
            return false;
        }
        return database.Open(options.dataDir / GameServer::databaseFileName, options.maxStoreBytes, error) &&
               store.Prepare(error) && accounts.Prepare(error) && battles.Prepare(error) &&
               shares.Prepare(error) && support.Prepare(error) && storeTransactions.Prepare(error) && boards.Prepare(error) &&
               social.Prepare(error) && moderation.Prepare(error) && chat.Prepare(error) &&
               platoons.Prepare(error) && tournament.Prepare(error) && store.Issuer(random(), issuer, error) &&
               store.Import(options.dataDir / GameServer::profilesFileName, error) &&
               accounts.Import(options.dataDir / GameServer::accountsFileName, error);
    }

    // The members of a start file laid over `members`; a missing file adds none.
    bool TakeStartMembers(const std::filesystem::path& file, Json& members, std::string& error) {
        std::optional<std::string> text;
        if (!ReadStoredFile(file, GameServer::maxStartProfileBytes, ProfileStore::maxDepth, text, error))
            return false;
        if (!text)
            return true;
        const Json read = Json::parse(*text, nullptr, false);
        if (!read.is_object()) {
            error = file.string() + " is not a JSON object";
            return false;
        }
        for (const auto& [key, value] : read.items())
            members[key] = value;
        Log("new players start with the members of " + file.string());
        return true;
    }

    bool LoadStartProfile(std::string& error) {
        Json members = Json::object();
        if (!options.optionsFile.empty() &&
            !TakeStartMembers(options.optionsFile.parent_path() / GameServer::newPlayerFileName, members,
                              error))
            return false;
        if (!TakeStartMembers(options.dataDir / GameServer::startProfileFileName, members, error))
            return false;
        store.SetStartMembers(members);
        return true;
    }

    // The board-only players and clans beside the options; none without the file.
    bool LoadBoardSeed(std::string& error) {
        if (options.optionsFile.empty())
            return true;
        const std::filesystem::path file = options.optionsFile.parent_path() / GameServer::boardSeedFileName;
        std::optional<std::string> text;
        if (!ReadStoredFile(file, Leaderboards::maxSeedBytes, ProfileStore::maxDepth, text, error))
            return false;
        if (!text)
            return true;
        if (!boards.Seed(Json::parse(*text, nullptr, false), error)) {
            error = file.string() + ": " + error;
            return false;
        }
        Log("the boards hold " + std::to_string(boards.SeededPlayers()) + " players of " + file.string());
        return true;
    }

    bool LoadOptions(std::string& error) {
        std::ifstream in(options.optionsFile, std::ios::binary);
        std::string text;
        if (in) {
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
        } else {
            Log("no options document at " + options.optionsFile.string() +
                "; answering /options/load with a minimal one");
            text = MinimalOptions().dump();
        }
        if (!options.optionsPatch.empty()) {
            if (!PatchOptions(text, options.optionsPatch, error))
                return false;
            Log("the options are patched with " + options.optionsPatch.string());
        }
        // The library's parse again for its message when the text is malformed.
        optionsDocument = engine::ParseTree(text);
        if (optionsDocument.is_discarded()) {
            try {
                optionsDocument = Json::parse(text);
            } catch (const Json::exception& e) {
                error = options.optionsFile.string() + " is not JSON: " + e.what();
                return false;
            }
        }
        if (!optionsDocument.is_object()) {
            error = options.optionsFile.string() + " is not a JSON object";
            return false;
        }
        battles.SetIncome(BattleIncome::From(optionsDocument));
        botNames = BotNamesFor(optionsDocument, options.optionsFile.parent_path() / "translations");
        return true;
    }

    static void SendUnsigned(httplib::Response& res, int status, const std::string& body) {
        res.status = status;
        res.set_header("STATUS",
                       "HTTP/1.1 " + std::to_string(status) + " " + std::string(ReasonPhrase(status)));
        res.set_content(body, "application/json; charset=utf-8");
    }

    // Signed for the request whose signature was checked: the client verifies the key, its own signature
    // and the body.
    void SendSigned(httplib::Response& res, int status, const std::string& body,
                    const std::string& requestSignature, bool spoil = false) const {
        SendUnsigned(res, status, body);
        std::string signature = Sha512Hex(options.authKey + requestSignature + body);
        if (spoil)
            signature.back() = signature.back() == '0' ? '1' : '0';
        res.set_header("X-SIGNATURE", signature);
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
                SendSigned(res, 502, "Bad Gateway", requestSignature);
                return;
            case Kind::Unavailable:
                SendSigned(res, 503, Refusal(deploying).dump(), requestSignature);
                return;
            case Kind::Busy:
                SendSigned(res, 503, Refusal(internalServerError).dump(), requestSignature);
                res.set_header("Retry-After", "1");
                return;
            case Kind::UnavailableWithMessage: {
                Json body = Refusal(deploying);
                body["message"] = "The server is being updated. Please come back in a few minutes.";
                SendSigned(res, 503, body.dump(), requestSignature);
                return;
            }
            case Kind::NoSignature:
                SendUnsigned(res, 200, Json{{"status", 1}}.dump());
                return;
            case Kind::WrongSignature:
                SendSigned(res, 200, Json{{"status", 1}}.dump(), requestSignature, true);
                return;
            case Kind::NotJson:
                SendSigned(res, 200, "Internal error", requestSignature);
                return;
            case Kind::Refuse:
                SendSigned(res, 200, Refusal(played.errorCode).dump(), requestSignature);
                return;
            case Kind::Banned: {
                Json body = Refusal(playerBanned);
                body["banned"] = true;
                SendSigned(res, 200, body.dump(), requestSignature);
                return;
            }
            case Kind::Body:
                SendSigned(res, 200, played.body, requestSignature);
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

    // Bodies are read by the form routes alone, and only up to the limit: a body anywhere else, or one
    // announced larger, is answered before a byte of it is read.
    bool Admit(const httplib::Request& req, httplib::Response& res) const {
        std::optional<std::uint64_t> length;
        if (req.has_header("Content-Length")) {
            length = ParseLength(req.get_header_value("Content-Length"));
            if (!length) {
                SendUnsigned(res, 400, Refusal(invalidParameters).dump());
                return false;
            }
        }
        if (req.method != "POST" && (req.has_header("Transfer-Encoding") || length.value_or(0) != 0)) {
            SendUnsigned(res, 400, Refusal(invalidParameters).dump());
            return false;
        }
        if (length.value_or(0) > maxBodyBytes) {
            Log("refused " + req.path + ": a body of " + std::to_string(*length) + " bytes");
            SendUnsigned(res, 413, Refusal(invalidParameters).dump());
            return false;
        }
        return true;
    }

    // The body up to the limit; null, with the answer given, when it is larger or does not arrive whole.
    std::optional<std::string> ReadBody(const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& reader) const {
        std::string body;
        bool tooLarge = false;
        const bool whole = reader([&body, &tooLarge](const char* data, size_t length) {
            if (length > maxBodyBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge) {
            Log("refused " + req.path + ": a body of more than " + std::to_string(maxBodyBytes) + " bytes");
            SendUnsigned(res, 413, Refusal(invalidParameters).dump());
            return std::nullopt;
        }
        if (!whole) {
            SendUnsigned(res, 400, Refusal(invalidParameters).dump());
            return std::nullopt;
        }
        return body;
    }

    void Remember(const std::string& path, const std::string& body, const std::string& signature,
                  bool signatureValid) {
        if (received.size() == receivedKept)
            received.erase(received.begin());
        received.push_back({path, body.substr(0, ReceivedRequest::bodyKept), signature, signatureValid});
    }

    // The code to refuse the request with when its token does not admit it: a token remembers the highest
    // request number it has carried, so a request sent again, or one older than the last, is refused.
    std::optional<int> SessionRefusal(const std::string& path, const SignedForm& form, const Route& route) {
        const std::string* token = form.Find("token");
        if (!token)
            return std::nullopt;
        switch (sessions.See(*token, form.requestNum)) {
            case Sessions::Verdict::Fresh:
                return std::nullopt;
            case Sessions::Verdict::Replayed:
                Log("refused " + path + ": request number " + std::to_string(form.requestNum) +
                    " is not above the last of its session");
                return invalidParameters;
            case Sessions::Verdict::Unknown:
                if (route.opensSession)
                    return std::nullopt;
                Log("refused " + path + ": its token was not issued by this server");
                return unknownToken;
        }
        return std::nullopt;
    }

    // The request's device, given a player when it has none yet; null, with the refusal's code, when the
    // id cannot be taken or the player cannot be made, and with how long to wait when the server is busy.
    std::optional<std::string> DeviceOf(const std::string& path, const SignedForm& form,
                                        const std::string& address, int& refusal,
                                        std::optional<std::chrono::seconds>& busy) {
        const std::string* given = form.Find("device");
        std::string device = given ? *given : std::string();
        if (!IsDeviceId(device)) {
            Log("refused " + path + ": the device id is not printable ASCII of at most " +
                std::to_string(maxDeviceIdBytes) + " bytes");
            refusal = invalidParameters;
            return std::nullopt;
        }
        if (device.empty())
            device = RandomId();
        if (store.Has(device))
            return device;
        const RateLimit::Clock::time_point now = RateLimit::Clock::now();
        std::optional<RateLimit::Clock::duration> wait = newPlayersOfAddress.Admit(address, now);
        if (!wait && !newPlayers.Admit(now))
            wait = newPlayers.Wait(now);
        if (wait) {
            Log("refused " + path + ": too many new players from " + address + " in a short time");
            busy = std::chrono::ceil<std::chrono::seconds>(*wait);
            refusal = internalServerError;
            return std::nullopt;
        }
        // The player and the address that made it are one change: a player without its maker's record
        // would escape the address's share.
        std::string error;
        Database::Transaction transaction(database);
        if (!transaction.Begun(error) || !store.Ensure(device, UnixNow() - clientClockOffset, error) ||
            !shares.Record(device, address, error) || !transaction.Commit(error)) {
            Log("refused " + path + ": " + error);
            refusal = internalServerError;
            return std::nullopt;
        }
        return device;
    }

    // The library reads form bodies only up to a few kilobytes; profiles are longer, so the body is read
    // here. Nothing reaches a handler unless its signature verifies and its body is one an honest client
    // builds; until then nothing is signed, so a reply is never signed for a request the server did not
    // take as genuine.
    void Handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                Route route) {
        const std::optional<std::string> body = ReadBody(req, res, reader);
        if (!body)
            return;
        const std::string signature = req.get_header_value("X-SIGNATURE");
        const bool signatureValid = SignatureMatches(options.authKey, *body, signature);
        std::string reason = "the request signature is missing or does not match its body";
        const std::optional<SignedForm> form =
            signatureValid ? ReadSignedForm(*body, reason) : std::optional<SignedForm>();

        // The social service is asked before the lock, so that its answer holds up no other request.
        std::string identityRefusal, distrust;
        const std::optional<SocialIdentity> identity =
            form ? SocialIdentity::Claimed(*form, identityRefusal) : std::nullopt;
        const bool identityTrusted = identity && socialTokens.Trusted(*identity, distrust);

        std::lock_guard lock(mutex);
        requestPath = req.path;
        Remember(req.path, *body, signature, signatureValid);
        if (!form) {
            Log("refused " + req.path + ": " + reason);
            SendUnsigned(res, 200, Refusal(invalidParameters).dump());
            return;
        }
        if (std::optional<Fault> played = TakeFault()) {
            Play(*played, res, signature);
            return;
        }
        if (!route.handler) {
            SendSigned(res, 404, Refusal(invalidParameters).dump(), signature);
            return;
        }
        if (std::optional<int> refusal = SessionRefusal(req.path, *form, route)) {
            SendSigned(res, 200, Refusal(*refusal).dump(), signature);
            return;
        }
        int refusal = 0;
        std::optional<std::chrono::seconds> busy;
        const std::optional<std::string> device = DeviceOf(req.path, *form, req.remote_addr, refusal, busy);
        if (!device) {
            SendSigned(res, busy ? 503 : 200, Refusal(refusal).dump(), signature);
            if (busy)
                res.set_header("Retry-After", std::to_string(std::max<std::int64_t>(busy->count(), 1)));
            return;
        }
        if (!identityRefusal.empty())
            Log("no social identity is taken from " + req.path + ": " + identityRefusal);
        else if (identity)
            LinkSocialIdentity(req.path, *identity, identityTrusted, distrust, *device);
        std::string error;
        // The tournament's week is paid whatever the request then comes to.
        {
            Database::Transaction settling(database);
            if (!settling.Begun(error) || !SettleTournament(error) || !settling.Commit(error))
                Log("the tournament week is not settled: " + error);
            error.clear();
        }
        // A request is one change: what a handler stores is kept when it succeeds, and a refusal keeps
        // nothing.
        Database::Transaction transaction(database);
        Json reply;
        if (transaction.Begun(error)) {
            const std::optional<Json> settled = SettleDeliveries(*device, error);
            const std::optional<Json> sale = settled ? SettleFlashSale(*device, error) : std::nullopt;
            Json carried = Json::object();
            const std::optional<Json> day = sale ? SettleRewards(*device, carried, error) : std::nullopt;
            reply = day ? (this->*route.handler)(*form, *device) : Json();
            // The settled vehicles reach the client with whatever it asked, unless the answer's own changes
            // or profile carry them already.
            if (settled && !settled->empty() && reply.value("status", 0) != 0 && !reply.contains("profile")) {
                Json& changes = reply["profileChanges"];
                if (!changes.is_object())
                    changes = Json::object();
                for (const char* member : {"Tanks", "Crews"})
                    if (settled->contains(member) && !changes.contains(member))
                        changes[member] = (*settled)[member];
            }
            // A new day or a wheel settled on the server's clock reaches the client with the answer: the
            // hangar would otherwise see its next-day time pass again every second and offer the day's page
            // anew.
            if (day && !carried.empty() && reply.value("status", 0) != 0 && !reply.contains("profile")) {
                Json& changes = reply["profileChanges"];
                if (!changes.is_object())
                    changes = Json::object();
                for (const auto& [member, value] : carried.items())
                    if (!changes.contains(member))
                        changes[member] = value;
            }
            // The options come before the client holds a profile; the profile it loads next holds the sale.
            if (sale && reply.value("status", 0) != 0 && !reply.contains("profile") &&
                route.handler != &State::OptionsLoad)
                CarryFlashSale(*device, *sale, reply);
            if (reply.value("status", 0) != 0 && !CarryPlatoons(route, *device, reply, error))
                reply = Json();
            if (reply.is_null() || reply.value("status", 0) == 0)
                transaction.Rollback();
            else if (!transaction.Commit(error))
                reply = Json();
        }
        if (reply.is_null()) {
            Log("refused " + req.path + ": " + error);
            reply = Refusal(internalServerError);
        }
        if (reply.value("status", 0) != 0) {
            const std::string* given = form->Find("device");
            if ((!given || given->empty()) && !reply.contains("device"))
                reply["device"] = *device;
            if (!pendingChanges.empty() && !reply.contains("profileChanges")) {
                reply["profileChanges"] = std::move(pendingChanges.front());
                pendingChanges.erase(pendingChanges.begin());
            }
            // The messenger learns from the options whether it listens: messages handed with them would be
            // dropped by the client, and handed messages are not handed again.
            if (route.handler != &State::OptionsLoad)
                CarryBroadcasts(*device, reply);
        }
        SendSigned(res, 200, reply.dump(), signature);
    }

    // The messages waiting for the player ride in its profile, or in the answer's changes.
    void CarryBroadcasts(const std::string& device, Json& reply) {
        Json messages = broadcasts.TakeFor(device, UnixNow());
        if (messages.is_null())
            return;
        Json& data = reply.contains("profile") && reply["profile"].is_object() && reply["profile"]["data"].is_object()
                         ? reply["profile"]["data"]
                         : reply["profileChanges"];
        if (!data.is_object())
            data = Json::object();
        data["BroadcastMessages"] = std::move(messages);
    }

    // The sender is the signed requester; the message reaches the other players of its country and its
    // friends.
    Json MessengerBroadcast(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const std::int64_t senderId = store.PlayerId(device);
        const Json nick = profile.value("NickName", Json(""));
        std::string refusal, error;
        const std::optional<Broadcasts::Send> send =
            Broadcasts::Judge(form.Find("actionArea"), form.Find("channels"), form.Find("payload"), optionsDocument,
                              senderId, nick.is_string() ? nick.get<std::string>() : std::string(), UnixNow(),
                              refusal);
        std::set<std::string> friendDevices;
        if (send && std::find(send->channels.begin(), send->channels.end(), Broadcasts::friendsChannel) !=
                        send->channels.end()) {
            const std::optional<std::vector<SocialRequests::Listed>> friends = social.Friends(device, error);
            if (!friends) {
                Log("refused /messenger/broadcast: " + error);
                return Refusal(internalServerError);
            }
            for (const SocialRequests::Listed& listed : *friends)
                if (listed.status == SocialRequests::acceptedStatus)
                    if (const std::optional<std::string> other = store.DeviceOf(listed.id))
                        friendDevices.insert(*other);
        }
        if (!send || !broadcasts.Keep(*send, device, friendDevices, UnixNow(), refusal)) {
            Log("refused /messenger/broadcast: " + refusal);
            return Refusal(invalidParameters);
        }
        Log("player " + std::to_string(senderId) + " broadcast message " + send->uid + " on " +
            std::to_string(send->channels.size()) + " channels until " + std::to_string(send->lifetimeEnd));
        return Json{{"status", 1}};
    }

    // A network's user is linked to the player of the device that proved it with the network's token, and to
    // one player only: a claim without a proof, or of a user linked to another player, links nothing.
    void LinkSocialIdentity(const std::string& path, const SocialIdentity& identity, bool trusted,
                            const std::string& distrust, const std::string& device) {
        const std::string who = identity.network + " user " + identity.uid;
        if (!trusted) {
            Log("the " + who + " named by " + path + " is not trusted: " + distrust + "; nothing is linked");
            return;
        }
        const std::optional<std::string> linked = accounts.LinkedDevice(identity.network, identity.uid);
        if (linked) {
            if (*linked != device)
                Log("the " + who + " is linked to player " + std::to_string(store.PlayerId(*linked)) +
                    "; player " + std::to_string(store.PlayerId(device)) + " is not linked to it");
            return;
        }
        std::string error;
        Database::Transaction transaction(database);
        if (!transaction.Begun(error) ||
            !accounts.LinkSocial(identity.network, identity.uid, device, error) ||
            !transaction.Commit(error)) {
            Log("the " + who + " is not linked: " + error);
            return;
        }
        Log("the " + who + " is linked to player " + std::to_string(store.PlayerId(device)));
    }

    // A week that has ended is paid before anyone's request is judged, so the winners' next profile holds
    // its awards. A winner's profile is stamped anew: the client then loads it whole, where the awards are
    // read.
    bool SettleTournament(std::string& error) {
        const std::optional<std::vector<std::int64_t>> weeks = tournament.DueWeeks(UnixNow(), error);
        if (!weeks)
            return false;
        if (weeks->empty())
            return true;
        std::vector<WeeklyTournament::Entrant> players;
        for (const std::string& device : store.Devices())
            players.push_back(
                {device, store.PlayerId(device), store.Data(device)});
        const std::optional<std::map<std::string, Json>> changes =
            tournament.Settle(*weeks, players, optionsDocument, error);
        if (!changes)
            return false;
        for (const auto& [device, change] : *changes) {
            const bool won = change.contains("weeklyAwards") && !change["weeklyAwards"].empty();
            if (!store.Take(device, change, won ? UnixNow() - clientClockOffset : store.Timestamp(device),
                            error))
                return false;
            if (won)
                Log("weekly awards of player " + std::to_string(store.PlayerId(device)) +
                    " paid: " + change.dump());
        }
        Log("tournament week settled: " + std::to_string(weeks->size()) + " week(s), " +
            std::to_string(changes->size()) + " profile(s) changed");
        return true;
    }

    // Every due delivery of the player is settled before a request is judged; the vehicles as changed, an
    // empty object when nothing was due, none when they could not be stored.
    std::optional<Json> SettleDeliveries(const std::string& device, std::string& error) {
        if (!store.Has(device))
            return Json::object();
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        std::optional<Json> settled = module_shop::SettleDue(profile, UnixNow() - clientClockOffset);
        if (std::optional<Json> crews = crew_shop::SettleDue(profile, UnixNow() - clientClockOffset)) {
            if (!settled)
                settled = Json::object();
            (*settled)["Crews"] = std::move((*crews)["Crews"]);
        }
        Json current = profile;
        if (settled && settled->contains("Tanks"))
            current["Tanks"] = (*settled)["Tanks"];
        if (std::optional<Json> rentals = camo_shop::SettleExpired(current, UnixNow() - clientClockOffset)) {
            if (!settled)
                settled = Json::object();
            (*settled)["Tanks"] = std::move((*rentals)["Tanks"]);
        }
        if (!settled)
            return Json::object();
        if (!store.Take(device, *settled, store.Timestamp(device), error))
            return std::nullopt;
        return settled;
    }

    // The options' flash sale starts or ends before a request is judged; the changes stored, an empty object
    // when nothing changed, none when they could not be stored.
    std::optional<Json> SettleFlashSale(const std::string& device, std::string& error) {
        if (!store.Has(device))
            return Json::object();
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        std::optional<Json> changes = flash_sale::Settle(optionsDocument, profile, UnixNow());
        if (!changes)
            return Json::object();
        if (!store.Take(device, *changes, store.Timestamp(device), error))
            return std::nullopt;
        if (changes->at("FlashSale").is_object())
            Log("player " + std::to_string(store.PlayerId(device)) + " is offered the flash sale of " +
                changes->at("FlashSale").value("id", ""));
        return changes;
    }

    // A new day's spins of the wheel and the start of the next day are stored before a request is judged, so
    // the profile the client loads holds them and a spin is judged on them; the changes stored, an empty
    // object when nothing changed, none when they could not be stored.
    // `carried` gets the changes of a day that turned for a profile the client may hold already; a profile's
    // first settlement reaches the client with the profile it loads.
    std::optional<Json> SettleRewards(const std::string& device, Json& carried, std::string& error) {
        if (!store.Has(device))
            return Json::object();
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        Json changes = fortune_wheel::Settle(optionsDocument, profile, UnixNow()).value_or(Json::object());
        if (std::optional<Json> day = awards::SettleDay(profile, UnixNow()))
            changes.update(*day);
        if (std::optional<Json> payouts = kit_credit::SettlePayouts(profile, UnixNow()))
            changes.update(*payouts);
        if (std::optional<Json> tasks =
                daily_tasks::Settle(optionsDocument, profile, store.PlayerId(device), UnixNow()))
            changes.update(*tasks);
        if (changes.empty())
            return changes;
        if (!store.Take(device, changes, store.Timestamp(device), error))
            return std::nullopt;
        if (profile.contains("NextDayServerTime"))
            carried = changes;
        return changes;
    }

    // The client drops its flash sale at every set of profile changes that lacks it, so every set carries the
    // running one; a sale that starts or ends goes out even when the answer changes nothing else.
    void CarryFlashSale(const std::string& device, const Json& settled, Json& reply) {
        if (settled.empty() && !reply.contains("profileChanges"))
            return;
        Json& changes = reply["profileChanges"];
        if (!changes.is_object())
            changes = Json::object();
        if (settled.contains("FlashSale")) {
            changes["FlashSale"] = settled["FlashSale"];
            return;
        }
        if (changes.contains("FlashSale"))
            return;
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        if (std::optional<Json> running = flash_sale::Running(profile, UnixNow()))
            changes["FlashSale"] = std::move(*running);
    }

    Json OptionsLoad(const SignedForm& form, const std::string& device) {
        std::string error;
        const std::optional<std::int64_t> privilege = moderation.Privilege(device, error);
        if (!privilege) {
            Log("refused /options/load: " + error);
            return Refusal(internalServerError);
        }
        const std::string token = RandomId();
        sessions.Open(token, form.requestNum);
        // The week's timer counts to the running week's end, not to the options file's first one.
        Json options = optionsDocument;
        if (auto awards = options.find("TournamentAwards"); awards != options.end() && awards->is_object())
            (*awards)["endTime"] = Leaderboards::WeekEnd(optionsDocument, UnixNow());
        return Json{
            {"status", 1},
            {"version", Json{{"version", "0"}, {"important", 0}, {"market", storePage}}},
            {"time", UnixNow()},
            {"location", Json{{"country_code", StandInLocation().countryCode}}},
            {"playerId", store.PlayerId(device)},
            {"issuer", issuer},
            {"playerPrivilege", *privilege},
            {"token", token},
            {"options", std::move(options)},
        };
    }

    // The first name a player enters is free; a later change costs the options' "GameData/changeNickPrice",
    // taken from the stored balance of its currency. The answer's profile changes carry the new name (and
    // balance).
    Json ChangeNickName(const SignedForm& form, const std::string& device) {
        const std::string& nick = Field(form, "nick");
        if (!IsValidNickname(nick)) {
            Log("refused /player/changeNickName: the nickname is empty, too long or not plain text");
            return Refusal(invalidNickname);
        }
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        Json changes{{"NickName", nick}, {"NickEntered", true}};
        const Json price = optionsDocument.value("GameData", Json::object()).value("changeNickPrice", Json());
        if (profile.value("NickEntered", false) && price.is_object()) {
            const std::string currency = price.value("currency", "Gold") == "Silver" ? "Silver" : "Gold";
            const std::int64_t cost =
                std::clamp<std::int64_t>(Amount(price.value("value", Json())).value_or(0), 0, maxBalance);
            const std::int64_t balance = Balance(profile, currency);
            if (balance < cost)
                return Refusal(shopNotEnoughMoney);
            changes[currency] = balance - cost;
        }
        std::string error;
        if (!store.Take(device, changes, store.Timestamp(device), error)) {
            Log("refused /player/changeNickName: " + error);
            return Refusal(internalServerError);
        }
        return Json{{"status", 1}, {"profileChanges", changes}};
    }

    // The client's score is checked against the server's own records, and the boards are ranked by those
    // records alone; the name on them is the stored profile's, whatever the form says.
    Json SetScore(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const std::int64_t experience = WholeNumber(profile.value("Experience", Json(0))).value_or(0);
        const std::optional<std::int64_t> score = ParseWhole(Field(form, "score"));
        if (!score || *score < 0 || *score > experience) {
            Log("refused /statistics/setScore of player " + std::to_string(store.PlayerId(device)) +
                ": the score is not a number from 0 to the experience " + std::to_string(experience));
            return Refusal(invalidParameters);
        }
        std::string error;
        Json changes = Json::object();
        if (std::optional<Json> league = Leaderboards::LeagueChanges(optionsDocument, profile)) {
            if (!store.Take(device, *league, store.Timestamp(device), error)) {
                Log("refused /statistics/setScore: " + error);
                return Refusal(internalServerError);
            }
            changes = std::move(*league);
        }
        std::vector<Leaderboards::Contender> players;
        Leaderboards::Contender asking;
        for (const std::string& other : store.Devices()) {
            const std::shared_ptr<const Json> sharedData = store.Shared(other);
            const Json& data = *sharedData;
            const Json name = data.value("NickName", Json(""));
            Leaderboards::Contender contender{other,
                                              store.PlayerId(other),
                                              name.is_string() ? name.get<std::string>() : std::string(),
                                              WholeNumber(data.value("Experience", Json(0))).value_or(0),
                                              shop::IsVip(data, UnixNow() - clientClockOffset),
                                              store.Timestamp(other) + clientClockOffset};
            if (other == device)
                asking = contender;
            players.push_back(std::move(contender));
        }
        std::optional<Json> stats = boards.Stats(asking, players, optionsDocument, UnixNow(), error);
        if (!stats) {
            Log("refused /statistics/setScore: " + error);
            return Refusal(internalServerError);
        }
        Log("score " + std::to_string(*score) + " of player " + std::to_string(store.PlayerId(device)) +
            " taken; boards of " + std::to_string(players.size() + boards.SeededPlayers()) +
            " players answered");
        Json reply{{"status", 1}, {"stats", std::move(*stats)}};
        if (!changes.empty())
            reply["profileChanges"] = std::move(changes);
        return reply;
    }

    // A stored player as the boards and the friend lists show it.
    Leaderboards::Contender ContenderOf(const std::string& device) const {
        const std::shared_ptr<const Json> sharedData = store.Shared(device);
        const Json& data = *sharedData;
        const Json name = data.value("NickName", Json(""));
        return Leaderboards::Contender{device,
                                       store.PlayerId(device),
                                       name.is_string() ? name.get<std::string>() : std::string(),
                                       WholeNumber(data.value("Experience", Json(0))).value_or(0),
                                       shop::IsVip(data, UnixNow() - clientClockOffset),
                                       store.Timestamp(device) + clientClockOffset};
    }

    const Leaderboards::Seeded* SeededPlayer(std::int64_t id) const {
        for (const Leaderboards::Seeded& seeded : boards.Seeds())
            if (seeded.id == id)
                return &seeded;
        return nullptr;
    }

    // The friend-list answer: the player's own row and each player it asked, with where the request stands.
    Json FriendList(const std::string& device) {
        std::string error;
        const std::optional<std::vector<SocialRequests::Listed>> listed = social.Friends(device, error);
        if (!listed) {
            Log("refused /statistics/friends: " + error);
            return Refusal(internalServerError);
        }
        std::vector<Json> rows;
        for (const auto& [id, status] : *listed) {
            Json row;
            if (const std::optional<std::string> other = store.DeviceOf(id)) {
                const Leaderboards::Contender friendRow = ContenderOf(*other);
                row = Json{{"id", id},
                           {"nickName", friendRow.nickName},
                           {"score", friendRow.experience},
                           {"countryCode", StandInLocation().countryCode},
                           {"isVip", friendRow.isVip},
                           {"lastActiveTime", friendRow.lastActiveTime}};
            } else if (const Leaderboards::Seeded* seeded = SeededPlayer(id)) {
                row = Json{{"id", id},
                           {"nickName", seeded->nickName},
                           {"score", seeded->allTime},
                           {"countryCode", seeded->countryCode},
                           {"isVip", seeded->isVip},
                           {"lastActiveTime", seeded->lastActiveTime}};
            } else {
                continue;
            }
            row["status"] = status;
            rows.push_back(std::move(row));
        }
        return Json{{"status", 1}, {"stats", Leaderboards::FriendRows(ContenderOf(device), rows)}};
    }

    Json Friends(const SignedForm&, const std::string& device) { return FriendList(device); }

    Json AddFriend(const SignedForm& form, const std::string& device) {
        const std::optional<std::int64_t> id = shop::Id(Field(form, "playerId"));
        if (!id) {
            Log("refused /player/addFriend: \"playerId\" is not a player id");
            return Refusal(invalidParameters);
        }
        std::string refusal, error;
        const std::optional<std::string> other = store.DeviceOf(*id);
        const bool known = other.has_value() || SeededPlayer(*id) != nullptr;
        bool accepted = false;
        if (!social.AddFriend(device, store.PlayerId(device), *id, known, other, accepted, refusal, error)) {
            Log("refused /player/addFriend: " + (refusal.empty() ? error : refusal));
            return Refusal(refusal.empty() ? internalServerError : invalidParameters);
        }
        Log("player " + std::to_string(store.PlayerId(device)) +
            (accepted ? " and player " : " asked player ") + std::to_string(*id) +
            (accepted ? " are friends" : " to be friends"));
        return FriendList(device);
    }

    // The asked player takes or refuses a request that waits for it.
    Json AnswerFriend(const SignedForm& form, const std::string& device, bool accept) {
        const char* path = accept ? "/player/acceptFriend" : "/player/declineFriend";
        const std::optional<std::int64_t> id = shop::Id(Field(form, "playerId"));
        if (!id) {
            Log(std::string("refused ") + path + ": \"playerId\" is not a player id");
            return Refusal(invalidParameters);
        }
        std::string refusal, error;
        const std::optional<std::string> other = store.DeviceOf(*id);
        const std::int64_t ownId = store.PlayerId(device);
        if (!other) {
            refusal = "player " + std::to_string(*id) + " has no request waiting";
        } else if (social.AnswerFriend(device, ownId, *other, *id, accept, refusal, error)) {
            Log("player " + std::to_string(ownId) + (accept ? " accepted" : " declined") +
                " the request of player " + std::to_string(*id));
            return FriendList(device);
        }
        Log(std::string("refused ") + path + ": " + (refusal.empty() ? error : refusal));
        return Refusal(refusal.empty() ? internalServerError : invalidParameters);
    }
    Json AcceptFriend(const SignedForm& form, const std::string& device) {
        return AnswerFriend(form, device, true);
    }
    Json DeclineFriend(const SignedForm& form, const std::string& device) {
        return AnswerFriend(form, device, false);
    }

    Json RemoveFriend(const SignedForm& form, const std::string& device) {
        const std::optional<std::int64_t> id = shop::Id(Field(form, "playerId"));
        if (!id) {
            Log("refused /player/removeFriend: \"playerId\" is not a player id");
            return Refusal(invalidParameters);
        }
        std::string refusal, error;
        if (!social.RemoveFriend(device, store.PlayerId(device), *id, store.DeviceOf(*id), refusal, error)) {
            Log("refused /player/removeFriend: " + (refusal.empty() ? error : refusal));
            return Refusal(refusal.empty() ? internalServerError : invalidParameters);
        }
        return FriendList(device);
    }

    // Only the board's seeded clans can be asked; each once, by a player in none, of the level, while the
    // clan has room.
    Json AddClanRequest(const SignedForm& form, const std::string& device) {
        const std::optional<std::int64_t> id = shop::Id(Field(form, "clanId"));
        if (!id) {
            Log("refused /player/addClanRequest: \"clanId\" is not a clan id");
            return Refusal(invalidParameters);
        }
        const std::optional<SocialRequests::Clan> clan = JoinableClan(*id);
        const std::int64_t maxMembers = MaxClanMembers();
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        std::string refusal, error;
        if (!social.AddClanRequest(device, profile, *id, clan, maxMembers, UnixNow(), refusal, error)) {
            Log("refused /player/addClanRequest: " + (refusal.empty() ? error : refusal));
            return Refusal(refusal.empty() ? internalServerError : invalidParameters);
        }
        Log("player " + std::to_string(store.PlayerId(device)) + " asked to join clan " +
            std::to_string(*id));
        return Json{{"status", 1}};
    }

    std::optional<SocialRequests::Clan> JoinableClan(std::int64_t id) const {
        if (const std::optional<Leaderboards::ClanCard> card = boards.FindClan(id))
            return SocialRequests::Clan{card->id, card->membersCount};
        return std::nullopt;
    }

    std::int64_t MaxClanMembers() const {
        return WholeNumber(shop::At(shop::At(optionsDocument, "ClanSettings"), "maxMembers")).value_or(10);
    }

    // The profile's clan as the server keeps the player's membership: empty in none.
    std::optional<Json> ClanInfoOf(const std::string& device, std::string& error) {
        std::optional<SocialRequests::Member> member;
        if (!social.MemberOf(device, member, error))
            return std::nullopt;
        const std::optional<Leaderboards::ClanCard> card =
            member ? boards.FindClan(member->clanId) : std::nullopt;
        if (!card)
            return Json::object();
        const std::optional<std::int64_t> kept = social.MembersOf(card->id, error);
        if (!kept)
            return std::nullopt;
        return Json{{"id", card->id},
                    {"name", card->name},
                    {"image", card->image},
                    {"membersCount", card->membersCount + *kept},
                    {"rank", member->rank == SocialRequests::Rank::Commander ? "commander" : "fighter"}};
    }

    // Brings the stored profile's clan in step with the membership (no clan kept is none); the change, when
    // there is one, goes into `changes`.
    bool SettleClan(const std::string& device, Json& changes, std::string& error) {
        const std::optional<Json> clan = ClanInfoOf(device, error);
        if (!clan)
            return false;
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const Json held = profile.value("ClanInfo", Json::object());
        if (held == *clan)
            return true;
        const Json change{{"ClanInfo", *clan}};
        if (!store.Take(device, change, store.Timestamp(device), error))
            return false;
        changes["ClanInfo"] = *clan;
        return true;
    }

    // Only the commander of the request's clan answers it; the applicant's profile shows the clan from
    // its next answer on, the commander's at once.
    Json AnswerClanRequest(const SignedForm& form, const std::string& device, bool approve) {
        const char* path = approve ? "/player/approveClanRequest" : "/player/rejectClanRequest";
        const std::optional<std::int64_t> id = shop::Id(Field(form, "requestId"));
        if (!id) {
            Log(std::string("refused ") + path + ": \"requestId\" is not a request id");
            return Refusal(invalidParameters);
        }
        std::string refusal, error;
        SocialRequests::ClanRequest answered;
        std::optional<SocialRequests::Member> member;
        if (!social.MemberOf(device, member, error)) {
            Log(std::string("refused ") + path + ": " + error);
            return Refusal(internalServerError);
        }
        const std::optional<SocialRequests::Clan> clan = member ? JoinableClan(member->clanId) : std::nullopt;
        if (!social.AnswerClanRequest(device, *id, approve, clan, MaxClanMembers(), answered, refusal,
                                      error)) {
            Log(std::string("refused ") + path + ": " + (refusal.empty() ? error : refusal));
            return Refusal(refusal.empty() ? internalServerError : invalidParameters);
        }
        Log("player " + std::to_string(store.PlayerId(device)) + (approve ? " approved" : " rejected") +
            " the request of player " + std::to_string(store.PlayerId(answered.device)) + " to join clan " +
            std::to_string(answered.clanId));
        Json reply{{"status", 1}};
        if (!approve)
            return reply;
        Json changes = Json::object(), applicantChanges = Json::object();
        if (!SettleClan(device, changes, error) || !SettleClan(answered.device, applicantChanges, error)) {
            Log(std::string("failed ") + path + ": " + error);
            return Refusal(internalServerError);
        }
        if (!changes.empty())
            reply["profileChanges"] = std::move(changes);
        return reply;
    }
    Json ApproveClanRequest(const SignedForm& form, const std::string& device) {
        return AnswerClanRequest(form, device, true);
    }
    Json RejectClanRequest(const SignedForm& form, const std::string& device) {
        return AnswerClanRequest(form, device, false);
    }

    // A moderator bans another stored player from the chat for the options' ban time.
    Json ChatBan(const SignedForm& form, const std::string& device) {
        const std::optional<std::int64_t> named = shop::Id(Field(form, "playerId"));
        const std::optional<std::string> target = named ? store.DeviceOf(*named) : std::nullopt;
        if (!target) {
            Log("refused /player/chatBan: \"playerId\" names no player");
            return Refusal(invalidParameters);
        }
        const std::int64_t id = *named;
        const Json& seconds = ChatOption("moderatorAvailableBanTime");
        const std::int64_t until =
            UnixNow() + std::clamp<std::int64_t>(WholeNumber(seconds).value_or(3600), 1, 365 * 24 * 3600);
        std::string refusal, error;
        std::optional<std::int64_t> running;
        if (moderation.MayBan(device, *target, refusal, error) && (running = chat.BanEnd(id, error))) {
            // A longer ban in force stays.
            const std::int64_t end = std::max(until, *running);
            if (chat.SetBan(id, end, error)) {
                Log("player " + std::to_string(store.PlayerId(device)) + " banned player " +
                    std::to_string(id) + " from the chat until " + std::to_string(end));
                return Json{{"status", 1}, {"playerId", id}, {"ban", end}};
            }
        }
        Log("refused /player/chatBan: " + (refusal.empty() ? error : refusal));
        return Refusal(refusal.empty() ? internalServerError : invalidParameters);
    }

    // A complaint needs the options' complaints on and the complainer at their level.
    Json ChatComplaint(const SignedForm& form, const std::string& device) {
        std::int64_t id = 0;
        const std::optional<std::int64_t> named = shop::Id(Field(form, "playerId"));
        const Json& enabled = ChatOption("isComplaintsEnabled");
        const std::int64_t minLevel = WholeNumber(ChatOption("minComplainLevel")).value_or(9);
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        std::string refusal, error;
        if (!named) {
            refusal = "\"playerId\" is not a player id";
        } else if (enabled.is_boolean() && !enabled.get<bool>()) {
            refusal = "complaints are off";
        } else if (shop::Level(profile) < minLevel) {
            refusal = "the player is below level " + std::to_string(minLevel);
        } else {
            id = *named;
            if (moderation.Complain(device, store.PlayerId(device), id, store.DeviceOf(id).has_value(),
                                    UnixNow(), refusal, error)) {
                Log("player " + std::to_string(store.PlayerId(device)) + " complained about player " +
                    std::to_string(id));
                return Json{{"status", 1}};
            }
        }
        Log("refused /player/chatComplaint: " + (refusal.empty() ? error : refusal));
        return Refusal(refusal.empty() ? internalServerError : invalidParameters);
    }

    Json ChatBlacklistAdd(const SignedForm& form, const std::string& device) {
        const std::optional<std::int64_t> id = shop::Id(Field(form, "playerId"));
        std::string refusal = "\"playerId\" is not a player id", error;
        if (id && moderation.Blacklist(device, store.PlayerId(device), *id, store.DeviceOf(*id).has_value(),
                                       UnixNow(), refusal, error)) {
            Log("player " + std::to_string(store.PlayerId(device)) + " blacklisted player " +
                std::to_string(*id));
            return Json{{"status", 1}};
        }
        Log("refused /chat/blacklist/add: " + (refusal.empty() ? error : refusal));
        return Refusal(refusal.empty() ? internalServerError : invalidParameters);
    }

    // The player's clan on this server, from the profile's "ClanInfo"; none outside a clan.
    std::optional<std::int64_t> ClanIdOf(const std::string& device) const {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const std::optional<std::int64_t> id = shop::Whole(shop::At(shop::At(profile, "ClanInfo"), "id"));
        return id && *id > 0 ? id : std::nullopt;
    }

    // A chat sender or applicant as the chat shows it; a player this server does not know keeps his id only.
    Json ChatPlayer(std::int64_t id) const {
        if (const std::optional<std::string> other = store.DeviceOf(id)) {
            const Leaderboards::Contender row = ContenderOf(*other);
            Json player{{"id", id},
                        {"nickName", row.nickName},
                        {"score", row.experience},
                        {"isVip", row.isVip},
                        {"lastActiveTime", row.lastActiveTime}};
            if (const std::optional<std::int64_t> clanId = ClanIdOf(*other))
                if (const std::optional<Leaderboards::ClanCard> clan = boards.FindClan(*clanId))
                    player["clan"] = Json{{"id", clan->id}, {"name", clan->name}, {"membersCount", clan->membersCount}};
            return player;
        }
        if (const Leaderboards::Seeded* seeded = SeededPlayer(id))
            return Json{{"id", id},
                        {"nickName", seeded->nickName},
                        {"score", seeded->allTime},
                        {"isVip", seeded->isVip},
                        {"lastActiveTime", seeded->lastActiveTime}};
        return Json{{"id", id}};
    }

    // A room's messages above `afterId` as message objects, oldest first, or newest first for a friend's
    // conversation, whose messages also name their sender by "senderId".
    std::optional<Json> ChatMessages(const std::string& room, std::int64_t afterId, bool conversation,
                                     std::string& error) {
        const std::optional<std::vector<ChatRooms::Stored>> stored = chat.Since(room, afterId, error);
        if (!stored)
            return std::nullopt;
        Json list = Json::array();
        // A room's messages come from a few senders: each one's card is made once.
        std::map<std::int64_t, Json> senders;
        for (const ChatRooms::Stored& message : *stored) {
            auto [sender, fresh] = senders.try_emplace(message.senderId);
            if (fresh)
                sender->second = ChatPlayer(message.senderId);
            Json item = sender->second;
            item["messageId"] = message.id;
            item["message"] = message.text;
            item["createTime"] = message.createTime;
            item["isModerator"] = false;
            if (conversation)
                item["senderId"] = message.senderId;
            list.push_back(std::move(item));
        }
        if (conversation)
            std::reverse(list.begin(), list.end());
        return list;
    }

    // Lower case, as the flags are named.
    static std::string CountryCode() {
        std::string code = StandInLocation().countryCode;
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return code;
    }

    // The country room's chat object with the player's ban.
    std::optional<Json> CountryChat(const std::string& device, std::int64_t afterId, std::string& error) {
        const std::optional<std::int64_t> ban = chat.BanEnd(store.PlayerId(device), error);
        const std::optional<Json> messages = ChatMessages(ChatRooms::CountryRoom(CountryCode()), afterId, false, error);
        if (!ban || !messages)
            return std::nullopt;
        const Json room{{"name", StandInLocation().countryCode}, {"code", CountryCode()}, {"messages", *messages}};
        return Json{{"ban", *ban > UnixNow() ? *ban : 0}, {"messages", Json{{"country", room}}}};
    }

    // The clan room of the player's clan with the requests to join it; none outside a clan.
    std::optional<Json> ClanChat(const std::string& device, std::int64_t afterId, std::string& error) {
        const std::optional<std::int64_t> clanId = ClanIdOf(device);
        if (!clanId) {
            error = "the player is in no clan";
            return std::nullopt;
        }
        const std::optional<Json> messages = ChatMessages(ChatRooms::ClanRoom(*clanId), afterId, false, error);
        const std::optional<std::vector<SocialRequests::ClanRequest>> asked = social.ClanRequests(*clanId, error);
        if (!messages || !asked)
            return std::nullopt;
        Json requests = Json::array();
        for (const SocialRequests::ClanRequest& request : *asked) {
            Json item = ChatPlayer(store.PlayerId(request.device));
            item["requestId"] = request.id;
            item["createTime"] = request.createTime;
            requests.push_back(std::move(item));
        }
        const std::optional<Leaderboards::ClanCard> clan = boards.FindClan(*clanId);
        return Json{{"name", clan ? clan->name : std::string()},
                    {"code", std::to_string(*clanId)},
                    {"messages", *messages},
                    {"requests", std::move(requests)}};
    }

    // The player's accepted friends in the order they were made.
    std::optional<std::vector<std::int64_t>> AcceptedFriends(const std::string& device, std::string& error) {
        const std::optional<std::vector<SocialRequests::Listed>> listed = social.Friends(device, error);
        if (!listed)
            return std::nullopt;
        std::vector<std::int64_t> ids;
        for (const auto& [id, status] : *listed)
            if (status == SocialRequests::acceptedStatus)
                ids.push_back(id);
        return ids;
    }

    // The friends room: each friend's conversation keyed by his id, `first` (a friend, else 0) first, and the
    // friend requests waiting for the player.
    std::optional<Json> FriendsChat(const std::string& device, std::int64_t first, std::int64_t afterId,
                                    std::string& error) {
        const std::int64_t ownId = store.PlayerId(device);
        std::optional<std::vector<std::int64_t>> friends = AcceptedFriends(device, error);
        const std::optional<std::vector<std::string>> requesters = social.Requesters(ownId, error);
        if (!friends || !requesters)
            return std::nullopt;
        if (auto named = std::find(friends->begin(), friends->end(), first); named != friends->end())
            std::rotate(friends->begin(), named, named + 1);
        Json conversations = Json::object();
        for (std::int64_t id : *friends) {
            const std::optional<Json> messages =
                ChatMessages(ChatRooms::FriendRoom(ownId, id), id == first ? afterId : 0, true, error);
            if (!messages)
                return std::nullopt;
            Json entry = ChatPlayer(id);
            entry["messages"] = *messages;
            conversations[std::to_string(id)] = std::move(entry);
        }
        Json requests = Json::array();
        for (const std::string& requester : *requesters)
            requests.push_back(ChatPlayer(store.PlayerId(requester)));
        return Json{{"name", ""}, {"code", ""}, {"messages", std::move(conversations)}, {"requests", std::move(requests)}};
    }

    // Every requested room under its lower-case name; the rooms' last ids come from the client.
    Json ChatLoad(const SignedForm& form, const std::string& device) {
        const Json payload = Json::parse(Field(form, "payload"), nullptr, false);
        if (!payload.is_object()) {
            Log("refused /chat/load/messages: \"payload\" is not a JSON object");
            return Refusal(invalidParameters);
        }
        auto lastId = [&](const Json& entry, const char* key) {
            return std::max<std::int64_t>(0, shop::Whole(shop::At(entry, key)).value_or(0));
        };
        Json reply{{"status", 1}};
        std::string error;
        for (const char* room : {"country", "clan", "friends"}) {
            const Json& entry = shop::At(payload, room);
            if (!entry.is_object())
                continue;
            const std::string name(room);
            if (name == "clan" && !ClanIdOf(device)) {
                Log("refused /chat/load/messages for clan: the player is in no clan");
                return Refusal(invalidParameters);
            }
            const std::optional<Json> answer =
                name == "country" ? CountryChat(device, lastId(entry, "lastMessageId"), error)
                : name == "clan"
                    ? ClanChat(device, lastId(entry, "lastMessageId"), error)
                    : FriendsChat(device, lastId(entry, "playerId"), lastId(entry, "lastMessageId"), error);
            if (!answer) {
                Log("refused /chat/load/messages for " + name + ": " + error);
                return Refusal(internalServerError);
            }
            reply[name] = std::move(*answer);
        }
        return reply;
    }

    // What keeps the player from writing now: a ban (with its end), a level below the chat's, a flood, or
    // the text itself.
    std::optional<Json> ChatSendRefusal(const std::string& path, const std::string& device, const std::string& text) {
        std::string error;
        const std::int64_t ownId = store.PlayerId(device);
        const std::optional<std::int64_t> ban = chat.BanEnd(ownId, error);
        if (!ban) {
            Log("refused " + path + ": " + error);
            return Refusal(internalServerError);
        }
        std::string reason;
        Json refusal = Refusal(invalidParameters);
        if (*ban > UnixNow()) {
            reason = "player " + std::to_string(ownId) + " is banned from the chat until " + std::to_string(*ban);
            refusal["ban"] = *ban;
        } else if (const std::int64_t minLevel = WholeNumber(ChatOption("minAccessLevel")).value_or(3);
                   shop::Level(*store.Shared(device)) < minLevel) {
            reason = "player " + std::to_string(ownId) + " is below level " + std::to_string(minLevel);
        } else if (reason = ChatRooms::TextRefusal(text); reason.empty()) {
            if (const std::optional<KeyedRateLimit::Clock::duration> wait =
                    chatFlood.Admit(device, KeyedRateLimit::Clock::now()))
                reason = "player " + std::to_string(ownId) + " writes too fast; wait " +
                         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(*wait).count()) +
                         " ms";
        }
        if (reason.empty())
            return std::nullopt;
        Log("refused " + path + ": " + reason);
        refusal["reason"] = reason;
        return refusal;
    }

    // The sender is the signed player; the reply is the room's chat after the client's last id.
    Json ChatSend(const SignedForm& form, const std::string& device, ChatRoomKind kind) {
        static constexpr const char* paths[] = {"/chat/setMessage", "/chat/setClanMessage", "/chat/setFriendMessage"};
        const std::string path = paths[static_cast<int>(kind)];
        const std::int64_t ownId = store.PlayerId(device);
        const std::int64_t afterId = std::max<std::int64_t>(0, ParseWhole(Field(form, "lastMessageId")).value_or(0));
        std::string room, error;
        std::int64_t friendId = 0;
        if (kind == ChatRoomKind::Friend) {
            const std::optional<std::int64_t> id = shop::Id(Field(form, "playerId"));
            const std::optional<std::vector<std::int64_t>> friends = AcceptedFriends(device, error);
            if (!friends) {
                Log("refused " + path + ": " + error);
                return Refusal(internalServerError);
            }
            if (!id || std::find(friends->begin(), friends->end(), *id) == friends->end()) {
                Log("refused " + path + ": \"playerId\" is not a friend of player " + std::to_string(ownId));
                return Refusal(invalidParameters);
            }
            friendId = *id;
            room = ChatRooms::FriendRoom(ownId, friendId);
        } else {
            const char* expected = kind == ChatRoomKind::Country ? "country" : "clan";
            if (Field(form, "room") != expected) {
                Log("refused " + path + ": \"room\" is not \"" + expected + "\"");
                return Refusal(invalidParameters);
            }
            if (kind == ChatRoomKind::Country) {
                room = ChatRooms::CountryRoom(CountryCode());
            } else if (const std::optional<std::int64_t> clanId = ClanIdOf(device)) {
                room = ChatRooms::ClanRoom(*clanId);
            } else {
                Log("refused " + path + ": player " + std::to_string(ownId) + " is in no clan");
                return Refusal(invalidParameters);
            }
        }
        const std::string& text = Field(form, "message");
        if (std::optional<Json> refusal = ChatSendRefusal(path, device, text))
            return *refusal;
        if (!chat.Add(room, ownId, text, UnixNow(), error)) {
            Log("refused " + path + ": " + error);
            return Refusal(internalServerError);
        }
        Log("player " + std::to_string(ownId) + " wrote in " + room + ": " + text);
        std::optional<Json> reply = kind == ChatRoomKind::Country ? CountryChat(device, afterId, error)
                                    : kind == ChatRoomKind::Clan  ? ClanChat(device, afterId, error)
                                                                  : FriendsChat(device, friendId, afterId, error);
        if (!reply) {
            Log("failed " + path + ": " + error);
            return Refusal(internalServerError);
        }
        (*reply)["status"] = 1;
        return *reply;
    }
    Json ChatSetMessage(const SignedForm& form, const std::string& device) {
        return ChatSend(form, device, ChatRoomKind::Country);
    }
    Json ChatSetClanMessage(const SignedForm& form, const std::string& device) {
        return ChatSend(form, device, ChatRoomKind::Clan);
    }
    Json ChatSetFriendMessage(const SignedForm& form, const std::string& device) {
        return ChatSend(form, device, ChatRoomKind::Friend);
    }

    // The title's maps a platoon may be made on, by the names the client sends.
    static std::optional<std::int64_t> PlatoonMapId(const std::string& name) {
        static constexpr std::array<std::pair<std::string_view, std::int64_t>, 6> maps{{{"scnb_dr_map_01", 1001},
                                                                                      {"scnb_dr_map_02", 1002},
                                                                                      {"scnb_dr_map_03", 1003},
                                                                                      {"scnb_dr_map_04", 1004},
                                                                                      {"scnb_dr_map_05", 1005},
                                                                                      {"scnb_dr_map_06", 1006}}};
        for (const auto& [mapName, id] : maps)
            if (mapName == name)
                return id;
        return std::nullopt;
    }

    // The player's own platoons: those the player or an accepted friend made. None when the store fails.
    // A platoon as the client shows it: its creator with his experience, which the chat shows as his level.
    Json PlatoonRecord(const PlatoonStore::Platoon& platoon) const {
        Json record = platoon.ToJson();
        record["player"]["score"] = ChatPlayer(platoon.creatorId).value("score", Json(0));
        return record;
    }

    std::optional<Json> OwnPlatoons(const std::string& device, std::string& error) {
        std::vector<std::int64_t> creators{store.PlayerId(device)};
        const std::optional<std::vector<SocialRequests::Listed>> friends = social.Friends(device, error);
        if (!friends)
            return std::nullopt;
        for (const SocialRequests::Listed& listed : *friends)
            if (listed.status == SocialRequests::acceptedStatus)
                creators.push_back(listed.id);
        const std::optional<std::vector<PlatoonStore::Platoon>> own =
            platoons.LiveOf(creators, UnixNow(), error);
        if (!own)
            return std::nullopt;
        Json list = Json::array();
        for (const PlatoonStore::Platoon& platoon : *own)
            list.push_back(PlatoonRecord(platoon));
        return list;
    }

    // While platoons are on, the own platoons go with every profile answered and every creation, and with a
    // save when they differ from those last answered to the device, so the client's list follows the server's.
    bool CarryPlatoons(const Route& route, const std::string& device, Json& reply, std::string& error) {
        if (shop::At(shop::At(optionsDocument, "Platoons"), "isEnabled") != Json(true))
            return true;
        const bool profile = reply.contains("profile") && reply["profile"].is_object() &&
                             reply["profile"].value("data", Json()).is_object();
        if (!profile && route.handler != &State::PlayerSave && route.handler != &State::AddPlatoon)
            return true;
        std::optional<Json> own = OwnPlatoons(device, error);
        if (!own)
            return false;
        const auto last = platoonsAnswered.find(device);
        const bool changed = last == platoonsAnswered.end() ? !own->empty() : last->second != *own;
        if (!profile && route.handler == &State::PlayerSave && !changed)
            return true;
        platoonsAnswered[device] = *own;
        if (profile) {
            reply["profile"]["data"]["Platoons"] = std::move(*own);
            return true;
        }
        Json& changes = reply["profileChanges"];
        if (!changes.is_object())
            changes = Json::object();
        changes["Platoons"] = std::move(*own);
        return true;
    }

    Json PlatoonsList(const SignedForm&, const std::string&) {
        if (shop::At(shop::At(optionsDocument, "Platoons"), "isEnabled") != Json(true)) {
            Log("refused /platoons/get/list: platoons are off");
            return Refusal(invalidParameters);
        }
        std::string error;
        const std::optional<std::vector<PlatoonStore::Platoon>> live = platoons.Live(UnixNow(), error);
        if (!live) {
            Log("refused /platoons/get/list: " + error);
            return Refusal(internalServerError);
        }
        Json list = Json::array();
        for (const PlatoonStore::Platoon& platoon : *live)
            list.push_back(PlatoonRecord(platoon));
        return Json{{"status", 1}, {"platoons", std::move(list)}};
    }

    // The creator is the signed requester; the map must be one the player may play, and the price is paid
    // from the stored balance.
    Json AddPlatoon(const SignedForm& form, const std::string& device) {
        const Json& settings = shop::At(optionsDocument, "Platoons");
        if (shop::At(settings, "isEnabled") != Json(true)) {
            Log("refused /platoons/add/platoon: platoons are off");
            return Refusal(invalidParameters);
        }
        const std::string mapName = Field(form, "mapName");
        const std::optional<std::int64_t> mapId = PlatoonMapId(mapName);
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const Json* map = nullptr;
        if (const Json& maps = shop::At(optionsDocument, "Maps"); mapId && maps.is_array())
            for (const Json& record : maps)
                if (record.is_object() && WholeNumber(shop::At(record, "mapId")) == *mapId)
                    map = &record;
        if (!map) {
            Log("refused /platoons/add/platoon: \"mapName\" names no map of the catalogue");
            return Refusal(invalidParameters);
        }
        if (shop::At(*map, "isEnabled") != Json(true) ||
            shop::Level(profile) < WholeNumber(shop::At(*map, "mapLevel")).value_or(0)) {
            Log("refused /platoons/add/platoon: the player may not play " + mapName);
            return Refusal(invalidParameters);
        }
        const Json& price = shop::At(settings, "price");
        const std::string currency = price.is_object() ? shop::Currency(price) : "Silver";
        const std::int64_t cost =
            std::clamp<std::int64_t>(price.is_object() ? WholeNumber(shop::At(price, "value")).value_or(0) : 0, 0,
                                     maxBalance);
        const std::int64_t balance = Balance(profile, currency);
        if (balance < cost) {
            Log("refused /platoons/add/platoon: a platoon costs " + std::to_string(cost) + " " + currency +
                ", the player has " + std::to_string(balance));
            return Refusal(shopNotEnoughMoney);
        }
        const std::int64_t playerId = store.PlayerId(device);
        const Json& nick = shop::At(profile, "NickName");
        const std::string nickName = nick.is_string() ? nick.get<std::string>() : std::string();
        std::string refusal, error;
        const std::optional<PlatoonStore::Platoon> made = platoons.Add(
            playerId, nickName, mapName, WholeNumber(shop::At(settings, "roomLevel")).value_or(0),
            WholeNumber(shop::At(settings, "lifetime")).value_or(0), UnixNow(), refusal, error);
        if (!made) {
            Log("refused /platoons/add/platoon: " + (refusal.empty() ? error : refusal));
            return Refusal(refusal.empty() ? internalServerError : invalidParameters);
        }
        Json changes = Json::object();
        if (cost > 0) {
            changes[currency] = balance - cost;
            if (!store.Take(device, changes, store.Timestamp(device), error)) {
                Log("refused /platoons/add/platoon: " + error);
                return Refusal(internalServerError);
            }
        }
        Log("player " + std::to_string(playerId) + " made platoon " + std::to_string(made->id) + " on " + mapName);
        return Json{{"status", 1}, {"platoon", PlatoonRecord(*made)}, {"profileChanges", std::move(changes)}};
    }

    Json TournamentInfo(const SignedForm&, const std::string&) {
        return Json{{"status", 1}, {"endTime", Leaderboards::WeekEnd(optionsDocument, UnixNow())}};
    }

    // A player who keeps the given name is not asked again: the refusal is kept with the profile.
    Json RejectNickName(const SignedForm&, const std::string& device) {
        return KeepFlag(device, "NickRejected", "/player/rejectNickName");
    }

    // A message for support, kept once per request; a message the client should have refused is answered
    // with the feedback error, which the client shows.
    Json PlayerFeedback(const SignedForm& form, const std::string& device) {
        std::string refusal, error;
        if (support.KeepFeedback(device, store.PlayerId(device), Field(form, "message"), Field(form, "email"),
                                 UnixNow(), refusal, error)) {
            Log("player " + std::to_string(store.PlayerId(device)) + " wrote to support");
            return Json{{"status", 1}};
        }
        Log("refused /player/feedback: " + (refusal.empty() ? error : refusal));
        if (!refusal.empty() && !SupportDesk::MessageRefusal(Field(form, "message")).empty())
            return Refusal(invalidFeedbackMessage);
        return Refusal(refusal.empty() ? internalServerError : invalidParameters);
    }

    // How the installation was acquired, kept the first time; a repeat is answered alike and changes nothing.
    Json AppsFlyerConversion(const SignedForm& form, const std::string& device) {
        std::string refusal, error;
        bool kept = false;
        if (support.KeepConversion(device, Field(form, "conversionData"), UnixNow(), kept, refusal, error)) {
            Log("player " + std::to_string(store.PlayerId(device)) +
                (kept ? " reported the installation's conversion" : " reported the conversion again; kept the first"));
            return Json{{"status", 1}};
        }
        Log("refused /appsflyer/conversion: " + (refusal.empty() ? error : refusal));
        return Refusal(refusal.empty() ? internalServerError : invalidParameters);
    }

    // The acceptance is kept with the profile; the answer's profile change tells the client.
    Json EulaAccept(const SignedForm&, const std::string& device) {
        return KeepFlag(device, "EULA", "/player/eula/accept");
    }

    // A pressed button of a notice in the player's profile: the notice leaves the profile, so it is not
    // shown again, and the press is logged. A notice the profile does not hold, or a button of no kind, is
    // refused and the profile stays as it was.
    Json NotificationCallback(const SignedForm& form, const std::string& device) {
        static constexpr std::array<std::string_view, 4> buttons{"OK", "Close", "Acquire", "Action"};
        const std::optional<std::int64_t> id = shop::Id(Field(form, "id"));
        const std::string& button = Field(form, "button");
        if (!id || std::find(buttons.begin(), buttons.end(), button) == buttons.end()) {
            Log("refused /player/notification/callback: \"id\" or \"button\" is not one of a notice");
            return Refusal(invalidParameters);
        }
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const Json& held = shop::At(profile, "Notifications");
        Json kept = Json::array();
        bool found = false;
        if (held.is_array())
            for (const Json& notice : held) {
                const Json& noticeId = shop::At(notice, "id");
                if (noticeId.is_number_integer() && noticeId.get<std::int64_t>() == *id)
                    found = true;
                else
                    kept.push_back(notice);
            }
        if (!found) {
            Log("refused /player/notification/callback: the profile holds no notice " + std::to_string(*id));
            return Refusal(invalidParameters);
        }
        std::string error;
        if (!store.Take(device, Json{{"Notifications", kept}}, store.Timestamp(device), error)) {
            Log("refused /player/notification/callback: " + error);
            return Refusal(internalServerError);
        }
        Log("player " + std::to_string(store.PlayerId(device)) + " pressed " + button + " on notice " +
            std::to_string(*id));
        return Json{{"status", 1}};
    }

    // Sets a profile's flag and answers it as a profile change.
    Json KeepFlag(const std::string& device, const char* flag, const char* route) {
        const Json changes{{flag, true}};
        std::string error;
        if (!store.Take(device, changes, store.Timestamp(device), error)) {
            Log(std::string("refused ") + route + ": " + error);
            return Refusal(internalServerError);
        }
        return Json{{"status", 1}, {"profileChanges", changes}};
    }

    // The options' "Chat" member of that name, or null.
    const Json& ChatOption(const char* name) const {
        return shop::At(shop::At(optionsDocument, "Chat"), name);
    }

    // The options' "GameData" member of that name, or null.
    Json GameOption(const char* name) const {
        return optionsDocument.value("GameData", Json::object()).value(name, Json());
    }

    // The player's fuel counted up to now and stored; false, with the reason, when it cannot be stored.
    bool SettleFuel(const std::string& device, std::string& error) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return store.Take(device, fuel_station::Settled(optionsDocument, profile, UnixNow()),
                          store.Timestamp(device), error);
    }

    Json BuyFullFuel(const SignedForm&, const std::string& device) {
        std::string error;
        if (!SettleFuel(device, error)) {
            Log("refused /shop/buyFullFuel: " + error);
            return Refusal(internalServerError);
        }
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/buyFullFuel", device,
                               fuel_station::BuyFull(optionsDocument, profile, UnixNow()));
    }

    // Any signed-in player may ask for another's card; only its public fields are answered.
    Json PlayerInfo(const SignedForm& form, const std::string&) {
        const std::optional<std::int64_t> id = shop::Id(Field(form, "playerId"));
        if (!id) {
            Log("refused /player/info: \"playerId\" is not a player id");
            return Refusal(invalidParameters);
        }
        if (const std::optional<std::string> other = store.DeviceOf(*id))
            return Json{
                {"status", 1},
                {"player", player_info::PublicCard(*id, *store.Shared(*other), StandInLocation(), UnixNow(),
                                                   store.Timestamp(*other) + clientClockOffset)}};
        // A board-only player has the card its board row gives.
        if (const Leaderboards::Seeded* seeded = SeededPlayer(*id))
            return Json{{"status", 1},
                        {"player", Json{{"id", seeded->id},
                                        {"nickName", seeded->nickName},
                                        {"level", shop::Level(Json{{"Experience", seeded->allTime}})},
                                        {"isVip", seeded->isVip},
                                        {"country", seeded->countryCode},
                                        {"region", seeded->region},
                                        {"lastActiveTime", seeded->lastActiveTime}}}};
        Log("refused /player/info: no player " + std::to_string(*id));
        return Refusal(invalidParameters);
    }

    Json Register(const SignedForm& form, const std::string& device) {
        const std::string& email = Field(form, "email");
        if (!IsEmail(email)) {
            Log("refused /player/registration/register: the address is not one a mail can go to");
            return Refusal(invalidParameters);
        }
        if (accounts.Find(email)) {
            Log("refused /player/registration/register: the address is registered already");
            return Refusal(invalidParameters);
        }
        std::string error;
        const std::string password = RandomId();
        if (!accounts.Add(email, device, password, error)) {
            Log("refused /player/registration/register: " + error);
            return Refusal(internalServerError);
        }
        if (mailbox.size() >= mailsKept)
            mailbox.clear();
        mailbox[email] = password;
        Log("registered player " + std::to_string(store.PlayerId(device)) + "; the password goes by mail");
        return Json{{"status", 1}};
    }

    // The device of the account goes back, so the client continues as the player who registered.
    Json Login(const SignedForm& form, const std::string&) {
        const std::optional<AccountStore::Account> account = accounts.Find(Field(form, "email"));
        // An unknown address costs the same derivation, so the time taken tells nothing of which are known.
        const bool matches =
            PasswordMatches(Field(form, "password"), account ? account->passwordHash : unknownPasswordHash);
        if (!account || !matches) {
            Log("refused /player/login: unknown address or wrong password");
            return Refusal(invalidParameters);
        }
        // The profile comes with it, for the client to take in place of the one it played so far.
        return Json{{"status", 1},
                    {"device", account->device},
                    {"profile", store.Envelope(account->device)}};
    }

    // The options' "<option>/price" paid once while "<option>/enabled" holds: nothing when `paid` says it
    // was, else the award with the server's own mark, which no save of the player's can undo.
    Json PayOnce(const char* option, const char* route, const std::string& device, bool paid,
                 const std::function<bool(std::string&)>& mark) {
        const Json offer = GameOption(option);
        const Json price = offer.is_object() ? offer.value("price", Json()) : Json();
        if (!offer.is_object() || !offer.value("enabled", false) || !price.is_object() || paid)
            return Json{{"status", 1}};
        const std::string currency = price.value("currency", "Gold") == "Silver" ? "Silver" : "Gold";
        const std::int64_t award =
            std::clamp<std::int64_t>(Amount(price.value("value", Json())).value_or(0), 0, maxBalance);
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const Json changes{{currency, std::min(Balance(profile, currency) + award, maxBalance)}};
        // The mark and the award are stored in the request's one change, or neither is.
        std::string error;
        if (!mark(error) || !store.Take(device, changes, store.Timestamp(device), error)) {
            Log(std::string("refused ") + route + ": " + error);
            return Refusal(internalServerError);
        }
        return Json{{"status", 1}, {"profileChanges", changes}};
    }

    Json RateGame(const SignedForm&, const std::string& device) {
        return PayOnce("rateGame", "/player/rateGame", device, accounts.Rated(device),
                       [&](std::string& error) { return accounts.MarkRated(device, error); });
    }

    // Each social action ("action", one of the client's action names) earns the social-activity bonus once.
    Json SocialActivity(const SignedForm& form, const std::string& device) {
        static constexpr std::array<std::string_view, 5> actions{"bookmarked", "joined", "shared", "invited",
                                                                 "activated"};
        const std::string& action = Field(form, "action");
        if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
            Log("refused /player/socialActivity: no such action");
            return Refusal(invalidParameters);
        }
        return PayOnce("bonusForSocialActivity", "/player/socialActivity", device,
                       accounts.SocialActionRewarded(device, action), [&](std::string& error) {
                           return accounts.MarkSocialActionRewarded(device, action, error);
                       });
    }

    Json Acknowledge(const SignedForm&, const std::string&) { return Json{{"status", 1}}; }

    // A picture to share ("image", a JPEG in base64) is kept, and its page address answered in "url".
    Json UploadPicture(const SignedForm& form, const std::string&) {
        std::string refusal;
        std::string error;
        const std::optional<std::string> url = sharedPictures.Keep(Field(form, "image"), refusal, error);
        if (!url) {
            Log("refused " + requestPath + ": " + (refusal.empty() ? error : refusal));
            return Refusal(refusal.empty() ? internalServerError : invalidParameters);
        }
        Log("kept a picture to share at " + *url);
        return Json{{"status", 1}, {"url", *url}};
    }
    // The picture goes on to the network's upload host, at the path of the client's upload address when that
    // address is on the host; the host's answer is the reply.
    Json WallUpload(const SignedForm& form, const std::string& path, const std::string& origin,
                    const std::string& field) {
        const std::optional<std::string> target = wall_uploads::PathOnHost(Field(form, "uploadUrl"), origin);
        if (!target) {
            Log("refused " + path + ": the upload address is not on the network's upload host");
            return Refusal(invalidParameters);
        }
        const std::optional<std::string> picture = wall_uploads::Picture(Field(form, "image"));
        if (!picture) {
            Log("refused " + path + ": the image is no JPEG of at most " +
                std::to_string(wall_uploads::maxPictureBytes) + " bytes");
            return Refusal(invalidParameters);
        }
        std::string error;
        const std::optional<Json> answer = wall_uploads::Post(origin, *target, field, *picture, error);
        if (!answer) {
            Log("refused " + path + ": " + error);
            return Refusal(internalServerError);
        }
        Json reply{{"status", 1}};
        for (const auto& [key, value] : answer->items())
            if (key != "status")
                reply[key] = value;
        return reply;
    }
    Json VkWallUpload(const SignedForm& form, const std::string&) {
        return WallUpload(form, "/upload/vk/wall", options.vkUploadHost, "photo");
    }
    Json OkWallUpload(const SignedForm& form, const std::string&) {
        return WallUpload(form, "/upload/ok/wall", options.okUploadHost, "pic1");
    }

    // The offer id is the path's last part, which the route's pattern bounds.
    Json GameOfferClick(const SignedForm&, const std::string& device) {
        const std::string id = requestPath.substr(requestPath.rfind('/') + 1);
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/halvo/offers/click/", device,
                               game_offers::Click(optionsDocument, profile, id));
    }

    Json GameOfferInstall(const SignedForm&, const std::string& device) {
        const std::string id = requestPath.substr(requestPath.rfind('/') + 1);
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/halvo/offers/install/", device,
                               game_offers::Install(optionsDocument, profile, id));
    }

    // A module shop decision: its changes stored and sent back, or its refusal with nothing stored.
    Json TakeShopOutcome(const char* path, const std::string& device, ShopOutcome outcome) {
        if (outcome.refusal != 0) {
            Log(std::string("refused ") + path + ": " + outcome.reason);
            return Refusal(outcome.refusal);
        }
        std::string error;
        if (!store.Take(device, outcome.changes, store.Timestamp(device), error)) {
            Log(std::string("refused ") + path + ": " + error);
            return Refusal(internalServerError);
        }
        return Json{{"status", 1}, {"profileChanges", std::move(outcome.changes)}};
    }

    Json BuyModule(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopOutcome("/shop/buyModule", device,
                               module_shop::Buy(optionsDocument, profile, Field(form, "tankId"),
                                                Field(form, "module"), UnixNow() - clientClockOffset));
    }

    Json DeliverModule(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopOutcome("/shop/deliverModule", device,
                               module_shop::Hasten(optionsDocument, profile, Field(form, "tankId"),
                                                   UnixNow() - clientClockOffset));
    }

    // A pack paid in the device's store, credited once against the store's signed receipt. A refusal says
    // why, for the player to read.
    Json BuyProduct(const SignedForm& form, const std::string& device) {
        std::string reason;
        const std::optional<bank_shop::Receipt> receipt = bank_shop::Verify(
            options.storePublicKey, Field(form, "receipt"), Field(form, "signature"), reason);
        ShopVerdict verdict;
        std::string error;
        bool credited = false;
        if (!receipt) {
            verdict = shop::Refuse(invalidParameters, reason);
        } else if (receipt->accountId != std::to_string(store.PlayerId(device))) {
            verdict = shop::Refuse(invalidParameters, "the receipt is for another player");
        } else {
            const std::optional<bool> used = storeTransactions.Used(receipt->transactionId, error);
            if (!used) {
                Log("refused /shop/buyProduct: " + error);
                return Refusal(internalServerError);
            }
            const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
            const Json& profile = *sharedProfile;
            credited = *used;
            verdict = *used ? shop::Refuse(invalidParameters, "the receipt was used already")
                            : bank_shop::Credit(optionsDocument, profile, receipt->productId, UnixNow());
        }
        if (verdict.refusal != 0) {
            const std::string refusal = verdict.reason;
            Json reply = TakeShopVerdict("/shop/buyProduct", device, std::move(verdict));
            reply["message"] = refusal;
            // The store may let go of a purchase that was credited before.
            if (credited)
                reply["credited"] = true;
            return reply;
        }
        // The receipt is spent only with its pack stored: a failure keeps neither, and the same receipt is
        // taken when it comes again.
        Json reply;
        const bool redeemed = storeTransactions.Redeem(
            receipt->transactionId, device, receipt->productId, UnixNow(),
            [&](std::string& failure) {
                reply = TakeShopVerdict("/shop/buyProduct", device, std::move(verdict));
                if (reply.value("status", 0) == 0)
                    failure = "the profile was not stored";
                return reply.value("status", 0) != 0;
            },
            error);
        if (!redeemed) {
            Log("refused /shop/buyProduct: " + error);
            reply = Refusal(internalServerError);
            reply["message"] = "the purchase could not be stored";
            return reply;
        }
        Log("player " + std::to_string(store.PlayerId(device)) + " bought " + receipt->productId +
            " in transaction " + receipt->transactionId);
        return reply;
    }

    // A watched video pays its screen's reward once: the awaited module at once for a delivery, the latest
    // battle's silver again after a battle. A screen with no reward is refused.
    Json AdsWatchingFinished(const SignedForm& form, const std::string& device) {
        const std::string& screen = Field(form, "screen");
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        if (screen == "delivery")
            return TakeShopOutcome(
                "/ads/watching/finished", device,
                module_shop::DeliverForVideo(optionsDocument, profile, UnixNow() - clientClockOffset));
        if (screen == "afterBattle")
            return PayBattleAgain(profile, device);
        Log("refused /ads/watching/finished: no screen of a reward");
        return Refusal(invalidParameters);
    }

    // The silver of the battle just ended once more, while the player's ads settings offer it.
    Json PayBattleAgain(const Json& profile, const std::string& device) {
        const Json ads = profile.value("Ads", Json::object());
        const Json screen = ads.is_object() ? ads.value("afterBattleScreen", Json::object()) : Json();
        const Json show = screen.is_object() ? screen.value("show", Json()) : Json();
        if (!show.is_boolean() || !show.get<bool>()) {
            Log("refused /ads/watching/finished: the battle's reward is not offered for videos");
            return Refusal(invalidParameters);
        }
        Json changes;
        std::int64_t silver = 0;
        const auto credit = [&](const Json& result, std::string& failure) {
            silver = BattleStore::Silver(result);
            changes = {{"Silver", std::min(Balance(profile, "Silver") + silver, maxBalance)}};
            return store.Take(device, changes, store.Timestamp(device), failure);
        };
        std::string error;
        const std::optional<std::int64_t> battle = battles.PayAgain(device, credit, error);
        if (!battle) {
            Log("refused /ads/watching/finished: " + error);
            return Refusal(invalidParameters);
        }
        Log("battle " + std::to_string(*battle) + " of player " + std::to_string(store.PlayerId(device)) +
            " paid again for a video: silver +" + std::to_string(silver));
        return Json{{"status", 1}, {"profileChanges", std::move(changes)}};
    }

    // The options' "fuelForInvite" (10 when absent), up to the tank's capacity, once the profile has a reward
    // for an invite; the reward is then used up.
    Json FuelForInvite(const SignedForm&, const std::string& device) {
        std::string settleError;
        if (!SettleFuel(device, settleError)) {
            Log("refused /shop/fuelForInvite: " + settleError);
            return Refusal(internalServerError);
        }
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const Json available = profile.value("IsFuelForInviteAvailable", Json());
        if (!available.is_boolean() || !available.get<bool>()) {
            Log("refused /shop/fuelForInvite: the player has no invite reward to take");
            return Refusal(invalidParameters);
        }
        const Json fuelValue = profile.value("Fuel", Json());
        const Json capacity = profile.value("MaxFuel", Json());
        double fuel = FiniteNumber(fuelValue);
        fuel +=
            static_cast<double>(std::max<std::int64_t>(Amount(GameOption("fuelForInvite")).value_or(10), 0));
        if (capacity.is_number())
            fuel = std::min(fuel, FiniteNumber(capacity, fuel));
        const Json changes{{"Fuel", fuel}, {"IsFuelForInviteAvailable", false}};
        std::string error;
        if (!store.Take(device, changes, store.Timestamp(device), error)) {
            Log("refused /shop/fuelForInvite: " + error);
            return Refusal(internalServerError);
        }
        return Json{{"status", 1}, {"profileChanges", changes}};
    }

    // The verdict's changes are stored before they are answered; a refusal stores nothing.
    Json TakeShopVerdict(const char* path, const std::string& device, ShopVerdict verdict) {
        if (verdict.refusal != 0) {
            Log(std::string("refused ") + path + ": " + verdict.reason);
            return Refusal(verdict.refusal);
        }
        std::string error;
        if (!store.Take(device, verdict.changes, store.Timestamp(device), error)) {
            Log(std::string("refused ") + path + ": " + error);
            return Refusal(internalServerError);
        }
        return Json{{"status", 1}, {"profileChanges", verdict.changes}};
    }

    Json RollWheel(const SignedForm&, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        Json reply = TakeShopVerdict("/gamble/wheel/roll", device,
                                     fortune_wheel::Roll(optionsDocument, profile, wheelRandom(), UnixNow()));
        if (reply.value("status", 0) != 0)
            Log("player " + std::to_string(store.PlayerId(device)) + " rolled sector " +
                reply["profileChanges"]["WheelOfFortune"]["sector"].dump());
        return reply;
    }

    Json WheelReward(const SignedForm&, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/gamble/wheel/reward", device,
                               fortune_wheel::Reward(optionsDocument, profile, UnixNow()));
    }

    Json DailyBattleBonus(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/player/getDailyBattleBonus", device,
                               awards::TakeDailyBonus(optionsDocument, profile, Field(form, "playerId"),
                                                      store.PlayerId(device), UnixNow()));
    }

    Json DailyTaskReward(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const std::string* slot = form.Find("slot");
        Json reply = TakeShopVerdict("/dailyTasks/receive/reward", device,
                                     daily_tasks::Claim(profile, slot, UnixNow()));
        if (reply.value("status", 0) != 0)
            Log("player " + std::to_string(store.PlayerId(device)) + " took the daily " +
                (slot ? "task " + *slot : std::string("tasks' set")) + " reward");
        return reply;
    }

    // The stand-in server keeps no clans yet, so a clan's league award is never due.
    Json LeagueUpAward(const SignedForm&, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/player/getLeagueUpAward", device,
                               Leaderboards::TakeLeagueUpAward(optionsDocument, profile));
    }

    Json ClanLeagueUpAward(const SignedForm&, const std::string&) {
        Log("refused /clan/getLeagueUpAward: the player is in no clan");
        return Refusal(invalidParameters);
    }

    Json LevelUpAward(const SignedForm&, const std::string& device) {
        std::string error;
        if (!SettleFuel(device, error)) {
            Log("refused /player/getLevelUpAward: " + error);
            return Refusal(internalServerError);
        }
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/player/getLevelUpAward", device,
                               awards::TakeLevelUpAward(optionsDocument, profile, UnixNow()));
    }

    Json NewbieGoldKitReward(const SignedForm&, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/player/getNewbieGoldKitReward", device,
                               awards::TakeNewbieGoldKitAward(profile));
    }

    Json ProKitReward(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/player/getProKitReward", device,
                               awards::TakeKitAward(profile, Field(form, "itemId")));
    }

    Json BuyTank(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/buyTank", device,
                               gameserver::BuyTank(optionsDocument, profile, Field(form, "tankId"),
                                                   UnixNow() - clientClockOffset, UnixNow()));
    }

    Json BuyConsumableKit(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/buyKit", device,
                               kit_shop::BuyKit(optionsDocument, profile, Field(form, "kitId"),
                                                UnixNow() - clientClockOffset, UnixNow()));
    }

    Json BuyConsumable(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/buyConsumable", device,
                               consumable_shop::Buy(optionsDocument, profile, Field(form, "consumableId"),
                                                    UnixNow() - clientClockOffset));
    }

    Json InstallTank(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/installTank", device,
                               gameserver::InstallTank(profile, Field(form, "tankId")));
    }

    Json BuyCrew(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/crew/buy", device,
                               crew_shop::Buy(optionsDocument, profile, Field(form, "crewId"),
                                              UnixNow() - clientClockOffset, UnixNow()));
    }

    Json BuyCrewLevelUp(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/crew/levelUp/buy", device,
                               crew_shop::BuyLevelUp(optionsDocument, profile, Field(form, "crewId"),
                                                     UnixNow() - clientClockOffset));
    }

    Json SpeedUpCrewLevelUp(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict("/shop/crew/levelUp/speedup", device,
                               crew_shop::SpeedUp(optionsDocument, profile, Field(form, "crewId"),
                                                  UnixNow() - clientClockOffset));
    }

    Json InstallCrew(const SignedForm& form, const std::string& device) {
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict(
            "/shop/crew/install", device,
            gameserver::InstallCrew(optionsDocument, profile, Field(form, "tankId"), Field(form, "crewId")));
    }

    Json RentKit(const SignedForm& form, const std::string& device, camo_shop::Kit kit) {
        const bool camouflage = kit == camo_shop::Kit::Camouflage;
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict(camouflage ? "/shop/buyCamouflage" : "/shop/buyDecal", device,
                               camo_shop::Rent(optionsDocument, profile, kit, Field(form, "tankId"),
                                               Field(form, camouflage ? "camouflageId" : "decalId"),
                                               UnixNow() - clientClockOffset, UnixNow()));
    }

    Json InstallKit(const SignedForm& form, const std::string& device, camo_shop::Kit kit) {
        const bool camouflage = kit == camo_shop::Kit::Camouflage;
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        return TakeShopVerdict(camouflage ? "/shop/installCamouflage" : "/shop/installDecal", device,
                               camo_shop::Install(profile, kit, Field(form, "tankId"),
                                                  Field(form, camouflage ? "camouflageId" : "decalId"),
                                                  UnixNow() - clientClockOffset));
    }

    Json BuyCamouflage(const SignedForm& form, const std::string& device) {
        return RentKit(form, device, camo_shop::Kit::Camouflage);
    }
    Json InstallCamouflage(const SignedForm& form, const std::string& device) {
        return InstallKit(form, device, camo_shop::Kit::Camouflage);
    }
    Json BuyDecal(const SignedForm& form, const std::string& device) {
        return RentKit(form, device, camo_shop::Kit::Decal);
    }
    Json InstallDecal(const SignedForm& form, const std::string& device) {
        return InstallKit(form, device, camo_shop::Kit::Decal);
    }

    // The six decoration requests alike: the target is a vehicle ("tankId") or a crew ("crewId").
    enum class DecorationOperation { Buy, Install, Uninstall };
    Json DecorationRequest(const SignedForm& form, const std::string& device, decoration_shop::Target target,
                           DecorationOperation operation) {
        const bool tank = target == decoration_shop::Target::Tank;
        const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
        const Json& profile = *sharedProfile;
        const std::string targetId = Field(form, tank ? "tankId" : "crewId");
        const std::string decorationId = Field(form, "decorationId");
        switch (operation) {
            case DecorationOperation::Buy:
                return TakeShopVerdict(
                    tank ? "/shop/tank/decoration/buy" : "/shop/crew/decoration/buy", device,
                    decoration_shop::Buy(optionsDocument, profile, target, targetId, decorationId,
                                         UnixNow() - clientClockOffset, UnixNow()));
            case DecorationOperation::Install:
                return TakeShopVerdict(
                    tank ? "/shop/tank/decoration/install" : "/shop/crew/decoration/install", device,
                    decoration_shop::Install(optionsDocument, profile, target, targetId, decorationId));
            case DecorationOperation::Uninstall:
                break;
        }
        return TakeShopVerdict(
            tank ? "/shop/tank/decoration/uninstall" : "/shop/crew/decoration/uninstall", device,
            decoration_shop::Uninstall(optionsDocument, profile, target, targetId, decorationId));
    }
    Json BuyTankDecoration(const SignedForm& form, const std::string& device) {
        return DecorationRequest(form, device, decoration_shop::Target::Tank, DecorationOperation::Buy);
    }
    Json InstallTankDecoration(const SignedForm& form, const std::string& device) {
        return DecorationRequest(form, device, decoration_shop::Target::Tank, DecorationOperation::Install);
    }
    Json UninstallTankDecoration(const SignedForm& form, const std::string& device) {
        return DecorationRequest(form, device, decoration_shop::Target::Tank, DecorationOperation::Uninstall);
    }
    Json BuyCrewDecoration(const SignedForm& form, const std::string& device) {
        return DecorationRequest(form, device, decoration_shop::Target::Crew, DecorationOperation::Buy);
    }
    Json InstallCrewDecoration(const SignedForm& form, const std::string& device) {
        return DecorationRequest(form, device, decoration_shop::Target::Crew, DecorationOperation::Install);
    }
    Json UninstallCrewDecoration(const SignedForm& form, const std::string& device) {
        return DecorationRequest(form, device, decoration_shop::Target::Crew, DecorationOperation::Uninstall);
    }

    // The client's copy is stale when it was stamped before the server's; then the server's profile goes
    // back, otherwise the client's document is taken but for the server's own members: where the save's
    // value of one differs from the server's, the server's goes back as a profile change.
    Json PlayerSave(const SignedForm& form, const std::string& device) {
        std::optional<std::int64_t> timestamp = ParseInt64(Field(form, "timestamp"));
        std::optional<std::int64_t> lastTimestamp = ParseInt64(Field(form, "lastTimestamp"));
        Json document = ParseObject(Field(form, "data"));
        if (!timestamp || !lastTimestamp || !document.is_object()) {
            Log("refused /player/save: \"data\", \"timestamp\" or \"lastTimestamp\" is unreadable");
            return Refusal(invalidParameters);
        }
        if (document.contains("NickName") && (!document["NickName"].is_string() ||
                                              !IsValidNickname(document["NickName"].get<std::string>()))) {
            Log("refused /player/save: the nickname is empty, too long or not plain text");
            return Refusal(invalidNickname);
        }
        std::string error;
        if (!store.Fits(device, document, error)) {
            Log("refused /player/save: " + error);
            return Refusal(invalidParameters);
        }
        Json clanChange = Json::object();
        if (!shares.ProfilesFit(device, error) || !SettleFuel(device, error) ||
            !SettleClan(device, clanChange, error)) {
            Log("refused /player/save: " + error);
            return Refusal(internalServerError);
        }
        if (*lastTimestamp < store.Timestamp(device))
            return Json{{"status", 1}, {"profile", store.Envelope(device)}};
        const std::shared_ptr<const Json> sharedStored = store.Shared(device);
        const Json& stored = *sharedStored;
        Json corrections = fuel_station::TakeFromSave(document, stored);
        corrections.update(clanChange);
        std::string differing;
        for (const char* member : serverMembers) {
            const auto given = document.find(member);
            if (given == document.end())
                continue;
            const auto held = stored.find(member);
            if (held == stored.end() || *held != *given) {
                differing += differing.empty() ? member : std::string(", ") + member;
                if (held != stored.end())
                    corrections[member] = *held;
            }
            document.erase(given);
        }
        if (!differing.empty())
            Log("the save of player " + std::to_string(store.PlayerId(device)) +
                " differs from the server in " + differing + "; the server's values stand");
        if (!store.Take(device, document, *timestamp, error)) {
            Log("refused /player/save: " + error);
            return Refusal(internalServerError);
        }
        Json reply{{"status", 1}};
        if (!corrections.empty())
            reply["profileChanges"] = std::move(corrections);
        return reply;
    }

    // The battle gets an id, the bonus settings of its room and names for its bots.
    Json BattleStart(const SignedForm& form, const std::string& device) {
        const std::string* timestamp = form.Find("timestamp");
        const std::string* document = form.Find("json");
        std::string error = "\"timestamp\" is not a number or \"json\" is missing";
        std::optional<std::int64_t> battleId;
        ShopVerdict fuel;
        if (timestamp && IsDecimalNumber(*timestamp) && document && SettleFuel(device, error)) {
            fuel = fuel_station::Spend(optionsDocument, *store.Shared(device), ParseObject(*document));
            if (fuel.refusal != 0) {
                Log("refused /battle/start: " + fuel.reason);
                return Refusal(fuel.refusal);
            }
            if (store.Take(device, fuel.changes, store.Timestamp(device), error))
                battleId = battles.Start(device, *document, error);
        }
        if (battleId && !shares.ShedBattles(device, error))
            battleId.reset();
        if (!battleId) {
            Log("refused /battle/start: " + error);
            return Refusal(invalidParameters);
        }
        Log("battle " + std::to_string(*battleId) + " of player " + std::to_string(store.PlayerId(device)));
        return Json{
            {"status", 1},
            {"battleId", *battleId},
            {"options",
             {{"BonusDispatcher",
               {{"bonusesInRoom", 4},
                {"bonusRefreshInterval", 60},
                {"healthBonusChance", 10},
                {"fuelBonusChance", 10},
                {"attackBonusChance", 5},
                {"reloadBonusChance", 5},
                {"speedupBonusChance", 5},
                {"landmineBonusChance", 0},
                {"missileBonusChance", 0}}}}},
            {"bots", {{"names", botNames}}},
            {"profileChanges", std::move(fuel.changes)},
        };
    }

    // A batch of the battle's records, "events[]" in order; the one that holds the end is answered with the
    // battle's result.
    Json BattleEvents(const SignedForm& form, const std::string& device) {
        const std::string* timestamp = form.Find("timestamp");
        const std::string* battleId = form.Find("battleId");
        std::optional<std::int64_t> id = battleId ? ParseInt64(*battleId) : std::nullopt;
        std::vector<std::string> texts;
        for (const auto& [name, value] : form.fields)
            if (name == "events[]")
                texts.push_back(value);
        std::string error = "\"timestamp\" or \"battleId\" is not a number";
        std::optional<Json> taken;
        Json changes = Json::object();
        // The battle's income goes onto the profile in the same change that ends the battle.
        const auto credit = [&](const Json& result, std::string& failure) {
            const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
            const Json& profile = *sharedProfile;
            const auto held = [&](const char* member) {
                const auto found = profile.find(member);
                return found != profile.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
            };
            changes = {{"Silver", held("Silver") + BattleStore::Silver(result)},
                       {"Experience", held("Experience") + BattleStore::Experience(result)}};
            if (std::optional<Json> bonus = awards::PlayedToItsEnd(result["result"]["place"])
                                                ? awards::AfterBattle(optionsDocument, profile, UnixNow())
                                                : std::nullopt)
                changes.update(*bonus);
            if (std::optional<Json> tasks = daily_tasks::AfterBattle(
                    profile, result, BattleStore::Silver(result), BattleStore::Experience(result), UnixNow()))
                changes.update(*tasks);
            if (!store.Take(device, changes, store.Timestamp(device), failure))
                return false;
            Log("battle " + std::to_string(*id) + " of player " + std::to_string(store.PlayerId(device)) +
                " ended: place " + result["result"]["place"].dump() + ", silver +" +
                std::to_string(BattleStore::Silver(result)) + ", experience +" +
                std::to_string(BattleStore::Experience(result)));
            return true;
        };
        std::vector<Json> fresh;
        if (timestamp && IsDecimalNumber(*timestamp) && id) {
            const std::shared_ptr<const Json> sharedProfile = store.Shared(device);
            const Json& profile = *sharedProfile;
            taken = battles.Events(device, *id, texts, error,
                                   shop::IsVip(profile, UnixNow() - clientClockOffset), credit, &fresh);
        }
        if (!taken) {
            Log("refused /battle/events: " + error);
            return Refusal(invalidParameters);
        }
        // Each use is spent once, when its record is first stored; a use past the pieces owned spends
        // nothing.
        consumable_shop::Spending spending =
            consumable_shop::SpendUses(optionsDocument, *store.Shared(device), fresh);
        for (const std::string& ignored : spending.ignored)
            Log("battle " + std::to_string(*id) + " of player " + std::to_string(store.PlayerId(device)) +
                ": ignored " + ignored);
        if (!spending.changes.empty()) {
            if (!store.Take(device, spending.changes, store.Timestamp(device), error))
                Log("battle " + std::to_string(*id) + ": the uses were not spent: " + error);
            else
                changes.update(spending.changes);
        }
        Json reply{{"status", 1}};
        reply.update(*taken);
        if (!changes.empty())
            reply["profileChanges"] = std::move(changes);
        return reply;
    }

    // "location", "action" and "timestamp" first, then the report's own pairs up to the common fields, which
    // begin with "application".
    Json PlayerLog(const SignedForm& form, const std::string& device) {
        const auto& fields = form.fields;
        const bool headed = fields.size() >= 3 && fields[0].first == "location" &&
                            fields[1].first == "action" && fields[2].first == "timestamp";
        if (!headed || !IsReportName(fields[0].second) || !IsReportName(fields[1].second) ||
            !IsDecimalNumber(fields[2].second)) {
            Log("refused /player/log: it does not begin with a location, an action and a timestamp");
            return Refusal(invalidParameters);
        }
        PlayerReport report{fields[0].second, fields[1].second, fields[2].second, {}};
        for (size_t i = 3; i < fields.size() && fields[i].first != "application"; ++i) {
            if (report.query.size() == reportPairsAllowed || !IsReportName(fields[i].first)) {
                Log("refused /player/log: more than " + std::to_string(reportPairsAllowed) +
                    " pairs, or a pair whose name is not a short word");
                return Refusal(invalidParameters);
            }
            report.query.emplace_back(fields[i].first, fields[i].second.substr(0, PlayerReport::valueKept));
        }
        Log("log from player " + std::to_string(store.PlayerId(device)) + ": " + report.location + " " +
            report.action + " with " + std::to_string(report.query.size()) + " pairs");
        if (reports.size() == reportsKept)
            reports.erase(reports.begin());
        reports.push_back(std::move(report));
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
    if (!s.OpenStore(error) || !s.LoadStartProfile(error) || !s.LoadOptions(error) || !s.LoadBoardSeed(error))
        return false;

    auto route = [&s](State::Route route) {
        return [&s, route](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { s.Handle(req, res, reader, route); };
    };
    s.http.set_payload_max_length(maxBodyBytes);
    s.http.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
        return s.Admit(req, res) ? httplib::Server::HandlerResponse::Unhandled
                                 : httplib::Server::HandlerResponse::Handled;
    });
    s.http.set_exception_handler(
        [&s](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& failure) {
                s.Log("failed " + req.path + ": " + failure.what());
            } catch (...) {
                s.Log("failed " + req.path);
            }
            State::SendUnsigned(res, 500, Refusal(internalServerError).dump());
        });
    s.http.Post("/options/load", route({&State::OptionsLoad, true}));
    s.http.Post("/player/save", route({&State::PlayerSave, false}));
    s.http.Post("/player/addFriend", route({&State::AddFriend, false}));
    s.http.Post("/player/removeFriend", route({&State::RemoveFriend, false}));
    s.http.Post("/player/acceptFriend", route({&State::AcceptFriend, false}));
    s.http.Post("/player/declineFriend", route({&State::DeclineFriend, false}));
    s.http.Post("/player/addClanRequest", route({&State::AddClanRequest, false}));
    s.http.Post("/player/approveClanRequest", route({&State::ApproveClanRequest, false}));
    s.http.Post("/player/rejectClanRequest", route({&State::RejectClanRequest, false}));
    s.http.Post("/player/chatBan", route({&State::ChatBan, false}));
    s.http.Post("/player/chatComplaint", route({&State::ChatComplaint, false}));
    s.http.Post("/chat/blacklist/add", route({&State::ChatBlacklistAdd, false}));
    s.http.Post("/chat/load/messages", route({&State::ChatLoad, false}));
    s.http.Post("/chat/setMessage", route({&State::ChatSetMessage, false}));
    s.http.Post("/chat/setClanMessage", route({&State::ChatSetClanMessage, false}));
    s.http.Post("/chat/setFriendMessage", route({&State::ChatSetFriendMessage, false}));
    s.http.Post("/platoons/get/list", route({&State::PlatoonsList, false}));
    s.http.Post("/platoons/add/platoon", route({&State::AddPlatoon, false}));
    s.http.Post("/messenger/broadcast", route({&State::MessengerBroadcast, false}));
    s.http.Post("/statistics/setScore", route({&State::SetScore, false}));
    s.http.Post("/tournament/info", route({&State::TournamentInfo, false}));
    s.http.Post("/statistics/friends", route({&State::Friends, false}));
    s.http.Post("/player/changeNickName", route({&State::ChangeNickName, false}));
    s.http.Post("/player/log", route({&State::PlayerLog, false}));
    s.http.Post("/player/eula/accept", route({&State::EulaAccept, false}));
    s.http.Post("/player/feedback", route({&State::PlayerFeedback, false}));
    s.http.Post("/appsflyer/conversion", route({&State::AppsFlyerConversion, false}));
    s.http.Post("/player/notification/callback", route({&State::NotificationCallback, false}));
    s.http.Post("/player/registration/register", route({&State::Register, false}));
    s.http.Post("/player/login", route({&State::Login, false}));
    s.http.Post("/player/rateGame", route({&State::RateGame, false}));
    s.http.Post("/player/socialActivity", route({&State::SocialActivity, false}));
    s.http.Post("/player/rateGameCancel", route({&State::Acknowledge, false}));
    s.http.Post("/upload/fb", route({&State::UploadPicture, false}));
    s.http.Post("/upload/screenshot", route({&State::UploadPicture, false}));
    s.http.Post("/upload/vk/wall", route({&State::VkWallUpload, false}));
    s.http.Post("/upload/ok/wall", route({&State::OkWallUpload, false}));
    s.http.Post(std::string("/halvo/offers/click/") + game_offers::idPattern,
                route({&State::GameOfferClick, false}));
    s.http.Post(std::string("/halvo/offers/install/") + game_offers::idPattern,
                route({&State::GameOfferInstall, false}));
    s.http.Post("/player/rejectNickName", route({&State::RejectNickName, false}));
    s.http.Post("/shop/fuelForInvite", route({&State::FuelForInvite, false}));
    s.http.Post("/shop/buyFullFuel", route({&State::BuyFullFuel, false}));
    s.http.Post("/player/info", route({&State::PlayerInfo, false}));
    s.http.Post("/gamble/wheel/roll", route({&State::RollWheel, false}));
    s.http.Post("/gamble/wheel/reward", route({&State::WheelReward, false}));
    s.http.Post("/player/getDailyBattleBonus", route({&State::DailyBattleBonus, false}));
    s.http.Post("/player/getLevelUpAward", route({&State::LevelUpAward, false}));
    s.http.Post("/player/getLeagueUpAward", route({&State::LeagueUpAward, false}));
    s.http.Post("/clan/getLeagueUpAward", route({&State::ClanLeagueUpAward, false}));
    s.http.Post("/dailyTasks/receive/reward", route({&State::DailyTaskReward, false}));
    s.http.Post("/player/getNewbieGoldKitReward", route({&State::NewbieGoldKitReward, false}));
    s.http.Post("/player/getProKitReward", route({&State::ProKitReward, false}));
    s.http.Post("/battle/start", route({&State::BattleStart, false}));
    s.http.Post("/battle/events", route({&State::BattleEvents, false}));
    s.http.Post("/shop/buyTank", route({&State::BuyTank, false}));
    s.http.Post("/shop/installTank", route({&State::InstallTank, false}));
    s.http.Post("/shop/buyKit", route({&State::BuyConsumableKit, false}));
    s.http.Post("/shop/buyConsumable", route({&State::BuyConsumable, false}));
    s.http.Post("/shop/crew/install", route({&State::InstallCrew, false}));
    s.http.Post("/shop/crew/buy", route({&State::BuyCrew, false}));
    s.http.Post("/shop/crew/levelUp/buy", route({&State::BuyCrewLevelUp, false}));
    s.http.Post("/shop/crew/levelUp/speedup", route({&State::SpeedUpCrewLevelUp, false}));
    s.http.Post("/shop/buyModule", route({&State::BuyModule, false}));
    s.http.Post("/shop/buyCamouflage", route({&State::BuyCamouflage, false}));
    s.http.Post("/shop/installCamouflage", route({&State::InstallCamouflage, false}));
    s.http.Post("/shop/buyDecal", route({&State::BuyDecal, false}));
    s.http.Post("/shop/installDecal", route({&State::InstallDecal, false}));
    s.http.Post("/shop/tank/decoration/buy", route({&State::BuyTankDecoration, false}));
    s.http.Post("/shop/tank/decoration/install", route({&State::InstallTankDecoration, false}));
    s.http.Post("/shop/tank/decoration/uninstall", route({&State::UninstallTankDecoration, false}));
    s.http.Post("/shop/crew/decoration/buy", route({&State::BuyCrewDecoration, false}));
    s.http.Post("/shop/crew/decoration/install", route({&State::InstallCrewDecoration, false}));
    s.http.Post("/shop/crew/decoration/uninstall", route({&State::UninstallCrewDecoration, false}));
    s.http.Post("/shop/deliverModule", route({&State::DeliverModule, false}));
    s.http.Post("/shop/buyProduct", route({&State::BuyProduct, false}));
    s.http.Post("/ads/watching/finished", route({&State::AdsWatchingFinished, false}));
    s.http.Post("/ads/watching/canceled", route({&State::Acknowledge, false}));
    s.http.Post(".*", route({}));
    // Plain GETs, unsigned both ways: the client fetches these as static files. The pattern admits no
    // separators or dots of its own, so a request cannot reach outside the folder.
    s.http.Get("/options/photon", [&s](const httplib::Request&, httplib::Response& res) {
        State::SendUnsigned(res, 200, Json{{"region", s.options.roomRegion}}.dump());
    });
    // A player's picture address, as a network's image host would give it; never from the client's text.
    s.http.Get(avatars::routePattern, [&s](const httplib::Request& req, httplib::Response& res) {
        const std::optional<std::string> address =
            avatars::PictureAddress(s.options.socialServer, req.matches[1].str(), req.matches[2].str());
        if (!address) {
            res.status = 404;
            res.set_content("no picture", "text/plain");
            return;
        }
        res.set_content(*address, "text/plain");
    });
    s.http.Get(R"(/translations/([0-9A-Za-z_-]{1,64})/client\.([a-z]{0,8})\.json)",
               [&s](const httplib::Request& req, httplib::Response& res) { s.Translations(req, res); });
    s.http.Get(R"(/bundles/([0-9A-Za-z_./-]{1,256}))",
               [&s](const httplib::Request& req, httplib::Response& res) {
                   std::string body;
                   res.status = BundleStore(s.options.bundlesDir).Answer(req.matches[1].str(), body);
                   if (res.status == 200)
                       res.set_content(std::move(body), "application/octet-stream");
               });

    s.port = s.server.Serve(s.options.host, s.options.port, error);
    return s.port > 0;
}

void GameServer::Stop() {
    state_->server.Stop();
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

std::vector<StoredBattle> GameServer::Battles() const {
    std::lock_guard lock(state_->mutex);
    return state_->battles.Battles();
}

std::optional<Json> GameServer::StoredProfile(const std::string& device) const {
    std::lock_guard lock(state_->mutex);
    if (!state_->store.Has(device))
        return std::nullopt;
    return state_->store.Envelope(device);
}

std::vector<std::string> GameServer::StoredDevices() const {
    std::lock_guard lock(state_->mutex);
    return state_->store.Devices();
}

std::optional<std::string> GameServer::MailedPassword(const std::string& email) const {
    std::lock_guard lock(state_->mutex);
    const auto mailed = state_->mailbox.find(email);
    if (mailed == state_->mailbox.end())
        return std::nullopt;
    return mailed->second;
}

std::optional<std::string> GameServer::LinkedDevice(const std::string& network,
                                                    const std::string& uid) const {
    std::lock_guard lock(state_->mutex);
    return state_->accounts.LinkedDevice(network, uid);
}

std::vector<PlayerReport> GameServer::Reports() const {
    std::lock_guard lock(state_->mutex);
    return state_->reports;
}

}  // namespace gameserver
