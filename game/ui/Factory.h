#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/collections/ParamDict.h"

// A card of a list. Its object may be destroyed by its page: the builder holds it by handle and asks the
// handle, not the card, whether it is gone.
class IItem {
public:
    virtual ~IItem() = default;
    // Width and height in interface units.
    virtual engine::Vector2 GetSize() const = 0;
    // From CreateAll: the data element and the common parameters (a ParamDict, or nothing).
    virtual void Initialize(const std::vector<std::any>& parameters) = 0;
    virtual std::string GetUniqId() const = 0;
    // The transform the builder places.
    virtual engine::Transform* MainTransform() const = 0;
    virtual void UpdateElements() = 0;
};

class IItemsFactory {
public:
    virtual ~IItemsFactory() = default;
    virtual IItem* Create(engine::Template* customPrefab, const std::vector<std::any>& parameters) = 0;
    virtual void CreateAll(const std::vector<std::any>& allData,
                           const std::vector<engine::Template*>* customPrefabs, bool destroyAllIfNotEmpty,
                           const std::optional<ParamDict>& commonParameters) = 0;
    virtual engine::Transform* Parent() const = 0;
    virtual engine::Template* CommonPrefab() const = 0;
    virtual bool IsVertical() const = 0;
    virtual engine::ui::Layout* MainLayout() const = 0;
    virtual IItem* GetItemByUniqId(const std::string& id) const = 0;
};

class IFactoryClickableItem {
public:
    virtual ~IFactoryClickableItem() = default;
    virtual engine::ui::ScrollArea* ScrollableArea() const = 0;
    virtual void SetScrollableArea(engine::ui::ScrollArea* area) = 0;
};

// Base of the cards that ignore a click while their list is being swiped.
class FactoryClickableItem : public engine::Script, public IFactoryClickableItem {
public:
    engine::ui::ScrollArea* ScrollableArea() const override;
    void SetScrollableArea(engine::ui::ScrollArea* area) override;
    // False while the list's scroll area is being swipe-scrolled.
    bool ClickAllowed() const;

private:
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
};

// Builds a grid of cards from a template inside a scroll area: one card per data element, on cells of the
// first card's size, the content length kept, and the holding layout stretched to the screen's bottom.
class Factory : public engine::Script, public IItemsFactory {
public:
    engine::Ref<engine::Template> prefab;
    bool alignItemsByCenter = false;
    engine::Ref<engine::Transform> itemsParent;
    // cols > 0: a vertical list of cols cards per row; else a horizontal one of rows cards per column.
    int32_t rows = 0;
    int32_t cols = 0;
    float leftPadding = 0;
    float rightPadding = 0;
    float topPadding = 0;
    float bottomPadding = 0;
    float horizontalOffset = 0;
    float verticalOffset = 0;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    engine::Ref<engine::ui::Layout> mainLayout;
    engine::Ref<engine::ui::Widget> bottomSpriteRenderer;
    bool addItemHalfSizeXOffset = false;
    bool addItemHalfSizeYOffset = false;

    IItem* Create(engine::Template* customPrefab, const std::vector<std::any>& parameters) override;
    void CreateAll(const std::vector<std::any>& allData, const std::vector<engine::Template*>* customPrefabs,
                   bool destroyAllIfNotEmpty, const std::optional<ParamDict>& commonParameters) override;
    // Makes a card without placing it.
    IItem* CreateOne(engine::Template* cardPrefab, const std::vector<std::any>& parameters);
    void DestroyAll();
    void Remove(IItem* item);
    IItem* GetItemByUniqId(const std::string& id) const override;
    void ScrollToItem(int index);

    void AlignAllItems();
    void AlignItem(int index);
    void UpdateContentLength();
    void ReshapeLayout();
    virtual engine::Vector3 GetPosByIndex(int index) const;
    // Column and row.
    std::pair<int, int> GetItemColAndRowByIndex(int index) const;
    int GetRowColItemsCount(int line) const;
    float GetItemScroolProgressByIndex(int index) const;

    bool IsVertical() const override { return cols > 0; }
    float ItemLength() const { return IsVertical() ? itemSize.y : itemSize.x; }
    float StartPadding() const { return IsVertical() ? topPadding : leftPadding; }
    float EndPadding() const { return IsVertical() ? bottomPadding : rightPadding; }
    float Offset() const { return IsVertical() ? verticalOffset : horizontalOffset; }
    int ContentRowCount() const;
    int RowsColsCount() const { return ContentRowCount(); }
    engine::Vector2 ItemAnchorSpecificOffset() const;
    engine::ui::ScrollArea* ScrollableArea() const;
    engine::ui::Layout* MainLayout() const override;
    engine::Transform* Parent() const override;
    engine::Template* CommonPrefab() const override;
    // The live cards, in list order.
    std::vector<IItem*> Items() const;

    void Start() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static IItem* AsItem(const engine::Ref<engine::Component>& ref);
    int CardsPerLine() const { return std::max(IsVertical() ? cols : rows, 1); }
    int CardCount() const { return static_cast<int>(items.size()); }
    // The element's parameters for a card: the element and the common parameters.
    static std::vector<std::any> CardParameters(const std::any& element,
                                                const std::optional<ParamDict>& common);

    bool isInited = false;
    engine::Vector2 itemSize;
    engine::Vector2 itemHalfSize;
    float horizontalSizePlusOffset = 0;
    float verticalSizePlusOffset = 0;
    int32_t lastCamHeight = 0;
    std::map<std::string, engine::Ref<engine::Component>> itemsDic;
    std::vector<engine::Ref<engine::Component>> items;
};
