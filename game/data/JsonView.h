#pragma once

#include <memory>

#include "game/core/json/JsonFwd.h"
#include "game/core/json/JsonPrefs.h"

// A path reader over a node that the caller keeps alive for the reader's lifetime.
inline JsonPrefs JsonView(const core::JsonNode& node) {
    return JsonPrefs(std::shared_ptr<const core::JsonNode>(std::shared_ptr<const core::JsonNode>(), &node));
}
