#pragma once

#include <any>
#include <string>
#include <unordered_map>
#include <utility>

// Named parameters of any type, handed to pages and list items.
class ParamDict : public std::unordered_map<std::string, std::any> {
public:
    // An existing key keeps its value unless overrideValue is set.
    ParamDict& Add(const std::string& key, std::any value, bool overrideValue = false) {
        auto [slot, added] = try_emplace(key, std::move(value));
        if (!added && overrideValue)
            slot->second = std::move(value);
        return *this;
    }
    // Empty when the key is absent.
    std::any GetValue(const std::string& key) const {
        auto found = find(key);
        return found == end() ? std::any() : found->second;
    }
};
