/*
 * Drives the hangar's own buttons over several frames, backing out to the main menu, clicking
 * through to the settings page and switching on the toggle at the tab's index.
 */
#include "players/SettingsRoad.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/hangar/HangarController.h"
#include "game/ui/GUIPager.h"

namespace deepreign {
namespace {

constexpr int PAGE_FRAMES = 30;
constexpr int MOST_BACKS = 3;

}  // namespace

engine::Routine OpenSettingsTab(Settings::Tab tab, std::string& refusal) {
    HangarController* hangar = HangarController::Instance();
    engine::Ref<engine::ui::Button> settings = hangar ? hangar->btnSettings.get() : nullptr;
    // The settings button is in the main menu.
    for (int back = 0; back < MOST_BACKS && settings && !settings->gameObject()->activeInHierarchy();
         ++back) {
        // One step back per frame, so the button's visibility is checked afresh before the next.
        hangar->OnBackClick();
        co_yield nullptr;
    }
    if (engine::ui::Button* button = settings.get())
        button->Click();
    // Stops waiting as soon as the page is active; with no hangar or button nothing was clicked,
    // and the wait runs out into the refusal below unless settings was already open.
    for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() != "Settings"; ++frame)
        co_yield nullptr;
    Settings* page = Settings::Instance();
    if (!page || GUIPager::ActivePageName() != "Settings") {
        refusal = "the hangar's settings button opens no settings page";
        co_return;
    }
    if (const engine::ui::ToggleButtonGroup* tabs = page->tabs.get();
        tabs && static_cast<size_t>(tab) < tabs->toggleButtons().size())
        if (engine::ui::ToggleButton* toggle = tabs->toggleButtons()[static_cast<size_t>(tab)].get())
            toggle->SetIsOn(true);
    co_yield nullptr;
}

}  // namespace deepreign
