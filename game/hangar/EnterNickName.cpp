/*
 * Runs the nickname page from showing the price to leaving for the main menu. Button handlers last
 * from Create to Destroy, while the text handler lasts only from Show to Hide. Submitting goes
 * through Settings and postponing goes straight to the HTTP manager; both end in Leave, but only
 * after success, so a failure keeps the player on the page. A profile that already has a name also
 * closes the page, without passing through Leave.
 */
#include "game/hangar/EnterNickName.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Characters.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpResponse.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(EnterNickName, "EnterNickName");

namespace {
// Must equal the name under which the pager lists the main menu.
constexpr const char* MAIN_MENU = "MainMenu";
}  // namespace

void EnterNickName::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("playerName", playerName);
    f("lblUserName", lblUserName);
    f("thisUiItem", thisUiItem);
    f("nickChangePrice", nickChangePrice);
    f("nickChangeCurrencySprite", nickChangeCurrencySprite);
    f("btnSubmit", btnSubmit);
    f("btnLater", btnLater);
}

// The base goes first here and last in Destroy, so the page's handlers exist only while the base
// is set up. A button that isn't set is skipped.
void EnterNickName::Create() {
    HangarPage::Create();
    if (engine::ui::Button* submit = btnSubmit.get())
        submit->clicked().Add(engine::MakeDelegate(this, &EnterNickName::OnSubmitClick));
    if (engine::ui::Button* later = btnLater.get())
        later->clicked().Add(engine::MakeDelegate(this, &EnterNickName::OnLaterClick));
}

// Each Remove gets a delegate made from the same object and method as in Create, which is what
// pairs the two.
void EnterNickName::Destroy() {
    if (engine::ui::Button* submit = btnSubmit.get())
        submit->clicked().Remove(engine::MakeDelegate(this, &EnterNickName::OnSubmitClick));
    if (engine::ui::Button* later = btnLater.get())
        later->clicked().Remove(engine::MakeDelegate(this, &EnterNickName::OnLaterClick));
    HangarPage::Destroy();
}

// The price is read afresh at each showing, so a change made while the page is open appears only
// at the next one. Without a price the label is emptied and the sprite falls back to silver.
void EnterNickName::Show() {
    if (engine::ui::TextInput* input = thisUiItem.get())
        input->textChanged().Add(engine::MakeDelegate(this, &EnterNickName::OnTextChanged));
    const std::optional<ProfileInfo::Price>& price = GameData::changeNickPrice;
    if (engine::ui::Label* label = nickChangePrice.get())
        label->SetText(price ? price->LocalizedValue() : std::string());
    if (engine::ui::Sprite* sprite = nickChangeCurrencySprite.get())
        sprite->SetSprite(price && price->currency == ProfileInfo::PriceCurrency::Gold ? "gold" : "silver");
}

void EnterNickName::Hide() {
    if (engine::ui::TextInput* input = thisUiItem.get())
        input->textChanged().Remove(engine::MakeDelegate(this, &EnterNickName::OnTextChanged));
}

void EnterNickName::OnTextChanged(engine::ui::TextInput* input) {
    if (!input)
        return;
    // The cut is counted in characters but compared in bytes. As the result is a prefix, equal
    // sizes mean nothing was cut: 20 Latin letters give 14 bytes against 20.
    const std::string cut = core::FirstCharacters(input->text(), Settings::MAX_NAME_LENGTH);
    if (cut.size() != input->text().size()) {
        // SetText raises textChanged again. The nested call finds the text short enough and cuts
        // nothing, so this ends after one round.
        input->SetText(cut);
        return;
    }
    if (input->text().empty())
        input->SetEmptyDisplayText(Localizer::GetText("lblEnterLoginHeader"));
}

std::string EnterNickName::ShownName() const {
    const engine::ui::Label* label = playerName.get();
    return label ? label->text() : std::string();
}

void EnterNickName::OnSubmitClick(engine::GameObject*) {
    Submit();
}

void EnterNickName::OnLaterClick(engine::GameObject*) {
    EnterNickLater();
}

// The name is read once, so the report and the request carry the same text. The answer comes
// later, so the callback holds a Ref and does nothing if the page is gone by then.
void EnterNickName::Submit() {
    const std::string name = ShownName();
    Http::Manager::ReportStats("enterNicknamePage", "submitNewNickname", {{"nickname", name}});
    engine::Ref<EnterNickName> self(this);
    Settings::SetNickNameFrom(
        "EnterNickName", name,
        [self] {
            if (EnterNickName* page = self.get())
                page->Leave(true);
        },
        false);
}

void EnterNickName::EnterNickLater() {
    Http::Manager::RejectNickName(engine::MakeDelegate(this, &EnterNickName::OnRejectAnswered));
}

// Only an agreed refusal leaves the page. An error is reported and the player can press either
// button again.
void EnterNickName::OnRejectAnswered(bool success, Http::Response& response) {
    if (success) {
        Leave(false);
        return;
    }
    Http::Manager::ReportException("EnterNickName.EnterNickLater",
                                   std::runtime_error("Nickname refusal failed: " + response.error()));
}

// The event goes out for a postponed name too; `named` only changes what the two analytics reports
// say. The mobile report is skipped when no wrapper is live.
void EnterNickName::Leave(bool named) {
    GUIPager::SetActivePage(MAIN_MENU, true, -1);
    Dispatcher::Send<EventId::NickNameManuallyChanged>();
    AnalyticsWrapper::LogSelection(AnalyticsEnums::Screens::EnterName, named);
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::OtherEvent)
            .Next(HVAppMetrica::ParameterLevel1::EnterName)
            .Next(named)
            .Send();
}

// Checks the active page first, since a profile update while another page is open must not throw
// the player back to the main menu.
void EnterNickName::ProfileChanged() {
    if (GUIPager::ActivePageName() == PAGE_NAME && ProfileInfo::nickEntered)
        GUIPager::SetActivePage(MAIN_MENU, true, -1);
}
