/*
 * Shows or hides the decal objects of a model for a given sticker id, where 0 hides them all. The
 * component kits switch their own game object: the plain one compares ids, the offset one looks
 * the id up in a table, and the sheet one computes a cell from it. The offset and sheet kits also
 * move the main texture's offset on the renderer's material. StickerKitGH needs no component:
 * ParseList groups transforms by the number in their names, and TryActivate then switches a whole
 * group.
 */
#include "game/appearance/StickerKit.h"

#include <optional>

#include "engine/assets/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(StickerKit, "StickerKit");
ENGINE_REGISTER_COMPONENT(StickerKitCD, "StickerKitCD");
ENGINE_REGISTER_COMPONENT(StickerKitSL, "StickerKitSL");

namespace {
constexpr const char* MAIN_TEX = "_MainTex";
}  // namespace

void StickerKit::Fields(engine::FieldVisitor& f) {
    f("id", id);
}

void StickerKit::TryActivate(int32_t stickerId) {
    // The test for 0 matters because a kit's id is 0 by default and would otherwise match.
    gameObject()->SetActive(stickerId != 0 && stickerId == id);
}

void StickerKitCD::StickerOffset::Fields(engine::FieldVisitor& f) {
    f("id", id);
    f("value", value);
}

void StickerKitCD::Fields(engine::FieldVisitor& f) {
    StickerKit::Fields(f);
    f("offsets", offsets);
}

void StickerKitCD::Awake() {
    renderer = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
}

void StickerKitCD::TryActivate(int32_t stickerId) {
    // Looked up again here, so that activation does not depend on Awake having run.
    renderer = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
    if (stickerId != 0) {
        for (const StickerOffset& offset : offsets) {
            // The first entry with the id wins. The kit's own id plays no part here.
            if (offset.id != stickerId)
                continue;
            gameObject()->SetActive(true);
            // Without a renderer or a material the object is still shown, with its offset left as
            // it was.
            if (engine::MeshRenderer* live = renderer.get())
                if (engine::Material* material = live->OwnMaterial())
                    material->SetTextureOffset(MAIN_TEX, offset.value);
            return;
        }
    }
    gameObject()->SetActive(false);
}

void StickerKitSL::Fields(engine::FieldVisitor& f) {
    StickerKit::Fields(f);
    f("mainTexture", mainTexture);
    f("alphaTexture", alphaTexture);
    f("scaleTex", scaleTex);
    f("offsetTex", offsetTex);
    f("sizeGridX", sizeGridX);
    f("sizeGridY", sizeGridY);
    f("directionCell", directionCell);
    f("unlitDiffuseCutoutReference", unlitDiffuseCutoutReference);
}

void StickerKitSL::TryActivate(int32_t stickerId) {
    if (stickerId == 0) {
        gameObject()->SetActive(false);
        return;
    }
    if (!stickerRenderer.get())
        stickerRenderer = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
    engine::MeshRenderer* renderer = stickerRenderer.get();
    // The grid sizes are divisors below, so zero must not get past this point. The object is then
    // shown with its material as it is.
    if (renderer == nullptr || sizeGridX <= 0 || sizeGridY <= 0) {
        gameObject()->SetActive(true);
        return;
    }
    engine::Material* material = renderer->material();
    // The prefix marks a material that is already set up, so later calls only move its offset. The
    // name keeps the id of the sticker it was made for, even when another is shown.
    if (material == nullptr || !material->name().starts_with(stickerMaterialName)) {
        const std::string name = std::string(stickerMaterialName) +
                                 (GameData::IsHangarScene() ? "" : core::Format("_{0}", stickerId));
        madeMaterial = std::make_unique<engine::Material>(unlitDiffuseCutoutReference);
        madeMaterial->SetName(name);
        madeMaterial->SetTexture(MAIN_TEX, mainTexture);
        madeMaterial->SetTexture("_AlphaTex", alphaTexture);
        madeMaterial->SetTextureScale(MAIN_TEX, scaleTex);
        // The renderer gets a bare pointer while madeMaterial keeps ownership, so the kit must
        // hold the material as long as the renderer uses it.
        renderer->SetMaterial(madeMaterial.get());
        material = madeMaterial.get();
    }
    // Stickers count from 1 and cells from 0, so sticker 1 lands exactly on offsetTex.
    const int32_t n = stickerId - 1;
    const int32_t column = n % sizeGridX;
    const int32_t row = n / sizeGridY;
    material->SetTextureOffset(
        MAIN_TEX, engine::Vector2(offsetTex.x + directionCell.x * (1.0F / static_cast<float>(sizeGridX)) *
                                                    static_cast<float>(column),
                                  offsetTex.y + directionCell.y * (1.0F / static_cast<float>(sizeGridY)) *
                                                    static_cast<float>(row)));
    gameObject()->SetActive(true);
}

namespace {

// The group id a name gives: the number after its last "_", where that "_" ends the last "tickers_".
std::optional<int32_t> GroupId(const std::string& name) {
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos)
        return std::nullopt;
    const std::size_t pattern = name.rfind(StickerKitGH::STICKERS_PATTERN);
    const std::size_t patternLength = std::string(StickerKitGH::STICKERS_PATTERN).size();
    // In "Hull_Stickers_7" the pattern starts at 6 and is 8 long, and the last "_" is at 13, so
    // both sides are 14. In "Stickers_2_left" they are 9 and 11, and the name is refused.
    if (pattern == std::string::npos || pattern + patternLength != underscore + 1)
        return std::nullopt;
    return core::ParseInt32(std::string_view(name).substr(underscore + 1));
}

void Walk(engine::Transform* transform, std::vector<StickerKitGH>& list) {
    // The object comes before its children, which sets the order of the groups.
    if (std::optional<int32_t> id = GroupId(transform->gameObject()->name()))
        StickerKitGH::AddSticker(list, *id, transform);
    for (int i = 0; i < transform->childCount(); ++i)
        Walk(transform->GetChild(i), list);
}

}  // namespace

std::vector<StickerKitGH> StickerKitGH::ParseList(engine::Transform* root) {
    std::vector<StickerKitGH> list;
    if (root != nullptr)
        Walk(root, list);
    return list;
}

// Keeps one group for each id by searching the list before adding to it.
void StickerKitGH::AddSticker(std::vector<StickerKitGH>& list, int32_t id, engine::Transform* transform) {
    for (StickerKitGH& group : list) {
        if (group.id == id) {
            group.transforms.emplace_back(transform);
            return;
        }
    }
    list.push_back({id, {engine::Ref<engine::Transform>(transform)}});
}

void StickerKitGH::TryActivate(int32_t stickerId) const {
    for (const auto& transform : transforms) {
        // A transform that is gone is skipped, so the list may outlive parts of the model.
        if (engine::Transform* live = transform.get())
            live->gameObject()->SetActive(stickerId != 0 && stickerId == id);
    }
}
