#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/object/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"

enum class AnalyticsErrorType : int32_t { Unknown = 0, AABB = 1, Instantiate = 2, Request = 3 };

constexpr auto EnumNameTable(AnalyticsErrorType) {
    using enum AnalyticsErrorType;
    return std::to_array<engine::EnumEntry<AnalyticsErrorType>>(
        {{Unknown, "Unknown"}, {AABB, "AABB"}, {Instantiate, "Instantiate"}, {Request, "Request"}});
}

// An error record for the game-analytics service; its setters chain. The scene is the one active when
// the record is made.
class AnalyticsErrorParameters {
public:
    // Where the analytics connect: sends a record to the game-analytics service.
    static inline core::Hook<void(const AnalyticsErrorParameters&)> logError{
        "AnalyticsErrorParameters::logError"};

    AnalyticsErrorParameters();

    AnalyticsErrorParameters& SetType(AnalyticsErrorType value);
    // A missing text leaves the field as it is.
    AnalyticsErrorParameters& SetScript(const std::optional<std::string>& value);
    AnalyticsErrorParameters& SetMethod(const std::optional<std::string>& value);
    AnalyticsErrorParameters& SetMessage(const std::optional<std::string>& value);
    AnalyticsErrorParameters& SetObject(const std::optional<std::string>& value);
    // The object's name; a missing object leaves the field as it is.
    AnalyticsErrorParameters& SetObject(const engine::GameObject* value);
    AnalyticsErrorParameters& SetScene(const std::optional<std::string>& value);

    // "ErrorType" (the type's words), "ErrorScript", "ErrorMethod", "ErrorObject", "ErrorMessage",
    // "ErrorScene", all texts, in that order.
    core::JsonNode ToDictionary() const;

    AnalyticsErrorType Type() const { return type; }
    const std::string& Script() const { return script; }
    const std::string& Method() const { return method; }
    const std::string& Object() const { return object; }
    const std::string& Message() const { return message; }
    const std::string& Scene() const { return scene; }

private:
    AnalyticsErrorType type = AnalyticsErrorType::Unknown;
    std::string script;
    std::string method;
    std::string object;
    std::string message;
    std::string scene;
};
