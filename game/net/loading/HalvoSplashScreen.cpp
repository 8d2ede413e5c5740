/*
 * Drives a splash screen that outlives scene changes: it shows or hides the wrapper, picks a
 * random picture, writes the loading and advice texts and keeps the bundle download bar current.
 * Its outside calls go through one shared instance, which Awake claims and OnDestroy gives up;
 * without it they log an error, return null or do nothing. Update works from two byte counts, from
 * which the bar, its text and the clipped sprite of the BQ variant are computed, while
 * BundlesLoaded decides when the download display ends.
 */
#include "game/net/loading/HalvoSplashScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UICamera.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/net/loading/AdviceManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/WaitingIndicator.h"

ENGINE_REGISTER_COMPONENT(HalvoSplashScreen, "HalvoSplashScreen");
ENGINE_REGISTER_COMPONENT(HalvoSplashScreenBQ, "HalvoSplashScreenBQ");

namespace {

std::string UpperShortName() {
    std::string name = GameData::InterfaceShortName();
    std::transform(name.begin(), name.end(), name.begin(), core::ToUpperAscii);
    return name;
}

// An unset hook counts as loaded, so the download bar stays hidden when nothing reports on
// bundles.
bool BundlesLoaded() {
    return !Localizer::isBundlesLoaded || Localizer::isBundlesLoaded();
}
}  // namespace

void HalvoSplashScreen::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("lblLoading", lblLoading);
    f("lblSplashAdvice", lblSplashAdvice);
    f("defaultSplash", defaultSplash);
    f("waitingIndicatorParent", waitingIndicatorParent);
    f("downloadBundlesProgressBar", downloadBundlesProgressBar);
    f("downloadBundlesProgressText", downloadBundlesProgressText);
    f("downloadBundlesTextColor", downloadBundlesTextColor);
    f("downloadBundlesValueColor", downloadBundlesValueColor);
    f("useMultipleSplashScreens", useMultipleSplashScreens);
    f("splashScreens", splashScreens);
    f("splashParent", splashParent);
    f("WaitingIndicator", waitingIndicator);
}

void HalvoSplashScreen::SetActive(bool en, bool showLabels) {
    if (!instance) {
        engine::Debug::LogError("SplashScreen.Instance == null!");
        return;
    }
    // Showing a screen that is already up stops here, so its picture and texts stay and showLabels
    // has no effect. Hiding has no such guard.
    if (en && IsShowed())
        return;
    instance->CreateDestroyRandomSplash(en);
    if (engine::GameObject* shown = instance->wrapper.get())
        shown->SetActive(en);
    SetLabelsVisibility(showLabels);
}

void HalvoSplashScreen::SetActiveWaitingIndicator(bool en, engine::Transform* parent,
                                                  std::optional<engine::Vector3> defaultPosition) {
    if (!instance) {
        engine::Debug::LogError("SetActiveWaitingIndicator(). Instance == null!!!");
        return;
    }
    WaitingIndicatorBase* indicator = instance->waitingIndicator.get();
    if (!indicator) {
        engine::Debug::LogError("SetActiveWaitingIndicator(). Instance.waitingIndicator == null!!!");
        return;
    }
    if (en)
        indicator->Show(parent, defaultPosition);
    else
        indicator->Hide();
}

bool HalvoSplashScreen::IsShowed() {
    const engine::GameObject* shown = instance ? instance->wrapper.get() : nullptr;
    return shown && shown->activeSelf();
}

engine::ui::UICamera* HalvoSplashScreen::GuiCamera() {
    return instance ? instance->GetComponent<engine::ui::UICamera>() : nullptr;
}

engine::GameObject* HalvoSplashScreen::Wrapper() {
    return instance ? instance->wrapper.get() : nullptr;
}

WaitingIndicatorBase* HalvoSplashScreen::GetWaitingIndicator() {
    return instance ? instance->waitingIndicator.get() : nullptr;
}

WaitingIndicatorBase* HalvoSplashScreen::WaitingIndicator() const {
    return waitingIndicator.get();
}

void HalvoSplashScreen::SetWaitingIndicator(WaitingIndicatorBase* value) {
    waitingIndicator = value;
}

float HalvoSplashScreen::LoadedBundlesFullSize() {
    // The division is done in double, so rounding to float happens once, on the final value.
    return static_cast<float>(static_cast<double>(m_budlesFullBytes) * (1.0 / BYTES_IN_MB));
}

float HalvoSplashScreen::LoadedBundlesDownloadedSize() {
    return static_cast<float>(static_cast<double>(m_budlesDownlodedBytes) * (1.0 / BYTES_IN_MB));
}

std::string HalvoSplashScreen::PathForSplashParent() {
    return "/Splash" + UpperShortName() + "/Wrapper/Anchor (MiddleCenter)/";
}

void HalvoSplashScreen::CreateDestroyRandomSplash(bool createSplash) {
    // Without the option or without pictures there is nothing to create, and so nothing to remove
    // either.
    if (!useMultipleSplashScreens || splashScreens.empty())
        return;
    if (createSplash) {
        // One picture at a time: a second request keeps the picture that is already there.
        if (currentSplash)
            return;
        // The index relies on Next leaving out its upper bound: three pictures give 0, 1 or 2. An
        // empty list has already returned above.
        const int index = MiscTools::random->Next(0, static_cast<int>(splashScreens.size()));
        if (const engine::Template* picture = splashScreens[static_cast<size_t>(index)].get())
            currentSplash = engine::Instantiate(picture, splashParent.get());
        return;
    }
    if (engine::GameObject* shown = currentSplash.get())
        Destroy(shown);
    // Cleared at once, so the next show can create a new picture.
    currentSplash = nullptr;
}

void HalvoSplashScreen::SetLabelsVisibility(bool en) {
    if (!instance)
        return;
    const ProgressBar* bar = instance->downloadBundlesProgressBar.get();
    const bool downloading = bar && bar->gameObject()->activeSelf();
    engine::ui::Label* loading = instance->lblLoading.get();
    engine::ui::Label* advice = instance->lblSplashAdvice.get();
    // While the download bar is up, its own text takes the place of these labels, so they are
    // emptied even when en is true. The label objects stay active; just their text changes.
    if (!en || downloading) {
        if (loading)
            loading->SetText("");
        if (advice)
            advice->SetText("");
        return;
    }
    if (loading)
        loading->SetText(Localizer::GetText("lblDownloading"));
    if (advice)
        advice->SetText(AdviceManager::GetRandomAdvice());
}

void HalvoSplashScreen::Awake() {
    // When Take refuses this object, nothing below may run: a second splash screen must neither
    // outlive scene changes nor build a picture.
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject))
        return;
    DontDestroyOnLoad(gameObject());
    transform()->SetLocalPosition(engine::Vector3());
    std::string name = gameObject()->name();
    // Instantiated objects carry the suffix "(Clone)", 7 characters long. Cutting it turns
    // "SplashAB(Clone)" into "SplashAB", the form of root name that PathForSplashParent uses.
    if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) {
        name.erase(clone, 7);
        gameObject()->SetName(name);
    }
    if (ProgressBar* bar = downloadBundlesProgressBar.get())
        bar->gameObject()->SetActive(!BundlesLoaded());
    if (engine::ui::Label* text = downloadBundlesProgressText.get())
        text->SetText("");
    CreateDestroyRandomSplash(true);
    // The texts start empty and appear when SetActive is called with showLabels.
    SetLabelsVisibility(false);
    // An indicator already set in the fields is kept; the template is loaded only when there is
    // none.
    if (waitingIndicator)
        return;
    const std::string path =
        core::Format("{0}/{1}/WaitingIndicator{2}", engine::EnumName(GameData::CurInterface()),
                     RESOURCES_PATH, UpperShortName());
    // Without a template the indicator stays null, and SetActiveWaitingIndicator then logs an
    // error instead of showing it.
    if (const engine::Template* indicatorTemplate = engine::Resources::LoadTemplate(path)) {
        engine::GameObject* made = engine::Instantiate(indicatorTemplate, waitingIndicatorParent.get());
        made->transform()->SetLocalPosition(engine::Vector3());
        waitingIndicator = made->GetComponent<WaitingIndicatorBase>();
    }
}

void HalvoSplashScreen::OnDestroy() {
    instance.Release(this);
}

void HalvoSplashScreen::Update() {
    UpdateDownloadBar();
}

// The localised text's five numbered places become format places, so one format serves every frame.
std::string HalvoSplashScreen::ProgressFormat() {
    if (m_progressString.empty())
        m_progressString = "{0}{1}{2}% ({3}MiB / {4}MiB)";
    // The built-in format serves until the Localizer has loaded. A flag marks the change, since
    // the string is no longer empty by then, and the localised text is fetched only once.
    if (!localizedProgressString && Localizer::Loaded()) {
        m_progressString = Localizer::GetText("lblDownloadBundlesText", "{0}", "{1}", "{2}", "{3}", "{4}");
        localizedProgressString = true;
    }
    return m_progressString;
}

void HalvoSplashScreen::UpdateDownloadBar() {
    ProgressBar* bar = downloadBundlesProgressBar.get();
    // Nothing is updated while the wrapper is hidden, and an object that is not the shared
    // instance leaves its bar alone.
    if (!bar || !IsShowed() || instance != this)
        return;
    engine::GameObject* barObject = bar->gameObject();
    if (BundlesLoaded()) {
        if (barObject->activeSelf())
            barObject->SetActive(false);
        return;
    }
    const float fullSize = LoadedBundlesFullSize();
    // No full size is known yet, so the bar is hidden and the division below is never reached with
    // zero.
    if (engine::Mathf::Approximately(fullSize, 0.0F)) {
        barObject->SetActive(false);
        return;
    }
    if (!barObject->activeSelf())
        barObject->SetActive(true);
    const float downloaded = LoadedBundlesDownloadedSize();
    const float fraction = downloaded / fullSize;
    bar->SetPercentage(fraction);
    if (engine::ui::Label* text = downloadBundlesProgressText.get()) {
        // Rounding down keeps 100 from showing early: 199 of 200 gives 99.5 and is shown as 99.
        // The clamp holds the number within 0 to 100 when the two counts do not agree.
        const int percent = static_cast<int>(std::floor(std::clamp(fraction * 100.0F, 0.0F, 100.0F)));
        // The arguments follow the format's places: caption colour, value colour, percent,
        // downloaded and full size. Both sizes are formatted to two decimals beforehand, because
        // the localised text has plain places such as "{3}" with no number format.
        text->SetText(core::Format(
            ProgressFormat(), HelpTools::To2DToolKitColorFormatString(downloadBundlesTextColor, "^C"),
            HelpTools::To2DToolKitColorFormatString(downloadBundlesValueColor, "^C"), percent,
            core::Format("{0:F2}", downloaded), core::Format("{0:F2}", fullSize)));
    }
    if (engine::Mathf::Approximately(fraction, 1.0F))
        barObject->SetActive(false);
}

void HalvoSplashScreenBQ::Fields(engine::FieldVisitor& f) {
    HalvoSplashScreen::Fields(f);
    f("loadingSprite", loadingSprite);
}

// With no full size known the clip keeps no width rather than dividing by zero.
void HalvoSplashScreenBQ::Update() {
    // The base class updates the bar first; the sprite below is handled even when the bar is
    // missing.
    HalvoSplashScreen::Update();
    engine::ui::ClippedSprite* sprite = loadingSprite.get();
    if (!sprite)
        return;
    if (BundlesLoaded()) {
        // The unit rectangle shows the whole sprite, whatever width the last download step left.
        sprite->SetClipRect(engine::Rect(0, 0, 1, 1));
        return;
    }
    const float fullSize = LoadedBundlesFullSize();
    engine::Rect clip = sprite->clipRect();
    // Only the width follows the download, and the rest of the rectangle keeps its values: 30 of
    // 120 gives 0.25, a quarter of the sprite.
    clip.width =
        engine::Mathf::Approximately(fullSize, 0.0F) ? 0.0F : LoadedBundlesDownloadedSize() / fullSize;
    sprite->SetClipRect(clip);
}
