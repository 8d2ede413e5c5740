#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// A 128-bit content hash, written as 32 hexadecimal digits.
struct Hash128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    // An invalid (all-zero) hash when the text is not 32 hexadecimal digits.
    static Hash128 Parse(std::string_view text);
    // Lower-case, 32 digits.
    std::string ToString() const;
    bool isValid() const { return high != 0 || low != 0; }
    bool operator==(const Hash128&) const = default;
};

// The platform manifest of a set of bundles, the asset "AssetBundleManifest" of the manifest bundle. Its
// document lists the bundles in their fixed order:
//     {"bundles": [{"name": "deepreign/other", "hash": "<32 hex digits>", "dependencies": ["common/fonts"]},
//                  {"name": "deepreign/textures", "variant": "hd", "hash": "...", "dependencies": []}]}
// A bundle with a variant is named "<name>.<variant>"; dependencies name bundles by that full name.
class AssetBundleManifest final : public Asset {
public:
    static constexpr const char* kAssetName = "AssetBundleManifest";

    struct Entry {
        std::string name;
        bool hasVariant = false;
        Hash128 hash;
        std::vector<std::string> dependencies;
    };

    explicit AssetBundleManifest(std::vector<Entry> entries);
    // Null, with an error line naming `source`, when the document is malformed: not an object with a
    // "bundles" array, an entry without a name or a valid hash, a name listed twice, a dependency that
    // names no listed bundle.
    static std::unique_ptr<AssetBundleManifest> Parse(const std::string& source, const std::string& text);

    std::vector<std::string> GetAllAssetBundles() const;
    // The bundles in their listed order, for a search that would otherwise copy every name.
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    // Direct and indirect dependencies, each once, a bundle's own before those they bring (depth first in
    // the listed order); never the bundle itself.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    // Invalid for a bundle the manifest does not list.
    Hash128 GetAssetBundleHash(const std::string& bundle) const;

private:
    const Entry* Find(const std::string& bundle) const;

    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> index_;
};

}  // namespace engine
