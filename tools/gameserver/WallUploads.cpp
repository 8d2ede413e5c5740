#include "tools/gameserver/WallUploads.h"

#include <array>
#include <chrono>

#include <httplib.h>

namespace gameserver::wall_uploads {
namespace {

constexpr std::chrono::seconds hostTimeout{5};

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Strict Base64 with padding; none for any other character or a wrong length.
std::optional<std::string> Decode(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0 || text.size() / 4 * 3 > maxPictureBytes + 2)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        std::array<int, 4> s{};
        int padding = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at + i];
            if (c == '=' && last && i >= 2) {
                ++padding;
                s[i] = 0;
                continue;
            }
            if (padding > 0 || (s[i] = Sextet(c)) < 0)
                return std::nullopt;
        }
        const unsigned group = (unsigned(s[0]) << 18) | (unsigned(s[1]) << 12) | (unsigned(s[2]) << 6) | unsigned(s[3]);
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2)
            bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1)
            bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

// Starts with the start-of-image marker, holds a frame header and ends with the end-of-image marker.
bool IsJpeg(const std::string& bytes) {
    if (bytes.size() < 4 || bytes.compare(0, 2, "\xFF\xD8") != 0 || bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") != 0)
        return false;
    for (const char* frame : {"\xFF\xC0", "\xFF\xC1", "\xFF\xC2"})
        if (bytes.find(frame, 2) != std::string::npos)
            return true;
    return false;
}

}  // namespace

std::optional<std::string> Picture(const std::string& base64) {
    std::optional<std::string> bytes = Decode(base64);
    if (!bytes || bytes->size() > maxPictureBytes || !IsJpeg(*bytes))
        return std::nullopt;
    return bytes;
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
    request.body = std::string("--") + boundary + "\r\nContent-Disposition: form-data; name=\"" + field +
                   "\"; filename=\"picture.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n--" +
                   boundary + "--\r\n";
    std::string body;
    bool tooLong = false;
    request.content_receiver = [&body, &tooLong](const char* data, size_t length, uint64_t, uint64_t) {
        if (body.size() + length > maxAnswerBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    const httplib::Result result = client.send(request);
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
    Json answer = Json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        error = "the upload host's answer is no JSON object";
        return std::nullopt;
    }
    return answer;
}

}  // namespace gameserver::wall_uploads
