/*
 * Loads asset bundles by name, counts the references on them and runs the queued work to its end.
 * A load resolves its name through the manifest, queues the missing downloads of the bundle and
 * its dependencies, then queues an operation that waits for them. Update polls that queue, files
 * finished downloads as loaded bundles or errors, and last runs the continuations whose operation
 * is done. The static methods share one State, reached through S(). A manifest has to be in place
 * first, normally through Initialize, because variants, hashes and dependencies come from it.
 */
#include "game/net/bundles/AssetBundleManager.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/assets/Asset.h"
#include "engine/assets/DownloadRequest.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/DataAsset.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"

namespace AssetBundles {

struct AssetBundleManager::State {
    // A continuation waiting for an operation. The owner is kept as an id, so waiting does not
    // hold it; hasOwner tells a wait without an owner from one whose owner is gone.
    struct Awaiting {
        std::shared_ptr<AssetBundleLoadOperation> operation;
        engine::ObjectId owner;
        bool hasOwner = false;
        std::function<void()> continuation;
    };

    LogMode m_LogMode = LogMode::All;
    std::string m_BaseDownloadingURL;
    std::vector<std::string> m_ActiveVariants;
    engine::Ref<engine::AssetBundleManifest> m_AssetBundleManifest;
    // Keyed by the exact name that was loaded, after any variant remapping; the errors,
    // downloading names and dependency records use the same names.
    std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadedAssetBundles;
    // Checked before the loaded bundles, so an entry here makes the lookup fail. The first message
    // for a name is kept, since emplace does not overwrite.
    std::map<std::string, std::string> m_DownloadingErrors;
    std::vector<std::string> m_DownloadingBundles;
    std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
    // A lookup needs all the names listed for a bundle to be loaded, and unloading gives them back
    // from here rather than asking the manifest again.
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    std::vector<OverrideBaseDownloadingURL> overrideBaseDownloadingURL;
    // References given back while the bundle was still loading, taken once its load is done.
    std::map<std::string, int> pendingReleases;
    std::vector<Awaiting> awaiting;
};

namespace {

constexpr core::InstanceSlot<AssetBundleManager> instance{};
AssetBundleManager::State& S() {
    return engine::Live<AssetBundleManager::State>();
}

constexpr const char* kNotInitialized =
    "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";
// One below the starting score in RemapVariantName, so a bundle without an active variant can
// still be picked, yet loses to a match at any index of the list.
constexpr int kNoVariantScore = std::numeric_limits<std::int32_t>::max() - 1;

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string WithSlash(std::string path) {
    if (!path.ends_with('/'))
        path += '/';
    return path;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

LogMode AssetBundleManager::logMode() {
    return S().m_LogMode;
}
void AssetBundleManager::SetLogMode(LogMode mode) {
    S().m_LogMode = mode;
}
const std::string& AssetBundleManager::BaseDownloadingURL() {
    return S().m_BaseDownloadingURL;
}
void AssetBundleManager::SetBaseDownloadingURL(std::string url) {
    S().m_BaseDownloadingURL = std::move(url);
}
const std::vector<std::string>& AssetBundleManager::ActiveVariants() {
    return S().m_ActiveVariants;
}
void AssetBundleManager::SetActiveVariants(std::vector<std::string> variants) {
    S().m_ActiveVariants = std::move(variants);
}
engine::AssetBundleManifest* AssetBundleManager::AssetBundleManifestObject() {
    return S().m_AssetBundleManifest.get();
}
void AssetBundleManager::SetAssetBundleManifestObject(engine::AssetBundleManifest* manifest) {
    // Unloading unused assets must not take the manifest every later load needs.
    if (engine::AssetBundleManifest* previous = S().m_AssetBundleManifest.get())
        previous->Release();
    S().m_AssetBundleManifest = manifest;
    if (manifest)
        manifest->Retain();
}
void AssetBundleManager::AddOverrideBaseDownloadingURL(OverrideBaseDownloadingURL handler) {
    S().overrideBaseDownloadingURL.push_back(std::move(handler));
}
// Removes one match: a handler added twice stays once, and an unknown one is ignored.
void AssetBundleManager::RemoveOverrideBaseDownloadingURL(const OverrideBaseDownloadingURL& handler) {
    auto& handlers = S().overrideBaseDownloadingURL;
    auto it = std::find(handlers.begin(), handlers.end(), handler);
    if (it != handlers.end())
        handlers.erase(it);
}

// Errors are written whatever the log mode; warnings and plain messages need LogMode::All.
void AssetBundleManager::Log(LogType logType, const std::string& text) {
    const std::string line = "[AssetBundleManager] " + text;
    if (logType == LogType::Error)
        engine::Debug::LogError(line);
    else if (S().m_LogMode == LogMode::All)
        logType == LogType::Warning ? engine::Debug::LogWarning(line) : engine::Debug::Log(line);
}

std::string AssetBundleManager::GetStreamingAssetsPath() {
    const std::string& path = engine::Application::streamingAssetsPath();
    return engine::Application::isMobilePlatform() ? path : "file://" + path;
}

// The relative path is appended as it stands, so it needs its own leading slash. No platform
// folder is added, unlike in the two setters below.
void AssetBundleManager::SetSourceAssetBundleDirectory(const std::string& relativePath) {
    S().m_BaseDownloadingURL = GetStreamingAssetsPath() + relativePath;
}

void AssetBundleManager::SetSourceAssetBundleURL(std::string absolutePath) {
    if (absolutePath.starts_with('/') || (absolutePath.size() > 1 && absolutePath[1] == ':'))
        absolutePath = "file://" + absolutePath;
    S().m_BaseDownloadingURL = WithSlash(std::move(absolutePath)) + Utility::GetPlatformName() + "/";
}

// The path gets no scheme, so a directory below the persistent data path still matches the prefix
// test in LoadAssetBundleInternal and is read from disk.
void AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(std::string absolutePath) {
    S().m_BaseDownloadingURL = WithSlash(std::move(absolutePath)) + Utility::GetPlatformName() + "/";
}

void AssetBundleManager::SetDevelopmentAssetBundleServer() {
    engine::TextAsset* file = engine::Resources::Load<engine::TextAsset>("AssetBundleServerURL");
    const std::string url = file ? std::string(core::TrimBlanks(file->text())) : std::string{};
    if (url.empty()) {
        Log(LogType::Error, "Development Server URL could not be found.");
        return;
    }
    SetSourceAssetBundleURL(url);
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::Initialize() {
    return Initialize(Utility::GetPlatformName());
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::Initialize(
    const std::string& manifestAssetBundleName) {
    LoadAssetBundle(manifestAssetBundleName, true);
    auto operation = std::make_shared<AssetBundleLoadManifestOperation>(
        manifestAssetBundleName, engine::AssetBundleManifest::kAssetName,
        engine::AssetType::Of<engine::AssetBundleManifest>());
    // Queued after any download started above, so the Update pass that files the bundle also lets
    // this operation find it.
    S().m_InProgressOperations.push_back(operation);
    return operation;
}

// Gives the bundle once it and its recorded dependencies are loaded. Null with a text means that
// it or a dependency failed; on the other paths error stays as the caller passed it, so pass an
// empty string to tell the cases apart.
LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName,
                                                            std::string& error) {
    auto& s = S();
    if (auto failed = s.m_DownloadingErrors.find(assetBundleName); failed != s.m_DownloadingErrors.end()) {
        error = failed->second;
        return nullptr;
    }
    auto loaded = s.m_LoadedAssetBundles.find(assetBundleName);
    if (loaded == s.m_LoadedAssetBundles.end())
        return nullptr;
    auto dependencies = s.m_Dependencies.find(assetBundleName);
    if (dependencies == s.m_Dependencies.end())
        return loaded->second.get();
    for (const auto& dependency : dependencies->second) {
        if (auto failed = s.m_DownloadingErrors.find(dependency); failed != s.m_DownloadingErrors.end()) {
            error = failed->second;
            return nullptr;
        }
        if (!s.m_LoadedAssetBundles.contains(dependency))
            return nullptr;
    }
    return loaded->second.get();
}

bool AssetBundleManager::IsAssetBundleDownloaded(const std::string& assetBundleName) {
    // Looks at the bundle alone; GetLoadedAssetBundle may still return null because a dependency
    // is missing.
    return S().m_LoadedAssetBundles.contains(assetBundleName);
}

bool AssetBundleManager::IsAssetBundleLoading(const std::string& assetBundleName) {
    auto& s = S();
    if (Contains(s.m_DownloadingBundles, assetBundleName))
        return true;
    auto dependencies = s.m_Dependencies.find(assetBundleName);
    if (dependencies == s.m_Dependencies.end())
        return false;
    // A loaded bundle still counts as loading while a dependency downloads, which keeps operations
    // waiting rather than giving up.
    return std::any_of(dependencies->second.begin(), dependencies->second.end(),
                       [&s](const std::string& name) { return Contains(s.m_DownloadingBundles, name); });
}

std::string AssetBundleManager::FindAssetBundle(const std::string& startsWith) {
    if (engine::AssetBundleManifest* manifest = S().m_AssetBundleManifest.get()) {
        const auto& entries = manifest->Entries();
        // "vehicles" must not find "vehicleshangar" when both ship: the bundle of that very name comes first.
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.name == startsWith; }))
            return startsWith;
        for (const auto& entry : entries) {
            if (entry.name.starts_with(startsWith))
                return entry.name;
        }
    }
    // Also reached without a manifest. The empty name travels on through the load methods: with a
    // manifest, LoadAssetBundleInternal records a refusal for it, so the caller's operation ends
    // with an error instead of waiting.
    engine::Debug::LogError(core::Format("No assets bundle found with name starts with '{0}'", startsWith));
    return {};
}

// Among the bundles that share the part before the dot, picks the one whose variant stands
// earliest in the active list. With "hd" and "sd" active, "ui.sd" scores 1 and "ui.hd" scores 0,
// so a request for "ui.sd" gives "ui.hd": the variant asked for has no weight. A name with no such
// bundle comes back unchanged.
std::string AssetBundleManager::RemapVariantName(const std::string& assetBundleName) {
    engine::AssetBundleManifest* manifest = S().m_AssetBundleManifest.get();
    if (!manifest)
        return assetBundleName;
    const std::string base = assetBundleName.substr(0, assetBundleName.find('.'));
    const auto& active = S().m_ActiveVariants;
    int bestScore = std::numeric_limits<int>::max();
    const std::string* best = nullptr;
    // Kept in a local because best points into it until the return copies the name.
    const auto withVariant = manifest->GetAllAssetBundlesWithVariant();
    for (const auto& name : withVariant) {
        const auto dot = name.find('.');
        if (name.substr(0, dot) != base)
            continue;
        const std::string variant = dot == std::string::npos ? std::string{} : name.substr(dot + 1);
        auto found = std::find(active.begin(), active.end(), variant);
        const int score = found == active.end() ? kNoVariantScore : static_cast<int>(found - active.begin());
        if (score < bestScore) {
            bestScore = score;
            best = &name;
        }
    }
    if (!best)
        return assetBundleName;
    if (bestScore == kNoVariantScore)
        Log(LogType::Warning,
            "Ambigious asset bundle variant chosen because there was no matching active variant: " + *best);
    return *best;
}

std::string AssetBundleManager::GetAssetBundleBaseDownloadingURL(const std::string& bundleName) {
    // A copy, so a handler may add or remove handlers while it runs without breaking the loop. An
    // empty answer passes the question to the next handler, and the base address applies when none
    // answers.
    const auto handlers = S().overrideBaseDownloadingURL;
    for (const auto& handler : handlers) {
        if (!handler)
            continue;
        std::string url = handler(bundleName);
        if (!url.empty())
            return url;
    }
    return S().m_BaseDownloadingURL;
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName,
                                         bool isLoadingAssetBundleManifest) {
    Log(LogType::Info, std::string("Loading Asset Bundle ") +
                           (isLoadingAssetBundleManifest ? "Manifest: " : ": ") + assetBundleName);
    // No error is recorded here; an operation queued by the caller gives up by itself if the
    // bundle is neither loaded nor loading.
    if (!isLoadingAssetBundleManifest && !S().m_AssetBundleManifest) {
        Log(LogType::Error, kNotInitialized);
        return;
    }
    // False means a new download began, and that is when dependencies are fetched. The manifest
    // bundle is left out, as dependencies are looked up in a manifest that is still to be read.
    if (!LoadAssetBundleInternal(assetBundleName, isLoadingAssetBundleManifest) &&
        !isLoadingAssetBundleManifest)
        LoadDependencies(assetBundleName);
}

// Answers false when it queued a new download and true when there was nothing to start: the bundle
// is loaded, downloading or refused. A loaded one gains a reference. Callers check the manifest
// first, since the hash is read from it without a test.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName,
                                                 bool isLoadingAssetBundleManifest) {
    auto& s = S();
    if (auto loaded = s.m_LoadedAssetBundles.find(assetBundleName); loaded != s.m_LoadedAssetBundles.end()) {
        ++loaded->second->m_ReferencedCount;
        return true;
    }
    if (Contains(s.m_DownloadingBundles, assetBundleName))
        return true;
    const std::string base = GetAssetBundleBaseDownloadingURL(assetBundleName);
    // The lowercase copy serves the scheme test alone; the address itself keeps its case.
    const std::string lowered = Lower(base);
    const char* unsupported = lowered.starts_with("odr://")   ? "on-demand resources"
                              : lowered.starts_with("res://") ? "the asset catalog"
                                                              : nullptr;
    const std::string url = WithSlash(base) + assetBundleName;
    std::string refusal;
    if (unsupported)
        refusal = "Can't load bundle " + assetBundleName + " through " + unsupported +
                  ": loading through it is not supported on this build.";
    else if (assetBundleName.empty())
        refusal = core::Format("Failed downloading bundle {0} from {1}: {2}", assetBundleName, url,
                               "no asset bundle has an empty name.");
    // A refused load fails like a failed one: its callers are told through the error, not an exception.
    if (!refusal.empty()) {
        Log(LogType::Error, refusal);
        s.m_DownloadingErrors.emplace(assetBundleName, refusal);
        return true;
    }

    const std::string& persistent = engine::Application::persistentDataPath();
    const std::string& streaming = engine::Application::streamingAssetsPath();
    std::shared_ptr<AssetBundleLoadOperation> operation;
    if ((!persistent.empty() && url.starts_with(persistent)) ||
        (!streaming.empty() && url.starts_with(streaming))) {
        operation = std::make_shared<AssetBundleDownloadFileOperation>(assetBundleName, url);
    } else {
        // The manifest bundle is fetched without a hash because the hashes are read from the
        // manifest it contains.
        auto request = isLoadingAssetBundleManifest
                           ? engine::DownloadRequest::GetAssetBundle(url)
                           : engine::DownloadRequest::GetAssetBundle(
                                 url, s.m_AssetBundleManifest->GetAssetBundleHash(assetBundleName), 0);
        operation =
            std::make_shared<AssetBundleDownloadWebRequestOperation>(assetBundleName, std::move(request));
    }
    s.m_InProgressOperations.push_back(std::move(operation));
    s.m_DownloadingBundles.push_back(assetBundleName);
    return false;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName) {
    auto& s = S();
    if (!s.m_AssetBundleManifest) {
        Log(LogType::Error, kNotInitialized);
        return;
    }
    std::vector<std::string> dependencies = s.m_AssetBundleManifest->GetAllDependencies(assetBundleName);
    if (dependencies.empty())
        return;
    // Remapped before being recorded, because lookups and unloading must use the names under which
    // the dependencies are loaded.
    for (auto& dependency : dependencies)
        dependency = RemapVariantName(dependency);
    s.m_Dependencies[assetBundleName] = dependencies;
    // This goes past LoadAssetBundle, so a dependency gets no record of its own here; readiness is
    // judged by the list of the bundle that was asked for.
    for (const auto& dependency : dependencies)
        LoadAssetBundleInternal(dependency, false);
}

// Does not return null: a name not found, a refused load or a failed download shows up through the
// operation, which ends with an error. The operation gets the remapped name, the one the bundle is
// stored under.
std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(
    const std::string& assetBundleName, const std::string& assetName, engine::AssetType type) {
    std::string name = FindAssetBundle(assetBundleName);
    Log(LogType::Info, "Loading " + assetName + " from " + name + " bundle");
    name = RemapVariantName(name);
    LoadAssetBundle(name);
    auto operation = std::make_shared<AssetBundleLoadAssetOperationFull>(name, assetName, type);
    S().m_InProgressOperations.push_back(operation);
    return operation;
}

std::shared_ptr<AssetBundleLoadAllAssetsOperation> AssetBundleManager::LoadAllAssetsAsync(
    const std::string& assetBundleName, engine::AssetType type) {
    std::string name = FindAssetBundle(assetBundleName);
    Log(LogType::Info, core::Format("Loading all assets of type {0} from {1} bundle", type.name, name));
    name = RemapVariantName(name);
    LoadAssetBundle(name);
    auto operation = std::make_shared<AssetBundleLoadAllAssetsOperationFull>(name, type);
    S().m_InProgressOperations.push_back(operation);
    return operation;
}

// Unlike the asset loads this can return null, when no factory was injected or the factory gives
// nothing, so callers have to test the result before waiting on it.
std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(
    const std::string& assetBundleName, const std::string& levelName, bool isAdditive,
    engine::di::SceneLoader::ExtraBindings extraBindings) {
    std::string name = FindAssetBundle(assetBundleName);
    Log(LogType::Info, "Loading " + levelName + " from " + name + " bundle");
    name = RemapVariantName(name);
    LoadAssetBundle(name);
    if (!m_AssetBundleLoadLevelOperationFactory) {
        Log(LogType::Error, "No scene-load operation factory: the manager was not injected.");
        return nullptr;
    }
    auto operation =
        m_AssetBundleLoadLevelOperationFactory(name, levelName, isAdditive, std::move(extraBindings));
    if (operation)
        S().m_InProgressOperations.push_back(operation);
    return operation;
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
    // The name is remapped as it was for the load, so the manifest and the active variants have to
    // be the same as then, or a different bundle would be released.
    const std::string name = RemapVariantName(assetBundleName);
    UnloadAssetBundleInternal(name);
    auto& dependencies = S().m_Dependencies;
    auto record = dependencies.find(name);
    if (record == dependencies.end())
        return;
    // The list is moved out and its record erased before the releases, since releasing can run
    // unload listeners, which may change the records.
    const std::vector<std::string> names = std::move(record->second);
    dependencies.erase(record);
    for (const auto& dependency : names)
        UnloadAssetBundleInternal(dependency);
}

// One reference given back. A bundle still loading keeps the release until its load is done, so that each
// reference taken is given back once, and never before it was taken.
void AssetBundleManager::UnloadAssetBundleInternal(const std::string& assetBundleName) {
    auto& s = S();
    auto loaded = s.m_LoadedAssetBundles.find(assetBundleName);
    if (loaded == s.m_LoadedAssetBundles.end()) {
        if (Contains(s.m_DownloadingBundles, assetBundleName))
            ++s.pendingReleases[assetBundleName];
        return;
    }
    // This copy keeps the bundle object alive while the listeners run and its map entry is erased.
    std::shared_ptr<LoadedAssetBundle> bundle = loaded->second;
    if (--bundle->m_ReferencedCount > 0)
        return;
    if (engine::AssetBundle* live = bundle->m_AssetBundle.get())
        live->Unload(false);
    // The guard lets the removal go on if a listener throws. Erasing by name rather than by
    // iterator still works if a listener has already changed the map.
    engine::Debug::Guard([&] { bundle->OnUnload(); });
    s.m_LoadedAssetBundles.erase(assetBundleName);
    Log(LogType::Info, assetBundleName + " has been unloaded successfully");
}

// Downloads are the ones with something to file; other operations carry their own result.
void AssetBundleManager::ProcessFinishedOperation(AssetBundleLoadOperation& operation) {
    auto* download = dynamic_cast<AssetBundleDownloadOperation*>(&operation);
    if (!download)
        return;
    auto& s = S();
    const std::string name = download->assetBundleName;
    // Done before the releases below: a release beyond the last reference would otherwise be noted
    // as pending again, because the bundle would still look as if it were loading.
    std::erase(s.m_DownloadingBundles, name);
    // An operation stopped by an exception may have neither a text nor a bundle, so both are
    // tested and it is filed as failed.
    if (download->error.empty() && download->assetBundle) {
        s.m_LoadedAssetBundles[name] = download->assetBundle;
        auto pending = s.pendingReleases.find(name);
        if (pending != s.pendingReleases.end()) {
            const int releases = pending->second;
            s.pendingReleases.erase(pending);
            // A new bundle starts with one reference, so a single pending release takes it from 1
            // to 0 and unloads it at once; further ones find no bundle and do nothing.
            for (int i = 0; i < releases; ++i)
                UnloadAssetBundleInternal(name);
        }
        return;
    }
    s.pendingReleases.erase(name);
    s.m_DownloadingErrors.emplace(name, core::Format("Failed downloading bundle {0} from {1}: {2}", name,
                                                     download->GetSourceURL(), download->error));
}

engine::Routine AssetBundleManager::CachingBundles() {
    // The placeholder numbers are argument positions, not the order in the text: {4}, shown
    // second, is the fifth value passed. Keep both in step when adding one.
    engine::Debug::Log(core::Format(
        "Caching:\nenabled: {0}, ready: {4}, compressionEnabled: {5}\nexpirationDelay: {1}\nspaceOccupied: "
        "{2}\nspaceFree: {3}\nmaximumAvailableDiskSpace: {6}",
        engine::Caching::enabled(), engine::Caching::expirationDelay(), engine::Caching::spaceOccupied(),
        engine::Caching::spaceFree(), engine::Caching::ready(), engine::Caching::compressionEnabled(),
        engine::Caching::maximumAvailableDiskSpace()));
    if (engine::AssetBundleManifest* manifest = S().m_AssetBundleManifest.get()) {
        // Nothing is yielded inside this loop, so the manifest pointer is not held across a
        // suspension in which it could be replaced.
        for (const auto& name : manifest->GetAllAssetBundles()) {
            const std::string url = WithSlash(GetAssetBundleBaseDownloadingURL(name)) + name;
            if (engine::Caching::IsVersionCached(url, manifest->GetAssetBundleHash(name)))
                continue;
            engine::Debug::Log(core::Format("Load bundle: {0}, isCached: {1}", name, false));
            LoadAssetBundle(name);
        }
    }
    // Waits for the whole queue, including operations that other callers have started.
    while (!S().m_InProgressOperations.empty())
        co_yield engine::WaitForSecondsRealtime(1.0f);
    while (!S().m_DownloadingErrors.empty())
        co_yield nullptr;
}

std::size_t AssetBundleManager::InProgressOperationCount() {
    return S().m_InProgressOperations.size();
}

std::string AssetBundleManager::GameBundle(const std::string& assetBundleName) {
    return HelpTools::GameBundle(assetBundleName);
}

// The operation must not be null, since RunAwaits calls it untested. The continuation does not run
// from here, even if the operation is already done, but from a later RunAwaits.
void AssetBundleManager::Await(std::shared_ptr<AssetBundleLoadOperation> operation,
                               const engine::Object* owner, std::function<void()> continuation) {
    State::Awaiting awaiting;
    awaiting.operation = std::move(operation);
    awaiting.hasOwner = owner != nullptr;
    if (owner)
        awaiting.owner = owner->Id();
    awaiting.continuation = std::move(continuation);
    S().awaiting.push_back(std::move(awaiting));
}

void AssetBundleManager::RunAwaits() {
    // A continuation may wait on a new request: that one is checked from the next frame.
    std::vector<State::Awaiting> due;
    auto& awaiting = S().awaiting;
    for (auto it = awaiting.begin(); it != awaiting.end();) {
        if (it->operation->IsDone()) {
            // Due entries are moved out before any of them runs, because a continuation that calls
            // Await would grow the vector under the iterator.
            due.push_back(std::move(*it));
            it = awaiting.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& item : due) {
        // The continuation is dropped when its owner is gone, as it may refer to it.
        if (item.hasOwner && !engine::ObjectTable::Find(item.owner))
            continue;
        engine::Debug::Guard(item.continuation);
    }
}

engine::DataAsset* AssetBundleManager::ReadDataAsset(const engine::TextAsset* text,
                                                     const std::string& assetName) {
    return text ? engine::DataAssets::Read("bundle-data:" + text->source(), assetName, text->text(),
                                           text->source())
                : nullptr;
}

AssetBundleManager* AssetBundleManager::Instance() {
    return instance.get();
}

void AssetBundleManager::BindLoadLevelOperationFactory(engine::di::Container& container) {
    engine::di::BindFactory<AssetBundleLoadLevelOperation, std::string, std::string, bool,
                            engine::di::SceneLoader::ExtraBindings>(
        container, [](engine::di::Container&, std::string assetBundleName, std::string levelName,
                      bool isAdditive, engine::di::SceneLoader::ExtraBindings extra) {
            return std::make_shared<AssetBundleLoadLevelOperation>(
                std::move(assetBundleName), std::move(levelName), isAdditive, std::move(extra),
                engine::di::SceneLoader{});
        });
}

void AssetBundleManager::Inject(engine::di::Container& container) {
    LoadLevelOperationFactory* factory = container.TryResolve<LoadLevelOperationFactory>();
    if (!factory)
        return;
    // The factory is captured by plain pointer, so it has to stay alive as long as levels can be
    // requested. When none is bound, the function above returns early and leaves the member as it
    // was.
    m_AssetBundleLoadLevelOperationFactory = [factory](const std::string& assetBundleName,
                                                       const std::string& levelName, bool isAdditive,
                                                       engine::di::SceneLoader::ExtraBindings extra) {
        return factory->Create(assetBundleName, levelName, isAdditive, std::move(extra));
    };
}

void AssetBundleManager::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "[AssetBundleManager] There is already an instance; the one on '" +
                           gameObject()->name() + "' is destroyed."))
        return;
}

void AssetBundleManager::Update() {
    auto& operations = S().m_InProgressOperations;
    // Goes by index because an operation may queue others while it is polled, which can move the
    // vector's storage. After an erase the index stays, since the next operation has moved into
    // that place.
    for (std::size_t i = 0; i < operations.size();) {
        // Holds its own reference: the erase below drops the queue's, and ProcessFinishedOperation
        // still needs the object.
        std::shared_ptr<AssetBundleLoadOperation> operation = operations[i];
        bool keep = false;
        // One failing operation must neither stop the others nor be polled again.
        engine::Debug::Guard([&] { keep = operation->Update(); });
        if (keep) {
            ++i;
            continue;
        }
        operations.erase(operations.begin() + static_cast<std::ptrdiff_t>(i));
        ProcessFinishedOperation(*operation);
    }
    // Runs last so that work finished in this pass can continue in the same frame.
    RunAwaits();
}

void AssetBundleManager::OnDestroy() {
    // A rejected second instance is destroyed too and must not clear the slot held by the first.
    if (instance.get() == this)
        instance.Reset();
}

std::string Utility::GetPlatformName() {
    return GetPlatformForAssetBundles(engine::Application::platform());
}

// The result serves both as the folder in the base address and as the name of the manifest bundle,
// so changing one changes the other. The three WSA platforms share one name. A platform not listed
// gives an empty name, which LoadAssetBundleInternal refuses when Initialize asks for it.
std::string Utility::GetPlatformForAssetBundles(engine::RuntimePlatform platform) {
    using enum engine::RuntimePlatform;
    switch (platform) {
        case OSXPlayer:
            return "OSX";
        case WindowsPlayer:
            return "Windows";
        case IPhonePlayer:
            return "iOS";
        case Android:
            return "Android";
        case LinuxPlayer:
            return "Linux";
        case WebGLPlayer:
            return "WebGL";
        case WSAPlayerX86:
        case WSAPlayerX64:
        case WSAPlayerARM:
            return "WSAPlayer";
        default:
            return {};
    }
}

}  // namespace AssetBundles
