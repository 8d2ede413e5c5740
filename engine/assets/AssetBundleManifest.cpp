/*
 * Parses a manifest document into a list of entries and answers questions about names, hashes and
 * dependencies. Parse checks everything before it builds the manifest, so one bad entry refuses
 * the whole document with one error line. The constructor then indexes the entries by full name,
 * and the lookups go through Find. Nothing changes the entries afterwards, which keeps the index
 * and the pointers from Find valid for the manifest's lifetime.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/ParsedDocuments.h"
#include "engine/base/Debug.h"
#include "engine/base/HexDigit.h"

namespace engine {
namespace {
bool Fail(const std::string& source, const std::string& why) {
    Debug::LogError("Asset bundle manifest '" + source + "': " + why);
    return false;
}
}  // namespace

Hash128 Hash128::Parse(std::string_view text) {
    if (text.size() != 32)
        return {};
    Hash128 hash;
    for (std::size_t i = 0; i < 32; ++i) {
        const int digit = HexDigitValue(text[i]);
        // Returns a fresh hash, not the partly filled one, so a bad digit cannot leave something
        // that looks valid.
        if (digit < 0)
            return {};
        std::uint64_t& half = i < 16 ? hash.high : hash.low;
        // Each digit shifts its half left by four bits, so the first digit ends up highest. Digits
        // 0 to 15 fill `high` and 16 to 31 fill `low`: a text starting "0123456789abcdef" gives
        // high = 0x0123456789abcdef.
        half = (half << 4) | static_cast<std::uint64_t>(digit);
    }
    return hash;
}

std::string Hash128::ToString() const {
    // Room for 32 digits and the terminating zero. The padding to 16 digits per half keeps leading
    // zeros, so Parse can read the result back.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return text;
}

AssetBundleManifest::AssetBundleManifest(std::vector<Entry> entries)
    : Asset(kAssetName), entries_(std::move(entries)) {
    // Stores positions in entries_. With a repeated name the first would win, though Parse lets
    // none through.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].name, i);
}

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::Parse(const std::string& source,
                                                                const std::string& text) {
    // Every client of the process reads the same manifest.
    const ParsedDocuments::Tree tree = ParsedDocuments::Of(text);
    if (!tree || !tree->is_object() || !tree->contains("bundles") || !(*tree)["bundles"].is_array()) {
        Fail(source, "not an object with a \"bundles\" array");
        return nullptr;
    }
    const nlohmann::ordered_json& root = *tree;
    std::vector<Entry> entries;
    std::set<std::string> names;
    for (const auto& item : root["bundles"]) {
        // The order matters: each test guards the next, since operator[] on a const object needs
        // the key to exist and get_ref throws on a value of another type.
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
            item["name"].get_ref<const std::string&>().empty()) {
            Fail(source, "an entry has no name");
            return nullptr;
        }
        Entry entry;
        entry.name = item["name"].get<std::string>();
        if (item.contains("variant")) {
            if (!item["variant"].is_string() || item["variant"].get_ref<const std::string&>().empty()) {
                Fail(source, "the variant of '" + entry.name + "' is not a name");
                return nullptr;
            }
            // Joined before the hash and duplicate checks, so "textures" with variant "hd" becomes
            // "textures.hd" and does not clash with "textures.sd". Error lines from here on show
            // the full name.
            entry.name += "." + item["variant"].get<std::string>();
            entry.hasVariant = true;
        }
        if (item.contains("hash") && item["hash"].is_string())
            entry.hash = Hash128::Parse(item["hash"].get<std::string>());
        // An absent hash, one that is not a string and one that does not parse all end here,
        // because the entry starts with an invalid hash.
        if (!entry.hash.isValid()) {
            Fail(source, "'" + entry.name + "' has no valid hash");
            return nullptr;
        }
        if (item.contains("dependencies")) {
            if (!item["dependencies"].is_array()) {
                Fail(source, "the dependencies of '" + entry.name + "' are not a list");
                return nullptr;
            }
            for (const auto& dependency : item["dependencies"]) {
                if (!dependency.is_string()) {
                    Fail(source, "a dependency of '" + entry.name + "' is not a name");
                    return nullptr;
                }
                entry.dependencies.push_back(dependency.get<std::string>());
            }
        }
        if (!names.insert(entry.name).second) {
            Fail(source, "'" + entry.name + "' is listed twice");
            return nullptr;
        }
        entries.push_back(std::move(entry));
    }
    // Needs its own pass, because an entry may depend on one listed further down whose name is not
    // known earlier.
    for (const auto& entry : entries) {
        for (const auto& dependency : entry.dependencies) {
            if (!names.contains(dependency)) {
                Fail(source, "'" + entry.name + "' depends on '" + dependency + "', which is not listed");
                return nullptr;
            }
        }
    }
    auto manifest = std::make_unique<AssetBundleManifest>(std::move(entries));
    manifest->SetSource(source);
    return manifest;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_)
        names.push_back(entry.name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) {
        if (entry.hasVariant)
            names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    const Entry* entry = Find(bundle);
    // An unlisted bundle gives the same empty list as one without dependencies.
    return entry ? entry->dependencies : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> all;
    // Starting with the bundle itself keeps it out of the result when a cycle leads back to it.
    std::set<std::string> seen{bundle};
    // Depth first without recursion; a cycle in the document ends where it meets a bundle already taken.
    std::vector<std::pair<const Entry*, std::size_t>> stack;
    if (const Entry* root = Find(bundle))
        stack.emplace_back(root, 0);
    // Each stack item is an entry and the position of its next dependency. If "hangar" needs "ui"
    // and "textures.hd", and "ui" and "common/base" need each other, "ui" is taken and entered,
    // then "common/base", whose "ui" is already seen. Both are popped and "textures.hd" follows,
    // giving ui, common/base, textures.hd.
    while (!stack.empty()) {
        auto& [entry, next] = stack.back();
        if (next == entry->dependencies.size()) {
            stack.pop_back();
            continue;
        }
        // The position advances before the push below, which may reallocate the stack and
        // invalidate `entry` and `next`. `dependency` refers into entries_, so it stays valid.
        const std::string& dependency = entry->dependencies[next++];
        if (!seen.insert(dependency).second)
            continue;
        all.push_back(dependency);
        if (const Entry* child = Find(dependency))
            stack.emplace_back(child, 0);
    }
    return all;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(const std::string& bundle) const {
    const Entry* entry = Find(bundle);
    return entry ? entry->hash : Hash128{};
}

const AssetBundleManifest::Entry* AssetBundleManifest::Find(const std::string& bundle) const {
    auto it = index_.find(bundle);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

}  // namespace engine
