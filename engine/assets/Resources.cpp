/*
 * Loads assets by path from the content's resources folder and keeps them in the engine's asset
 * cache. Each loader gives Cached a key and a function that reads and builds the asset, which runs
 * only when the key is not cached yet. Unloading goes back to the same engine cache, and for
 * unused assets to the loaded bundles too.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Content.h"
#include "engine/assets/Texture2D.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {
// A failed load returns null and is not remembered, so the next call tries the files again. The
// callers cast the result without a check, which holds because each kind of asset has its own key
// prefix.
template <class Make>
Asset* Cached(const std::string& key, Make make) {
    auto& engine = Engine::Current();
    if (Object* cached = engine.FindAsset(key))
        return static_cast<Asset*>(cached);
    std::unique_ptr<Asset> asset = make();
    return asset ? static_cast<Asset*>(engine.KeepAsset(key, std::move(asset))) : nullptr;
}
}  // namespace

Template* Resources::LoadTemplate(const std::string& path) {
    return static_cast<Template*>(Cached("resources-template:" + path, [&]() -> std::unique_ptr<Asset> {
        std::string text;
        if (!Content::ReadFile("resources/" + path + ".json", text))
            return nullptr;
        auto asset = Template::Parse(path, text);
        if (asset)
            asset->SetSource(path);
        return asset;
    }));
}

TextAsset* Resources::LoadText(const std::string& path) {
    return static_cast<TextAsset*>(Cached("resources-text:" + path, [&]() -> std::unique_ptr<Asset> {
        std::string text;
        // The first extension that can be read wins, so "a.txt" hides "a.json".
        for (const char* ext : {".txt", ".json", ".bytes", ".xml"}) {
            if (!Content::ReadFile("resources/" + path + ext, text))
                continue;
            // The asset is named by the last part of its path, "help" for "ui/help", while its
            // source keeps the whole path.
            const auto slash = path.rfind('/');
            auto asset =
                std::make_unique<TextAsset>(slash == std::string::npos ? path : path.substr(slash + 1), text);
            asset->SetSource(path);
            return asset;
        }
        return nullptr;
    }));
}

Texture2D* Resources::LoadTexture(const std::string& path) {
    return static_cast<Texture2D*>(Cached("resources-texture:" + path, [&]() -> std::unique_ptr<Asset> {
        std::string text;
        if (!Content::ReadFile("resources/" + path + ".json", text))
            return nullptr;
        const auto slash = path.rfind('/');
        auto asset = Texture2D::Parse(slash == std::string::npos ? path : path.substr(slash + 1), text);
        if (asset)
            asset->SetSource(path);
        return asset;
    }));
}

// A template that `matches` turns down stays cached, and the text at the same path is tried next.
// Textures are not tried here.
Asset* Resources::LoadAny(const std::string& path, bool (*matches)(Asset*)) {
    if (Asset* t = LoadTemplate(path); t && matches(t))
        return t;
    if (Asset* t = LoadText(path); t && matches(t))
        return t;
    return nullptr;
}

void Resources::UnloadAsset(Asset* asset) {
    if (!asset || asset->InUse())
        return;
    // Compares addresses, so just this one object is picked and not others with the same name.
    Engine::Current().UnloadAssets([asset](const Object& cached) { return &cached == asset; });
}

void Resources::UnloadUnusedAssets() {
    Engine::Current().UnloadAssets([](const Object& cached) {
        const auto* asset = dynamic_cast<const Asset*>(&cached);
        // A cached object that is no Asset cannot report use and counts as unused.
        return !asset || !asset->InUse();
    });
    for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles())
        bundle->UnloadUnusedAssets();
}

}  // namespace engine
