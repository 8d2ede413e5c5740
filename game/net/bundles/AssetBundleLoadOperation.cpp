/*
 * Turns loads that take several frames into objects polled through Update and IsDone. The download
 * operations own an engine request and leave a bundle or an error text for AssetBundleManager to
 * collect. The load operations look their bundle up in the manager at successive polls and start
 * an engine request once it and its dependencies are there. Then, except for the manifest, they
 * leave the poll list, since IsDone reads that request directly. A failed load counts as done too,
 * so waiting code resumes either way.
 */
#include "game/net/bundles/AssetBundleLoadOperation.h"

#include <stdexcept>

#include "engine/assets/DownloadRequest.h"
#include "engine/base/Debug.h"
#include "game/core/text/StringFormat.h"
#include "game/net/bundles/AssetBundleManager.h"

namespace AssetBundles {
namespace {
// Nothing more can come for a request whose bundle is neither loaded nor loading: it ends with an error
// instead of being polled for the rest of the run.
bool GaveUp(const std::string& bundleName, std::string& error) {
    // Loaded runs before this on the same error string, so a failure it wrote ends the polling
    // here.
    if (!error.empty())
        return true;
    // This counts dependencies as well, so a bundle that has arrived keeps waiting for those still
    // downloading.
    if (AssetBundleManager::IsAssetBundleLoading(bundleName))
        return false;
    std::string ignored;
    if (AssetBundleManager::GetLoadedAssetBundle(bundleName, ignored))
        return false;
    error = "The asset bundle '" + bundleName + "' is neither loaded nor loading.";
    return true;
}

// Null with an empty error means not ready yet, null with a text means failed; callers tell
// waiting from failure by that alone.
engine::AssetBundle* Loaded(const std::string& bundleName, std::string& error) {
    LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(bundleName, error);
    if (!bundle)
        return nullptr;
    if (engine::AssetBundle* live = bundle->m_AssetBundle.get())
        return live;
    error = "The asset bundle '" + bundleName + "' was unloaded by someone else.";
    return nullptr;
}
}  // namespace

engine::WaitUntil AssetBundleLoadOperation::Wait() {
    // The predicate holds a weak reference, so a waiting routine does not keep the operation
    // alive; once its last owner drops it, the wait ends instead of hanging. The operation has to
    // be owned by a shared_ptr.
    return engine::WaitUntil([weak = weak_from_this()] {
        auto operation = weak.lock();
        return !operation || operation->IsDone();
    });
}

bool AssetBundleDownloadOperation::Update() {
    // The done flag keeps FinishDownload from a second run, which would find its request already
    // released.
    if (!done && downloadIsDone()) {
        FinishDownload();
        done = true;
        return false;
    }
    return !done;
}

// m_Operation is declared before m_Url, so the request reads the url before it is moved away;
// swapping the two members would break that.
AssetBundleDownloadFileOperation::AssetBundleDownloadFileOperation(std::string assetBundleName,
                                                                   std::string url, std::uint32_t crc,
                                                                   std::uint64_t offset)
    : AssetBundleDownloadOperation(std::move(assetBundleName)),
      m_Operation(engine::AssetBundle::LoadFromFileAsync(url, crc, offset)),
      m_Url(std::move(url)) {}

bool AssetBundleDownloadFileOperation::downloadIsDone() {
    return !m_Operation || m_Operation->isDone();
}

void AssetBundleDownloadFileOperation::FinishDownload() {
    // A null request counts as done in downloadIsDone and becomes an error here.
    engine::AssetBundle* bundle = m_Operation ? m_Operation->assetBundle() : nullptr;
    if (!bundle) {
        error = core::Format("failed to load assetBundle {0}.", assetBundleName);
    } else {
        assetBundle = std::make_shared<LoadedAssetBundle>(bundle);
    }
    m_Operation.reset();
}

AssetBundleDownloadWebRequestOperation::AssetBundleDownloadWebRequestOperation(
    std::string assetBundleName, std::shared_ptr<engine::DownloadRequest> request)
    : AssetBundleDownloadOperation(std::move(assetBundleName)) {
    if (!request || request->handler() != engine::DownloadRequest::Handler::Bundle)
        throw std::invalid_argument("request");
    m_Url = request->url();
    m_request = std::move(request);
    m_Operation = m_request->SendWebRequest();
}

bool AssetBundleDownloadWebRequestOperation::downloadIsDone() {
    return !m_Operation || m_Operation->isDone();
}

void AssetBundleDownloadWebRequestOperation::FinishDownload() {
    // Error and bundle are both taken before Dispose ends the request.
    error = m_request->error();
    if (error.empty()) {
        engine::AssetBundle* bundle = m_request->assetBundle();
        if (!bundle)
            error = core::Format("{0} is not a valid asset bundle.", assetBundleName);
        else
            assetBundle = std::make_shared<LoadedAssetBundle>(bundle);
    }
    m_request->Dispose();
    m_request.reset();
    m_Operation.reset();
}

bool AssetBundleLoadAssetOperationFull::Update() {
    // The manifest operation keeps calling this after its request has begun; without the test the
    // asset would be requested again at each poll.
    if (m_Request)
        return false;
    if (engine::AssetBundle* bundle = Loaded(m_AssetBundleName, m_DownloadingError)) {
        m_Request = bundle->LoadAssetAsync(m_AssetName, m_Type);
        return false;
    }
    return !GaveUp(m_AssetBundleName, m_DownloadingError);
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    if (!m_Request && !m_DownloadingError.empty()) {
        engine::Debug::LogError(m_DownloadingError);
        return true;
    }
    return m_Request && m_Request->isDone();
}

engine::Asset* AssetBundleLoadAssetOperationFull::LoadedAsset() {
    return m_Request && m_Request->isDone() ? m_Request->asset() : nullptr;
}

bool AssetBundleLoadManifestOperation::Update() {
    // The result is ignored: it turns false as soon as the request starts, while this operation
    // must stay polled until the manifest can be handed over.
    AssetBundleLoadAssetOperationFull::Update();
    if (m_Request && m_Request->isDone()) {
        AssetBundleManager::SetAssetBundleManifestObject(GetAsset<engine::AssetBundleManifest>());
        m_Stored = true;
        return false;
    }
    return m_Request || m_DownloadingError.empty();
}

bool AssetBundleLoadManifestOperation::IsDone() {
    // The request may finish between two polls; reporting done then would let callers start loads
    // before the manager has its manifest.
    return m_Request ? m_Stored : AssetBundleLoadAssetOperationFull::IsDone();
}

bool AssetBundleLoadAllAssetsOperationFull::Update() {
    if (m_Request)
        return false;
    if (engine::AssetBundle* bundle = Loaded(m_AssetBundleName, m_DownloadingError)) {
        m_Request = bundle->LoadAllAssetsAsync(m_Type);
        return false;
    }
    return !GaveUp(m_AssetBundleName, m_DownloadingError);
}

bool AssetBundleLoadAllAssetsOperationFull::IsDone() {
    if (!m_Request && !m_DownloadingError.empty()) {
        engine::Debug::LogError(m_DownloadingError);
        return true;
    }
    return m_Request && m_Request->isDone();
}

std::vector<engine::Asset*> AssetBundleLoadAllAssetsOperationFull::LoadedAssets() {
    return m_Request && m_Request->isDone() ? m_Request->allAssets() : std::vector<engine::Asset*>{};
}

std::vector<engine::Asset*> AssetBundleLoadAllAssetsOperationSimulation::LoadedAssets() {
    std::vector<engine::Asset*> assets;
    for (const auto& asset : m_SimulatedObjects)
        assets.push_back(asset.get());
    return assets;
}

bool AssetBundleLoadLevelOperation::Update() {
    if (m_Request)
        return false;
    if (Loaded(m_AssetBundleName, m_DownloadingError)) {
        // The scene is found by name, so the bundle pointer itself is not needed. The bindings are
        // moved out, which allows one attempt: a null request becomes an error, not a retry.
        m_Request = m_sceneLoader.LoadSceneAsync(
            m_LevelName, m_IsAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single,
            std::move(m_extraBindings));
        if (!m_Request)
            m_DownloadingError = "The bundle '" + m_AssetBundleName + "' has no scene '" + m_LevelName + "'.";
        return false;
    }
    return !GaveUp(m_AssetBundleName, m_DownloadingError);
}

bool AssetBundleLoadLevelOperation::IsDone() {
    if (!m_Request && !m_DownloadingError.empty()) {
        engine::Debug::LogError(m_DownloadingError);
        return true;
    }
    return m_Request && m_Request->isDone();
}

}  // namespace AssetBundles
