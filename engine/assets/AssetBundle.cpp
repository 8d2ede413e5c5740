/*
 * Reads a bundle from a folder or from one packed text into a map of file name to text, which Make
 * then splits into assets and scenes. Keep hands the finished bundle to a list held by the current
 * engine, and that list is its sole owner until Unload takes it out. Assets are built on request
 * by Made and cached in made_ by name and kind, so a repeated request gives the same pointer. The
 * asynchronous calls post a task to the engine and do the same work there, setting the result
 * before they complete the request.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ParsedDocuments.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"

namespace engine {

// The bundles of one engine, in the order they were loaded.
struct AssetBundle::Loaded final : Engine::System {
    explicit Loaded(Engine&) {}
    std::vector<std::unique_ptr<AssetBundle>> bundles;
};

namespace {
constexpr std::string_view kSceneSuffix = ".scene.json";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsTextFile(const std::string& file) {
    return EndsWith(file, ".json") || EndsWith(file, ".txt") || EndsWith(file, ".bytes") ||
           EndsWith(file, ".xml");
}

// Cuts at the last dot, so "a.b.json" gives "a.b". Make calls it on names that passed IsTextFile,
// so there is a dot to find.
std::string Stem(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

// The size is checked before reading, so an oversized file is refused without being loaded. The
// length is checked again afterwards because the file can change between the two steps.
bool ReadBounded(const std::filesystem::path& path, std::size_t budget, std::string& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > budget)
        return false;
    out.reserve(size);
    return Content::ReadPath(path.string(), out, budget) && out.size() <= budget;
}

// The budget covers the whole folder, including files that Make later ignores. With 64 MiB to
// spend, a 40 MiB file leaves 24 MiB, and a 30 MiB file after it fails the read.
bool ReadFolder(const std::filesystem::path& folder, std::map<std::string, std::string>& files) {
    std::error_code ec;
    std::size_t budget = AssetBundle::kMaxBundleBytes;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        // Subfolders are skipped, not searched.
        if (!item.is_regular_file(ec))
            continue;
        std::string text;
        if (!ReadBounded(item.path(), budget, text))
            return false;
        // Cannot wrap below zero, because ReadBounded succeeds only when the text fits the budget.
        budget -= text.size();
        files.emplace(item.path().filename().string(), std::move(text));
    }
    // A folder that cannot be opened gives an empty range, so the loop is skipped and the error
    // shows up here.
    return !ec;
}

// On failure `files` may already hold the entries read before the bad one; LoadFromMemory drops
// the map in that case.
bool Unpack(std::string_view bytes, std::map<std::string, std::string>& files) {
    // The last argument turns off exceptions: malformed text comes back as a discarded value,
    // tested next.
    const auto root = nlohmann::ordered_json::parse(bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object() || root.value("assetBundle", 0) != 1 ||
        !root.contains("files") || !root["files"].is_object())
        return false;
    for (const auto& [file, text] : root["files"].items()) {
        // Names come from files that may come from elsewhere: a plain file name, nothing more.
        if (!text.is_string() || !Content::Safe(file) || file.find('/') != std::string::npos || file == ".")
            return false;
        files.emplace(file, text.get<std::string>());
    }
    return true;
}

AssetBundle::Loaded& LoadedBundles() {
    return Engine::Current().GetSystem<AssetBundle::Loaded>();
}
}  // namespace

// Assets destroyed since the request finished are left out, so the list can shrink between calls.
std::vector<Asset*> AssetBundleRequest::allAssets() const {
    std::vector<Asset*> all;
    for (const auto& asset : assets_) {
        if (Asset* live = asset.get())
            all.push_back(live);
    }
    return all;
}

void AssetBundleRequest::SetResult(std::vector<Asset*> assets) {
    assets_.assign(assets.begin(), assets.end());
}

AssetBundle::AssetBundle(std::string source, std::map<std::string, Entry> assets,
                         std::map<std::string, std::string> scenes)
    : Object(std::move(source)), assets_(std::move(assets)), scenes_(std::move(scenes)) {}

AssetBundle::~AssetBundle() = default;

std::unique_ptr<AssetBundle> AssetBundle::Make(const std::string& source,
                                               std::map<std::string, std::string> files) {
    std::map<std::string, Entry> assets;
    std::map<std::string, std::string> scenes;
    for (auto& [file, text] : files) {
        // Tested before IsTextFile because a scene file also ends in ".json"; the other way round
        // "dock.scene.json" would become an asset named "dock.scene".
        if (EndsWith(file, kSceneSuffix)) {
            scenes.emplace(file.substr(0, file.size() - kSceneSuffix.size()), std::move(text));
        } else if (IsTextFile(file)) {
            // The extension is not part of the name, so "list.json" and "list.txt" both claim
            // "list". emplace keeps the first in the map's sorted order, here "list.json".
            assets.emplace(Stem(file), Entry{file, std::move(text)});
        }
    }
    return std::unique_ptr<AssetBundle>(new AssetBundle(source, std::move(assets), std::move(scenes)));
}

// The list holds unique_ptrs, so the returned pointer stays valid when the vector grows.
AssetBundle* AssetBundle::Keep(std::unique_ptr<AssetBundle> bundle) {
    auto& loaded = LoadedBundles().bundles;
    loaded.push_back(std::move(bundle));
    return loaded.back().get();
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    std::error_code ec;
    std::map<std::string, std::string> files;
    // A directory is read file by file; anything else is taken as a packed file. A path that does
    // not exist fails in ReadBounded, where its size cannot be read.
    if (std::filesystem::is_directory(path, ec)) {
        if (!ReadFolder(path, files)) {
            Debug::LogError("Unable to read the asset bundle folder '" + path + "'.");
            return nullptr;
        }
        return Keep(Make(path, std::move(files)));
    }
    std::string bytes;
    if (!ReadBounded(path, kMaxBundleBytes, bytes)) {
        Debug::LogError("Unable to open archive file: " + path);
        return nullptr;
    }
    return LoadFromMemory(bytes, path);
}

AssetBundle* AssetBundle::LoadFromMemory(std::string_view bytes, const std::string& source) {
    std::map<std::string, std::string> files;
    // The size is tested again for callers that bring their own bytes, and before parsing, so an
    // oversized text is not parsed.
    if (bytes.size() > kMaxBundleBytes || !Unpack(bytes, files)) {
        Debug::LogError("Failed to decompress data for the AssetBundle '" + source + "'.");
        return nullptr;
    }
    return Keep(Make(source, std::move(files)));
}

// The two unnamed arguments are accepted but have no effect.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path,
                                                                         std::uint32_t, std::uint64_t) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // The task holds the request weakly: if the caller drops it before the task runs, nothing is
    // loaded. A failed load still completes, with a null bundle.
    Engine::Current().Post([weak = std::weak_ptr(request), path] {
        auto request = weak.lock();
        if (!request)
            return;
        request->SetResult(LoadFromFile(path));
        request->Complete();
    });
    return request;
}

// The counterpart of Unpack. It packs the regular files of the folder, even those that are not
// assets, in name order because the map is sorted.
bool AssetBundle::Pack(const std::string& folder, std::string& packed) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || !ReadFolder(folder, files))
        return false;
    nlohmann::ordered_json root{{"assetBundle", 1}, {"files", nlohmann::ordered_json::object()}};
    for (auto& [file, text] : files)
        root["files"][file] = std::move(text);
    packed = root.dump();
    return true;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> all;
    for (const auto& bundle : LoadedBundles().bundles)
        all.push_back(bundle.get());
    return all;
}

bool AssetBundle::FindScene(const std::string& name, std::string& document) {
    // Lets a scene lookup run with no engine alive, where there is no bundle list to ask.
    if (!Engine::Exists())
        return false;
    const auto& bundles = LoadedBundles().bundles;
    for (auto it = bundles.rbegin(); it != bundles.rend(); ++it) {
        auto scene = (*it)->scenes_.find(name);
        if (scene != (*it)->scenes_.end()) {
            document = scene->second;
            return true;
        }
    }
    return false;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Walks a copy of the pointers, because Unload erases from the live list and would invalidate
    // iterators into it.
    for (AssetBundle* bundle : GetAllLoadedAssetBundles())
        bundle->Unload(unloadAllObjects);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : assets_)
        names.push_back(name);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    for (const auto& [name, document] : scenes_)
        names.push_back(name);
    return names;
}

bool AssetBundle::Contains(const std::string& assetName) const {
    return assets_.contains(assetName);
}

// Tries the kinds in the listed order and returns the first that the type accepts and the entry
// can be read as. For AssetType::Of<Asset>, a "list.json" holding [1, 2] is no Template, so it
// becomes a TextAsset; one holding an object becomes a Template. Text fits any entry, so such a
// request does not get as far as Manifest or Texture.
Asset* AssetBundle::Made(const std::string& assetName, const Entry& entry, AssetType type) {
    for (AssetKind kind : {AssetKind::Template, AssetKind::Text, AssetKind::Manifest, AssetKind::Texture}) {
        // A default AssetType has no accepts function and therefore matches nothing.
        if (!type.accepts || !type.accepts(kind))
            continue;
        auto key = std::make_pair(assetName, kind);
        if (auto found = made_.find(key); found != made_.end())
            return found->second.get();
        std::unique_ptr<Asset> asset;
        const bool json = EndsWith(entry.file, ".json");
        if (kind == AssetKind::Text) {
            asset = std::make_unique<TextAsset>(assetName, entry.text);
        } else if (kind == AssetKind::Template && json) {
            // Tested here instead of through Template::Parse, which logs an error: a document that
            // is not an object is simply not a template, and the loop moves on.
            if (const ParsedDocuments::Tree root = ParsedDocuments::Of(entry.text); root && root->is_object())
                asset = std::make_unique<Template>(assetName, entry.text);
        } else if (kind == AssetKind::Manifest && json && assetName == AssetBundleManifest::kAssetName) {
            asset = AssetBundleManifest::Parse(name() + "/" + entry.file, entry.text);
        } else if (kind == AssetKind::Texture && json) {
            asset = Texture2D::Parse(assetName, entry.text);
        }
        if (!asset)
            continue;
        asset->SetSource("bundle:" + name() + "/" + assetName);
        return made_.emplace(std::move(key), std::move(asset)).first->second.get();
    }
    return nullptr;
}

// Null means either an unknown name or an entry that cannot be read as the type.
Asset* AssetBundle::LoadAsset(const std::string& assetName, AssetType type) {
    auto entry = assets_.find(assetName);
    return entry == assets_.end() ? nullptr : Made(assetName, entry->second, type);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::Later(std::vector<std::string> names, AssetType type) {
    auto request = std::make_shared<AssetBundleRequest>();
    // The bundle is held through a Ref because it may be unloaded before the task runs; the
    // request then completes with an empty result.
    Engine::Current().Post([weak = std::weak_ptr(request), self = Ref<AssetBundle>(this), names, type] {
        auto request = weak.lock();
        if (!request)
            return;
        std::vector<Asset*> found;
        if (AssetBundle* bundle = self.get()) {
            for (const auto& name : names) {
                // Names that yield nothing are skipped, so results do not line up with `names` by
                // position.
                if (Asset* asset = bundle->LoadAsset(name, type))
                    found.push_back(asset);
            }
        }
        request->SetResult(std::move(found));
        request->Complete();
    });
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& assetName,
                                                                AssetType type) {
    return Later({assetName}, type);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(AssetType type) {
    return Later(GetAllAssetNames(), type);
}

void AssetBundle::UnloadUnusedAssets() {
    // Destroys assets with no Retain outstanding, so plain pointers to them dangle. The entry text
    // stays in assets_, and a later LoadAsset rebuilds from it without touching the disk.
    std::erase_if(made_, [](const auto& entry) { return !entry.second->InUse(); });
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    auto& bundles = LoadedBundles().bundles;
    auto it = std::find_if(bundles.begin(), bundles.end(), [this](const auto& b) { return b.get() == this; });
    // A bundle that is not in the current engine's list is left alone.
    if (it == bundles.end())
        return;
    if (!unloadAllLoadedObjects) {
        auto& engine = Engine::Current();
        for (auto& [key, asset] : made_) {
            // The instance id keeps two loads of the same bundle apart, and the kind keeps two
            // readings of one name apart. Text "advices" of a bundle with id 7 gets
            // "bundle-kept:7:advices:1".
            const std::string cacheKey = "bundle-kept:" + std::to_string(GetInstanceID()) + ":" + key.first +
                                         ":" + std::to_string(static_cast<int>(key.second));
            // Moving leaves null pointers in made_, so destroying the bundle no longer touches
            // these assets.
            engine.KeepAsset(cacheKey, std::move(asset));
        }
    }
    // Ownership moves to a local so that the list is already updated when the bundle is destroyed
    // at the end of this function. No member may be used after that point.
    std::unique_ptr<AssetBundle> self = std::move(*it);
    bundles.erase(it);
}

}  // namespace engine
