#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"

// An object of a vehicle model that shows a decal when the rented decal is its own.
class StickerKit : public engine::Script {
public:
    int32_t id = 0;

    // Sticker 0 is no decal.
    virtual void TryActivate(int32_t stickerId);

    void Fields(engine::FieldVisitor& f) override;
};

// A kit that shows one of several pictures of one texture by moving the texture's offset.
class StickerKitCD : public StickerKit {
public:
    struct StickerOffset {
        int32_t id = 0;
        engine::Vector2 value;
        void Fields(engine::FieldVisitor& f);
    };

    std::vector<StickerOffset> offsets;

    void Awake() override;
    void TryActivate(int32_t stickerId) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::MeshRenderer> renderer;
};

// A kit that shows one cell of a sheet of stickers, with a material it makes itself the first time.
class StickerKitSL : public StickerKit {
public:
    static constexpr const char* stickerMaterialName = "Material_sticker_SL";

    engine::Ref<engine::Texture2D> mainTexture;
    engine::Ref<engine::Texture2D> alphaTexture;
    engine::Vector2 scaleTex{1.5F, 1.5F};
    engine::Vector2 offsetTex{0, 0.5F};
    // Cells across and down, both positive.
    int32_t sizeGridX = 4;
    int32_t sizeGridY = 4;
    engine::Vector2 directionCell{1, -1};
    std::string unlitDiffuseCutoutReference;

    void TryActivate(int32_t stickerId) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::MeshRenderer> stickerRenderer;
    std::unique_ptr<engine::Material> madeMaterial;
};

// The objects of a model named after one decal id ("Hull_Stickers_7", "mesh_stickers_7").
struct StickerKitGH {
    static constexpr const char* STICKERS_PATTERN = "tickers_";

    int32_t id = 0;
    std::vector<engine::Ref<engine::Transform>> transforms;

    // The groups below the root and the root itself, in the order their first object is met.
    static std::vector<StickerKitGH> ParseList(engine::Transform* root);
    static void AddSticker(std::vector<StickerKitGH>& list, int32_t id, engine::Transform* transform);
    void TryActivate(int32_t stickerId) const;
};
