#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One sprite of a collection; size is its texture's untrimmed size in pixels; art, when the atlas gives
// one, what a picture of the interface draws for it.
struct SpriteDefinition {
    std::string name;
    Vector2 size;
    std::optional<SpriteArt> art{};
};

// A named set of sprites; a sprite's id is its index.
class SpriteCollection {
public:
    SpriteCollection(std::string name, std::vector<SpriteDefinition> sprites)
        : name_(std::move(name)), sprites_(std::move(sprites)) {}

    const std::string& name() const { return name_; }
    const std::vector<SpriteDefinition>& sprites() const { return sprites_; }
    // The first sprite of that name; -1 when there is none.
    int GetSpriteIdByName(std::string_view name) const;
    // Null for an id outside the collection.
    const SpriteDefinition* Definition(int id) const;

private:
    std::string name_;
    std::vector<SpriteDefinition> sprites_;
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
