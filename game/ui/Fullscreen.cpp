/*
 * Switches the screen between full screen and a 960 by 600 window and keeps the button's label in
 * step. A click goes through ChangeState, which only sets the resolution; the label follows from
 * the window mode event. A page change hides the button again.
 */
#include "game/ui/Fullscreen.h"

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(Fullscreen, "Fullscreen");

void Fullscreen::Fields(engine::FieldVisitor& f) {
    f("fullscreenLabelAgent", fullscreenLabelAgent);
}

bool Fullscreen::IsCurPageSuitableForShowingButton() {
    return GUIPager::ActivePageName() == "MainMenu";
}

void Fullscreen::Awake() {
    UpdateButtonState();
    UpdateLabel();
    // UpdateButtonState has already switched the object off, but the subscriptions are still made
    // and last until OnDestroy.
    Dispatcher::Subscribe<EventId::WindowModeChanged, &Fullscreen::WindowModeChanged>(this);
    Dispatcher::Subscribe<EventId::PageChanged, &Fullscreen::OnHangarPageChanged>(this);
}

void Fullscreen::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::WindowModeChanged, &Fullscreen::WindowModeChanged>(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &Fullscreen::OnHangarPageChanged>(this);
}

void Fullscreen::UpdateButtonState() {
    gameObject()->SetActive(false);
}

void Fullscreen::ChangeState() {
    if (engine::Screen::fullScreen())
        GoWindow();
    else
        GoFullscreen();
}

void Fullscreen::GoWindow() {
    engine::Screen::SetResolution(960, 600, false);
}

// Takes the size from the screen's current resolution rather than a fixed one.
void Fullscreen::GoFullscreen() {
    engine::Screen::SetResolution(engine::Screen::currentResolutionWidth(),
                                  engine::Screen::currentResolutionHeight(), true);
}

void Fullscreen::WindowModeChanged(EventInfo_SimpleEvent&) {
    UpdateLabel();
}

void Fullscreen::OnHangarPageChanged(EventInfo_U&) {
    UpdateButtonState();
}

void Fullscreen::UpdateLabel() {
    LabelLocalizationAgent* agent = fullscreenLabelAgent.get();
    if (!agent)
        return;
    // The label names the mode a click leads to, not the present one. Until the localizer has
    // loaded only the key is stored.
    agent->key = engine::Screen::fullScreen() ? "lblWindow" : "lblFullscreen";
    if (Localizer::Loaded())
        agent->LocalizeLabel();
}
