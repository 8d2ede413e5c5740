/*
 * Turns page changes and crew selections into moves of the hangar camera. Every request passes
 * through OnCameraAction, which remembers it and hands it to the registered controller as either a
 * look point or the way back to the initial position. The remembered action later decides whether
 * a newly selected crew is aimed at again.
 */
#include "game/hangar/HangarCameraManagerBQ.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hangar/HangarCameraBQ.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(HangarCameraManagerBQ, "HangarCameraManagerBQ");

namespace {

constexpr int EVENT_PRIORITY = 3;

}  // namespace

void HangarCameraManagerBQ::Awake() {
    Dispatcher::Subscribe<EventId::CrewSelected, &HangarCameraManagerBQ::OnCrewSelected>(this,
                                                                                         EVENT_PRIORITY);
}

void HangarCameraManagerBQ::Start() {
    GUIPager::OnPageChange().Add(engine::MakeDelegate(this, &HangarCameraManagerBQ::OnPageChange));
    subscribedToPages = true;
}

void HangarCameraManagerBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::CrewSelected, &HangarCameraManagerBQ::OnCrewSelected>(this);
    // The flag is set in Start, so an object destroyed before its Start removes no delegate it
    // never added.
    if (std::exchange(subscribedToPages, false))
        GUIPager::OnPageChange().Remove(engine::MakeDelegate(this, &HangarCameraManagerBQ::OnPageChange));
}

void HangarCameraManagerBQ::SendCameraController(HangarCameraControllerBQ* controller) {
    hangarCameraControllerBQ = controller;
}

void HangarCameraManagerBQ::OnCameraAction(Events action) {
    // Remembered before the controller is checked, so LastAction and OnCrewSelected follow the
    // latest request even while no controller is registered.
    lastEvent = action;
    HangarCameraControllerBQ* controller = hangarCameraControllerBQ.get();
    if (!controller)
        return;
    if (action == Events::OnBackToMainMenu)
        controller->MoveCameraToInitialPosition();
    else
        controller->MoveCameraToLookPoint(action);
}

void HangarCameraManagerBQ::OnCrewSelected(EventInfo_I& /*info*/) {
    // A crew picked inside the crew shop is aimed at again; elsewhere the camera stays.
    if (lastEvent == Events::OnEntryCrewShop)
        OnCameraAction(Events::OnEntryCrewShop);
}

void HangarCameraManagerBQ::OnPageChange(std::string /*previous*/, std::string next) {
    // Only the page being entered counts. Besides moving the camera, this replaces the remembered
    // crew shop action, so crews selected from then on no longer move the camera.
    if (next == "MainMenu" || next == "AmmunitionPage" || next == "Settings" || next == "Bank")
        OnCameraAction(Events::OnBackToMainMenu);
}

void HangarCameraManagerBQ::Fields(engine::FieldVisitor& f) {
    f("hangarCameraControllerBQ", hangarCameraControllerBQ);
}
