#include "game/ui/Factory.h"

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(Factory, "Factory");

engine::ui::ScrollArea* FactoryClickableItem::ScrollableArea() const {
    return scrollableArea.get();
}

void FactoryClickableItem::SetScrollableArea(engine::ui::ScrollArea* area) {
    scrollableArea = area;
}

bool FactoryClickableItem::ClickAllowed() const {
    const engine::ui::ScrollArea* area = scrollableArea.get();
    return !area || !area->IsSwipeScrollingInProgress();
}

engine::ui::ScrollArea* Factory::ScrollableArea() const {
    return scrollableArea.get();
}

engine::ui::Layout* Factory::MainLayout() const {
    return mainLayout.get();
}

engine::Transform* Factory::Parent() const {
    return itemsParent.get();
}

engine::Template* Factory::CommonPrefab() const {
    return prefab.get();
}

IItem* Factory::AsItem(const engine::Ref<engine::Component>& ref) {
    return dynamic_cast<IItem*>(ref.get());
}

std::vector<IItem*> Factory::Items() const {
    std::vector<IItem*> live;
    for (const auto& ref : items)
        if (IItem* item = AsItem(ref))
            live.push_back(item);
    return live;
}

std::vector<std::any> Factory::CardParameters(const std::any& element,
                                              const std::optional<ParamDict>& common) {
    return {element, common ? std::any(*common) : std::any()};
}

IItem* Factory::CreateOne(engine::Template* cardPrefab, const std::vector<std::any>& parameters) {
    if (!cardPrefab) {
        engine::Debug::LogError("[Factory] CreateOne(): prefab is null");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(cardPrefab, itemsParent.get());
    if (!object)
        return nullptr;
    object->transform()->SetLocalPosition(engine::Vector3::zero());
    IItem* item = object->GetComponent<IItem>();
    auto* component = dynamic_cast<engine::Component*>(item);
    if (!item || !component)
        return nullptr;
    const engine::Ref<engine::Component> ref(component);
    items.push_back(ref);
    item->Initialize(parameters);
    if (auto* clickable = object->GetComponent<IFactoryClickableItem>())
        clickable->SetScrollableArea(scrollableArea.get());
    if (!isInited) {
        itemSize = item->GetSize();
        itemHalfSize = itemSize * 0.5F;
        horizontalSizePlusOffset = itemSize.x + horizontalOffset;
        verticalSizePlusOffset = itemSize.y + verticalOffset;
        isInited = true;
    }
    itemsDic[item->GetUniqId()] = ref;
    return item;
}

IItem* Factory::Create(engine::Template* customPrefab, const std::vector<std::any>& parameters) {
    IItem* item = CreateOne(customPrefab ? customPrefab : prefab.get(), parameters);
    if (alignItemsByCenter)
        AlignAllItems();
    else if (!items.empty())
        AlignItem(CardCount() - 1);
    if (item)
        UpdateContentLength();
    return item;
}

void Factory::CreateAll(const std::vector<std::any>& allData,
                        const std::vector<engine::Template*>* customPrefabs, bool destroyAllIfNotEmpty,
                        const std::optional<ParamDict>& commonParameters) {
    // A template list shorter than the data leaves the common template for the rest.
    const auto templateFor = [&](size_t i) {
        return customPrefabs && i < customPrefabs->size() ? (*customPrefabs)[i] : prefab.get();
    };
    if (destroyAllIfNotEmpty && !items.empty())
        DestroyAll();
    if (items.empty()) {
        for (size_t i = 0; i < allData.size(); ++i)
            CreateOne(templateFor(i), CardParameters(allData[i], commonParameters));
        AlignAllItems();
        UpdateContentLength();
        return;
    }
    const size_t kept = items.size();
    for (size_t i = 0; i < allData.size() && i < kept; ++i)
        if (IItem* item = AsItem(items[i])) {
            item->Initialize(CardParameters(allData[i], commonParameters));
            // Its new data may give it a new id.
            std::erase_if(itemsDic, [&](const auto& entry) { return AsItem(entry.second) == item; });
            itemsDic[item->GetUniqId()] = items[i];
        }
    if (allData.size() <= kept)
        return;
    // More elements than cards: the missing cards are made and placed after the kept ones.
    for (size_t i = kept; i < allData.size(); ++i)
        CreateOne(templateFor(i), CardParameters(allData[i], commonParameters));
    if (alignItemsByCenter) {
        AlignAllItems();
    } else {
        for (int i = static_cast<int>(kept); i < CardCount(); ++i)
            AlignItem(i);
    }
    UpdateContentLength();
}

void Factory::DestroyAll() {
    for (const auto& ref : items)
        if (IItem* item = AsItem(ref); item && item->MainTransform())
            engine::Object::Destroy(item->MainTransform()->gameObject());
    items.clear();
    itemsDic.clear();
    UpdateContentLength();
}

void Factory::Remove(IItem* item) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const auto& ref) { return AsItem(ref) == item; });
    if (!item || found == items.end())
        return;
    items.erase(found);
    std::erase_if(itemsDic, [&](const auto& entry) { return AsItem(entry.second) == item; });
    AlignAllItems();
    UpdateContentLength();
}

IItem* Factory::GetItemByUniqId(const std::string& id) const {
    const auto found = itemsDic.find(id);
    return found == itemsDic.end() ? nullptr : AsItem(found->second);
}

int Factory::ContentRowCount() const {
    const int perLine = IsVertical() ? cols : rows;
    if (perLine <= 0)
        return 0;
    return (CardCount() + perLine - 1) / perLine;
}

engine::Vector2 Factory::ItemAnchorSpecificOffset() const {
    return {addItemHalfSizeXOffset ? itemHalfSize.x : 0.0F, addItemHalfSizeYOffset ? itemHalfSize.y : 0.0F};
}

std::pair<int, int> Factory::GetItemColAndRowByIndex(int index) const {
    const int perLine = CardsPerLine();
    if (IsVertical())
        return {index % perLine, index / perLine};
    return {index / perLine, index % perLine};
}

int Factory::GetRowColItemsCount(int line) const {
    const int perLine = CardsPerLine();
    return std::clamp(CardCount() - line * perLine, 0, perLine);
}

engine::Vector3 Factory::GetPosByIndex(int index) const {
    const auto [column, row] = GetItemColAndRowByIndex(index);
    const engine::Vector2 anchor = ItemAnchorSpecificOffset();
    float x = leftPadding + anchor.x + horizontalSizePlusOffset * static_cast<float>(column);
    float y = -topPadding - anchor.y - verticalSizePlusOffset * static_cast<float>(row);
    if (alignItemsByCenter && IsVertical()) {
        const float n = static_cast<float>(GetRowColItemsCount(row));
        x = horizontalSizePlusOffset * (static_cast<float>(column) - (n - 1) / 2) -
            (addItemHalfSizeXOffset ? itemHalfSize.x : 0.0F);
    } else if (alignItemsByCenter) {
        // A column centred on its own count, its first card on top like the rows of every other list.
        const float n = static_cast<float>(GetRowColItemsCount(column));
        y = -verticalSizePlusOffset * (static_cast<float>(row) - (n - 1) / 2) -
            (addItemHalfSizeYOffset ? itemHalfSize.y : 0.0F);
    }
    return {x, y, 0};
}

void Factory::AlignItem(int index) {
    if (index < 0 || index >= CardCount())
        return;
    if (IItem* item = AsItem(items[static_cast<size_t>(index)]); item && item->MainTransform())
        item->MainTransform()->SetLocalPosition(GetPosByIndex(index));
}

void Factory::AlignAllItems() {
    for (int i = 0; i < CardCount(); ++i)
        AlignItem(i);
}

void Factory::UpdateContentLength() {
    engine::ui::ScrollArea* area = scrollableArea.get();
    if (!area)
        return;
    const auto lines = static_cast<float>(ContentRowCount());
    area->SetContentLength(StartPadding() + ItemLength() * lines + (lines - 1) * Offset() + EndPadding());
}

float Factory::GetItemScroolProgressByIndex(int index) const {
    const int lines = ContentRowCount();
    if (lines <= 1)
        return 0;
    const auto [column, row] = GetItemColAndRowByIndex(index);
    return static_cast<float>(IsVertical() ? row : column) / static_cast<float>(lines - 1);
}

void Factory::ScrollToItem(int index) {
    engine::ui::ScrollArea* area = scrollableArea.get();
    engine::ui::ScrollBar* bar = area ? area->scrollBar() : nullptr;
    if (!bar) {
        engine::Debug::LogError("You want to scroll factory, but scrollableArea.scrollBar is not defined!");
        return;
    }
    if (std::abs(area->ContentLength()) < 1e-5F) {
        engine::Debug::LogError(
            "You want to scroll factory, but scrollableArea.ContentLength == 0. DEVISION BY ZERO.");
        return;
    }
    bar->SetValue(GetItemScroolProgressByIndex(std::clamp(index, 0, std::max(CardCount() - 1, 0))));
}

void Factory::ReshapeLayout() {
    engine::ui::Layout* layout = mainLayout.get();
    const engine::ui::UICamera* camera = GameData::CurSceneTk2dGuiCamera();
    if (!layout || !camera)
        return;
    const float bottom = camera->ScreenExtents().yMin();
    const engine::ui::Widget* bar = bottomSpriteRenderer.get();
    const float lift = bar ? bar->WorldBounds().max().y - bottom : 0.0F;
    layout->Reshape(engine::Vector3(0, lift + bottom - layout->GetMinBounds().y, 0), engine::Vector3::zero());
}

void Factory::Start() {
    ReshapeLayout();
}

void Factory::LateUpdate() {
    const engine::ui::UICamera* camera = GameData::CurSceneTk2dGuiCamera();
    if (!mainLayout || !camera)
        return;
    const auto edge = static_cast<int32_t>(camera->ScreenExtents().yMin());
    if (edge == lastCamHeight)
        return;
    lastCamHeight = edge;
    ReshapeLayout();
}

void Factory::Fields(engine::FieldVisitor& f) {
    f("prefab", prefab);
    f("alignItemsByCenter", alignItemsByCenter);
    f("itemsParent", itemsParent);
    f("rows", rows);
    f("cols", cols);
    f("leftPadding", leftPadding);
    f("rightPadding", rightPadding);
    f("topPadding", topPadding);
    f("bottomPadding", bottomPadding);
    f("horizontalOffset", horizontalOffset);
    f("verticalOffset", verticalOffset);
    f("scrollableArea", scrollableArea);
    f("mainLayout", mainLayout);
    f("bottomSpriteRenderer", bottomSpriteRenderer);
    f("addItemHalfSizeXOffset", addItemHalfSizeXOffset);
    f("addItemHalfSizeYOffset", addItemHalfSizeYOffset);
}
