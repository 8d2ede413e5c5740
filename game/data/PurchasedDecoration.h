#pragma once

#include <cstdint>
#include <map>

#include "game/core/json/JsonFwd.h"

// A decoration bought for one vehicle or crew; `current` when it is installed.
struct PurchasedDecoration {
    int32_t id = 0;
    bool current = false;

    PurchasedDecoration(int32_t id, bool current) : id(id), current(current) {}

    // "id" (0) and "current" (false).
    static PurchasedDecoration FromDictionary(const core::JsonNode& dictionary);
    // An element that is no object is an uninstalled decoration 0; a repeated id keeps the later record.
    static std::map<int32_t, PurchasedDecoration> GetDictionaryFromList(const core::JsonNode& list);
};
