#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/net/bundles/DownloadTasks.h"

namespace AssetBundles {

// Keeps a device's copy of the bundles in step with the remote store at the bundle manager's base address:
// the remote manifest, a queue of downloads run at most three at a time, failed ones tried again after a
// growing delay a bounded number of times, byte counters for a progress display, and a query string fixed
// per run that defeats caches on the way. Both kinds start on their own when their object starts.
class AssetBundleDownloaderAbstract : public engine::Script {
public:
    static constexpr float DELAY_BETWEEN_DOWNLOADS = 1.0f;
    // Attempts of one download before it is given up; each failure doubles the delay before the next.
    static constexpr int kMaxAttempts = 5;
    static constexpr float kMaxDelay = 30.0f;
    // Attempts of each manifest download.
    static constexpr int kManifestAttempts = 4;

    bool IsSizeEstimated() const { return m_isSizeEstimated; }
    bool WaitBeforeBundlesDownload() const { return m_waitBeforeBundlesDownload; }
    void SetWaitBeforeBundlesDownload(bool wait) { m_waitBeforeBundlesDownload = wait; }
    bool IsDone() const { return m_isDone; }
    bool IsLoading() const { return m_isLoading; }
    // A download was given up: the copy is not whole.
    bool IsFailed() const { return m_isFailed; }
    std::int64_t LoadingBytesFull() const { return m_loadingFullBytes; }
    std::int64_t LoadingBytes() const { return m_progressBytes + m_currentProgressBytes; }
    const std::vector<Bundleinfo>& RemoteBundles() const { return m_remoteBundles; }
    const std::string& CacheInvalidationQueryString() const { return cacheInvalidationRandomQueryString; }

    // Whether a manifest's bundle name may become a file below `folder`: not empty, not absolute, without
    // "..", a backslash or a NUL, not one of the manifest's own files, and still below the folder once
    // normalised.
    static bool IsSafeBundleName(const std::string& name, const std::string& folder,
                                 const std::string& platform);

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    virtual engine::Routine StartRoutine() = 0;
    virtual engine::Routine LoadRemoteManifest();
    virtual bool IsBundleOk(DownloadTaskAbstract& task) = 0;
    // Whether a finished download that is not a bundle brought what it must; true unless said otherwise.
    virtual bool IsResultOk(DownloadTaskAbstract&) { return true; }
    // Where bundle names become files; empty when they do not.
    virtual std::string SafetyFolder() const { return {}; }

    void Enqueue(std::unique_ptr<DownloadTaskAbstract> task) { m_tasksQueue.push_back(std::move(task)); }
    // The message that ends the game when there is nothing usable to play with.
    void CantDownloadGameAssets();

    bool m_waitBeforeBundlesDownload = false;
    std::vector<Bundleinfo> m_remoteBundles;
    bool m_isRemoteManifestLoaded = false;
    bool m_isSizeEstimated = false;
    std::string m_baseRemoteUri;
    bool m_isDone = false;
    bool m_initDone = false;
    bool m_isLoading = false;
    bool m_isFailed = false;
    std::int64_t m_loadingFullBytes = 0;
    std::int64_t m_progressBytes = 0;
    std::int64_t m_currentProgressBytes = 0;
    std::int32_t m_maxConcurentDownloads = 3;
    std::string cacheInvalidationRandomQueryString;
    std::deque<std::unique_ptr<DownloadTaskAbstract>> m_tasksQueue;
    std::vector<std::unique_ptr<DownloadTaskAbstract>> m_workingTasks;
    std::vector<std::unique_ptr<DownloadTaskAbstract>> m_waitingTasks;

private:
    void Failed(std::unique_ptr<DownloadTaskAbstract> task);
    static bool CanTryRedownload(long responseCode);
};

// Downloads missing or changed bundle files into the local data folder and checks what is already there.
class AssetBundleDownloader final : public AssetBundleDownloaderAbstract {
public:
    static constexpr const char* kAssets = "assets";

    const std::string& AssetsPath() const { return m_assetsPath; }
    bool IsLocalAssetsGood() const { return m_isLocalAssetsGood; }
    const std::vector<Bundleinfo>& LocalBundles() const { return m_localBundles; }

    void Awake() override;

protected:
    engine::Routine StartRoutine() override;
    bool IsBundleOk(DownloadTaskAbstract& task) override;
    // The size file is kept only when it is a whole JSON object.
    bool IsResultOk(DownloadTaskAbstract& task) override;
    std::string SafetyFolder() const override { return m_basePath; }

private:
    engine::Routine LoadLocalManifest(std::string path);

    std::string m_assetsPath;
    std::string m_basePath;
    bool m_isLocalAssetsGood = false;
    std::vector<Bundleinfo> m_localBundles;
};

// Fills the engine's bundle cache (for web builds) instead of the local data folder.
class AssetBundleCacher final : public AssetBundleDownloaderAbstract {
protected:
    engine::Routine StartRoutine() override;
    bool IsBundleOk(DownloadTaskAbstract& task) override;
};

}  // namespace AssetBundles
