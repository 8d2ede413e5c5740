/*
 * Asks the social service to log a user in or to judge a token, by form posts over HTTP. Login and
 * Verify both go through Post, which yields the raw body and status or an error text, and then
 * check the JSON before using it. TokenVerifier wraps a client in a function that first turns the
 * game's network key into a Network.
 */
#include "tools/socialserver/SocialClient.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

namespace socialserver {

SocialClient::SocialClient(std::string url, std::chrono::seconds timeout)
    : url_(std::move(url)), timeout_(timeout) {}

std::optional<std::string> SocialClient::Post(const std::string& path, const Params& form, int& status,
                                              std::string& error) const {
    // A client made for each call leaves no connection state in the object, which is what lets
    // Post be const.
    httplib::Client client(url_);
    client.set_connection_timeout(timeout_);
    client.set_read_timeout(timeout_);
    client.set_write_timeout(timeout_);
    httplib::Params params;
    for (const auto& [key, value] : form)
        params.emplace(key, value);
    std::string body;
    bool tooLong = false;
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.set_header("Content-Type", "application/x-www-form-urlencoded");
    request.body = httplib::detail::params_to_query_str(params);
    // The size is checked before the piece is added, so body never exceeds the limit of 16,384
    // bytes: after 16,000 bytes a piece of 384 fits and one of 385 ends the transfer.
    request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        if (body.size() + length > maxAnswerBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error failure = httplib::Error::Success;
    // Returning false from the receiver also makes send fail, so tooLong is what separates an
    // oversized answer from a lost connection.
    if (!client.send(request, response, failure)) {
        error = tooLong ? "the social service's answer is too long"
                        : "the social service did not answer: " + httplib::to_string(failure);
        return std::nullopt;
    }
    status = response.status;
    return body;
}

std::optional<Grant> SocialClient::Login(Network network, const std::string& userId, const std::string& password,
                                         std::string& error) const {
    int status = 0;
    const std::optional<std::string> body =
        Post("/login", {{"network", std::string(NameOf(network))}, {"user_id", userId}, {"password", password}},
             status, error);
    if (!body)
        return std::nullopt;
    // Parsing without exceptions turns bad JSON into a discarded value, which then fails the
    // is_object test. That test must come before value(), which throws on anything but an object.
    const auto answer = nlohmann::json::parse(*body, nullptr, false);
    if (status != 200 || !answer.is_object() || !answer.value("access_token", nlohmann::json()).is_string()) {
        error = "the social service refused the login of " + std::string(NameOf(network)) + " user " + userId;
        return std::nullopt;
    }
    // The user id is the one asked for, not one read from the answer. A missing refresh token
    // becomes an empty string and missing times become 0.
    return Grant{answer["access_token"], answer.value("refresh_token", ""), userId,
                 answer.value("expires_at", std::int64_t{0}), answer.value("refresh_expires_at", std::int64_t{0})};
}

std::optional<bool> SocialClient::Verify(Network network, const std::string& userId, const std::string& token,
                                         std::string& error) const {
    int status = 0;
    const std::optional<std::string> body = Post(
        "/verify", {{"network", std::string(NameOf(network))}, {"user_id", userId}, {"access_token", token}},
        status, error);
    if (!body)
        return std::nullopt;
    const auto answer = nlohmann::json::parse(*body, nullptr, false);
    // A missing "valid" reads as null and gives no verdict, so a malformed answer is not taken for
    // an invalid token.
    if (status != 200 || !answer.is_object() || !answer.value("valid", nlohmann::json()).is_boolean()) {
        error = "the social service gave no verdict";
        return std::nullopt;
    }
    return answer["valid"].get<bool>();
}

gameserver::SocialTokenVerifier TokenVerifier(std::string url, std::chrono::seconds timeout) {
    // The function owns its client, so it can outlive the call that made it.
    return [client = SocialClient(std::move(url), timeout)](const std::string& network,
                                                            const std::string& uid, const std::string& token,
                                                            std::string& error) -> std::optional<bool> {
        constexpr std::pair<std::string_view, Network> GAME_KEYS[] = {
            {"vkontakte", Network::Vk}, {"odnoklassniki", Network::Ok}, {"facebook", Network::Fb}};
        for (const auto& [key, served] : GAME_KEYS)
            if (key == network)
                return client.Verify(served, uid, token, error);
        // An unknown key is no verdict rather than false, and no request is sent for it.
        error = "the social service serves no network '" + network + "'";
        return std::nullopt;
    };
}

}  // namespace socialserver
