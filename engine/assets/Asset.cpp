#include "engine/assets/Asset.h"

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"

namespace engine {

Template::Template(std::string name, std::string document)
    : Asset(std::move(name)), document_(std::move(document)) {}

Template::~Template() = default;

void Template::SetPrototype(std::unique_ptr<GameObject> prototype) const {
    prototype_ = std::move(prototype);
}

std::unique_ptr<Template> Template::Parse(const std::string& name, const std::string& text) {
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        Debug::LogError("Template '" + name + "': malformed document: " + e.what());
        return nullptr;
    }
    if (!root.is_object()) {
        Debug::LogError("Template '" + name + "': the document is not an object.");
        return nullptr;
    }
    return std::make_unique<Template>(name, text);
}

}  // namespace engine
