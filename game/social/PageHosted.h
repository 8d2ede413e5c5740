#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/core/json/JsonPrefs.h"

namespace engine {
class Script;
class Texture2D;
}  // namespace engine
class CallbackPool;

// What the adapters of a client hosted in a network's page share.
namespace PageHosted {

// The text of a JSON value as the page means it: a text as itself, any other value as JSON.
std::string Text(const core::JsonNode& value);

// The page's answer text as a document; one that is no JSON, or none, reads as empty.
JsonPrefs Answer(const std::string& text);

// Asks the page for the friends who use the game; `done` gets the entries of its answer that carry a "uid".
void AskFriends(CallbackPool& pool, std::function<void(core::JsonNode friends)> done);
// The "uid" of each friend entry.
std::vector<std::string> Uids(const core::JsonNode& friends);

// Posts the picture, JPEG in Base64 in "image", to the game server's `path`, with "uploadUrl" when given.
// `done` gets whether the request succeeded and the answer's text; `owner`'s death drops it.
void PostPicture(engine::Script* owner, const char* path, const std::optional<std::string>& uploadUrl,
                 const engine::Texture2D* picture, std::function<void(bool success, const std::string& text)> done);

}  // namespace PageHosted
