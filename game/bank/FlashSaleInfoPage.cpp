/*
 * Follows the flash sale held in the profile and turns it into three events: started, going on and
 * finished. The page looks at the profile when it is loaded and once the hangar is ready, listens
 * to the timer tick from the sale's start, and stops when the time runs out. Its own label and the
 * hangar's button, which joins these events, read the remaining time from the profile on each
 * tick. The page's button leads to the sale's product in the bank.
 */
#include "game/bank/FlashSaleInfoPage.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/Bank.h"
#include "game/bank/OfferProducts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/FlashSale.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/TweenBase.h"

ENGINE_REGISTER_COMPONENT(FlashSaleInfoPage, "FlashSaleInfoPage");
ENGINE_REGISTER_COMPONENT(ButtonOpenFlashSalePage, "ButtonOpenFlashSalePage");

namespace {

// The catalogue's product of the running sale; null without a sale or for an id the catalogue lacks.
const HalvoProduct* SaleProduct() {
    const FlashSale* sale = ProfileInfo::CurrentFlashSale();
    if (!sale)
        return nullptr;
    const auto found = GameData::productCatalog->find(sale->id);
    return found == GameData::productCatalog->end() ? nullptr : &found->second;
}

std::string Countdown() {
    const FlashSale* sale = ProfileInfo::CurrentFlashSale();
    // Time past the end is shown as 0, and so is a missing sale: 5 seconds over gives -5, which is
    // raised to 0.
    return Clock::GetTimerString(sale ? std::max(sale->TimeLeft(), 0) : 0, false);
}

}  // namespace

std::string FlashSaleInfoPage::PictureName(const HalvoProduct& product) {
    if (!product.SpriteName.empty())
        return product.SpriteName;
    // A product without a price is named as silver.
    std::string currency =
        product.Price && product.Price->currency == ProfileInfo::PriceCurrency::Gold ? "gold" : "silver";
    return core::Format("{0}_{1}", currency, offer_products::IndexAmongActive(product));
}

void FlashSaleInfoPage::Create() {
    HangarPage::Create();
    instance.Take(this);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer,
                          &FlashSaleInfoPage::OnProfileInfoLoadedFromServer>(this, 3);
    if (lblTime)
        onFlashSaleOnGoing += engine::MakeDelegate(this, &FlashSaleInfoPage::UpdateTimer);
    if (engine::ui::Button* button = btnOpenBank.get())
        button->clicked() += engine::MakeDelegate(this, &FlashSaleInfoPage::OnButtonClick);
}

void FlashSaleInfoPage::UpdateTimer() {
    if (engine::ui::Label* label = lblTime.get())
        label->SetText(Countdown());
}

void FlashSaleInfoPage::OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&) {
    FollowProfile();
}

// The profile of a run comes before its hangar is ready: the page also looks at it once the hangar is.
void FlashSaleInfoPage::Init() {
    FollowProfile();
}

void FlashSaleInfoPage::FollowProfile() {
    // Leaving early changes nothing, so showFlashSalePage keeps the announcement for the next
    // look, from Init or a later profile.
    if (!isHangarControllerInitialized())
        return;
    // isFlashSaleGoing makes this react to changes only: a sale sent again while one runs takes
    // neither branch, and the countdown picks up its new end from the profile. The flag is set
    // before FlashSaleStart, so listeners to the start event already see the sale as going.
    if (ProfileInfo::CurrentFlashSale() && !isFlashSaleGoing) {
        isFlashSaleGoing = true;
        if (ProfileInfo::showFlashSalePage) {
            GUIPager::EnqueuePage(PAGE_NAME, false, -1);
            ProfileInfo::showFlashSalePage = false;
        }
        FlashSaleStart();
    } else if (!ProfileInfo::CurrentFlashSale() && isFlashSaleGoing) {
        FlashSaleFinish();
    }
}

void FlashSaleInfoPage::FlashSaleStart() {
    // A sale ended by a profile leaves the tick subscription in place until the next tick; the
    // flag keeps a sale that starts before then from subscribing twice.
    if (!ticking) {
        Dispatcher::Subscribe<EventId::TimerTick, &FlashSaleInfoPage::OnTimerTick>(this, 3);
        ticking = true;
    }
    const HalvoProduct* product = SaleProduct();
    const std::string picture = product ? PictureName(*product) : std::string();
    for (const engine::Ref<engine::ui::Sprite>& sprite : spritesProduct)
        if (engine::ui::Sprite* shown = sprite.get())
            shown->SetSprite(picture);
    UpdateTimer();
    onFlashSaleStarted.Invoke();
}

void FlashSaleInfoPage::OnTimerTick(EventInfo_SimpleEvent&) {
    FlashSaleOnGoing();
}

void FlashSaleInfoPage::FlashSaleOnGoing() {
    const FlashSale* sale = ProfileInfo::CurrentFlashSale();
    // A sale with 3 seconds left goes on at 2 and at 1 and finishes at 0. Clearing the flag
    // together with the subscription lets the next sale subscribe again.
    if (!sale || sale->TimeLeft() < 1) {
        Dispatcher::Unsubscribe<EventId::TimerTick, &FlashSaleInfoPage::OnTimerTick>(this);
        ticking = false;
        FlashSaleFinish();
        return;
    }
    onFlashSaleOnGoing.Invoke();
}

// The sale goes from the profile in memory only; the server ends it on its own clock.
void FlashSaleInfoPage::FlashSaleFinish() {
    // The flag falls before the event and the profile is cleared after it, so listeners see no
    // sale going but can still read one whose time ran out.
    isFlashSaleGoing = false;
    onFlashSaleFinished.Invoke();
    ProfileInfo::SetCurrentFlashSale(std::nullopt);
}

void FlashSaleInfoPage::OnButtonClick(engine::GameObject*) {
    OnClick();
}

void FlashSaleInfoPage::OnClick() {
    const FlashSale* sale = ProfileInfo::CurrentFlashSale();
    const HalvoProduct* product = SaleProduct();
    // The sale may end while the page is open; with no product to lead to, the button goes to the
    // main menu.
    if (!sale || !product || !product->Price) {
        GUIPager::ToMainMenu();
        return;
    }
    Bank::GoToBank(product->Price->currency, true, false);
    if (Bank* bank = Bank::Instance())
        bank->SetNeededBankLot(product->Price->currency, sale->id);
}

void FlashSaleInfoPage::Destroy() {
    HangarPage::Destroy();
    // Resetting the events drops their listeners at once, the page's own timer among them.
    onFlashSaleStarted = {};
    onFlashSaleFinished = {};
    onFlashSaleOnGoing = {};
    if (engine::ui::Button* button = btnOpenBank.get())
        button->clicked() -= engine::MakeDelegate(this, &FlashSaleInfoPage::OnButtonClick);
    Dispatcher::Unsubscribe<EventId::TimerTick, &FlashSaleInfoPage::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &FlashSaleInfoPage::OnProfileInfoLoadedFromServer>(this);
}

void FlashSaleInfoPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("spritesProduct", spritesProduct);
    f("lblTime", lblTime);
    f("btnOpenBank", btnOpenBank);
}

// A button that is woken without a sale hides at once rather than at its start, which would leave it shown
// for the frame it is switched on in.
void ButtonOpenFlashSalePage::Awake() {
    Join();
    if (!ProfileInfo::CurrentFlashSale())
        SetActive(false);
}

// A sale that began before the button joined sent its start event unheard, so the state is taken
// from the profile.
void ButtonOpenFlashSalePage::Start() {
    Join();
    SetActive(ProfileInfo::CurrentFlashSale() != nullptr);
}

// May be called repeatedly: each reference guards its own half, so no delegate is added twice, and
// a page not found in Awake is sought again in Start.
void ButtonOpenFlashSalePage::Join() {
    if (!button) {
        button = gameObject()->GetComponent<engine::ui::Button>();
        if (engine::ui::Button* pressed = button.get())
            pressed->clicked() += engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnButtonClick);
    }
    if (page)
        return;
    page = FlashSaleInfoPage::Instance();
    if (FlashSaleInfoPage* shown = page.get()) {
        shown->onFlashSaleStarted += engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnStart);
        shown->onFlashSaleOnGoing += engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnGoing);
        shown->onFlashSaleFinished += engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnFinished);
    }
}

void ButtonOpenFlashSalePage::OnStart() {
    SetActive(true);
}

void ButtonOpenFlashSalePage::OnGoing() {
    if (engine::ui::Label* label = lblTime.get())
        label->SetText(Countdown());
}

void ButtonOpenFlashSalePage::OnFinished() {
    SetActive(false);
}

// The panel is aligned after the visibility has changed, so that it lays out the new state. The
// label is filled at once, otherwise it would show old text until the next tick.
void ButtonOpenFlashSalePage::SetActive(bool isFlashSaleStarted) {
    gameObject()->SetActive(isFlashSaleStarted);
    if (isFlashSaleStarted)
        OnGoing();
    if (ScrollableVerticalPanel* panel = ParentPanel.get())
        panel->Align();
    if (TweenBase* tween = tweenAlphaScript.get())
        tween->SetActiveAnimation(isFlashSaleStarted);
}

void ButtonOpenFlashSalePage::OnButtonClick(engine::GameObject*) {
    OnClick();
}

// Opens the page directly, while the announcement in FollowProfile goes through the queue.
void ButtonOpenFlashSalePage::OnClick() {
    GUIPager::SetActivePage(FlashSaleInfoPage::PAGE_NAME, false, -1);
}

void ButtonOpenFlashSalePage::OnDestroy() {
    if (engine::ui::Button* pressed = button.get())
        pressed->clicked() -= engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnButtonClick);
    if (FlashSaleInfoPage* shown = page.get()) {
        shown->onFlashSaleStarted -= engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnStart);
        shown->onFlashSaleOnGoing -= engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnGoing);
        shown->onFlashSaleFinished -= engine::MakeDelegate(this, &ButtonOpenFlashSalePage::OnFinished);
    }
}

void ButtonOpenFlashSalePage::Fields(engine::FieldVisitor& f) {
    f("indicator", indicator);
    f("lblTime", lblTime);
    f("tweenAlphaScript", tweenAlphaScript);
    f("ParentPanel", ParentPanel);
}
