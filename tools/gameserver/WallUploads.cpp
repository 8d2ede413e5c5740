/*
 * Takes a player's picture from Base64 text to an upload host in three steps: decoding it, cutting
 * the client's address down to a path, and posting the JPEG as a multipart form. No state is kept
 * between calls. PathOnHost yields the path and query that Post takes beside the origin, so the
 * connection goes to the origin and not to whatever host an address names.
 */
#include "tools/gameserver/WallUploads.h"

#include <array>
#include <chrono>

#include <httplib.h>

namespace gameserver::wall_uploads {
namespace {

constexpr std::chrono::seconds hostTimeout{5};

}  // namespace

std::optional<std::string> Picture(const std::string& base64) {
    std::string refusal;
    return SentPicture(base64, refusal);
}

std::optional<std::string> PathOnHost(const std::string& address, const std::string& origin) {
    if (origin.empty() || address.size() <= origin.size() || address.compare(0, origin.size(), origin) != 0 ||
        address[origin.size()] != '/')
        return std::nullopt;
    std::string path = address.substr(origin.size());
    // The path goes into the request line as it is: no spaces, controls or fragment.
    for (const char c : path)
        if (static_cast<unsigned char>(c) <= ' ' || c == '#' || static_cast<unsigned char>(c) >= 0x7F)
            return std::nullopt;
    return path;
}

std::optional<Json> Post(const std::string& origin, const std::string& pathAndQuery, const std::string& field,
                         const std::string& jpeg, std::string& error) {
    httplib::Client client(origin);
    if (!client.is_valid()) {
        error = "the upload host " + origin + " cannot be reached from here";
        return std::nullopt;
    }
    client.set_connection_timeout(hostTimeout);
    client.set_read_timeout(hostTimeout);
    client.set_write_timeout(hostTimeout);
    // The answer is read through a receiver, so a host that sends more than the bound is cut off.
    static constexpr const char* boundary = "deepreign-wall-picture-7f3a9c";
    httplib::Request request;
    request.method = "POST";
    request.path = pathAndQuery;
    request.headers.emplace("Content-Type", std::string("multipart/form-data; boundary=") + boundary);
    // The boundary has to match the header's, with two dashes before it and two more after the
    // last one. The picture's bytes stand between them unencoded.
    request.body = std::string("--") + boundary + "\r\nContent-Disposition: form-data; name=\"" + field +
                   "\"; filename=\"picture.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n--" +
                   boundary + "--\r\n";
    std::string body;
    bool tooLong = false;
    // Checked before appending, so `body` never grows past the bound; returning false makes
    // httplib cancel the request.
    request.content_receiver = [&body, &tooLong](const char* data, size_t length, uint64_t, uint64_t) {
        if (body.size() + length > maxAnswerBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    const httplib::Result result = client.send(request);
    // Asked before `result`, because a cancelled request comes back as a failed one and would be
    // reported as no answer.
    if (tooLong) {
        error = "the upload host's answer is longer than " + std::to_string(maxAnswerBytes) + " bytes";
        return std::nullopt;
    }
    if (!result) {
        error = "the upload host did not answer: " + httplib::to_string(result.error());
        return std::nullopt;
    }
    if (result->status != 200) {
        error = "the upload host answered " + std::to_string(result->status);
        return std::nullopt;
    }
    // The false turns exceptions off: text that is no JSON gives a discarded value instead.
    Json answer = Json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        error = "the upload host's answer is no JSON object";
        return std::nullopt;
    }
    return answer;
}

}  // namespace gameserver::wall_uploads
