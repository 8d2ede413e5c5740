#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/fwd.h"
#include "engine/base/Delegate.h"
#include "engine/di/Container.h"

#include "engine/di/Factory.h"
#include "engine/di/SceneLoader.h"
#include "engine/di/fwd.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/net/bundles/AssetBundleLoadOperation.h"

namespace engine {
class DataAsset;
}

namespace AssetBundles {

enum class LogMode : std::int32_t { All = 0, JustErrors = 1 };
enum class LogType : std::int32_t { Info = 0, Warning = 1, Error = 2 };

// The one door to content: bundles resolved against the platform manifest (by prefix and variant), each
// loaded once with the bundles it depends on first, counted by reference, and every request an operation
// polled once per frame by the one manager component. No request may come before Initialize is done.
class AssetBundleManager : public engine::Script, public engine::di::Injectable {
public:
    struct State;
    using OverrideBaseDownloadingURL = engine::Delegate<std::string(const std::string& bundleName)>;
    using LevelOperationFactory = std::function<std::shared_ptr<AssetBundleLoadLevelOperation>(
        const std::string& assetBundleName, const std::string& levelName, bool isAdditive,
        engine::di::SceneLoader::ExtraBindings extraBindings)>;
    // What the container builds the scene loads with; the project context binds it
    // (BindLoadLevelOperationFactory).
    using LoadLevelOperationFactory =
        engine::di::Factory<AssetBundleLoadLevelOperation, std::string, std::string, bool,
                            engine::di::SceneLoader::ExtraBindings>;
    static void BindLoadLevelOperationFactory(engine::di::Container& container);

    static LogMode logMode();
    static void SetLogMode(LogMode mode);
    static const std::string& BaseDownloadingURL();
    static void SetBaseDownloadingURL(std::string url);
    static const std::vector<std::string>& ActiveVariants();
    static void SetActiveVariants(std::vector<std::string> variants);
    static engine::AssetBundleManifest* AssetBundleManifestObject();
    static void SetAssetBundleManifestObject(engine::AssetBundleManifest* manifest);
    // Asked in the order added for a bundle's base location; the first non-empty answer wins.
    static void AddOverrideBaseDownloadingURL(OverrideBaseDownloadingURL handler);
    static void RemoveOverrideBaseDownloadingURL(const OverrideBaseDownloadingURL& handler);

    static void SetSourceAssetBundleDirectory(const std::string& relativePath);
    static void SetSourceAssetBundleURL(std::string absolutePath);
    static void SetSourceAssetBundleAbsoluteDirectory(std::string absolutePath);
    static void SetDevelopmentAssetBundleServer();
    static std::string GetStreamingAssetsPath();

    static std::shared_ptr<AssetBundleLoadAssetOperation> Initialize();
    static std::shared_ptr<AssetBundleLoadAssetOperation> Initialize(
        const std::string& manifestAssetBundleName);

    // Null while the bundle or one of its dependencies is not loaded, or when one failed (its error given).
    static LoadedAssetBundle* GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error);
    static bool IsAssetBundleDownloaded(const std::string& assetBundleName);
    // Whether the bundle or a dependency recorded for it is still being loaded.
    static bool IsAssetBundleLoading(const std::string& assetBundleName);
    // The first manifest name that begins with `startsWith` (case-sensitive); empty, with an error line,
    // when none does.
    static std::string FindAssetBundle(const std::string& startsWith);
    static std::string RemapVariantName(const std::string& assetBundleName);

    static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                                         const std::string& assetName,
                                                                         engine::AssetType type);
    static std::shared_ptr<AssetBundleLoadAllAssetsOperation> LoadAllAssetsAsync(
        const std::string& assetBundleName, engine::AssetType type);
    // Null, with an error line, on an instance whose container gave it no factory.
    std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(
        const std::string& assetBundleName, const std::string& levelName, bool isAdditive,
        engine::di::SceneLoader::ExtraBindings extraBindings);
    // Gives back one reference of the bundle and one of each bundle it depends on.
    static void UnloadAssetBundle(const std::string& assetBundleName);
    static engine::Routine CachingBundles();
    // Operations still polled each frame.
    static std::size_t InProgressOperationCount();

    // The task forms: `done` gets the asset (null on any failure, a missing asset or one of another type)
    // on the main thread once the operation is done, while `owner` (when given) lives.
    template <class T>
    static void LoadAssetAsync(const std::string& assetBundleName, const std::string& assetName,
                               const engine::Object* owner, std::function<void(T*)> done) {
        auto operation = LoadAssetAsync(assetBundleName, assetName, engine::AssetType::Of<T>());
        Await(operation, owner,
              [operation, done = std::move(done)] { done(operation->template GetAsset<T>()); });
    }
    // The same, with the title's folder in front of the bundle name.
    template <class T>
    static void LoadGameAssetAsync(const std::string& assetBundleName, const std::string& assetName,
                                   const engine::Object* owner, std::function<void(T*)> done) {
        LoadAssetAsync<T>(GameBundle(assetBundleName), assetName, owner, std::move(done));
    }
    // A data asset (a clip, a material) of the title's bundle, which holds such assets as texts: read as a
    // resources folder's are, and null when the bundle lacks it or its document is malformed.
    template <class T>
    static void LoadGameDataAssetAsync(const std::string& assetBundleName, const std::string& assetName,
                                       const engine::Object* owner, std::function<void(T*)> done) {
        LoadGameAssetAsync<engine::TextAsset>(assetBundleName, assetName, owner,
                                              [assetName, done = std::move(done)](engine::TextAsset* text) {
                                                  done(dynamic_cast<T*>(ReadDataAsset(text, assetName)));
                                              });
    }
    template <class T>
    static void LoadAllGameAssetsAsync(const std::string& assetBundleName, const engine::Object* owner,
                                       std::function<void(std::vector<T*>)> done) {
        auto operation = LoadAllAssetsAsync(GameBundle(assetBundleName), engine::AssetType::Of<T>());
        Await(operation, owner,
              [operation, done = std::move(done)] { done(operation->template GetAssets<T>()); });
    }

    static engine::DataAsset* ReadDataAsset(const engine::TextAsset* text, const std::string& assetName);
    static AssetBundleManager* Instance();
    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Log(LogType logType, const std::string& text);

private:
    static std::string GameBundle(const std::string& assetBundleName);
    static void Await(std::shared_ptr<AssetBundleLoadOperation> operation, const engine::Object* owner,
                      std::function<void()> continuation);
    static std::string GetAssetBundleBaseDownloadingURL(const std::string& bundleName);
    static void LoadAssetBundle(const std::string& assetBundleName,
                                bool isLoadingAssetBundleManifest = false);
    static bool LoadAssetBundleInternal(const std::string& assetBundleName,
                                        bool isLoadingAssetBundleManifest);
    static void LoadDependencies(const std::string& assetBundleName);
    static void UnloadAssetBundleInternal(const std::string& assetBundleName);
    static void ProcessFinishedOperation(AssetBundleLoadOperation& operation);
    static void RunAwaits();

    LevelOperationFactory m_AssetBundleLoadLevelOperationFactory;
};

// Where the bundles of each platform sit.
class Utility {
public:
    static constexpr const char* AssetBundlesOutputPath = "AssetBundles";
    static std::string GetPlatformName();
    // Empty for a platform with no bundles.
    static std::string GetPlatformForAssetBundles(engine::RuntimePlatform platform);
};

}  // namespace AssetBundles
