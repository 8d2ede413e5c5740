/*
 * Shows one consumable kit on a hangar page and buys it over HTTP, with a second component for the
 * rows of the kit's contents. The pager's window data carries the kit pointer; Show subscribes,
 * reads it, rebuilds the rows through the factory and fills the labels, and Hide unsubscribes. A
 * purchase takes two locks, one on the page and one on the whole hangar; the server's answer
 * releases them and a success is announced on the bus. Rows follow language changes by themselves,
 * without the page.
 */
#include "game/bank/ConsumableKitInfoPage.h"

#include <memory>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/bundles/AtlasesManager.h"
#include "game/services/AnalyticsDispatcher.h"
#include "game/ui/BgChanger.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(ConsumableKitInfoPage, "ConsumableKitInfoPage");
ENGINE_REGISTER_COMPONENT(ConsumableKitInfoItem, "ConsumableKitInfoItem");

void ConsumableKitInfoPage::Show() {
    HangarPage::Show();
    // Comes before the early returns, so that Hide has a matching subscription to drop even when
    // the page was opened without a kit.
    Subscribe(true);
    const GUIPager::Page* active = GUIPager::ActivePage();
    if (!active || !active->WindowData())
        return;
    auto found = active->WindowData()->find(PARAM_ConsumableKitInfo);
    if (found == active->WindowData()->end())
        return;
    // The pointer form of any_cast gives null for another type instead of throwing. The stored
    // type must be exactly ConsumableKitInfo*; a const ConsumableKitInfo* would not match and
    // would leave the page without a kit.
    ConsumableKitInfo* const* kit = std::any_cast<ConsumableKitInfo*>(&found->second);
    consumableKitInfo = kit ? *kit : nullptr;
    if (factory) {
        // The rows of the previous opening go first, also when there is no kit to replace them.
        factory->DestroyAll();
        if (consumableKitInfo && consumableKitInfo->items) {
            int32_t index = 0;
            // The pair is in the order Initialize reads: entity, then an int32_t index. The index
            // becomes the row's unique id, so two equal awards in one kit still differ.
            for (const Halvo::Entity& item : *consumableKitInfo->items)
                factory->Create(nullptr, {item, index++});
        }
    }
    UpdateElements();
}

void ConsumableKitInfoPage::Hide() {
    HangarPage::Hide();
    Subscribe(false);
}

void ConsumableKitInfoPage::UpdateElements() {
    // Bus events call this as well as Show, so it has to cope with a missing kit and an inactive
    // page.
    if (!consumableKitInfo || !IsActive())
        return;
    if (sprite && !consumableKitInfo->icon.empty())
        sprite->SetSprite(consumableKitInfo->icon);
    if (lblTitle)
        lblTitle->SetText(Localizer::GetText(consumableKitInfo->localizationKey));
    if (discountRenderer)
        discountRenderer->SetupPrices(consumableKitInfo->DiscountedPrice(), consumableKitInfo->Price(),
                                      consumableKitInfo->HasActiveDiscount());
    MiscTools::SetObjectsActivity(vipObjects, consumableKitInfo->IsForVip());
}

void ConsumableKitInfoPage::OnBtnBuyConsumableKitClick(engine::GameObject*) {
    if (!consumableKitInfo)
        return;
    // A kit whose VIP condition is not met leads to the VIP shop instead of a request. The
    // callback captures the id by value and not the page, so it does not depend on the page still
    // being there.
    if (consumableKitInfo->VipCondition())
        Buy();
    else
        HangarController::NavigateToVipShop(
            true, {}, [id = consumableKitInfo->Id()] { AnalyticsDispatcher::StartVipChain(id); });
}

void ConsumableKitInfoPage::Buy() {
    // Either flag is enough to ignore the press: a second press during the request changes
    // nothing, and neither does one made while the hangar is saving.
    if (isWaitingServerAnswer || HangarController::isWaitingForSaving || !consumableKitInfo)
        return;
    const std::optional<ProfileInfo::Price> price = consumableKitInfo->DiscountedPrice();
    // Checked before any lock is taken, so the way to the bank leaves both flags down and the
    // button usable. With 59 gold and a price of 60 the bank opens for gold; a kit without a price
    // skips the check and the server decides.
    if (price && !ProfileInfo::CanBuy(*price)) {
        Bank::GoToBank(price->currency, true, false);
        return;
    }
    isWaitingServerAnswer = true;
    HangarController::isWaitingForSaving = true;
    if (btnBuy)
        btnBuy->SetActivated(false);
    // Copied now because the answer comes later, when the page may show another kit or be gone.
    const int32_t kitId = consumableKitInfo->Id();
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/buyKit");
    request->Form().AddField("kitId", kitId);
    const engine::Ref<ConsumableKitInfoPage> self(this);
    // Builds both handlers from one body: answer(true) for success and answer(false) for failure.
    // They hold a Ref instead of a bare `this`, so a page destroyed in the meantime can be
    // detected.
    const auto answer = [self, kitId](bool success) {
        return [self, kitId, success](Http::Response&) {
            // The hangar-wide lock outlives the page.
            HangarController::isWaitingForSaving = false;
            if (self)
                self->OnBuyAnswer(success, kitId);
            else if (success) {
                // There is no page left to unlock or close, but the listeners still have to learn
                // of the purchase.
                EventInfo_I bought(kitId);
                Dispatcher::Send<EventId::ConsumableKitBought>(bought);
            }
        };
    };
    Http::Manager::StartAsyncRequest(std::move(request), answer(true), answer(false));
}

void ConsumableKitInfoPage::OnBuyAnswer(bool success, int32_t kitId) {
    // Without a hangar controller the page is left alone and only the event below goes out.
    if (HangarController::Instance()) {
        isWaitingServerAnswer = false;
        if (btnBuy)
            btnBuy->SetActivated(true);
        if (success) {
            GUIPager::Back();
            // Picks the sound by the currency of the kit on the page; a kit without a price sounds
            // like a silver one.
            const std::optional<ProfileInfo::Price> price =
                consumableKitInfo ? consumableKitInfo->DiscountedPrice() : std::nullopt;
            HangarController::PlayPurchaseSound(price ? price->currency : ProfileInfo::PriceCurrency::Silver);
        }
    }
    if (success) {
        EventInfo_I bought(kitId);
        Dispatcher::Send<EventId::ConsumableKitBought>(bought);
    }
}

void ConsumableKitInfoPage::OnBtnCancelClick(engine::GameObject*) {
    GUIPager::Back();
}

void ConsumableKitInfoPage::OnDiscountStateChanged(EventInfo_U& info) {
    // The size test comes first because both values are indexed after it. A refresh follows only
    // when the first value is the kit type and the second is the id of the kit shown.
    if (consumableKitInfo && info.objects.size() >= 2 &&
        info[0].AsInt(-1) == static_cast<int32_t>(Halvo::EntityTypes::consumableKit) &&
        info[1].AsInt() == consumableKitInfo->Id())
        UpdateElements();
}

void ConsumableKitInfoPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

// One function does both directions, so that each subscription has its counterpart. Removing a
// click handler builds the delegate anew from the same object and method and relies on the two
// comparing equal.
void ConsumableKitInfoPage::Subscribe(bool subscribe) {
    if (subscribe) {
        Dispatcher::Subscribe<EventId::DiscountStateChanged, &ConsumableKitInfoPage::OnDiscountStateChanged>(
            this, 3);
        Dispatcher::Subscribe<EventId::OnLanguageChange, &ConsumableKitInfoPage::OnLanguageChange>(this, 3);
    } else {
        Dispatcher::Unsubscribe<EventId::DiscountStateChanged,
                                &ConsumableKitInfoPage::OnDiscountStateChanged>(this);
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ConsumableKitInfoPage::OnLanguageChange>(this);
    }
    const auto bind = [subscribe](engine::ui::Button* button, auto handler) {
        if (!button)
            return;
        if (subscribe)
            button->clicked() += handler;
        else
            button->clicked() -= handler;
    };
    // The click comes from the Button on the same object as btnBuy; if either is missing, bind
    // gets null and skips it.
    bind(btnBuy ? btnBuy->gameObject()->GetComponent<engine::ui::Button>() : nullptr,
         engine::MakeDelegate(this, &ConsumableKitInfoPage::OnBtnBuyConsumableKitClick));
    bind(btnCancel.get(), engine::MakeDelegate(this, &ConsumableKitInfoPage::OnBtnCancelClick));
}

void ConsumableKitInfoPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("factory", factory);
    f("lblTitle", lblTitle);
    f("sprite", sprite);
    f("discountRenderer", discountRenderer);
    f("vipObjects", vipObjects);
    f("btnBuy", btnBuy);
    f("btnCancel", btnCancel);
}

engine::Vector2 ConsumableKitInfoItem::GetSize() const {
    return sizeBg ? sizeBg->Size() : engine::Vector2{};
}

// Position decides the meaning: 0 is the entity, 1 the index. A missing value or one of another
// type leaves its field as it was, and without an entity nothing is drawn.
void ConsumableKitInfoItem::Initialize(const std::vector<std::any>& parameters) {
    if (!parameters.empty())
        if (const Halvo::Entity* given = std::any_cast<Halvo::Entity>(&parameters[0]))
            entity = *given;
    if (parameters.size() > 1)
        if (const int32_t* given = std::any_cast<int32_t>(&parameters[1]))
            index = *given;
    UpdateElements();
}

engine::Transform* ConsumableKitInfoItem::MainTransform() const {
    return transform();
}

void ConsumableKitInfoItem::UpdateElements() {
    if (!entity)
        return;
    if (bgChanger)
        bgChanger->SetBg(entity->bgType);
    if (lblText)
        lblText->SetText(entity->Text());
    // Names are looked up for consumables only. With another kind of award, an unknown id or a
    // record of another class, the label keeps the text it has.
    if (lblName && entity->type == Halvo::EntityTypes::consumable && GameData::consumableInfos) {
        auto found = GameData::consumableInfos->find(entity->id);
        if (found != GameData::consumableInfos->end())
            if (const auto* info = dynamic_cast<const ConsumableInfo*>(found->second.get()))
                lblName->SetText(Localizer::GetText(info->localizationKey));
    }
    // The collection is set before the sprite name, so that the name is applied to the atlas of
    // this entity's type. Without such an atlas the current collection stays.
    if (sprite) {
        if (const engine::ui::SpriteCollection* atlas = AtlasesManager::GetAtlasDataByEntity(entity->type))
            sprite->SetCollection(atlas->name());
        sprite->SetSprite(entity->GetSprite(useConsumableSpriteWithFrame));
    }
}

void ConsumableKitInfoItem::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

// The subscription lasts as long as the row itself, from Awake to OnDestroy, and does not depend
// on the page's Show and Hide.
void ConsumableKitInfoItem::Awake() {
    Dispatcher::Subscribe<EventId::OnLanguageChange, &ConsumableKitInfoItem::OnLanguageChange>(this, 3);
}

void ConsumableKitInfoItem::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ConsumableKitInfoItem::OnLanguageChange>(this);
}

// These strings are the keys templates use to fill the fields, so renaming one breaks its binding.
// The entity and index are absent because Initialize supplies them.
void ConsumableKitInfoItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("lblText", lblText);
    f("sprite", sprite);
    f("useConsumableSpriteWithFrame", useConsumableSpriteWithFrame);
    f("bgChanger", bgChanger);
    f("lblName", lblName);
}
