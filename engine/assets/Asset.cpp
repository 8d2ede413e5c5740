/*
 * Checks a template document and wraps its text. Parse reads the tree only to judge it, then lets
 * it go and stores the text, so the prototype is set separately through SetPrototype.
 */
#include "engine/assets/Asset.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ParsedDocuments.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"

namespace engine {

Template::Template(std::string name, std::string document)
    : Asset(std::move(name)), document_(std::move(document)) {}

// Defined here because unique_ptr needs the complete GameObject to delete it, and the header only
// includes forward declarations.
Template::~Template() = default;

// Const because prototype_ is mutable. Setting a second prototype destroys the first, so earlier
// pointers from prototype() would dangle.
void Template::SetPrototype(std::unique_ptr<GameObject> prototype) const {
    prototype_ = std::move(prototype);
}

std::unique_ptr<Template> Template::Parse(const std::string& name, const std::string& text) {
    const ParsedDocuments::Tree root = ParsedDocuments::Of(text);
    if (!root) {
        Debug::LogError("Template '" + name + "': malformed document: " + ParsedDocuments::ErrorOf(text));
        return nullptr;
    }
    if (!root->is_object()) {
        Debug::LogError("Template '" + name + "': the document is not an object.");
        return nullptr;
    }
    return std::make_unique<Template>(name, text);
}

}  // namespace engine
