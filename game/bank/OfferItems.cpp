/*
 * Fills the cards of the special offers list from catalogue records and sends a press on a card to
 * the page for its item. Initialize takes the record through the subclass's TakeItem, hooks the
 * button and, for cards that follow the language, the language event, then draws through
 * UpdateElements. That method calls the subclass's UpdateLook for the text and picture and fills
 * the prices, sticker and VIP mark itself. A card keeps a plain pointer, so its record must
 * outlive the last redraw or press. The UpdateLook and OpenShop overrides read that pointer
 * unchecked and rely on the base having tested Item() first.
 */
#include "game/bank/OfferItems.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/appearance/decorations/DecorationShops.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/CrewInfo.h"
#include "game/data/DecorationsData.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/CrewShop.h"
#include "game/hangar/VehicleShop.h"
#include "game/net/bundles/SpriteFromAssetBundle.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/SaleSticker.h"

ENGINE_REGISTER_COMPONENT(VehicleOfferItem, "VehicleOfferItem");
ENGINE_REGISTER_COMPONENT(CrewOfferItem, "CrewOfferItem");
ENGINE_REGISTER_COMPONENT(PatternOfferItem, "PatternOfferItem");
ENGINE_REGISTER_COMPONENT(DecalOfferItem, "DecalOfferItem");
ENGINE_REGISTER_COMPONENT(DecorationOfferItem, "DecorationOfferItem");
ENGINE_REGISTER_COMPONENT(ConsumableKitOfferItem, "ConsumableKitOfferItem");

namespace {

// The bundle's large pictures of vehicles and crews are named by the id of at least two digits.
void ShowBundlePicture(SpriteFromAssetBundle* loader, int id) {
    // Id 4 asks for "04", 12 for "12" and 123 for "123". A card without a loader skips this and
    // keeps the sprite it was given by name.
    if (loader)
        loader->SetTexture(core::Format("{0:D2}", id));
}

// An any_cast matches the stored type exactly, so a pointer to const and a pointer to non-const
// need a try each. The pointer form of the cast gives null on a mismatch instead of throwing, and
// a pointer to a base such as EntityData does not match either.
template <class T>
const T* ItemOf(const std::any& item) {
    if (const T* const* record = std::any_cast<const T*>(&item))
        return *record;
    if (T* const* record = std::any_cast<T*>(&item))
        return *record;
    // A parameter of another type leaves the card without a record: UpdateElements then draws
    // nothing and a press opens nothing.
    return nullptr;
}

// Opens the page into history, without a voice.
void OpenPage(const std::string& page) {
    GUIPager::SetActivePage(page, true, -1);
}

void SetSprite(const engine::Ref<engine::ui::Sprite>& sprite, const std::string& name) {
    if (engine::ui::Sprite* shown = sprite.get())
        shown->SetSprite(name);
}

}  // namespace

// With no parameters it returns before the button is hooked, so the card keeps its template look
// and does not react to a press.
void OfferItem::Initialize(const std::vector<std::any>& parameters) {
    if (parameters.empty())
        return;
    TakeItem(parameters[0]);
    if (engine::ui::Button* button = btnBuy.get())
        button->clicked() += engine::MakeDelegate(this, &OfferItem::OnBuyClick);
    // The flag keeps the language subscription single if Initialize runs again, and tells
    // OnDestroy whether there is one to drop.
    if (FollowsLanguage() && !isSubscribedOnDispatcher) {
        Dispatcher::Subscribe<EventId::OnLanguageChange, &OfferItem::OnLanguageChanged>(this, 3);
        isSubscribedOnDispatcher = true;
    }
    UpdateElements();
}

// Without a record it returns before touching any widget; this check is what lets the UpdateLook
// overrides read their record directly. It runs from Initialize and again at a language change, so
// it must give the same result when repeated.
void OfferItem::UpdateElements() {
    const EntityData* item = Item();
    if (!item)
        return;
    UpdateLook();
    // A full price of 1000 with a discount of 25 percent shows 750 here, 1000 as the old price and
    // 25 in the sticker's text.
    if (PriceRenderer* price = priceRenderer.get())
        price->SetPrice(item->DiscountedPrice());
    if (OldPriceRenderer* oldPrice = oldPriceRenderer.get())
        oldPrice->SetOldPrice(item->Price());
    if (SaleSticker* sticker = saleSticker.get()) {
        if (ShowsSticker())
            sticker->SetActive(true);
        // Filled in whatever ShowsSticker() answers, so a sticker left to the template still
        // carries the current percent.
        sticker->SetTextWithFormatString(item->DiscountVal());
    }
    // Set both ways, so a redraw can hide the mark as well as show it.
    if (engine::ui::Widget* icon = vipIcon.get())
        icon->gameObject()->SetActive(item->IsForVip());
}

// The background sprite stands for the whole card; a card without one reports a default Vector2.
engine::Vector2 OfferItem::GetSize() const {
    const engine::ui::SlicedSprite* background = sizeBg.get();
    return background ? background->Size() : engine::Vector2();
}

// The bare catalogue id, with nothing to tell the item's kind: record 4 gives "4" on a vehicle
// card and on a crew card alike. It is empty while there is no record.
std::string OfferItem::GetUniqId() const {
    const EntityData* item = Item();
    return item ? std::to_string(item->Id()) : std::string();
}

engine::Transform* OfferItem::MainTransform() const {
    return transform();
}

// ClickAllowed() turns down a press that belongs to a swipe, and the Item() test guards the
// OpenShop overrides, which read the record at once.
void OfferItem::OnBuyClick(engine::GameObject*) {
    if (ClickAllowed() && Item())
        OpenShop();
}

// Redraws the whole card, not only its text, so a price or discount changed in the record since
// the last draw appears now too.
void OfferItem::OnLanguageChanged(EventInfo_SimpleEvent&) {
    UpdateElements();
}

// Undoes what Initialize hooked up. The button and the dispatcher hold delegates to this card and
// could otherwise call it after it is gone.
void OfferItem::OnDestroy() {
    destroyed = true;
    if (engine::ui::Button* button = btnBuy.get())
        button->clicked() -= engine::MakeDelegate(this, &OfferItem::OnBuyClick);
    if (isSubscribedOnDispatcher)
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &OfferItem::OnLanguageChanged>(this);
}

// The overrides in the subclasses call this as well, so the shared references are visited for
// every kind of card.
void OfferItem::Fields(engine::FieldVisitor& f) {
    f("btnBuy", btnBuy);
    f("priceRenderer", priceRenderer);
    f("oldPriceRenderer", oldPriceRenderer);
    f("discountRenderer", discountRenderer);
    f("info", info);
    f("saleSticker", saleSticker);
    f("vipIcon", vipIcon);
    f("sizeBg", sizeBg);
}

const EntityData* VehicleOfferItem::Item() const {
    return vehicleInfo;
}

void VehicleOfferItem::TakeItem(const std::any& item) {
    vehicleInfo = ItemOf<VehicleInfo>(item);
}

// The sprite named by the record is set first, then the bundle's large picture is asked for. A
// language change does not lead here, since FollowsLanguage() is false for vehicles, so the
// description stays as it was at the last UpdateElements.
void VehicleOfferItem::UpdateLook() {
    if (engine::ui::Label* text = info.get())
        text->SetText(vehicleInfo->Description());
    SetSprite(sprVehicle, vehicleInfo->HangarShopItemSprite());
    SetSpriteFromAssetBundle(vehicleInfo->Id());
}

void VehicleOfferItem::SetSpriteFromAssetBundle(int id) {
    ShowBundlePicture(spriteFromAssetBundle.get(), id);
}

// The page is opened before the shop is looked up, so a shop that comes up with its page can be
// found. With no instance the page opens without a selection. A direct caller must make sure the
// card has a record.
void VehicleOfferItem::GoToVehicleShopAction() {
    OpenPage(VehicleShop::PAGE_NAME);
    if (VehicleShop* shop = VehicleShop::Instance())
        shop->SelectItem(vehicleInfo->Id());
}

void VehicleOfferItem::Fields(engine::FieldVisitor& f) {
    f("sprVehicle", sprVehicle);
    OfferItem::Fields(f);
    f("spriteFromAssetBundle", spriteFromAssetBundle);
}

const EntityData* CrewOfferItem::Item() const {
    return crewInfo;
}

void CrewOfferItem::TakeItem(const std::any& item) {
    crewInfo = ItemOf<CrewInfo>(item);
}

// Follows the same steps as the vehicle card, and like it is not redrawn by a language change.
void CrewOfferItem::UpdateLook() {
    if (engine::ui::Label* text = info.get())
        text->SetText(crewInfo->Description());
    SetSprite(sprCrew, crewInfo->HangarShopItemSprite());
    SetSpriteFromAssetBundle(crewInfo->Id());
}

void CrewOfferItem::SetSpriteFromAssetBundle(int id) {
    ShowBundlePicture(spriteFromAssetBundle.get(), id);
}

// Opens the page first and selects after, as the vehicle card does, and needs a record just the
// same.
void CrewOfferItem::GoToCrewShopAction() {
    OpenPage(CrewShop::PAGE_NAME);
    if (CrewShop* shop = CrewShop::Instance())
        shop->SelectItem(crewInfo->Id());
}

void CrewOfferItem::Fields(engine::FieldVisitor& f) {
    f("sprCrew", sprCrew);
    OfferItem::Fields(f);
    f("spriteFromAssetBundle", spriteFromAssetBundle);
}

const EntityData* PatternOfferItem::Item() const {
    return patternData;
}

void PatternOfferItem::TakeItem(const std::any& item) {
    patternData = ItemOf<PatternData>(item);
}

// The text lists the pattern's bonuses, and the sprite is named by the id string alone. This card
// follows the language, so the bonus text is built anew at each change.
void PatternOfferItem::UpdateLook() {
    if (engine::ui::Label* text = info.get())
        text->SetText(patternData->GetBonusesText());
    SetSprite(sprBodykit, patternData->IdString());
}

void PatternOfferItem::GoToBodykitShopAction() {
    OpenPage(PatternShop::PAGE_NAME);
    if (PatternShop* shop = PatternShop::Instance())
        shop->SelectItem(patternData->Id());
}

void PatternOfferItem::Fields(engine::FieldVisitor& f) {
    f("sprBodykit", sprBodykit);
    OfferItem::Fields(f);
}

const EntityData* DecalOfferItem::Item() const {
    return decalData;
}

void DecalOfferItem::TakeItem(const std::any& item) {
    decalData = ItemOf<DecalData>(item);
}

// Works as on the pattern card, with the decal's own bonuses and id string.
void DecalOfferItem::UpdateLook() {
    if (engine::ui::Label* text = info.get())
        text->SetText(decalData->GetBonusesText());
    SetSprite(sprBodykit, decalData->IdString());
}

void DecalOfferItem::GoToBodykitShopAction() {
    OpenPage(DecalShop::PAGE_NAME);
    if (DecalShop* shop = DecalShop::Instance())
        shop->SelectItem(decalData->Id());
}

void DecalOfferItem::Fields(engine::FieldVisitor& f) {
    f("sprBodykit", sprBodykit);
    OfferItem::Fields(f);
}

const EntityData* DecorationOfferItem::Item() const {
    return decorationData;
}

void DecorationOfferItem::TakeItem(const std::any& item) {
    decorationData = ItemOf<DecorationsData>(item);
}

// Target and workshop type together choose the text: a tank's decal gives the hull number text, a
// crew's camouflage gives the crew text, ": " and the pigment text. A pair with no branch leaves
// the text empty, and the empty text is still written to the label.
void DecorationOfferItem::UpdateLook() {
    using Target = DecorationsData::DecorationsTarget;
    using Type = DecorationsData::DecorationsType;
    std::string text;
    if (decorationData->Target() == Target::Tank) {
        if (decorationData->WorkShopType() == Type::Camouflage)
            text = Localizer::GetText("lblBodyKit");
        else if (decorationData->WorkShopType() == Type::Decal)
            text = Localizer::GetText("lblHullNumber");
    } else if (decorationData->Target() == Target::Crew) {
        // Only crew decorations set a size; for other targets the picture keeps the one it has.
        if (engine::ui::SlicedSprite* picture = sprBodykit.get())
            picture->SetDimensions({256.875F, 150.0F});
        if (decorationData->WorkShopType() == Type::Camouflage)
            text = Localizer::GetText("lblCrew") + ": " + Localizer::GetText("lblPigment");
        else if (decorationData->WorkShopType() == Type::Decal)
            text = Localizer::GetText("lblCrew") + ": " + Localizer::GetText("lblUniform");
    }
    // Stands outside the target branches on purpose of order: a flag gets the same text for a
    // tank, a crew or any other target.
    if (decorationData->WorkShopType() == Type::Flag)
        text = Localizer::GetText("lblFlag_2");
    if (engine::ui::Label* label = info.get())
        label->SetText(text);
    // Decoration 5 uses the sprite "decor_5".
    if (engine::ui::SlicedSprite* picture = sprBodykit.get())
        picture->SetSprite(core::Format("decor_{0}", decorationData->Id()));
}

// The workshop takes the selection while closed and shows it once its page opens.
void DecorationOfferItem::GoToBodykitShopAction() {
    const int32_t id = decorationData->Id();
    switch (decorationData->WorkShopType()) {
        case DecorationsData::DecorationsType::Flag:
            // Without an instance the selection is dropped, but the page below still opens; the
            // other two cases work alike.
            if (FlagWorkShopVehicleDR* shop = FlagWorkShopVehicleDR::Instance())
                shop->SelectItem(id);
            OpenPage("FlagShop");
            break;
        case DecorationsData::DecorationsType::Decal:
            if (DecalWorkShopVehicleDR* shop = DecalWorkShopVehicleDR::Instance())
                shop->SelectItem(id);
            OpenPage("HullNumberShop");
            break;
        case DecorationsData::DecorationsType::Camouflage:
            if (CamoWorkShopVehicleDR* shop = CamoWorkShopVehicleDR::Instance())
                shop->SelectItem(id);
            OpenPage("BodykitShop");
            break;
        // Other types have no workshop page here, so the press does nothing.
        default:
            break;
    }
}

void DecorationOfferItem::Fields(engine::FieldVisitor& f) {
    f("sprBodykit", sprBodykit);
    OfferItem::Fields(f);
}

const EntityData* ConsumableKitOfferItem::Item() const {
    return consumableKitInfo;
}

void ConsumableKitOfferItem::TakeItem(const std::any& item) {
    consumableKitInfo = ItemOf<ConsumableKitInfo>(item);
}

// An empty key or icon leaves the label or sprite as it is, so the template's own content remains.
void ConsumableKitOfferItem::UpdateLook() {
    if (engine::ui::Label* text = info.get(); text && !consumableKitInfo->localizationKey.empty())
        text->SetText(Localizer::GetText(consumableKitInfo->localizationKey));
    if (!consumableKitInfo->icon.empty())
        SetSprite(sprKit, consumableKitInfo->icon);
}

// No shop is selected here: the record travels with the page as a parameter. It goes as a pointer,
// so it must still exist when the page reads it.
void ConsumableKitOfferItem::GoToConsumableKitInfoPage() {
    ParamDict windowData;
    windowData.Add("ConsumableKitInfo", consumableKitInfo);
    GUIPager::SetActivePage(KIT_PAGE_NAME, true, -1, std::move(windowData));
}

void ConsumableKitOfferItem::Fields(engine::FieldVisitor& f) {
    f("sprKit", sprKit);
    OfferItem::Fields(f);
}
