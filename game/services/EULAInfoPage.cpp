/*
 * Runs the licence page shown at start-up. Awake subscribes to the language events and picks the
 * link addresses, while each showing attaches the click handlers and starts with the toggle off. A
 * press on accept without agreement only shakes and fades a hint; with agreement it sends one
 * request, and the page hides when ProfileInfo::EULA is set by the time the answer arrives. The
 * flags isWindowActive and requestUnderWay keep handlers from doubling and requests from
 * overlapping.
 */
#include "game/services/EULAInfoPage.h"

#include <array>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/Localizer.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(EULAInfoPage, "EULAInfoPage");

namespace {
constexpr int LANGUAGE_PRIORITY = 3;
// Awake and OnDestroy both walk this list, so an event added here is also unsubscribed.
constexpr std::array<EventId, 4> LANGUAGE_EVENTS{EventId::OnLanguageChange, EventId::SettingsSubmited,
                                                 EventId::BattleSettingsSubmited,
                                                 EventId::AfterLocalizationLoad};
}  // namespace

// The chosen addresses, the two flags and the coroutine handle are left out, as they are worked
// out while the page runs.
void EULAInfoPage::Fields(engine::FieldVisitor& f) {
    f("btnAccept", btnAccept);
    f("btnDecline", btnDecline);
    f("lblEULALink", lblEULALink);
    f("lblRulesConfLink", lblRulesConfLink);
    f("gameObjectEULA", gameObjectEULA);
    f("gameObjectRulesConf", gameObjectRulesConf);
    f("iAgreeCheckBox", iAgreeCheckBox);
    f("iAgreeLabel", iAgreeLabel);
    f("tweenShakeableGameObject", tweenShakeableGameObject);
    f("tweenAlphableGameObject", tweenAlphableGameObject);
    f("urlEULARussian", urlEULARussian);
    f("urlEULAEnglish", urlEULAEnglish);
    f("urlRulesConfRussain", urlRulesConfRussain);
    f("urlRulesConfEnglish", urlRulesConfEnglish);
}

void EULAInfoPage::Awake() {
    for (EventId id : LANGUAGE_EVENTS)
        Dispatcher::Subscribe(id, engine::MakeDelegate(this, &EULAInfoPage::UpdateLanguage),
                              LANGUAGE_PRIORITY);
    // Picks the addresses at once, as no language event may come before the first click; the
    // arguments are ignored.
    UpdateLanguage(EventId::OnLanguageChange, nullptr);
    // The template's own binding of the decline button.
    if (engine::ui::Button* decline = btnDecline.get())
        decline->clicked().Add(engine::MakeDelegate(this, &EULAInfoPage::OnBtnDeclineClick));
    // The hook may be unset, which counts as having no loading screen.
    const std::optional<GameData::SceneGui> loading =
        GameData::loadingGui ? GameData::loadingGui() : std::nullopt;
    if (engine::ui::UICamera* camera = loading ? loading->guiCamera : nullptr) {
        // Anchors that already have a camera keep it; only those without one get the loading
        // screen's.
        for (engine::ui::Anchor* anchor : gameObject()->GetComponentsInChildren<engine::ui::Anchor>(true))
            if (!anchor->camera())
                anchor->SetCamera(camera);
    }
}

void EULAInfoPage::OnDestroy() {
    for (EventId id : LANGUAGE_EVENTS)
        Dispatcher::Unsubscribe(id, engine::MakeDelegate(this, &EULAInfoPage::UpdateLanguage));
}

void EULAInfoPage::OnEnable() {
    // A repeated call without OnDisable in between would add a second set of handlers, and one
    // click on the label would then flip the toggle twice.
    if (isWindowActive)
        return;
    AttachHandlers(true);
    if (engine::ui::ToggleButton* toggle = iAgreeCheckBox.get())
        toggle->SetIsOn(false);
    // Set directly as well, so the accept button's look does not depend on the toggle reporting a
    // change when it was off already.
    if (ActivatedUpDownButton* accept = btnAccept.get())
        accept->SetActivated(false);
    isWindowActive = true;
}

void EULAInfoPage::OnDisable() {
    // Undoes what OnEnable attached; clearing the flag then lets the next showing attach the
    // handlers and reset the toggle again.
    AttachHandlers(false);
    isWindowActive = false;
}

// Adds or removes the same handlers through one list, so the two directions cannot drift apart.
// The decline button is not among them: Awake binds it once.
void EULAInfoPage::AttachHandlers(bool attach) {
    auto bind = [attach](engine::ui::Button* button, auto handler) {
        if (!button)
            return;
        if (attach)
            button->clicked().Add(handler);
        else
            button->clicked().Remove(handler);
    };
    bind(lblEULALink.get(), engine::MakeDelegate(this, &EULAInfoPage::OnEulaClick));
    bind(lblRulesConfLink.get(), engine::MakeDelegate(this, &EULAInfoPage::OnRulesConfClick));
    bind(iAgreeLabel.get(), engine::MakeDelegate(this, &EULAInfoPage::OnIAgreeLblClick));
    // The reference holds the component for the button's look; the clicks come from the Button on
    // the same object.
    engine::ui::Button* accept = btnAccept ? btnAccept->GetComponent<engine::ui::Button>() : nullptr;
    bind(accept, engine::MakeDelegate(this, &EULAInfoPage::OnBtnAcceptClick));
    if (engine::ui::ToggleButton* toggle = iAgreeCheckBox.get()) {
        const auto handler = engine::MakeDelegate(this, &EULAInfoPage::OnToggleIAgree);
        if (attach)
            toggle->changed().Add(handler);
        else
            toggle->changed().Remove(handler);
    }
}

void EULAInfoPage::UpdateLanguage(EventId, EventInfo*) {
    // Languages other than Russian get the English addresses, German for instance.
    const bool russian = Localizer::Language() == Localizer::LocalizationLanguage::Russian;
    urlEULA = russian ? urlEULARussian : urlEULAEnglish;
    urlRulesConf = russian ? urlRulesConfRussain : urlRulesConfEnglish;
}

void EULAInfoPage::OnEulaClick(engine::GameObject*) {
    HelpTools::OpenURL(urlEULA);
}

void EULAInfoPage::OnRulesConfClick(engine::GameObject*) {
    HelpTools::OpenURL(urlRulesConf);
}

void EULAInfoPage::OnToggleIAgree(engine::ui::ToggleButton* toggle) {
    // This changes the accept button's state but does not stop its clicks, so OnBtnAcceptClick
    // checks the toggle itself.
    if (ActivatedUpDownButton* accept = btnAccept.get())
        accept->SetActivated(toggle->isOn());
}

void EULAInfoPage::OnIAgreeLblClick(engine::GameObject*) {
    // Only the toggle is flipped here; its change handler, OnToggleIAgree, brings the accept
    // button along.
    if (engine::ui::ToggleButton* toggle = iAgreeCheckBox.get())
        toggle->SetIsOn(!toggle->isOn());
}

// One request at a time: presses while the answer is awaited send nothing more.
void EULAInfoPage::OnBtnAcceptClick(engine::GameObject*) {
    const engine::ui::ToggleButton* toggle = iAgreeCheckBox.get();
    // A missing toggle counts as not agreed, so nothing is sent without one.
    if (!toggle || !toggle->isOn()) {
        if (TweenBase* shake = tweenShakeableGameObject.get())
            shake->Play();
        // The earlier routine must go first, or its wait would end the new fade early: with
        // presses at 0 s and 0.6 s it would stop the fade at 1 s instead of 1.6 s.
        CoroutineHelper::Stop(currentStartAlphaChange);
        currentStartAlphaChange = CoroutineHelper::Play(StartAlphaChange(this));
        return;
    }
    if (requestUnderWay)
        return;
    // Set before the request starts, so that an answer handler called at once could clear it and
    // not be overwritten.
    requestUnderWay = true;
    Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/player/eula/accept"),
                                     engine::MakeDelegate(this, &EULAInfoPage::RequestSuccessed),
                                     engine::MakeDelegate(this, &EULAInfoPage::RequestFailed));
    // Reported when the request is sent, not when it succeeds, and only while a wrapper is live.
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEula();
}

// Start-up goes on only with the profile's flag, which the answer's profile change sets; an answer without it
// leaves the page for another try rather than hiding it over a start-up that would wait for ever.
void EULAInfoPage::RequestSuccessed(Http::Response&) {
    // Cleared before the flag is checked, so that the early return also leaves the button ready
    // for another try.
    requestUnderWay = false;
    if (!ProfileInfo::EULA) {
        engine::Debug::LogError(
            "[EULAInfoPage] The server accepted the licence agreement without the profile's "
            "\"EULA\" change; the page stays.");
        return;
    }
    // Deactivation runs OnDisable, which detaches the handlers.
    gameObject()->SetActive(false);
}

void EULAInfoPage::RequestFailed(Http::Response&) {
    // The page and its toggle stay as they are, so the player can simply press accept again.
    requestUnderWay = false;
}

void EULAInfoPage::OnBtnDeclineClick(engine::GameObject*) {
    if (HalvoSplashScreen::Instance())
        HalvoSplashScreen::SetActiveWaitingIndicator(true);
    GameData::QuitGame();
}

// Static and given a reference instead of using this, because the page may be destroyed during the
// wait; the reference is tested again afterwards.
engine::Routine EULAInfoPage::StartAlphaChange(engine::Ref<EULAInfoPage> page) {
    if (TweenBase* fade = page ? page->tweenAlphableGameObject.get() : nullptr)
        fade->Play();
    co_yield engine::WaitForSeconds(1);
    if (!page)
        co_return;
    if (TweenBase* fade = page->tweenAlphableGameObject.get())
        fade->Stop();
    // The routine is about to end, so its handle is dropped and a later press has nothing old to
    // stop.
    page->currentStartAlphaChange = {};
}
