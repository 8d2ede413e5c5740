#pragma once

#include <nlohmann/json_fwd.hpp>

namespace core {

// A parsed JSON tree. Objects keep the document's key order.
using JsonNode = nlohmann::ordered_json;

}  // namespace core
