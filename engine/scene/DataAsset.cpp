/*
 * Makes data assets from JSON documents and keeps one of each with the engine's assets. Load turns
 * a resources path into a cache key and a file's text; Read parses the text, picks a maker by type
 * name from a table shared by the process, stores the new asset and then fills its fields. A type
 * must be registered before a document naming it is read.
 */
#include "engine/scene/DataAsset.h"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>

#include "engine/assets/Content.h"
#include "engine/assets/ParsedDocuments.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Document.h"

namespace engine {
namespace {

// Built on first use, because registrations run while other files' statics are being initialised,
// in no fixed order.
std::map<std::string, DataAssets::Create>& Types() {
    static std::map<std::string, DataAssets::Create> types;
    return types;
}

}  // namespace

bool DataAssets::Register(const std::string& typeName, Create create) {
    // Registering a name again replaces its maker.
    Types()[typeName] = create;
    return true;
}

DataAsset* DataAssets::Load(const std::string& path) {
    // fields_detail::LoadAsset builds this same key to find loaded assets, so the prefix must
    // match there.
    const std::string key = "resources-data:" + path;
    if (Object* cached = Engine::Current().FindAsset(key))
        return static_cast<DataAsset*>(cached);
    std::string text;
    if (!Content::ReadFile("resources/" + path + ".asset.json", text))
        return nullptr;
    // "Tuning/Ship" gives the name "Ship"; a path without a slash is the name itself.
    const auto slash = path.rfind('/');
    return Read(key, slash == std::string::npos ? path : path.substr(slash + 1), text, path);
}

DataAsset* DataAssets::Read(const std::string& key, const std::string& name, const std::string& text,
                            const std::string& source) {
    Engine& engine = Engine::Current();
    // Read can be called without Load, so it looks for itself; on a hit the text is ignored.
    if (Object* cached = engine.FindAsset(key))
        return static_cast<DataAsset*>(cached);
    // Every client reads the same assets: the tree is parsed once for the process.
    const ParsedDocuments::Tree document = ParsedDocuments::Of(text);
    const nlohmann::ordered_json* type = nullptr;
    if (document && document->is_object())
        if (const auto found = document->find("type"); found != document->end() && found->is_string())
            type = &*found;
    // Covers text that does not parse, a document that is no object, and a type that is absent or
    // not a text.
    if (!type) {
        Debug::LogError("Data asset '" + source + "' is malformed: it needs a \"type\".");
        return nullptr;
    }
    const auto create = Types().find(type->get<std::string>());
    if (create == Types().end()) {
        Debug::LogError("Data asset '" + source + "' is of the unknown type '" + type->get<std::string>() +
                        "'.");
        return nullptr;
    }
    std::unique_ptr<DataAsset> made = create->second(name);
    made->SetSource(source);
    // Cached before its fields are read, so that assets naming each other find this one.
    auto* asset = static_cast<DataAsset*>(engine.KeepAsset(key, std::move(made)));
    // Without "fields" the asset keeps its defaults and is still returned.
    if (auto fields = document->find("fields"); fields != document->end())
        DocumentBuilder::ReadAssetFields("Data asset '" + source + "'", *fields, *asset);
    return asset;
}

}  // namespace engine
