#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/SharedPictures.h"

// A player's picture for a social network's wall: the client hands it to the game server with the upload
// address the network gave it, and the server posts it on to the network's upload host. The host is the
// one the server was configured with; an address a client names elsewhere is refused, so no client makes the
// server post anywhere else.
namespace gameserver::wall_uploads {

using Json = nlohmann::ordered_json;

// The most a picture may hold, and the most of a host's answer that is read.
inline constexpr std::size_t maxPictureBytes = SharedPictures::maxPictureBytes;
inline constexpr std::size_t maxAnswerBytes = 64 * 1024;

// The JPEG picture of a Base64 text; none when the text is no Base64, the picture is too big or no JPEG.
std::optional<std::string> Picture(const std::string& base64);
// The path and query of `address` when it is an address of `origin` ("https://host[:port]"), scheme, host
// and port alike; none otherwise.
std::optional<std::string> PathOnHost(const std::string& address, const std::string& origin);
// Posts the picture to the host as the form file `field`; the host's answer when it is a JSON object within
// maxAnswerBytes, else none with `error`. Waits a few seconds at most.
std::optional<Json> Post(const std::string& origin, const std::string& pathAndQuery, const std::string& field,
                         const std::string& jpeg, std::string& error);

}  // namespace gameserver::wall_uploads
