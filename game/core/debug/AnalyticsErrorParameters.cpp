/*
 * Builds an error report from a type and five texts. The constructor takes the scene's name,
 * chained setters fill in the other fields, and ToDictionary turns the result into a JSON object.
 * The setters that take optional texts share one helper, so a missing value leaves what an earlier
 * call, or the constructor, put there.
 */
#include "game/core/debug/AnalyticsErrorParameters.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/json/Json.h"
#include "game/core/text/EnumExtensions.h"

namespace {

// Only a missing value keeps the field; an empty text counts as given and overwrites it.
void SetIfGiven(std::string& field, const std::optional<std::string>& value) {
    if (value)
        field = *value;
}

}  // namespace

AnalyticsErrorParameters::AnalyticsErrorParameters() {
    // With no active scene the field stays empty until SetScene fills it.
    if (const engine::Scene* active = engine::SceneManager::GetActiveScene())
        scene = active->name();
}

AnalyticsErrorParameters& AnalyticsErrorParameters::SetType(AnalyticsErrorType value) {
    type = value;
    return *this;
}

AnalyticsErrorParameters& AnalyticsErrorParameters::SetScript(const std::optional<std::string>& value) {
    SetIfGiven(script, value);
    return *this;
}

AnalyticsErrorParameters& AnalyticsErrorParameters::SetMethod(const std::optional<std::string>& value) {
    SetIfGiven(method, value);
    return *this;
}

AnalyticsErrorParameters& AnalyticsErrorParameters::SetMessage(const std::optional<std::string>& value) {
    SetIfGiven(message, value);
    return *this;
}

AnalyticsErrorParameters& AnalyticsErrorParameters::SetObject(const std::optional<std::string>& value) {
    SetIfGiven(object, value);
    return *this;
}

AnalyticsErrorParameters& AnalyticsErrorParameters::SetObject(const engine::GameObject* value) {
    // The name is copied into the record, so the object is not needed after this call.
    if (value)
        object = value->name();
    return *this;
}

AnalyticsErrorParameters& AnalyticsErrorParameters::SetScene(const std::optional<std::string>& value) {
    SetIfGiven(scene, value);
    return *this;
}

core::JsonNode AnalyticsErrorParameters::ToDictionary() const {
    // Fields that were not set are written as empty texts, so a report carries the same six keys
    // however little is known.
    core::JsonNode dictionary = core::JsonNode::object();
    dictionary["ErrorType"] = EnumExtensions::ToFriendlyString(type);
    dictionary["ErrorScript"] = script;
    dictionary["ErrorMethod"] = method;
    dictionary["ErrorObject"] = object;
    dictionary["ErrorMessage"] = message;
    dictionary["ErrorScene"] = scene;
    return dictionary;
}
