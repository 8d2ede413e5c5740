/*
 * Brings a device's asset bundles up to date with a remote store. Start launches the virtual
 * StartRoutine, which compares the remote manifest with what the device holds, fills m_tasksQueue
 * and sets m_initDone; until then Update does nothing. From then on Update moves tasks between the
 * queue, the running list and the waiting list, and Failed either sends a task back to wait or
 * gives it up. AssetBundleDownloader works with files and AssetBundleCacher with the engine's
 * cache, so they differ in how they pick downloads and check results.
 */
#include "game/net/bundles/AssetBundleDownloader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/DownloadRequest.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/web/WebRequest.h"
#include "game/core/math/Random.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/ui/MessageBox.h"

namespace AssetBundles {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
constexpr const char* kPrefix = "[AssetBundleDownloader] ";

// Bundle name -> size, from a size file; empty when the text is not a JSON object.
std::map<std::string, std::int64_t> ReadSizes(const std::string& text, bool& isObject) {
    std::map<std::string, std::int64_t> sizes;
    // With exceptions turned off, broken text comes back as a discarded value, so the caller
    // learns of it through isObject instead of a throw.
    const Json root = Json::parse(text, nullptr, false);
    isObject = !root.is_discarded() && root.is_object();
    if (!isObject)
        return sizes;
    for (const auto& [name, entry] : root.items()) {
        std::int64_t size = 0;
        if (entry.is_object() && entry.contains("size") && entry["size"].is_number_integer())
            size = entry["size"].get<std::int64_t>();
        // No download brings more than the cap, and sizes past it would overflow the sum of a download.
        const auto cap = static_cast<std::int64_t>(engine::web::WebRequest::DefaultLimits().maxResponseBytes);
        if (size > cap) {
            engine::Debug::LogWarning(
                std::string(kPrefix) + "The size file gives '" + name + "' " + std::to_string(size) +
                " bytes, more than a download may bring; its size is taken as unknown.");
            size = 0;
        }
        // An entry without a whole-number size, or with a negative one, is kept as 0, which the
        // callers treat as unknown.
        sizes[name] = std::max<std::int64_t>(size, 0);
    }
    return sizes;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Every bundle a manifest names, with the content hash it expects.
std::vector<std::pair<std::string, engine::Hash128>> ListedBundles(
    const engine::AssetBundleManifest& manifest) {
    std::vector<std::pair<std::string, engine::Hash128>> listed;
    for (const auto& name : manifest.GetAllAssetBundles())
        listed.emplace_back(name, manifest.GetAssetBundleHash(name));
    return listed;
}

// Local and remote copies are the same bundle only when both the name and the content hash agree.
bool Matches(const std::vector<Bundleinfo>& list, const Bundleinfo& bundle) {
    return std::any_of(list.begin(), list.end(), [&bundle](const Bundleinfo& other) {
        return other.bundleName == bundle.bundleName && other.hash == bundle.hash;
    });
}

bool RequestFailed(const engine::DownloadRequest& request) {
    return request.isNetworkError() || request.isHttpError();
}

std::string ErrorOf(const engine::DownloadRequest& request) {
    return request.error().empty() ? "HTTP " + std::to_string(request.responseCode()) : request.error();
}
}  // namespace

// The name is checked first as text and then as a path; with an empty folder only the first part
// decides. `folder` must have no trailing slash: its last path element would then be empty and
// match no name.
bool AssetBundleDownloaderAbstract::IsSafeBundleName(const std::string& name, const std::string& folder,
                                                     const std::string& platform) {
    if (name.empty() || name.find("..") != std::string::npos || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.front() == '/' || name == platform ||
        name == platform + ".json")
        return false;
    const fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_name())
        return false;
    if (folder.empty())
        return true;
    const fs::path base = fs::path(folder).lexically_normal();
    const fs::path file = (base / relative).lexically_normal();
    // Comparing element by element, `end` reaches base.end() only if the whole folder is a prefix
    // of the file's path. For the name "." the file normalises to the folder plus an empty last
    // element, which the last condition refuses.
    auto [end, at] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // Below the folder, not the folder itself.
    return end == base.end() && at != file.end() && !at->empty();
}

// A status of 500 and above, or -1, may pass with time and is worth another attempt; a 404 ends
// the attempts at once.
bool AssetBundleDownloaderAbstract::CanTryRedownload(long responseCode) {
    return responseCode == -1 || responseCode > 499;
}

void AssetBundleDownloaderAbstract::Awake() {
    m_baseRemoteUri = AssetBundleManager::BaseDownloadingURL();
    if (!m_baseRemoteUri.ends_with('/'))
        m_baseRemoteUri += '/';
    const int value = MiscTools::random->Next(0, std::numeric_limits<int>::max());
    cacheInvalidationRandomQueryString = core::Format("?={0:X}", value);
}

void AssetBundleDownloaderAbstract::Start() {
    StartCoroutine(StartRoutine());
}

void AssetBundleDownloaderAbstract::CantDownloadGameAssets() {
    engine::Debug::LogError(std::string(kPrefix) + "Can't download game assets.");
    MessageBox::Show(MessageBox::Type::Critical, "Can't download game assets.");
}

// Fills m_remoteBundles. On every early return m_isRemoteManifestLoaded stays false and the list
// stays empty, and StartRoutine decides what that means.
engine::Routine AssetBundleDownloaderAbstract::LoadRemoteManifest() {
    const std::string platform = Utility::GetPlatformName();
    const std::string manifestUrl = m_baseRemoteUri + platform + cacheInvalidationRandomQueryString;
    std::shared_ptr<engine::DownloadRequest> request;
    for (int attempt = 1;; ++attempt) {
        request = engine::DownloadRequest::GetAssetBundle(manifestUrl);
        co_yield request->SendWebRequest();
        if (!RequestFailed(*request))
            break;
        if (attempt < kManifestAttempts && CanTryRedownload(request->responseCode())) {
            engine::Debug::LogWarning(std::string(kPrefix) + "Error while loading " + manifestUrl + ": " +
                                      ErrorOf(*request));
            engine::Debug::LogWarning(std::string(kPrefix) + "Try to redownload...");
            co_yield engine::WaitForSecondsRealtime(1.0f);
            continue;
        }
        engine::Debug::LogError(std::string(kPrefix) + "Can't load " + manifestUrl + ": " +
                                ErrorOf(*request));
        co_return;
    }
    engine::Ref<engine::AssetBundle> bundle = request->assetBundle();
    if (!bundle) {
        engine::Debug::LogError(std::string(kPrefix) + manifestUrl + " is not a valid asset bundle.");
        co_return;
    }
    auto manifestRequest = bundle->LoadAssetAsync(engine::AssetBundleManifest::kAssetName,
                                                  engine::AssetType::Of<engine::AssetBundleManifest>());
    co_yield std::shared_ptr<engine::AsyncOperation>(manifestRequest);
    auto* manifest = dynamic_cast<engine::AssetBundleManifest*>(manifestRequest->asset());
    if (!manifest) {
        if (bundle)
            bundle->Unload(true);
        co_return;
    }
    const auto listed = ListedBundles(*manifest);
    // Set before the size file is tried, because that file only adds sizes: without it the bundles
    // are still known, with size 0.
    m_isRemoteManifestLoaded = true;

    const std::string sizesUrl = m_baseRemoteUri + platform + ".json" + cacheInvalidationRandomQueryString;
    std::map<std::string, std::int64_t> sizes;
    for (int attempt = 1;; ++attempt) {
        auto sizesRequest = engine::DownloadRequest::Get(sizesUrl);
        co_yield sizesRequest->SendWebRequest();
        if (RequestFailed(*sizesRequest)) {
            if (attempt < kManifestAttempts && CanTryRedownload(sizesRequest->responseCode())) {
                engine::Debug::LogWarning(std::string(kPrefix) + "Error while loading " + sizesUrl + ": " +
                                          ErrorOf(*sizesRequest));
                engine::Debug::LogWarning(std::string(kPrefix) + "Try to redownload...");
                continue;
            }
            engine::Debug::LogError(std::string(kPrefix) + "Can't load " + sizesUrl + ": " +
                                    ErrorOf(*sizesRequest));
            break;
        }
        bool isObject = false;
        sizes = ReadSizes(sizesRequest->text(), isObject);
        if (!isObject)
            engine::Debug::LogError(std::string(kPrefix) + "deserialized " + sizesUrl + " is null");
        break;
    }

    co_yield nullptr;
    for (const auto& [name, hash] : listed) {
        // One bad name costs only that bundle. The cacher's SafetyFolder is empty, so there the
        // name is checked as text and not against a folder.
        if (!IsSafeBundleName(name, SafetyFolder(), platform)) {
            engine::Debug::LogError(std::string(kPrefix) + "The remote manifest names a bundle '" + name +
                                    "' that cannot be kept; it is left out.");
            continue;
        }
        auto size = sizes.find(name);
        m_remoteBundles.push_back(Bundleinfo::FromRemotePath(name, m_baseRemoteUri + name, hash,
                                                             size == sizes.end() ? 0 : size->second));
    }
    co_yield nullptr;
    if (bundle)
        bundle->Unload(true);
}

// Takes ownership of the task. The wait after failure n is 2^(n-1) seconds, so 1, 2, 4 and 8 s,
// and the fifth failure gives up; with these constants the kMaxDelay cap is not reached. A task
// given up is destroyed on return.
void AssetBundleDownloaderAbstract::Failed(std::unique_ptr<DownloadTaskAbstract> task) {
    task->End();
    task->CountFailure();
    if (task->Failures() >= kMaxAttempts) {
        engine::Debug::LogError(std::string(kPrefix) + "Giving up " + task->Uri() + " after " +
                                std::to_string(task->Failures()) + " failed attempts.");
        // Several tasks may be given up in one run, but the message is shown for the first alone.
        // The others carry on, yet IsDone can no longer become true.
        if (!m_isFailed) {
            m_isFailed = true;
            CantDownloadGameAssets();
        }
        return;
    }
    float delay = DELAY_BETWEEN_DOWNLOADS;
    for (int i = 1; i < task->Failures() && delay < kMaxDelay; ++i)
        delay *= 2;
    task->SetWaitForSeconds(std::min(delay, kMaxDelay));
    m_waitingTasks.push_back(std::move(task));
}

void AssetBundleDownloaderAbstract::Update() {
    if (m_waitBeforeBundlesDownload || !m_initDone)
        return;
    const float frame = engine::Time::unscaledDeltaTime();
    // Walks from the back so that erasing element i does not shift those still to be visited.
    // Unscaled time lets the delays run out even while game time is stopped.
    for (std::size_t i = m_waitingTasks.size(); i-- > 0;) {
        auto& task = m_waitingTasks[i];
        task->SetWaitForSeconds(task->WaitForSeconds() - frame);
        if (task->WaitForSeconds() <= 0) {
            m_tasksQueue.push_back(std::move(task));
            m_waitingTasks.erase(m_waitingTasks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Tasks whose wait has just ended are in the queue already and may start in this same frame.
    // One that fails to start goes to the waiting list, not back to the queue, so the loop always
    // ends.
    while (!m_tasksQueue.empty() && static_cast<int>(m_workingTasks.size()) < m_maxConcurentDownloads) {
        std::unique_ptr<DownloadTaskAbstract> task = std::move(m_tasksQueue.front());
        m_tasksQueue.pop_front();
        if (task->Start())
            m_workingTasks.push_back(std::move(task));
        else
            Failed(std::move(task));
    }
    // Rebuilt each time from the running tasks alone: a finished one has moved to m_progressBytes,
    // and a failed one's partial bytes drop out until it runs again.
    m_currentProgressBytes = 0;
    for (std::size_t i = m_workingTasks.size(); i-- > 0;) {
        auto& task = m_workingTasks[i];
        if (task->Update()) {
            // Tasks of unknown size, such as the manifest files with -1, add nothing to
            // m_loadingFullBytes, so counting their bytes here could push progress past the total.
            if (task->Size() >= 1)
                m_currentProgressBytes += task->Downloaded();
            continue;
        }
        std::unique_ptr<DownloadTaskAbstract> done = std::move(task);
        m_workingTasks.erase(m_workingTasks.begin() + static_cast<std::ptrdiff_t>(i));
        // The bundle is loaded for its check only after the request itself went through.
        bool failed =
            !done->Request() || done->Request()->isNetworkError() || (done->IsBundle() && !IsBundleOk(*done));
        if (!failed && !IsResultOk(*done))
            failed = true;
        if (failed) {
            Failed(std::move(done));
            continue;
        }
        // Adds the announced size, not the bytes received, so that the counter ends equal to
        // m_loadingFullBytes, which sums the same sizes.
        if (done->Size() > 0)
            m_progressBytes += done->Size();
        done->End();
    }
    // Waiting tasks count too; without them a run would look complete during a retry delay.
    m_isDone = m_tasksQueue.empty() && m_workingTasks.empty() && m_waitingTasks.empty() && !m_isFailed;
}

void AssetBundleDownloader::Awake() {
    AssetBundleDownloaderAbstract::Awake();
    m_assetsPath = (fs::path(engine::Application::persistentDataPath()) / kAssets).string();
    m_basePath = (fs::path(m_assetsPath) / Utility::GetPlatformName()).string();
    std::error_code ec;
    if (!fs::exists(m_basePath, ec))
        fs::create_directories(m_basePath, ec);
}

// Fills m_localBundles with the bundles that are present and load. `path` is taken by value
// because the coroutine is suspended along the way and needs its own copy. An early return leaves
// the list empty and m_isLocalAssetsGood false.
engine::Routine AssetBundleDownloader::LoadLocalManifest(std::string path) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        co_return;
    auto create = engine::AssetBundle::LoadFromFileAsync(path);
    co_yield std::shared_ptr<engine::AsyncOperation>(create);
    engine::Ref<engine::AssetBundle> bundle = create->assetBundle();
    if (!bundle)
        co_return;
    auto manifestRequest = bundle->LoadAssetAsync(engine::AssetBundleManifest::kAssetName,
                                                  engine::AssetType::Of<engine::AssetBundleManifest>());
    co_yield std::shared_ptr<engine::AsyncOperation>(manifestRequest);
    auto* manifest = dynamic_cast<engine::AssetBundleManifest*>(manifestRequest->asset());
    if (!manifest) {
        if (bundle)
            bundle->Unload(true);
        co_return;
    }
    const auto listed = ListedBundles(*manifest);

    std::map<std::string, std::int64_t> sizes;
    std::string text;
    if (ReadFile(path + ".json", text)) {
        bool isObject = false;
        sizes = ReadSizes(text, isObject);
        if (!isObject)
            engine::Debug::LogWarning("JSON manifest is null. Skipping bundles size checking.");
    } else {
        engine::Debug::LogWarning("JSON manifest does not exist. Skipping bundles size checking.");
    }

    const std::string platform = Utility::GetPlatformName();
    // A bundle that fails any check is left out of m_localBundles, which makes StartRoutine fetch
    // it again if the store still lists it.
    bool allGood = true;
    for (const auto& [name, hash] : listed) {
        // Names from the local manifest are checked as well, since StartRoutine deletes files by
        // the paths built from them.
        if (!IsSafeBundleName(name, m_basePath, platform)) {
            allGood = false;
            engine::Debug::LogWarning(core::Format("Local bundle name refused: '{0}'", name));
            continue;
        }
        const std::string file = (fs::path(m_basePath) / name).string();
        if (!fs::is_regular_file(file, ec)) {
            allGood = false;
            engine::Debug::LogWarning(core::Format("Local bundle does not exist: '{0}'", name));
            continue;
        }
        const auto length = static_cast<std::int64_t>(fs::file_size(file, ec));
        auto size = sizes.find(name);
        // A size below 1 means unknown and cannot disagree. If the length cannot be read it
        // becomes -1, which differs from any known size and counts as a mismatch.
        if (size != sizes.end() && size->second >= 1 && length != size->second) {
            allGood = false;
            engine::Debug::LogWarning(core::Format(
                "Loaded bundle size not equal required in JSON manifest: '{0}' ({1}), requred size: {2}",
                name, length, size->second));
            continue;
        }
        // A file of the right length can still be damaged, so each one is loaded and unloaded
        // again as a test.
        auto testLoad = engine::AssetBundle::LoadFromFileAsync(file);
        co_yield std::shared_ptr<engine::AsyncOperation>(testLoad);
        engine::AssetBundle* loaded = testLoad->assetBundle();
        if (!loaded) {
            allGood = false;
            engine::Debug::LogWarning(core::Format("Test load local bundle failed! '{0}'", name));
            continue;
        }
        loaded->Unload(true);
        m_localBundles.push_back(Bundleinfo::FromLocalPath(name, file, hash));
    }
    m_isLocalAssetsGood = allGood;
    if (bundle)
        bundle->Unload(true);
}

engine::Routine AssetBundleDownloader::StartRoutine() {
    const std::string platform = Utility::GetPlatformName();
    const std::string localManifest = (fs::path(m_basePath) / platform).string();
    co_yield LoadLocalManifest(localManifest);
    co_yield LoadRemoteManifest();
    // Guarded because the empty list left by a failed load would match nothing, and the whole
    // local copy would be deleted.
    if (m_isRemoteManifestLoaded) {
        for (const auto& local : m_localBundles) {
            if (Matches(m_remoteBundles, local))
                continue;
            std::error_code ec;
            // Stale files go before the new manifest arrives. Otherwise, after a run cut short,
            // the next one could find an old file listed under its new hash and keep it.
            fs::remove(local.pathOrUri, ec);
        }
        co_yield nullptr;
    }
    // Both manifest files are queued before it is known whether any bundle is needed, and dropped
    // again below if none is. Their size of -1 keeps them out of the byte counters.
    Enqueue(std::make_unique<DownloadFileTask>(
        m_baseRemoteUri + platform + cacheInvalidationRandomQueryString, localManifest, -1, true));
    Enqueue(std::make_unique<DownloadFileTask>(
        m_baseRemoteUri + platform + ".json" + cacheInvalidationRandomQueryString, localManifest + ".json",
        -1, false, true));
    bool queued = false;
    for (const auto& remote : m_remoteBundles) {
        if (Matches(m_localBundles, remote))
            continue;
        m_loadingFullBytes += remote.size;
        Enqueue(
            std::make_unique<DownloadFileTask>(remote, (fs::path(m_basePath) / remote.bundleName).string()));
        queued = true;
    }
    if (!queued)
        m_tasksQueue.clear();
    m_isSizeEstimated = true;
    m_isLoading = !m_tasksQueue.empty();
    // With nothing to fetch, a good local copy is enough to finish, even if the store could not be
    // reached. Without one, returning before m_initDone is set keeps Update idle and IsDone false.
    if (m_tasksQueue.empty() && !m_isLocalAssetsGood) {
        CantDownloadGameAssets();
        co_return;
    }
    m_isDone = m_tasksQueue.empty();
    m_initDone = true;
}

// Opens the file as saved, not the received data, so a faulty write is caught too and leads to a
// retry.
bool AssetBundleDownloader::IsBundleOk(DownloadTaskAbstract& task) {
    auto* file = dynamic_cast<DownloadFileTask*>(&task);
    engine::AssetBundle* bundle = file ? engine::AssetBundle::LoadFromFile(file->FileName()) : nullptr;
    if (!bundle)
        return false;
    bundle->Unload(true);
    return true;
}

// Anything but the size file passes. A size file that is not an object is deleted, so that a later
// run does not read it, and the false result sends the task to Failed.
bool AssetBundleDownloader::IsResultOk(DownloadTaskAbstract& task) {
    auto* file = dynamic_cast<DownloadFileTask*>(&task);
    if (!file || !file->IsJson())
        return true;
    std::string text;
    bool isObject = false;
    if (ReadFile(file->FileName(), text))
        ReadSizes(text, isObject);
    if (!isObject) {
        std::error_code ec;
        fs::remove(file->FileName(), ec);
    }
    return isObject;
}

// The engine's cache is the record of what the device holds, so no manifest is read locally or
// queued. The loop keeps its place in m_remoteBundles across frames, so the list must not change
// while it runs.
engine::Routine AssetBundleCacher::StartRoutine() {
    co_yield LoadRemoteManifest();
    for (const auto& remote : m_remoteBundles) {
        co_yield nullptr;
        if (engine::Caching::IsCached(CacheBundleTask::CacheKey(remote)))
            continue;
        m_loadingFullBytes += remote.size;
        Enqueue(std::make_unique<CacheBundleTask>(remote));
    }
    m_isSizeEstimated = true;
    m_isLoading = !m_tasksQueue.empty();
    // An empty queue is fine when the manifest was read, as every bundle is cached; without the
    // manifest nothing is known about the cache.
    if (m_tasksQueue.empty() && !m_isRemoteManifestLoaded) {
        CantDownloadGameAssets();
        co_return;
    }
    m_initDone = true;
    m_isDone = m_tasksQueue.empty();
}

// The bundle is taken from the request, with no file involved; a task without a request fails the
// check.
bool AssetBundleCacher::IsBundleOk(DownloadTaskAbstract& task) {
    engine::AssetBundle* bundle = task.Request() ? task.Request()->assetBundle() : nullptr;
    if (!bundle)
        return false;
    bundle->Unload(true);
    return true;
}

}  // namespace AssetBundles
