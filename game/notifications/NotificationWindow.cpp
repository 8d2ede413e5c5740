/*
 * Shows one notice in a window and carries out what its buttons ask for. FillData sets the texts,
 * lays the picture above the text, then wires and shows the buttons the notice names. A click runs
 * the button's action, reports the press to the server and last calls the callback given to
 * FillData, telling it whether the player was taken to another game page. FillData has to run for
 * each new notice, as disabling a button drops its click handler and disabling the window destroys
 * its picture.
 */
#include "game/notifications/NotificationWindow.h"

#include <algorithm>

#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFromTexture.h"
#include "game/bank/Bank.h"
#include "game/core/text/Conversions.h"
#include "game/core/tools/HelpTools.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/VehicleShop.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/notifications/NotificationsManager.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(NotificationWindowButton, "NotificationWindowButton");
ENGINE_REGISTER_COMPONENT(NotificationWindow, "NotificationWindow");

using namespace Halvo::Notifications::Models;

namespace {

void OpenPage(const char* page) {
    GUIPager::SetActivePage(page, true, -1);
}

// The item id of a shop action; none when the text is no decimal number, and the item is then not chosen.
std::optional<int32_t> ItemId(const std::string& text) {
    return core::ParseInt32(text);
}

// The page opens first and the item is chosen on it after: "12" selects item 12, while text that
// is no number, or a shop with no instance, leaves just the page open. The result is true in these
// cases too, since the player has left for the page either way.
template <class Shop>
bool GoToShop(const std::string& itemId) {
    OpenPage(Shop::PAGE_NAME);
    if (const std::optional<int32_t> id = ItemId(itemId))
        if (Shop* shop = Shop::Instance())
            shop->SelectItem(*id);
    return true;
}

}  // namespace

void NotificationWindowButton::Fields(engine::FieldVisitor& f) {
    f("button", button);
}

engine::ui::Button* NotificationWindowButton::UiButton() const {
    return gameObject()->GetComponent<engine::ui::Button>();
}

void NotificationWindowButton::Setup(const ActionButton& action, int32_t id,
                                     std::function<void(bool)> clicked) {
    NotificationsManager::Trace(gameObject()->name() + ": Setup()");
    actionButton = action;
    notificationId = id;
    clickedAction = std::move(clicked);
    if (engine::ui::Button* ui = UiButton()) {
        // Removing before adding keeps a single handler when Setup runs twice without a disabling
        // between; otherwise one click would be handled twice.
        ui->clicked().Remove(engine::MakeDelegate(this, &NotificationWindowButton::ClickedHandler));
        ui->clicked().Add(engine::MakeDelegate(this, &NotificationWindowButton::ClickedHandler));
    }
    subscribed = true;
}

// Buttons that were never set up leave at once. The stored action stays, but without the handler
// no click reaches it, so showing the button again takes a new Setup.
void NotificationWindowButton::OnDisable() {
    if (!subscribed)
        return;
    NotificationsManager::Trace(gameObject()->name() + ": OnDisable() unsubscribing");
    if (engine::ui::Button* ui = UiButton())
        ui->clicked().Remove(engine::MakeDelegate(this, &NotificationWindowButton::ClickedHandler));
    subscribed = false;
}

void NotificationWindowButton::ClickedHandler(engine::GameObject*) {
    NotificationsManager::Trace(gameObject()->name() + ": ClickedHandler()");
    if (!actionButton)
        return;
    bool leftForPage = false;
    // Just the Action kind runs its action. OK, Close and Acquire are reported and passed on with
    // false.
    if (actionButton->Button == Button::Action)
        leftForPage = RunAction(actionButton->Action);
    // Reported whatever the action did, even when its address was refused. This stands before the
    // callback because the button may be gone afterwards.
    CallbackOnPress(notificationId, actionButton->Button);
    // Copied: dismissing the notice may destroy this button's window.
    if (std::function<void(bool)> clicked = clickedAction)
        clicked(leftForPage);
}

// Returns true when a game page was opened in place of the current one. A web address gives false,
// as it opens outside the game and the hangar stays where it was.
bool NotificationWindowButton::RunAction(const Action& action) {
    if (action.Type == Type::URL) {
        if (action.Value.empty())
            return false;
        // The address comes from the server: only its own pages open.
        if (!BrowserAddressAllowed(action.Value, Http::Manager::CurrentServer())) {
            engine::Debug::LogWarning("Notification address refused, not a page of the game server: " +
                                      action.Value);
            return false;
        }
        HelpTools::OpenURL(action.Value);
        return false;
    }
    // For actions read from JSON, action.Value and the tab action's own Value hold the same text,
    // as both come from the same member.
    if (action.Location == Page::Shop && action.ShopTabAction) {
        switch (action.ShopTabAction->Tab) {
            case ShopTab::Tank:
                return GoToVehicleShopAction(action.Value);
            case ShopTab::Camouflage:
                return GoToPatternShopAction(action.Value);
            case ShopTab::Decal:
                return GoToDecalShopAction(action.Value);
        }
    }
    if (action.Location == Page::Bank && action.BankTabAction) {
        switch (action.BankTabAction->Tab) {
            case ::Bank::Tab::Gold:
            case ::Bank::Tab::Silver:
                GoToBankAction(*action.BankTabAction);
                return true;
            case ::Bank::Tab::Vip:
                GoToVipShopAction(action.Value);
                return true;
            // Opens no page, so the press counts as staying.
            case ::Bank::Tab::Kits:
                return false;
        }
    }
    // Reached by a Map action, and by a shop or bank action that has no tab.
    return false;
}

// Sends the notice's id and the button's name, such as 7 and "Action", without waiting. The
// outcome is only logged, and the handlers capture nothing, so a reply may arrive after this
// button and its window are destroyed.
void NotificationWindowButton::CallbackOnPress(int32_t id, Button pressed) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/notification/callback");
    request->Form().AddField("id", std::to_string(id));
    request->Form().AddField("button", engine::EnumName(pressed));
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [](Http::Response&) { engine::Debug::Log("Notification acknowledged successfully"); },
        [](Http::Response&) { engine::Debug::LogError("Notification acknowledged erroneously"); });
}

void NotificationWindowButton::GoToBankAction(const BankTabAction& action) {
    ::Bank::GoToBank(action.Tab, true, false);
    // Whatever is not Gold becomes Silver, so call this for those two tabs alone, as RunAction
    // does.
    const auto currency = action.Tab == ::Bank::Tab::Gold ? ProfileInfo::PriceCurrency::Gold
                                                          : ProfileInfo::PriceCurrency::Silver;
    if (::Bank* bank = ::Bank::Instance())
        bank->SetNeededBankLot(currency, action.Value);
}

void NotificationWindowButton::GoToVipShopAction(const std::string&) {
    HangarController::NavigateToVipShop(false);
}

bool NotificationWindowButton::GoToVehicleShopAction(const std::string& itemId) {
    return GoToShop<VehicleShop>(itemId);
}

bool NotificationWindowButton::GoToPatternShopAction(const std::string& itemId) {
    return GoToShop<PatternShop>(itemId);
}

bool NotificationWindowButton::GoToDecalShopAction(const std::string& itemId) {
    return GoToShop<DecalShop>(itemId);
}

void NotificationWindow::Fields(engine::FieldVisitor& f) {
    f("lblHeader", lblHeader);
    f("lblText", lblText);
    f("scrollableArea", scrollableArea);
    f("scrollBackground", scrollBackground);
    f("spaceBetweenButtons", spaceBetweenButtons);
    f("windowButtons", windowButtons);
    f("buttonsUniAligner", buttonsUniAligner);
}

void NotificationWindow::Awake() {
    instance.Take(this, core::SecondInstance::Replaces);
}

// The sprite shows a texture that the notice owns, so it is taken down with the window and does
// not come back on enabling; FillData builds it anew.
void NotificationWindow::OnDisable() {
    DestroyPicture();
}

void NotificationWindow::OnDestroy() {
    DestroyPicture();
    instance.Release(this);
}

engine::GameObject* NotificationWindow::Instantiate(engine::Template* prefab, engine::Transform* parent) {
    engine::GameObject* object = engine::Instantiate(prefab, parent);
    if (!object)
        return nullptr;
    object->SetName("NotificationWindow");
    object->transform()->SetLocalPosition(engine::Vector3());
    return object;
}

// Clearing the reference makes a repeated call harmless, which matters as OnDisable, OnDestroy and
// FillData all come through here.
void NotificationWindow::DestroyPicture() {
    if (engine::GameObject* picture = sprBackground.get())
        engine::Object::Destroy(picture);
    sprBackground = nullptr;
}

// The steps depend on one another: what the previous notice left is cleared first, the picture's
// height then places the text and sets the scroll length, and the buttons are aligned once all are
// added. A notice without a picture starts its text at the top.
void NotificationWindow::FillData(const Notification& notice, std::function<void(bool)> clicked) {
    engine::ui::Label* header = lblHeader.get();
    engine::ui::Label* text = lblText.get();
    if (header)
        header->SetText(notice.Header);
    if (text)
        text->SetText(notice.Text);
    DestroyPicture();
    if (buttonsUniAligner)
        buttonsUniAligner->Clear();
    engine::ui::ScrollArea* area = scrollableArea.get();
    // The picture goes into the scroll area's content container if there is one, else into the
    // area itself, else into the window.
    engine::Transform* content = area ? area->transform() : transform();
    if (area && area->contentLayoutContainer())
        content = area->contentLayoutContainer()->transform();
    float pictureHeight = 0;
    if (engine::Texture2D* picture = notice.Texture.get()) {
        engine::GameObject* object = engine::GameObject::Create("sprBackground", content);
        object->SetLayer(engine::LayerMask::NameToLayer("2D"));
        auto* sprite = object->AddComponent<engine::ui::SlicedSprite>();
        sprite->SetPivot(engine::ui::AnchorPoint::UpperLeft);
        sprite->SetDimensions(
            engine::Vector2(static_cast<float>(picture->width()), static_cast<float>(picture->height())));
        sprite->SetSortingOrder(PICTURE_SORTING_ORDER);
        auto* fromTexture = object->AddComponent<engine::ui::SpriteFromTexture>();
        fromTexture->SetTexture(picture);
        fromTexture->ForceBuild();
        // The background's right edge, measured from the content's origin; without a background it
        // is 0 and the picture is centred on the origin.
        const float rightEdge =
            scrollBackground ? scrollBackground->WorldBounds().max().x - content->position().x : 0.0F;
        const int halfWidth = picture->width() / 2;
        // The pivot is the upper left corner, so half the width is taken off to centre the
        // picture: an edge at 800 and a width of 300 give 400 - 150 = 250, and the picture spans
        // 250 to 550.
        object->transform()->SetLocalPosition(
            engine::Vector3(rightEdge / 2 - static_cast<float>(halfWidth), 0, 0));
        sprBackground = object;
        pictureHeight = static_cast<float>(picture->height());
    }
    if (text) {
        engine::Vector3 position = text->transform()->localPosition();
        // Down is negative: below a picture 200 high the text starts at -200.
        position.y = -pictureHeight;
        text->transform()->SetLocalPosition(position);
    }
    if (area) {
        area->SetValue(0);
        // Picture and text stacked: 200 and 340 give 540. The text is measured after its new
        // content was set above.
        area->SetContentLength(pictureHeight + (text ? text->Size().y : 0.0F));
    }
    // All buttons are hidden before any is set up. Hiding an active one runs its OnDisable, which
    // would take away the handler if Setup had come first.
    for (const engine::Ref<NotificationWindowButton>& shown : windowButtons)
        if (shown)
            shown->gameObject()->SetActive(false);
    // Going through the notice's list on the outside hands the buttons to the aligner in the
    // notice's order, not the window's. A kind the window has no button for is passed over.
    for (size_t index = 0; index < notice.Buttons.size(); ++index) {
        const ActionButton& action = notice.Buttons[index];
        const bool last = index + 1 == notice.Buttons.size();
        for (const engine::Ref<NotificationWindowButton>& shown : windowButtons) {
            NotificationWindowButton* button = shown.get();
            if (!button || button->button != action.Button)
                continue;
            button->Setup(action, notice.Id, clicked);
            button->gameObject()->SetActive(true);
            UniAlignerBase* aligner = buttonsUniAligner.get();
            if (!aligner)
                continue;
            // The gap follows each button but the last: three buttons with a space of 20 get 20,
            // 20 and 0.
            const float after = last ? 0.0F : static_cast<float>(spaceBetweenButtons);
            // A layout, if the button has one, is aligned in preference to its widget.
            if (auto* layout = button->GetComponent<engine::ui::Layout>())
                aligner->AddItem(layout, 0, after, -1);
            else if (auto* widget = button->GetComponent<engine::ui::Widget>())
                aligner->AddItem(widget, 0, after, -1);
        }
    }
    if (UniAlignerBase* aligner = buttonsUniAligner.get())
        aligner->Align();
}

// Reads the order back from the buttons' places on the screen, so it holds once FillData has
// aligned them.
std::vector<NotificationWindowButton*> NotificationWindow::ShownButtons() const {
    std::vector<NotificationWindowButton*> shown;
    for (const engine::Ref<NotificationWindowButton>& button : windowButtons)
        if (button && button->gameObject()->activeSelf())
            shown.push_back(button.get());
    // The template holds one button per kind in a fixed order; the aligner places them in the notice's.
    const auto left = [](const NotificationWindowButton* button) {
        const auto* widget = button->GetComponent<engine::ui::Widget>();
        return widget ? widget->WorldBounds().min().x : 0.0F;
    };
    // The stable sort keeps the template's order for buttons with equal left edges, and for those
    // without a widget, which count as 0.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const NotificationWindowButton* a, const NotificationWindowButton* b) {
                         return left(a) < left(b);
                     });
    return shown;
}
