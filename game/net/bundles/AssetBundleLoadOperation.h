#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/base/Event.h"
#include "engine/di/SceneLoader.h"
#include "engine/routine/Routine.h"

namespace engine {
class DownloadRequest;
}

namespace AssetBundles {

// A bundle in memory with the references taken on it.
class LoadedAssetBundle {
public:
    explicit LoadedAssetBundle(engine::AssetBundle* assetBundle) : m_AssetBundle(assetBundle) {}

    engine::Ref<engine::AssetBundle> m_AssetBundle;
    std::int32_t m_ReferencedCount = 1;
    // Raised after the bundle is released.
    engine::Event<> unload;

    void OnUnload() { unload.Invoke(); }
};

// An asynchronous request of the bundle manager, polled by it once per frame. A routine waits on it with
// `co_yield operation->Wait();`, or steps it as an enumerator (MoveNext answers whether it is not done).
class AssetBundleLoadOperation : public std::enable_shared_from_this<AssetBundleLoadOperation> {
public:
    virtual ~AssetBundleLoadOperation() = default;

    bool MoveNext() { return !IsDone(); }
    std::nullptr_t Current() const { return nullptr; }
    void Reset() {}

    // True while the manager must keep polling it.
    virtual bool Update() = 0;
    // The result, or the error, is there.
    virtual bool IsDone() = 0;

    engine::WaitUntil Wait();
};

// The load of one bundle file.
class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
public:
    explicit AssetBundleDownloadOperation(std::string assetBundleName)
        : assetBundleName(std::move(assetBundleName)) {}

    bool Update() override;
    bool IsDone() override { return done; }

    virtual bool downloadIsDone() = 0;
    virtual void FinishDownload() = 0;
    virtual std::string GetSourceURL() = 0;

    bool done = false;
    std::string assetBundleName;
    std::shared_ptr<LoadedAssetBundle> assetBundle;
    std::string error;
};

// A bundle file read from the local disk.
class AssetBundleDownloadFileOperation final : public AssetBundleDownloadOperation {
public:
    AssetBundleDownloadFileOperation(std::string assetBundleName, std::string url, std::uint32_t crc = 0,
                                     std::uint64_t offset = 0);

    bool downloadIsDone() override;
    void FinishDownload() override;
    std::string GetSourceURL() override { return m_Url; }

private:
    std::shared_ptr<engine::AssetBundleCreateRequest> m_Operation;
    std::string m_Url;
};

// A bundle fetched by a web request (also a "file://" address); the request must read a bundle, else
// std::invalid_argument("request").
class AssetBundleDownloadWebRequestOperation final : public AssetBundleDownloadOperation {
public:
    AssetBundleDownloadWebRequestOperation(std::string assetBundleName,
                                           std::shared_ptr<engine::DownloadRequest> request);

    bool downloadIsDone() override;
    void FinishDownload() override;
    std::string GetSourceURL() override { return m_Url; }

private:
    std::shared_ptr<engine::DownloadRequest> m_request;
    std::shared_ptr<engine::AsyncOperation> m_Operation;
    std::string m_Url;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    // The asset once loaded, when it is a T.
    template <class T>
    T* GetAsset() {
        return dynamic_cast<T*>(LoadedAsset());
    }

protected:
    virtual engine::Asset* LoadedAsset() = 0;
};

// An asset of a bundle, once the bundle and its dependencies are loaded.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, engine::AssetType type)
        : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(type) {}

    bool Update() override;
    bool IsDone() override;

protected:
    engine::Asset* LoadedAsset() override;

    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    engine::AssetType m_Type;
    std::shared_ptr<engine::AssetBundleRequest> m_Request;
};

// The platform manifest, which becomes the manager's once loaded.
class AssetBundleLoadManifestOperation final : public AssetBundleLoadAssetOperationFull {
public:
    using AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull;
    bool Update() override;
    // Done once the manifest is the manager's (or its load failed), not merely read.
    bool IsDone() override;

private:
    bool m_Stored = false;
};

class AssetBundleLoadAllAssetsOperation : public AssetBundleLoadOperation {
public:
    // One entry per loaded asset: the asset when it is a T, else null; empty until done.
    template <class T>
    std::vector<T*> GetAssets() {
        std::vector<T*> assets;
        for (engine::Asset* asset : LoadedAssets())
            assets.push_back(dynamic_cast<T*>(asset));
        return assets;
    }

protected:
    virtual std::vector<engine::Asset*> LoadedAssets() = 0;
};

class AssetBundleLoadAllAssetsOperationFull final : public AssetBundleLoadAllAssetsOperation {
public:
    AssetBundleLoadAllAssetsOperationFull(std::string bundleName, engine::AssetType type)
        : m_AssetBundleName(std::move(bundleName)), m_Type(type) {}

    bool Update() override;
    bool IsDone() override;

protected:
    std::vector<engine::Asset*> LoadedAssets() override;

private:
    std::string m_AssetBundleName;
    std::string m_DownloadingError;
    engine::AssetType m_Type;
    std::shared_ptr<engine::AssetBundleRequest> m_Request;
};

// An object already in memory, done at once.
class AssetBundleLoadAssetOperationSimulation final : public AssetBundleLoadAssetOperation {
public:
    explicit AssetBundleLoadAssetOperationSimulation(engine::Asset* simulatedObject)
        : m_SimulatedObject(simulatedObject) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }

protected:
    engine::Asset* LoadedAsset() override { return m_SimulatedObject.get(); }

private:
    engine::Ref<engine::Asset> m_SimulatedObject;
};

class AssetBundleLoadAllAssetsOperationSimulation final : public AssetBundleLoadAllAssetsOperation {
public:
    explicit AssetBundleLoadAllAssetsOperationSimulation(const std::vector<engine::Asset*>& simulatedObjects)
        : m_SimulatedObjects(simulatedObjects.begin(), simulatedObjects.end()) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }

protected:
    std::vector<engine::Asset*> LoadedAssets() override;

private:
    std::vector<engine::Ref<engine::Asset>> m_SimulatedObjects;
};

// A scene of a bundle, loaded through the container's scene loader with the caller's extra bindings.
class AssetBundleLoadLevelOperation final : public AssetBundleLoadOperation {
public:
    AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName, bool isAdditive,
                                  engine::di::SceneLoader::ExtraBindings extraBindings,
                                  engine::di::SceneLoader sceneLoader)
        : m_AssetBundleName(std::move(assetBundleName)),
          m_LevelName(std::move(levelName)),
          m_IsAdditive(isAdditive),
          m_extraBindings(std::move(extraBindings)),
          m_sceneLoader(sceneLoader) {}

    bool Update() override;
    bool IsDone() override;

private:
    std::string m_AssetBundleName;
    std::string m_LevelName;
    bool m_IsAdditive;
    std::string m_DownloadingError;
    std::shared_ptr<engine::AsyncOperation> m_Request;
    engine::di::SceneLoader::ExtraBindings m_extraBindings;
    engine::di::SceneLoader m_sceneLoader;
};

}  // namespace AssetBundles
