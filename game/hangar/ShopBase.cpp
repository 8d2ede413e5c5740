/*
 * Does the work of a shop strip that depends on neither the shop's nor the cell's type, so the
 * ShopBase template can leave it to plain functions. A fill empties the content transform, copies
 * the cell template into it and reports entries that yield no new cell. A selection turns the
 * cell's place into a scroll value, which the per-frame step then hands to the GUI controller.
 */
#include "game/hangar/ShopBase.h"

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Document.h"
#include "engine/ui/Layout.h"
#include "game/audio/GameSoundData.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/hangar/HangarController.h"
#include "game/ui/GUIController.h"
#include "game/ui/GUIPager.h"

namespace shop_detail {

float LayoutWidth(const engine::GameObject& object) {
    const engine::ui::Layout* layout = object.GetComponent<engine::ui::Layout>();
    return layout ? layout->boundsMax().x - layout->boundsMin().x : 0.0F;
}

float TemplateCellWidth(const engine::Template* cellTemplate) {
    const engine::GameObject* prototype = cellTemplate ? cellTemplate->prototype() : nullptr;
    return prototype ? LayoutWidth(*prototype) : 0.0F;
}

engine::Transform* Content(const engine::ui::ScrollArea* area) {
    engine::ui::LayoutContainer* container = area ? area->contentLayoutContainer() : nullptr;
    return container ? container->transform() : nullptr;
}

void DestroyChildren(engine::Transform* content) {
    if (content)
        TransformExtensions::DestroyChildren(*content);
}

engine::GameObject* MakeCell(const engine::Template* cellTemplate, engine::Transform* parent) {
    return cellTemplate ? engine::Instantiate(cellTemplate, parent) : nullptr;
}

void ReportDuplicate(int32_t id, const std::string& shop) {
    engine::Debug::LogWarning(
        core::Format("{0}: the entry {1} is listed twice; its first cell stays", shop, id));
}

void ReportNoCell(engine::GameObject* copy, const std::string& shop) {
    if (!copy) {
        engine::Debug::LogError(core::Format("{0}: no cell template", shop));
        return;
    }
    // Destroyed at once, so the rejected copy is no longer a child of the content when the fill
    // goes on.
    engine::Object::DestroyImmediate(copy);
    engine::Debug::LogError(core::Format("{0}: the cell template lacks the shop's cell component", shop));
}

float CentringTarget(float cellWidth, float cellX, float visibleLength, float contentLength) {
    // Equal lengths would divide by zero below.
    if (contentLength == visibleLength)
        return 0;
    // A cell 200 wide at x 233, with 400 of 666 visible, gives (100 + 233 - 200) / 266 = 0.5.
    return engine::Mathf::Clamp01((cellWidth * 0.5F + cellX - visibleLength * 0.5F) /
                                  (contentLength - visibleLength));
}

float ScrollFrame(engine::ui::ScrollArea* area, float scrollPosition) {
    // Handing the value back unchanged keeps the target pending until the clock works.
    if (GameData::TimeGettingError())
        return scrollPosition;
    return GUIController::ScrollPanel(area, scrollPosition);
}

std::string ActivePageName() {
    return GUIPager::ActivePageName();
}

bool IsNavalTitle() {
    return GameData::IsGame(Game::DeepReign);
}

HangarClip TankSelectSound() {
    return &HangarController::tankSelectSound;
}

void PlaySelectionSound(UIHangarSoundEnum kind, HangarClip fallback) {
    HangarController::PlayInterfaceSound({kind}, true, fallback);
}

}  // namespace shop_detail
