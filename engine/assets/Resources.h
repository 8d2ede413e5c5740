#pragma once

#include <string>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/assets/fwd.h"

namespace engine {

// Assets under content/resources, loaded by path without extension and cached by the engine.
// A template is "<path>.json"; a text asset "<path>.txt", ".json", ".bytes" or ".xml"; a texture a
// texture document "<path>.json" (see Texture2D::Parse).
class Resources {
public:
    template <class T>
    static T* Load(const std::string& path) {
        if constexpr (std::is_same_v<T, Template>) {
            return LoadTemplate(path);
        } else if constexpr (std::is_same_v<T, TextAsset>) {
            return LoadText(path);
        } else if constexpr (std::is_same_v<T, Texture2D>) {
            return LoadTexture(path);
        } else {
            return dynamic_cast<T*>(LoadAny(path, [](Asset* a) { return dynamic_cast<T*>(a) != nullptr; }));
        }
    }
    static Template* LoadTemplate(const std::string& path);
    static TextAsset* LoadText(const std::string& path);
    static Texture2D* LoadTexture(const std::string& path);
    // The first asset at the path that `matches` accepts (templates are tried first).
    static Asset* LoadAny(const std::string& path, bool (*matches)(Asset*));
    // Drops a loaded asset from memory unless something still retains it.
    static void UnloadAsset(Asset* asset);
    // Drops the loaded assets nothing retains, those read from loaded bundles included; a later load
    // reads them again.
    static void UnloadUnusedAssets();
};

}  // namespace engine
