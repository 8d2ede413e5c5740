/*
 * Fills one shop cell from the kit catalogue and keeps it current. The cell stores just the kit
 * id, and Data looks the kit up again on each use, so drawing and clicks work on the catalogue's
 * present entry. Awake, Initialize, a language change and a discount change of this very kit end
 * in UpdateElements, the one place that draws. The bus subscriptions made in Awake last until
 * OnDestroy.
 */
#include "game/bank/ConsumableKitItem.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/ConsumableKitInfoPage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/Entity.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/SaleSticker.h"

ENGINE_REGISTER_COMPONENT(ConsumableKitItem, "ConsumableKitItem");

// The result points into the catalogue itself and the cell does not own it, so callers here use it
// at once and keep no copy of the pointer in the cell.
ConsumableKitInfo* ConsumableKitItem::Data() const {
    if (!GameData::consumableKitInfos)
        return nullptr;
    auto found = GameData::consumableKitInfos->find(ConsumableKitId);
    return found == GameData::consumableKitInfos->end() ? nullptr : &found->second;
}

engine::Vector2 ConsumableKitItem::GetSize() const {
    return sizeBg ? sizeBg->Size() : engine::Vector2{};
}

void ConsumableKitItem::Initialize(const std::vector<std::any>& parameters) {
    // The pointer form of any_cast gives null for another type, so a parameter that is not exactly
    // an int32_t leaves the id as it was.
    if (!parameters.empty())
        if (const int32_t* id = std::any_cast<int32_t>(&parameters[0]))
            ConsumableKitId = *id;
    UpdateElements();
}

engine::Transform* ConsumableKitItem::MainTransform() const {
    return transform();
}

void ConsumableKitItem::UpdateElements() {
    const ConsumableKitInfo* kit = Data();
    // An id without a kit leaves the cell as it was last drawn.
    if (!kit)
        return;
    const std::string name = Localizer::GetText(kit->localizationKey);
    if (lblDescription)
        lblDescription->SetText(name);
    if (header)
        header->SetText(name);
    if (sprite && !kit->icon.empty())
        sprite->SetSprite(kit->icon);
    if (saleSticker) {
        saleSticker->SetActive(kit->HasActiveDiscount());
        // The text is set for a running discount only; a hidden sticker keeps its old one.
        if (kit->HasActiveDiscount())
            saleSticker->SetTextWithFormatString(kit->DiscountVal());
    }
    MiscTools::SetObjectsActivity(vipObjects, kit->IsForVip());
}

// Awake ties this handler to the buttons found under the cell, so the name has to tell them apart.
void ConsumableKitItem::OnClick(engine::GameObject* button) {
    ConsumableKitInfo* kit = Data();
    if (!button || button->name() != INFO_BUTTON_NAME || !kit)
        return;
    ParamDict windowData;
    // Stored as a non-const ConsumableKitInfo pointer; an any_cast that reads it must name exactly
    // that type.
    windowData[ConsumableKitInfoPage::PARAM_ConsumableKitInfo] = kit;
    GUIPager::SetActivePage(ConsumableKitInfoPage::PAGE_NAME, true, -1, windowData);
}

void ConsumableKitItem::OnDiscountStateChanged(EventInfo_U& info) {
    // The payload is [entity type, entity id]. The size is tested first because both places are
    // read; with id 5 in the event, a cell of kit 4 does nothing.
    if (info.objects.size() >= 2 &&
        info[0].AsInt(-1) == static_cast<int32_t>(Halvo::EntityTypes::consumableKit) &&
        info[1].AsInt() == ConsumableKitId)
        UpdateElements();
}

void ConsumableKitItem::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void ConsumableKitItem::Awake() {
    Dispatcher::Subscribe<EventId::DiscountStateChanged, &ConsumableKitItem::OnDiscountStateChanged>(this, 3);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &ConsumableKitItem::OnLanguageChange>(this, 3);
    for (engine::ui::Button* button : gameObject()->GetComponentsInChildren<engine::ui::Button>(true))
        button->clicked() += engine::MakeDelegate(this, &ConsumableKitItem::OnClick);
    UpdateElements();
}

void ConsumableKitItem::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::DiscountStateChanged, &ConsumableKitItem::OnDiscountStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ConsumableKitItem::OnLanguageChange>(this);
}

void ConsumableKitItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("lblDescription", lblDescription);
    f("sprite", sprite);
    f("saleSticker", saleSticker);
    f("vipObjects", vipObjects);
    f("header", header);
    f("ConsumableKitId", ConsumableKitId);
}
