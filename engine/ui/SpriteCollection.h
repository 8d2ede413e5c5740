#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine::ui {

// The sprite's picture, which the atlases do not carry: `image`, a PNG file in content/resources named by its
// path without ".png", or else its area in `fill` with `mark` (a few letters) in the middle; tinted by the
// widget's colour as a texture is.
struct SpriteArt {
    static constexpr size_t kMaxMark = 16;
    static constexpr size_t kMaxImage = 256;
    Color fill = Color::white();
    std::string mark;
    std::string image{};
};

// Where a sprite lies in its collection's texture, in pixels counted from the texture's top-left corner.
struct SpriteRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One sprite of a collection; size is its texture's untrimmed size in pixels; art, when the atlas gives
// one, what a picture of the interface draws for it; region, in a collection made at run time from a
// texture, its part of that texture.
struct SpriteDefinition {
    std::string name;
    Vector2 size;
    std::optional<SpriteArt> art{};
    std::optional<SpriteRegion> region{};
};

// A named set of sprites; a sprite's id is its index.
class SpriteCollection {
public:
    SpriteCollection(std::string name, std::vector<SpriteDefinition> sprites)
        : name_(std::move(name)), sprites_(std::move(sprites)) {}
    // Sprites cut from a texture the caller keeps; they draw their regions of it for as long as it lives.
    SpriteCollection(std::string name, std::vector<SpriteDefinition> sprites, Texture2D* texture)
        : name_(std::move(name)), sprites_(std::move(sprites)), texture_(texture) {}

    const std::string& name() const { return name_; }
    // The texture the regions are cut from; null for an atlas of art, or once the texture is gone.
    Texture2D* texture() const { return texture_.get(); }
    const std::vector<SpriteDefinition>& sprites() const { return sprites_; }
    // The first sprite of that name; -1 when there is none.
    int GetSpriteIdByName(std::string_view name) const;
    // Null for an id outside the collection.
    const SpriteDefinition* Definition(int id) const;
    // Moves each time the collection is registered again in place, so that what was looked up in it can be
    // kept until then.
    unsigned revision() const { return revision_; }

private:
    friend class SpriteCollections;
    unsigned revision_ = 0;
    std::string name_;
    std::vector<SpriteDefinition> sprites_;
    Ref<Texture2D> texture_;
};

// The sprite collections sprites name, registered by code or from JSON texts:
//     {"sprites": [{"name": "btnOk", "size": [128, 64]},
//                  {"name": "icoRepair", "size": [64, 64], "art": {"fill": [0.2, 0.7, 0.3], "mark": "REP"}},
//                  {"name": "silver", "size": [24, 24], "art": {"image": "DeepReign/Textures/Images/silver"}}]}
// A fill is 3 or 4 numbers from 0 to 1 (white when left out); a mark at most SpriteArt::kMaxMark bytes, an
// image's path at most SpriteArt::kMaxImage.
// A registered collection stays for the run; registering a name again replaces it in place.
class SpriteCollections {
public:
    SpriteCollections() = delete;

    static const SpriteCollection& Register(SpriteCollection collection);
    static const SpriteCollection* Find(const std::string& name);
    // Registers the collection a JSON text describes; null, with an error line naming the
    // collection, when the text is malformed (nothing is registered then).
    static const SpriteCollection* LoadFromText(const std::string& name, const std::string& text);
    // The collection in the text asset at a resources path, registered under the path; null when
    // there is no such resource.
    static const SpriteCollection* Load(const std::string& path);
};

}  // namespace engine::ui
