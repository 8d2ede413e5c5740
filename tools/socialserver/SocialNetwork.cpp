/*
 * Plays the server side of VK, OK and Facebook from users, friendships and groups read out of a
 * JSON seed. Handle takes a request, checks its size and routes it by path to a login, a token
 * check, one of the network-specific handlers or a picture. Logins put random tokens into tables,
 * and the handlers find the calling user through them. The data sits in one State behind one
 * mutex: the public methods take the lock, the State methods expect it to be held. Load must
 * succeed before any user can log in, and a later Load voids the tokens given out.
 */
#include "tools/socialserver/SocialNetwork.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/Signature.h"

namespace socialserver {
namespace {

using Json = nlohmann::ordered_json;

// The position is the enum value: NameOf indexes with it and NetworkNamed casts back, so the order
// must follow Network.
constexpr std::array<std::string_view, 3> networkNames{"vk", "ok", "fb"};

// An empty passwordHash means the user cannot log in with a password, though Issue still works. An
// empty picture means there is none. Friendship is kept on both sides, and the ids in friends
// exist in users, which the handlers rely on when they look them up with at().
struct User {
    std::string firstName;
    std::string lastName;
    std::string passwordHash;
    bool appUser = false;
    std::set<std::string> permissions;
    std::set<std::string> friends;
    std::string picture;
};

// Members are kept in memory only: a join through VK adds to them, and the next Load brings back
// those of the seed.
struct Group {
    std::string name;
    std::string screenName;
    std::set<std::string> members;
};

// The field issued is a running number, not a time. It orders tokens even when many are made in
// the same second, which is how MakeRoom finds the oldest.
struct Token {
    Network network = Network::Vk;
    std::string userId;
    std::int64_t expiresAt = 0;
    std::uint64_t issued = 0;
};

using Key = std::pair<Network, std::string>;

// VK and OK number their users and groups; Facebook's ids are plain words too.
bool IsId(Network network, std::string_view id) {
    // Numbers stay within 64 bits, as the networks' JSON gives them.
    if (id.empty() || id.size() > (network == Network::Fb ? SocialNetwork::maxIdBytes : 18))
        return false;
    // VK refuses "12a", while Facebook takes "page_1". Neither lets '.' or '/' through, which
    // matters because Load builds a picture's file name from the id.
    return std::all_of(id.begin(), id.end(), [network](char c) {
        return (c >= '0' && c <= '9') ||
               (network == Network::Fb && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'));
    });
}

// The size is asked before the file is opened, so a file over the limit is not read into memory. A
// missing file is reported through the error code and gives none instead of an exception.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t limit) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure || size > limit)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Empty parts are kept: "1, 2," gives "1", "2" and "", and an empty text gives one empty part. Ids
// depends on this to refuse a list with a gap in it.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // At the last part find returns npos, which is cut to the text's size. The next start is
        // then one past the end and stops the loop.
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

// The first parameter of that name wins. The pointer leads into params, so it is good only as long
// as they are, and null means absent, which differs from present but empty.
const std::string* Param(const Params& params, std::string_view name) {
    for (const auto& [key, value] : params)
        if (key == name)
            return &value;
    return nullptr;
}

Answer JsonAnswer(const Json& body, int status = 200) {
    return {status, "application/json", body.dump()};
}

// The status stays 200, so a caller learns of the failure from the "error" object in the body.
Answer VkError(int code, const std::string& message) {
    return JsonAnswer({{"error", {{"error_code", code}, {"error_msg", message}}}});
}

// OK's error fields stand at the top level of the answer, not inside an "error" object as in VK's.
Answer OkError(int code, const std::string& message) {
    return JsonAnswer({{"error_code", code}, {"error_data", nullptr}, {"error_msg", message}});
}

// Unlike the other two, Graph's errors also carry an HTTP status.
Answer GraphError(int status, int code, const std::string& message, const std::string& type = "OAuthException") {
    return JsonAnswer({{"error", {{"message", message}, {"type", type}, {"code", code}}}}, status);
}

// Needs an id that has passed IsId for VK. Its 18 digits at most give 999,999,999,999,999,999,
// which fits in 64 bits, and without letters stoll has nothing to throw at.
Json VkNumber(const std::string& id) {
    return std::stoll(id);
}

}  // namespace

// The match is exact, so "VK" is unknown.
std::optional<Network> NetworkNamed(std::string_view name) {
    for (std::size_t i = 0; i < networkNames.size(); ++i)
        if (networkNames[i] == name)
            return static_cast<Network>(i);
    return std::nullopt;
}

std::string_view NameOf(Network network) {
    return networkNames[static_cast<std::size_t>(network)];
}

// The methods here do not lock, because the public methods that call them already hold the mutex
// and a std::mutex cannot be taken twice by one thread. A token names its user by id, so tokens
// must go whenever users is replaced.
struct SocialNetwork::State {
    mutable std::mutex mutex;
    Options options;
    std::string baseUrl;
    std::map<Key, User> users;
    std::map<Key, Group> groups;
    std::map<std::string, Token> tokens;
    // Refresh tokens of OK's logins, to the user they renew.
    std::map<std::string, Token> refreshTokens;
    std::uint64_t issued = 0;
    std::int64_t nextVkRequestId = 1;

    // Gives whole seconds, from the clock in the options when one is set. Expiry is judged by this
    // value alone, so a test can move time by hand.
    std::int64_t Now() const {
        if (options.clock)
            return options.clock();
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::string PictureUrl(Network network, const std::string& id) const {
        return baseUrl + "/avatars/" + std::string(NameOf(network)) + "/" + id + ".png";
    }

    // Forgets what has run out and, when the table is still full, the oldest, so that logins never stop
    // and never grow it past its bound.
    static void MakeRoom(std::map<std::string, Token>& table, std::int64_t now) {
        // The same comparison as in TokenOf: an entry is dropped exactly when it would no longer
        // be accepted.
        std::erase_if(table, [now](const auto& entry) { return entry.second.expiresAt <= now; });
        // Stops one below the bound, so the caller's insertion brings the table to maxTokens at
        // most.
        while (table.size() >= maxTokens) {
            auto oldest = std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
                return a.second.issued < b.second.issued;
            });
            table.erase(oldest);
        }
    }

    // The caller holds the mutex and has checked that the user exists, since the handlers later
    // fetch that user with at(). With now at 1,000,000 and tokenSeconds at 60, the access token
    // ends at 1,000,060 and the refresh token at 1,001,800.
    Grant IssueLocked(Network network, const std::string& userId) {
        const std::int64_t now = Now();
        // A refresh token lasts thirty times the access token, as a long-lived login does.
        Grant grant{gameserver::RandomKey(), gameserver::RandomKey(), userId, now + options.tokenSeconds,
                    now + 30 * options.tokenSeconds};
        // Room is made before the insertions, so the new tokens cannot be the ones thrown out.
        MakeRoom(tokens, now);
        MakeRoom(refreshTokens, now);
        tokens[grant.accessToken] = {network, userId, grant.expiresAt, ++issued};
        refreshTokens[grant.refreshToken] = {network, userId, grant.refreshExpiresAt, ++issued};
        return grant;
    }

    // The user whose live token this is, for the network asked.
    const Token* TokenOf(Network network, const Params& params) const {
        const std::string* token = Param(params, "access_token");
        if (token == nullptr)
            return nullptr;
        const auto found = tokens.find(*token);
        // A token of one network is worth nothing at another. The end is exclusive: one that ends
        // at 1,000,060 still works at 1,000,059 and fails at 1,000,060.
        if (found == tokens.end() || found->second.network != network || found->second.expiresAt <= Now())
            return nullptr;
        return &found->second;
    }

    const User* UserOf(Network network, const std::string& id) const {
        const auto found = users.find({network, id});
        return found == users.end() ? nullptr : &found->second;
    }

    // The ids of a comma list, or none when one is no id of the network or there are too many.
    static std::optional<std::vector<std::string>> Ids(Network network, const std::string& text) {
        // One bad id spoils the whole list. An empty text becomes a single empty id and is refused
        // too, so a list that is returned has at least one id.
        std::vector<std::string> ids = Split(text);
        if (ids.size() > maxIdsPerRequest)
            return std::nullopt;
        for (const std::string& id : ids)
            if (!IsId(network, id))
                return std::nullopt;
        return ids;
    }

    bool Load(std::string& error);
    Answer Vk(const std::string& method, const Params& params);
    Answer Ok(const Params& params);
    Answer OkToken(const Params& params);
    Answer Graph(const std::string& path, const Params& params);
    Answer Picture(Network network, const std::string& id) const;
};

// Fills a State that is not yet in use and stops at the first bad entry. What was read until then
// stays behind in it, so the caller must drop the State on false.
bool SocialNetwork::State::Load(std::string& error) {
    const std::optional<std::string> text = ReadFile(options.seedFile, maxSeedBytes);
    if (!text) {
        error = "cannot read the seed " + options.seedFile.string();
        return false;
    }
    // Bad JSON gives a discarded value instead of an exception, and the is_object test below
    // catches it before value() could throw.
    const Json seed = Json::parse(*text, nullptr, false);
    if (!seed.is_object() || !seed.value("users", Json()).is_array()) {
        error = "the seed " + options.seedFile.string() + " is no object with a list of users";
        return false;
    }
    // A missing field and one that is not a string both read as empty, so for a network or an id
    // they end in the errors below.
    const auto text_of = [](const Json& object, const char* name) {
        const auto found = object.find(name);
        return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    for (const Json& entry : seed["users"]) {
        const std::optional<Network> network = entry.is_object() ? NetworkNamed(text_of(entry, "network")) : std::nullopt;
        const std::string id = entry.is_object() ? text_of(entry, "id") : std::string();
        // A repeated user is an error, not an overwrite. The id is also checked here, before it
        // becomes part of a path.
        if (!network || !IsId(*network, id) || users.contains({*network, id})) {
            error = "the seed has a user without a network and an id of its own: " + entry.dump();
            return false;
        }
        User user{text_of(entry, "first_name"), text_of(entry, "last_name"), text_of(entry, "password_hash"),
                  entry.value("app_user", false) == true, {}, {}, {}};
        if (const auto permissions = entry.find("permissions"); permissions != entry.end() && permissions->is_array())
            for (const Json& permission : *permissions)
                if (permission.is_string())
                    user.permissions.insert(permission.get<std::string>());
        // VK's user 1001 has the picture "vk_1001.png".
        const auto picturePath = options.avatarsDir / (std::string(NameOf(*network)) + "_" + id + ".png");
        // Having no picture is fine, but one that exists and cannot be read, or is over
        // maxPictureBytes, fails the whole load.
        if (std::filesystem::exists(picturePath)) {
            const std::optional<std::string> picture = ReadFile(picturePath, maxPictureBytes);
            if (!picture) {
                error = "cannot read the picture " + picturePath.string();
                return false;
            }
            user.picture = *picture;
        }
        users.emplace(Key{*network, id}, std::move(user));
    }
    for (const Json& pair : seed.value("friendships", Json::array())) {
        // A friendship is exactly three strings: the network and the two user ids. It can join
        // only users of the same network.
        const bool wellFormed = pair.is_array() && pair.size() == 3 &&
                                std::all_of(pair.begin(), pair.end(), [](const Json& v) { return v.is_string(); });
        const std::optional<Network> network = wellFormed ? NetworkNamed(pair[0].get<std::string>()) : std::nullopt;
        // Both users must be known already, so this list is read after the users. It also keeps
        // operator[] below from creating empty users.
        if (!network || !users.contains({*network, pair[1]}) || !users.contains({*network, pair[2]}) ||
            pair[1] == pair[2]) {
            error = "the seed has a friendship of unknown users: " + pair.dump();
            return false;
        }
        // Entered on both sides, so each handler needs to look only at its own user. The sets
        // absorb a pair given twice or in both orders.
        users[{*network, pair[1]}].friends.insert(pair[2]);
        users[{*network, pair[2]}].friends.insert(pair[1]);
    }
    for (const Json& entry : seed.value("groups", Json::array())) {
        const std::optional<Network> network = entry.is_object() ? NetworkNamed(text_of(entry, "network")) : std::nullopt;
        const std::string id = entry.is_object() ? text_of(entry, "id") : std::string();
        if (!network || !IsId(*network, id)) {
            error = "the seed has a group without a network and an id: " + entry.dump();
            return false;
        }
        Group group{text_of(entry, "name"), text_of(entry, "screen_name"), {}};
        // A member who is no known user is passed over quietly, whereas an unknown user in a
        // friendship fails the load.
        for (const Json& member : entry.value("members", Json::array()))
            if (member.is_string() && users.contains({*network, member.get<std::string>()}))
                group.members.insert(member.get<std::string>());
        // A group given twice replaces the earlier one, members included.
        groups[{*network, id}] = std::move(group);
    }
    return true;
}

// Takes no token, so pictures can be fetched by plain URL. An unknown user and one without a
// picture get the same 404.
Answer SocialNetwork::State::Picture(Network network, const std::string& id) const {
    const User* user = UserOf(network, id);
    if (user == nullptr || user->picture.empty())
        return {404, "text/plain", "no such picture"};
    return {200, "image/png", user->picture};
}

// Checks run in a fixed order: the version (error 8), the token (5), then the method's own
// parameters (100). An unknown method gives error 3 only to a caller with a live token.
Answer SocialNetwork::State::Vk(const std::string& method, const Params& params) {
    const std::string* version = Param(params, "v");
    if (version == nullptr || *version != vkApiVersion)
        return VkError(8, "Invalid request: v (version) is required or invalid");
    const Token* token = TokenOf(Network::Vk, params);
    if (token == nullptr)
        return VkError(5, "User authorization failed: invalid access_token");
    const std::string self = token->userId;
    // The lookup cannot throw, because tokens are given only to known users and Load clears them
    // when it replaces the users.
    const User& me = users.at({Network::Vk, self});
    const auto userJson = [this](const std::string& id, const User& user, bool withStatus) {
        Json row{{"id", VkNumber(id)}, {"first_name", user.firstName}, {"last_name", user.lastName},
                 {"photo_50", PictureUrl(Network::Vk, id)}};
        if (withStatus)
            row["verified"] = 0;
        return row;
    };
    const auto required = [&](const char* name) -> const std::string* { return Param(params, name); };

    if (method == "users.get") {
        // Without user_ids the answer is about the caller. Ids that are well formed but unknown
        // are left out, so the reply can be shorter than the list and must be matched by id.
        std::vector<std::string> ids{self};
        if (const std::string* list = required("user_ids")) {
            const auto parsed = Ids(Network::Vk, *list);
            if (!parsed)
                return VkError(100, "One of the parameters given was missing or invalid: user_ids");
            ids = *parsed;
        }
        const std::string* fields = required("fields");
        const bool withStatus = fields != nullptr && fields->find("verified") != std::string::npos;
        Json response = Json::array();
        for (const std::string& id : ids)
            if (const User* user = UserOf(Network::Vk, id))
                response.push_back(userJson(id, *user, withStatus));
        return JsonAnswer({{"response", response}});
    }
    // No presence is kept, so getOnline names each friend, while getAppUsers names only those
    // marked as users of the app.
    if (method == "friends.getAppUsers" || method == "friends.getOnline") {
        Json response = Json::array();
        for (const std::string& id : me.friends)
            if (method == "friends.getOnline" || users.at({Network::Vk, id}).appUser)
                response.push_back(VkNumber(id));
        return JsonAnswer({{"response", response}});
    }
    if (method == "apps.getFriendsList") {
        std::int64_t count = 5000;
        if (const std::string* text = required("count")) {
            char* end = nullptr;
            count = std::strtoll(text->c_str(), &end, 10);
            // The end pointer catches trailing characters, as in "12x". A number too large for
            // strtoll is clamped to the largest value and so fails the upper limit.
            if (text->empty() || *end != '\0' || count < 0 || count > 5000)
                return VkError(100, "One of the parameters given was missing or invalid: count");
        }
        const std::string* type = required("type");
        const bool invite = type == nullptr || *type == "invite";
        if (!invite && *type != "request")
            return VkError(100, "One of the parameters given was missing or invalid: type");
        const std::string* extended = required("extended");
        const bool full = extended != nullptr && *extended == "1";
        Json items = Json::array();
        for (const std::string& id : me.friends) {
            // The filter below compares appUser with invite: for invitations it skips friends who
            // have the app, for requests those who lack it.
            const User& user = users.at({Network::Vk, id});
            // Those who play already are invited no more; those who do not are asked no favours.
            if (user.appUser == invite || static_cast<std::int64_t>(items.size()) >= count)
                continue;
            items.push_back(full ? userJson(id, user, false) : VkNumber(id));
        }
        // The count in the reply is the number of items sent, not of matching friends: three
        // matches with a count of 2 give 2.
        return JsonAnswer({{"response", {{"count", items.size()}, {"items", items}}}});
    }
    if (method == "groups.getById" || method == "groups.isMember" || method == "groups.join") {
        const std::string* list = required(method == "groups.getById" ? "group_ids" : "group_id");
        const auto ids = list ? Ids(Network::Vk, *list) : std::nullopt;
        // Asking about several groups is allowed only for getById. The other two methods use the
        // front of the list, so exactly one id must be there.
        if (!ids || (method != "groups.getById" && ids->size() != 1))
            return VkError(100, std::string("One of the parameters given was missing or invalid: ") +
                                    (method == "groups.getById" ? "group_ids" : "group_id"));
        if (method == "groups.getById") {
            Json response = Json::array();
            for (const std::string& id : *ids) {
                const auto group = groups.find({Network::Vk, id});
                if (group == groups.end())
                    continue;
                response.push_back({{"id", VkNumber(id)}, {"gid", VkNumber(id)}, {"name", group->second.name},
                                    {"screen_name", group->second.screenName},
                                    {"is_member", group->second.members.contains(self)}});
            }
            // Unknown groups are left out as long as one is found. When none is, the answer is an
            // error rather than an empty list.
            if (response.empty())
                return VkError(100, "One of the parameters given was missing or invalid: group_ids");
            return JsonAnswer({{"response", response}});
        }
        const auto group = groups.find({Network::Vk, ids->front()});
        if (group == groups.end())
            return VkError(100, "One of the parameters given was missing or invalid: group_id");
        // Joining twice changes nothing, since members is a set, and the answer is 1 both times.
        if (method == "groups.join")
            group->second.members.insert(self);
        return JsonAnswer({{"response", method == "groups.join" ? 1 : group->second.members.contains(self) ? 1 : 0}});
    }
    if (method == "apps.sendRequest") {
        const std::string* to = required("user_id");
        const std::string* text = required("text");
        // A request can go only to a friend of the caller, so an existing user who is no friend is
        // refused just like an unknown one.
        if (to == nullptr || !IsId(Network::Vk, *to) || !me.friends.contains(*to))
            return VkError(100, "One of the parameters given was missing or invalid: user_id");
        if (text != nullptr && text->size() > 1024)
            return VkError(100, "One of the parameters given was missing or invalid: text");
        // The number rises only for accepted requests and is not reset by Load, so ids do not
        // repeat while this object lives.
        return JsonAnswer({{"response", nextVkRequestId++}});
    }
    return VkError(3, "Unknown method passed");
}

// The method's presence is checked before the session, but its name only at the end, so a caller
// with an expired token gets 102 even for an unknown method.
Answer SocialNetwork::State::Ok(const Params& params) {
    const std::string* method = Param(params, "method");
    if (method == nullptr)
        return OkError(100, "PARAM : Missing required parameter method");
    const Token* token = TokenOf(Network::Ok, params);
    if (token == nullptr)
        return OkError(102, "PARAM_SESSION_EXPIRED : Session expired");
    const std::string self = token->userId;
    const User& me = users.at({Network::Ok, self});
    const auto missing = [](const char* name) { return OkError(100, std::string("PARAM : Missing required parameter ") + name); };

    if (*method == "users.getCurrentUser") {
        const std::string picture = PictureUrl(Network::Ok, self);
        return JsonAnswer({{"uid", self}, {"first_name", me.firstName}, {"last_name", me.lastName},
                           {"name", me.firstName + " " + me.lastName}, {"pic_1", picture}, {"pic1", picture}});
    }
    if (*method == "users.hasAppPermission") {
        const std::string* permission = Param(params, "ext_perm");
        if (permission == nullptr)
            return missing("ext_perm");
        // The answer is a bare true or false, with no object around it.
        return JsonAnswer(me.permissions.contains(*permission));
    }
    if (*method == "friends.get" || *method == "friends.getAppUsers") {
        Json uids = Json::array();
        for (const std::string& id : me.friends)
            if (*method == "friends.get" || users.at({Network::Ok, id}).appUser)
                uids.push_back(id);
        // The two methods differ in shape: friends.get answers with a plain array, getAppUsers
        // with an object holding "uids". The ids are strings here, not numbers as in VK's answers.
        if (*method == "friends.get")
            return JsonAnswer(uids);
        return JsonAnswer({{"uids", uids}});
    }
    if (*method == "group.getInfo" || *method == "group.getUserGroupsByIds") {
        // The parameter "uids" changes meaning with the method: in getInfo it lists groups, in
        // getUserGroupsByIds it lists users and the group stands in "group_id".
        const bool info = *method == "group.getInfo";
        const std::string* groupIds = Param(params, info ? "uids" : "group_id");
        const std::string* userIds = info ? nullptr : Param(params, "uids");
        if (groupIds == nullptr)
            return missing(info ? "uids" : "group_id");
        if (!info && userIds == nullptr)
            return missing("uids");
        const auto gids = Ids(Network::Ok, *groupIds);
        // getInfo has no users to parse, so it gets an empty list that is present. The shared
        // check below then does not take it for a failed parse.
        const auto uids = info ? std::optional<std::vector<std::string>>(std::vector<std::string>{})
                               : Ids(Network::Ok, *userIds);
        if (!gids || !uids || (!info && gids->size() != 1))
            return OkError(100, "PARAM : Invalid parameter " + std::string(!gids ? (info ? "uids" : "group_id") : "uids"));
        Json reply = Json::array();
        for (const std::string& gid : *gids) {
            const auto group = groups.find({Network::Ok, gid});
            if (group == groups.end())
                continue;
            if (info) {
                reply.push_back({{"uid", gid}, {"name", group->second.name}, {"shortname", group->second.screenName}});
                continue;
            }
            // Only members get a row, so an empty array means that none of the users asked about
            // is in the group, or that the group is unknown.
            for (const std::string& uid : *uids)
                if (group->second.members.contains(uid))
                    reply.push_back({{"groupId", gid}, {"userId", uid}, {"status", "ACTIVE"}});
        }
        return JsonAnswer(reply);
    }
    return OkError(3, "METHOD : Method " + method->substr(0, 64) + " not found");
}

Answer SocialNetwork::State::OkToken(const Params& params) {
    const std::string* grant = Param(params, "grant_type");
    const std::string* refresh = Param(params, "refresh_token");
    if (grant == nullptr || *grant != "refresh_token" || refresh == nullptr)
        return JsonAnswer({{"error", "invalid_request"}}, 400);
    const auto found = refreshTokens.find(*refresh);
    // IssueLocked stores refresh tokens of each network in this one table, so the network has to
    // be checked here as well.
    if (found == refreshTokens.end() || found->second.network != Network::Ok || found->second.expiresAt <= Now())
        return JsonAnswer({{"error", "invalid_grant"}}, 400);
    const std::int64_t now = Now();
    const std::string access = gameserver::RandomKey();
    // Trims only the access tokens. The iterator found points into refreshTokens and therefore
    // stays valid for the line below.
    MakeRoom(tokens, now);
    tokens[access] = {Network::Ok, found->second.userId, now + options.tokenSeconds, ++issued};
    // No new refresh token is given: the old one keeps its original end and can be used again
    // until then. An access token issued earlier also lives out its time.
    return JsonAnswer({{"access_token", access}, {"expires_in", options.tokenSeconds},
                       {"expires_at", now + options.tokenSeconds}});
}

Answer SocialNetwork::State::Graph(const std::string& path, const Params& params) {
    std::vector<std::string> parts;
    // Starts behind the leading slash: "/me/likes/90501" gives "me", "likes" and "90501". A
    // trailing slash adds an empty part, so "/me/" has two parts and matches none of the paths
    // below.
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // "/<uid>/picture" is public, as Graph's pictures are.
    if (parts.size() == 2 && parts[1] == "picture") {
        if (!IsId(Network::Fb, parts[0]))
            return GraphError(400, 100, "Invalid id", "GraphMethodException");
        return Picture(Network::Fb, parts[0]);
    }
    if (parts.empty() || parts[0] != "me")
        return GraphError(400, 2500, "Unknown path components: " + path.substr(0, 64));
    const Token* token = TokenOf(Network::Fb, params);
    if (token == nullptr)
        return GraphError(400, 190, "Invalid OAuth access token.");
    const std::string self = token->userId;
    const User& me = users.at({Network::Fb, self});
    if (parts.size() == 1) {
        Json answer = Json::object();
        const std::string* fields = Param(params, "fields");
        // Without "fields" the answer holds the id and the name. One unknown field fails the whole
        // request instead of being left out.
        const std::vector<std::string> wanted = fields ? Split(*fields) : std::vector<std::string>{"id", "name"};
        if (wanted.size() > maxParams)
            return GraphError(400, 100, "Too many fields", "GraphMethodException");
        for (const std::string& field : wanted) {
            if (field == "id")
                answer["id"] = self;
            else if (field == "name")
                answer["name"] = me.firstName + " " + me.lastName;
            else if (field == "first_name")
                answer["first_name"] = me.firstName;
            else if (field == "last_name")
                answer["last_name"] = me.lastName;
            else
                return GraphError(400, 100, "Tried accessing nonexisting field (" + field.substr(0, 32) + ")",
                                  "GraphMethodException");
        }
        // The id is part of each successful answer, so "fields=first_name" returns two fields.
        if (!answer.contains("id"))
            answer["id"] = self;
        return JsonAnswer(answer);
    }
    if (parts.size() == 2 && parts[1] == "friends") {
        Json data = Json::array();
        for (const std::string& id : me.friends) {
            const User& user = users.at({Network::Fb, id});
            if (user.appUser)
                data.push_back({{"id", id}, {"name", user.firstName + " " + user.lastName}});
        }
        // The list holds only friends who use the app, but total_count covers each friend: with
        // three friends, one of them an app user, data has one row and the count is 3.
        return JsonAnswer({{"data", data}, {"summary", {{"total_count", me.friends.size()}}}});
    }
    if (parts.size() == 3 && parts[1] == "likes") {
        if (!IsId(Network::Fb, parts[2]))
            return GraphError(400, 100, "Invalid id", "GraphMethodException");
        Json data = Json::array();
        // A page that does not exist and one the user does not like both give an empty list, not
        // an error.
        const auto page = groups.find({Network::Fb, parts[2]});
        if (page != groups.end() && page->second.members.contains(self))
            data.push_back({{"id", parts[2]}, {"name", page->second.name}});
        return JsonAnswer({{"data", data}});
    }
    return GraphError(400, 2500, "Unknown path components: " + path.substr(0, 64));
}

SocialNetwork::SocialNetwork() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because destroying the unique_ptr needs the full type.
SocialNetwork::~SocialNetwork() = default;

// The seed is read into a separate State without the lock, so requests go on being answered
// meanwhile, and a failed load leaves the present data and tokens untouched.
bool SocialNetwork::Load(Options options, std::string& error) {
    auto fresh = std::make_unique<State>();
    fresh->options = std::move(options);
    // With 0 seconds a token would end at the moment it is issued and never be accepted.
    if (fresh->options.tokenSeconds < 1)
        fresh->options.tokenSeconds = 1;
    if (!fresh->Load(error))
        return false;
    std::lock_guard lock(state_->mutex);
    fresh->baseUrl = state_->baseUrl;
    // Swapping is quick, and the old maps leave with fresh, which is destroyed after the lock is
    // released. The base URL stays, since it does not come from the seed.
    std::swap(state_->options, fresh->options);
    std::swap(state_->users, fresh->users);
    std::swap(state_->groups, fresh->groups);
    // The old tokens may name users who are gone, and the handlers' at() would throw on them.
    state_->tokens.clear();
    state_->refreshTokens.clear();
    return true;
}

void SocialNetwork::SetBaseUrl(std::string url) {
    std::lock_guard lock(state_->mutex);
    state_->baseUrl = std::move(url);
}

std::string SocialNetwork::BaseUrl() const {
    std::lock_guard lock(state_->mutex);
    return state_->baseUrl;
}

std::size_t SocialNetwork::UserCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->users.size();
}

std::optional<Grant> SocialNetwork::Login(Network network, const std::string& userId, const std::string& password) {
    std::lock_guard lock(state_->mutex);
    const User* user = state_->UserOf(network, userId);
    // An unknown user, one without a password hash and a wrong password all give the same empty
    // result, so the caller cannot tell them apart.
    if (user == nullptr || user->passwordHash.empty() || !gameserver::PasswordMatches(password, user->passwordHash))
        return std::nullopt;
    return state_->IssueLocked(network, userId);
}

// Grants without a password, unlike Login, but still only to a known user.
std::optional<Grant> SocialNetwork::Issue(Network network, const std::string& userId) {
    std::lock_guard lock(state_->mutex);
    if (state_->UserOf(network, userId) == nullptr)
        return std::nullopt;
    return state_->IssueLocked(network, userId);
}

bool SocialNetwork::Verify(Network network, const std::string& userId, const std::string& token) const {
    std::lock_guard lock(state_->mutex);
    // The parameters are a temporary, which is fine because the pointer returned leads into the
    // token table. It stays valid while the lock is held.
    const Token* found = state_->TokenOf(network, {{"access_token", token}});
    return found != nullptr && gameserver::ConstantTimeEquals(found->userId, userId);
}

Answer SocialNetwork::Handle(const std::string& method, const std::string& path, const Params& params) {
    // The size limits come first, so nothing below copies or searches more than maxParams
    // parameters of bounded length.
    if (params.size() > maxParams)
        return {413, "application/json", Json{{"error", "too many parameters"}}.dump()};
    for (const auto& [key, value] : params)
        if (key.size() > maxIdBytes * 2 || value.size() > maxParamBytes)
            return {413, "application/json", Json{{"error", "a parameter is too long"}}.dump()};

    const auto network = [&]() -> std::optional<Network> {
        const std::string* name = Param(params, "network");
        return name ? NetworkNamed(*name) : std::nullopt;
    };
    // A missing parameter reads as empty, so a login without a user id ends as a wrong user and a
    // check without a token as not valid.
    const auto text = [&](const char* name) {
        const std::string* value = Param(params, name);
        return value ? *value : std::string();
    };

    // This path and the next are served before the lock is taken, because Login and Verify lock
    // the mutex themselves. Moving the lock above them would block the thread on itself.
    if (path == "/login" && method == "POST") {
        const std::optional<Network> which = network();
        if (!which)
            return {400, "application/json", Json{{"error", "unknown network"}}.dump()};
        const std::optional<Grant> grant = Login(*which, text("user_id"), text("password"));
        if (!grant)
            return {403, "application/json", Json{{"error", "wrong user or password"}}.dump()};
        return JsonAnswer({{"access_token", grant->accessToken}, {"refresh_token", grant->refreshToken},
                           {"user_id", grant->userId}, {"expires_at", grant->expiresAt},
                           {"refresh_expires_at", grant->refreshExpiresAt}});
    }
    if (path == "/verify") {
        const std::optional<Network> which = network();
        if (!which)
            return {400, "application/json", Json{{"error", "unknown network"}}.dump()};
        return JsonAnswer({{"valid", Verify(*which, text("user_id"), text("access_token"))}});
    }

    // Held until the answer is built, since the State methods follow pointers and references into
    // the maps.
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    constexpr std::string_view vkPrefix = "/vk/method/";
    if (path.starts_with(vkPrefix) && method == "POST")
        return s.Vk(path.substr(vkPrefix.size()), params);
    if (path == "/ok/fb.do")
        return s.Ok(params);
    if (path == "/ok/oauth/token" && method == "POST")
        return s.OkToken(params);
    // Cutting three characters keeps the slash that Graph expects: "/fb/me/friends" becomes
    // "/me/friends".
    if (path.starts_with("/fb/") && method == "GET")
        return s.Graph(path.substr(3), params);
    constexpr std::string_view avatarPrefix = "/avatars/";
    if (path.starts_with(avatarPrefix) && path.ends_with(".png") && method == "GET") {
        // Takes off the prefix of 9 characters and the ending of 4, so "/avatars/ok/5001.png"
        // leaves "ok/5001".
        const std::string rest = path.substr(avatarPrefix.size(), path.size() - avatarPrefix.size() - 4);
        const std::size_t slash = rest.find('/');
        const std::optional<Network> which =
            slash == std::string::npos ? std::nullopt : NetworkNamed(rest.substr(0, slash));
        // Without a slash which is empty, so the substring is not taken. A second slash stays in
        // the id and fails IsId, which leads to the 404 below.
        if (which && IsId(*which, rest.substr(slash + 1)))
            return s.Picture(*which, rest.substr(slash + 1));
    }
    return {404, "application/json", Json{{"error", "no such path"}}.dump()};
}

}  // namespace socialserver
