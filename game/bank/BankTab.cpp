/*
 * Gives the bank's tabs their common list handling: counting packs, scrolling to one, and showing
 * or hiding the wrapper. Derived tabs fill the list in CreateOrUpdateItems, which also runs on
 * each language change between Awake and OnDestroy.
 */
#include "game/bank/BankTab.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Factory.h"

void BankTab::SetLotInView(const std::string& lotId) {
    Factory* list = factory.get();
    if (!list)
        return;
    IItem* item = list->GetItemByUniqId(lotId);
    engine::ui::ScrollArea* area = list->ScrollableArea();
    if (!item || !area)
        return;
    // The position is read again on every pass, because each scroll step moves the pack. The loop
    // ends once its x is at most 960 or the area reaches its end at 1.
    engine::Transform* placed = item->MainTransform();
    while (placed && placed->position().x > LOT_IN_VIEW_MAX_X && area->Value() < 1.0f) {
        const float before = area->Value();
        area->SetValue(before + LOT_IN_VIEW_SCROLL_STEP);
        // A list too short to scroll keeps its value; stepping on would never end.
        if (area->Value() <= before)
            break;
    }
}

int32_t BankTab::ItemsCount() const {
    const Factory* list = factory.get();
    // A tab without a list counts as empty, which hides the Kits tab.
    return list ? static_cast<int32_t>(list->Items().size()) : 0;
}

void BankTab::SetActive(bool en) {
    engine::GameObject* content = wrapper.get();
    // Skips the call when the wrapper is already in the wanted state.
    if (content && content->activeSelf() != en)
        content->SetActive(en);
}

bool BankTab::IsActive() const {
    const engine::GameObject* content = wrapper.get();
    return content && content->activeSelf();
}

void BankTab::Awake() {
    Dispatcher::Subscribe<EventId::OnLanguageChange, &BankTab::OnLanguageChange>(this);
}

void BankTab::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &BankTab::OnLanguageChange>(this);
}

void BankTab::OnLanguageChange(EventInfo_SimpleEvent&) {
    CreateOrUpdateItems();
}

void BankTab::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("factory", factory);
    f("productType", productType);
}
