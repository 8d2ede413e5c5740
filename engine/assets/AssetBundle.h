#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

// What an asset entry of a bundle can be read as.
enum class AssetKind { Template, Text, Manifest, Texture };

// The type an asset request asks for: an asset of any kind that is a T.
struct AssetType {
    const char* name = "Asset";
    bool (*accepts)(AssetKind) = nullptr;

    template <class T>
    static AssetType Of() {
        static_assert(std::is_base_of_v<Object, T>, "assets are engine objects");
        return {NameOf<T>(), [](AssetKind kind) {
                    switch (kind) {
                        case AssetKind::Template:
                            return std::is_base_of_v<T, Template>;
                        case AssetKind::Text:
                            return std::is_base_of_v<T, TextAsset>;
                        case AssetKind::Manifest:
                            return std::is_base_of_v<T, AssetBundleManifest>;
                        case AssetKind::Texture:
                            return std::is_base_of_v<T, Texture2D>;
                    }
                    return false;
                }};
    }

private:
    template <class T>
    static const char* NameOf() {
        if constexpr (std::is_same_v<T, Template>)
            return "Template";
        else if constexpr (std::is_same_v<T, TextAsset>)
            return "TextAsset";
        else if constexpr (std::is_same_v<T, AssetBundleManifest>)
            return "AssetBundleManifest";
        else if constexpr (std::is_same_v<T, Texture2D>)
            return "Texture2D";
        else if constexpr (std::is_same_v<T, Asset>)
            return "Asset";
        else
            return "Object";
    }
};

class AssetBundle;

// A bundle load from a file, done during a later frame.
class AssetBundleCreateRequest final : public AsyncOperation {
public:
    // Null when the load failed.
    AssetBundle* assetBundle() const { return bundle_.get(); }
    void SetResult(AssetBundle* bundle) { bundle_ = bundle; }

private:
    Ref<AssetBundle> bundle_;
};

// An asset request of a loaded bundle, done during a later frame.
class AssetBundleRequest final : public AsyncOperation {
public:
    // The first asset found; null when there was none of the type asked for.
    Asset* asset() const { return assets_.empty() ? nullptr : assets_.front().get(); }
    std::vector<Asset*> allAssets() const;
    void SetResult(std::vector<Asset*> assets);

private:
    std::vector<Ref<Asset>> assets_;
};

// A loaded bundle: named assets (templates, texts, a manifest) and scene documents. A bundle is a folder of
// asset files or one packed bundle file (what downloads carry). Asset files sit directly in the folder:
// "<name>.json" (a template when it holds an object, a texture when it is a texture document, and a text),
// "<name>.txt", ".bytes" or ".xml" (a text), "<name>.scene.json" (a scene, loadable by name through the scene
// manager while the bundle is loaded); other files are not assets. A packed file is
//     {"assetBundle": 1, "files": {"<file name>": "<file text>", ...}}
// Loaded bundles belong to the engine until unloaded.
class AssetBundle final : public Object {
public:
    // Larger bundle files are refused.
    static constexpr std::size_t kMaxBundleBytes = std::size_t{64} << 20;

    ~AssetBundle() override;

    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path,
                                                                       std::uint32_t crc = 0,
                                                                       std::uint64_t offset = 0);
    // Null, with an error line, when the path holds no bundle.
    static AssetBundle* LoadFromFile(const std::string& path);
    // A packed bundle file's bytes; null, with an error line naming `source`, when they are not one.
    static AssetBundle* LoadFromMemory(std::string_view bytes, const std::string& source);
    // The packed file of a bundle folder; false when the folder holds no bundle.
    static bool Pack(const std::string& folder, std::string& packed);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    // The document of a scene of that name in a loaded bundle (the latest loaded first).
    static bool FindScene(const std::string& name, std::string& document);
    // Unloads every loaded bundle.
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    bool Contains(const std::string& assetName) const;
    bool isStreamedSceneAssetBundle() const { return !scenes_.empty(); }

    Asset* LoadAsset(const std::string& assetName, AssetType type);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName, AssetType type);
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(AssetType type);

    // Releases the bundle; with `unloadAllLoadedObjects` the assets taken from it are destroyed too,
    // otherwise they stay in the engine's asset cache. Once unloaded the bundle reads as null.
    void Unload(bool unloadAllLoadedObjects);
    // Drops what was read from the bundle and is not retained; a later request reads it again.
    void UnloadUnusedAssets();

    struct Loaded;

private:
    struct Entry {
        std::string file;
        std::string text;
    };
    AssetBundle(std::string source, std::map<std::string, Entry> assets,
                std::map<std::string, std::string> scenes);
    static AssetBundle* Keep(std::unique_ptr<AssetBundle> bundle);
    static std::unique_ptr<AssetBundle> Make(const std::string& source,
                                             std::map<std::string, std::string> files);
    Asset* Made(const std::string& assetName, const Entry& entry, AssetType type);
    std::shared_ptr<AssetBundleRequest> Later(std::vector<std::string> names, AssetType type);

    std::map<std::string, Entry> assets_;
    std::map<std::string, std::string> scenes_;
    // What was read from the bundle, by asset name and kind; the bundle owns it.
    std::map<std::pair<std::string, AssetKind>, std::unique_ptr<Asset>> made_;
};

}  // namespace engine
