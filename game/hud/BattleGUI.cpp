/*
 * Finds the parts of the battle HUD in the scene and offers static access to its gunsight, status
 * text and fire buttons through one registered instance. Awake resolves the references, collects
 * the touch controls and subscribes to the bus; Start then hides the battle objects until
 * MainTankAppeared shows them and sets the initialized flag. Later events hide or show the same
 * object lists. Without an instance, the static gunsight and status calls do nothing and
 * FireButtons() gives an empty table.
 */
#include "game/hud/BattleGUI.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/hud/IGunSight.h"
#include "game/hud/buttons/FireButtonBase.h"
#include "game/hud/buttons/ThrottleLevel.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/ui/GUIController.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(BattleGUI, "BattleGUI");

// Kept apart from the component, so the flag and the empty table can be read while no root exists.
struct BattleGUI::State {
    bool isInitialized = false;
    // What the table reads as while no root exists.
    FireButtonTable noFireButtons;
};

namespace {

constexpr core::InstanceSlot<BattleGUI> instance{};

constexpr int EVENT_PRIORITY = 3;
// The paths start at this object's transform and must match the scene's object names: renaming or
// moving one of those objects breaks its lookup.
constexpr const char* HUD_CAMERA = "HudCamera";
constexpr const char* GUN_SIGHT_PATH = "HudCamera/GunSight";
constexpr const char* CONTROLS_PATH = "HudCamera/Anchor (LowerLeft)/Controls";
constexpr const char* ZOOM_BUTTON_PATH = "HudCamera/Anchor (LowerLeft)/Controls/Zoom/sprZoom";
constexpr const char* STATUS_BAR_PATH = "HudCamera/Anchor (LowerCenter)/lblStatusBar";
constexpr const char* STATIC_GUNSIGHT_PATH = "HudCamera/Anchor (LowerLeft)/StaticGunsight2D";
constexpr const char* THROTTLE_PATH = "HudCamera/Anchor (LowerLeft)/Controls/Throttle";
// An offset added to a control's position, not a place to put it.
const engine::Vector3 OFF_SCREEN{10000, 10000, 10000};

BattleGUI::State& Live() {
    return engine::Live<BattleGUI::State>();
}

void ShowSplash(bool show) {
    // Battles without a splash screen object pass through here silently.
    if (!HalvoSplashScreen::Instance())
        return;
    HalvoSplashScreen::SetActive(show, show);
    HalvoSplashScreen::SetActiveWaitingIndicator(show);
}

}  // namespace

BattleGUI* BattleGUI::Instance() {
    return instance;
}

bool BattleGUI::IsInitialized() {
    return Live().isInitialized;
}

bool BattleGUI::IsTargetPlatformForShowingJoysticks() {
    return touchSupported() && !isWebPlatform();
}

bool BattleGUI::IsWindowOnScreen() {
    return statTableOnScreen() || battleSettingsOnScreen();
}

void BattleGUI::Awake() {
    // A new root counts as uninitialized until its own MainTankAppeared, whatever the previous one
    // left behind.
    Live().isInitialized = false;
    instance.Take(this);
    MiscTools::SetObjectsActivity(objectsToActivateOnAwake, true);
    // Runs after the activation, so an object in both lists ends up inactive.
    MiscTools::SetObjectsActivity(objectsToDeactivateOnAwake, false);
    if (engine::Transform* hudCamera = transform()->Find(HUD_CAMERA))
        guiCamera = hudCamera->gameObject()->GetComponent<engine::ui::UICamera>();
    engine::Transform* root = transform();
    // The top-down animal title aims with its fire stick: no gunsight and no zoom.
    const bool animal = GameData::IsGame(Game::BeastQuarrels);
    // A gunsight already set is kept. The one found is stored as a Component, hence the cast from
    // the interface; GunSight() casts it back.
    if (!iGunSight && !animal) {
        // Silent while this title's battle scenes carry no gunsight module.
        if (IGunSight* found =
                GUIController::CheckReferentObject<IGunSight>(root, GUN_SIGHT_PATH, nullptr, false))
            iGunSight = dynamic_cast<engine::Component*>(found);
    }
    joystickManager = GUIController::CheckReferentObject(root, CONTROLS_PATH, joystickManager.get(), true);
    if (!animal)
        zoomButton = GUIController::CheckReferentObject(root, ZOOM_BUTTON_PATH, zoomButton.get(), true);
    lblStatusBar = GUIController::CheckReferentObject(root, STATUS_BAR_PATH, lblStatusBar.get(), true);
    if (GameData::IsGame(Game::RumbleDash))
        staticGunsight =
            GUIController::CheckReferentObject(root, STATIC_GUNSIGHT_PATH, staticGunsight.get(), false);
    // The titles are joined into one mask, so the throttle is looked up when the running game is
    // one of the three.
    if (GameData::IsGame(Game::SkyLancer | Game::OrbitLynx | Game::CloudDuelist))
        throttleLevel = GUIController::CheckReferentObject(root, THROTTLE_PATH, throttleLevel.get(), true);
    // A missing zoom button is left out, while a missing stick below takes a null entry, which
    // CheckIfHideJoysticksNeed() reports by index. With a zoom button and two sticks, zoom is
    // index 0, the sticks are 1 and 2, and fire buttons start at 3.
    if (engine::ui::Widget* zoom = zoomButton.get())
        allJoysticksGroup.emplace_back(zoom->gameObject());
    if (const JoystickManager* sticks = joystickManager.get())
        for (const engine::Ref<JoystickController>& stick : sticks->joysticks)
            allJoysticksGroup.emplace_back(stick ? stick->gameObject() : nullptr);
    // Builds the table if nothing has asked for it yet, so the fireButtons list has to be complete
    // by now.
    for (const auto& [shellType, button] : FireButtonsDict())
        allJoysticksGroup.emplace_back(button ? button->gameObject() : nullptr);
    // Comes last, so that no handler runs on references still to be resolved.
    Subscribe(true);
}

void BattleGUI::Start() {
    HideGunSight();
    SetStatusText(Localizer::GetText("ConnectionTry"));
    // Both lists stay hidden until OnMainTankAppeared() switches them on.
    MiscTools::SetObjectsActivity(objectsToHideWhenStatTableAppears, false);
    MiscTools::SetObjectsActivity(objectsToHideOnExitToHangar, false);
    // Needs the group of controls that Awake collected, and moves them away for good on platforms
    // without touch sticks.
    CheckIfHideJoysticksNeed();
    ShowSplash(false);
}

void BattleGUI::OnDestroy() {
    Subscribe(false);
    instance.Release(this);
}

// Both branches must name the same handlers: one missing from the second would stay subscribed
// after the object is destroyed.
void BattleGUI::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::MainTankAppeared, &BattleGUI::OnMainTankAppeared>(this,
                                                                                         EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnExitToHangar, &BattleGUI::OnExitToHangar>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &BattleGUI::OnStatTableChangeVisibility>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BeforeReconnecting, &BattleGUI::OnReconnect>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BattleEnd, &BattleGUI::OnBattleEnd>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BattleGUI::OnMainTankAppeared>(this);
        Dispatcher::Unsubscribe<EventId::OnExitToHangar, &BattleGUI::OnExitToHangar>(this);
        Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility,
                                &BattleGUI::OnStatTableChangeVisibility>(this);
        Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &BattleGUI::OnReconnect>(this);
        Dispatcher::Unsubscribe<EventId::BattleEnd, &BattleGUI::OnBattleEnd>(this);
    }
}

engine::ui::UICamera* BattleGUI::GuiCamera() const {
    return guiCamera.get();
}

engine::ui::UICamera* BattleGUI::ToolkitGuiCamera() const {
    return guiCamera.get();
}

engine::ui::Label* BattleGUI::StatusBar() const {
    return lblStatusBar.get();
}

engine::ui::Sprite* BattleGUI::StaticGunsight() const {
    return staticGunsight.get();
}

ThrottleLevel* BattleGUI::ThrottleLevel() const {
    return throttleLevel.get();
}

IGunSight* BattleGUI::GunSight() const {
    return engine::ComponentCast<IGunSight>(iGunSight.get());
}

const BattleGUI::FireButtonTable& BattleGUI::FireButtons() {
    BattleGUI* root = Instance();
    // Returns a reference, so the empty table has to be a lasting object and not a temporary. A
    // table taken from a root must not be used after that root is gone.
    return root ? root->FireButtonsDict() : Live().noFireButtons;
}

const BattleGUI::FireButtonTable& BattleGUI::FireButtonsDict() {
    // A flag marks the table as built, so an empty list is not scanned again. Null buttons are
    // skipped, and of two buttons with the same shell type the later one wins. Changes to
    // fireButtons after the first call have no effect.
    if (!fireButtonsBuilt) {
        fireButtonsBuilt = true;
        for (const engine::Ref<FireButtonBase>& button : fireButtons)
            if (FireButtonBase* b = button.get())
                fireButtonsDict.insert_or_assign(b->shellType, button);
    }
    return fireButtonsDict;
}

// Controls are moved rather than deactivated, so their objects stay active. The offset adds up,
// which is why this must run once per root: x = 5 becomes 10005, and a second call would make it
// 20005.
void BattleGUI::CheckIfHideJoysticksNeed() {
    if (IsTargetPlatformForShowingJoysticks())
        return;
    for (size_t i = 0; i < allJoysticksGroup.size(); ++i) {
        if (engine::GameObject* object = allJoysticksGroup[i].get())
            object->transform()->SetPosition(object->transform()->position() + OFF_SCREEN);
        else
            engine::Debug::LogError(core::Format("Object in allJoystickGroup is null at index {0}", i));
    }
}

void BattleGUI::ShowGunSightForWorld(engine::Vector3 position, float distance) {
    BattleGUI* root = Instance();
    if (!root)
        return;
    if (IGunSight* sight = root->GunSight())
        sight->ShowTargetGunSight(position, distance);
}

void BattleGUI::HideGunSight() {
    BattleGUI* root = Instance();
    if (!root)
        return;
    if (IGunSight* sight = root->GunSight()) {
        sight->HideStaticGunSight();
        sight->HideTargetGunSight();
    }
}

void BattleGUI::MoveIndicatorRotationTurret(float deltaAngle) {
    BattleGUI* root = Instance();
    // The turret indicator belongs to one title only; in the others the call is ignored.
    if (!root || !GameData::IsGame(Game::DeepReign))
        return;
    if (IGunSight* sight = root->GunSight())
        sight->MoveIndicatorRotationTurret(deltaAngle);
}

void BattleGUI::SetStatusText(const std::string& text) {
    BattleGUI* root = Instance();
    engine::ui::Label* label = root ? root->lblStatusBar.get() : nullptr;
    if (!label)
        return;
    // The text is stored even while the label stays hidden, so OnStatTableChangeVisibility() can
    // bring it back later.
    label->SetText(text);
    // The label shows only when it has text and the statistics table is closed; an empty string
    // therefore hides it.
    label->gameObject()->SetActive(!text.empty() && !statTableOnScreen());
}

void BattleGUI::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    MiscTools::SetObjectsActivity(objectsToHideWhenStatTableAppears, true);
    MiscTools::SetObjectsActivity(objectsToHideOnExitToHangar, true);
    // Set before the event below is sent, so its listeners already find IsInitialized() true.
    Live().isInitialized = true;
    engine::Debug::Log(std::string("[BattleGUI] The battle screen is shown over the player's ") +
                       (GameData::IsGame(Game::DeepReign) ? "ship." : "vehicle."));
    Dispatcher::Send<EventId::BattleGUIIntialized>();
}

void BattleGUI::OnExitToHangar(EventInfo_SimpleEvent&) {
    MiscTools::SetObjectsActivity(objectsToHideOnExitToHangar, false);
    ShowSplash(true);
}

void BattleGUI::OnStatTableChangeVisibility(EventInfo_B& info) {
    // bool1 is true when the table opens, so the objects get the opposite state.
    MiscTools::SetObjectsActivity(objectsToHideWhenStatTableAppears, !info.bool1);
    if (engine::ui::Label* label = lblStatusBar.get())
        SetStatusText(label->text());
}

void BattleGUI::OnReconnect(EventInfo_SimpleEvent&) {
    HideGunSight();
}

void BattleGUI::OnBattleEnd(EventInfo_I&) {
    HideGunSight();
}

// The strings are the keys under which values are stored, so they must stay as they are even if a
// member is renamed. The camera and the gunsight have no entry because Awake looks them up.
void BattleGUI::Fields(engine::FieldVisitor& f) {
    f("objectsToHideWhenStatTableAppears", objectsToHideWhenStatTableAppears);
    f("objectsToHideOnExitToHangar", objectsToHideOnExitToHangar);
    f("fireButtons", fireButtons);
    f("minGunsightScale", minGunsightScale);
    f("maxGunsightScale", maxGunsightScale);
    f("objectsToActivateOnAwake", objectsToActivateOnAwake);
    f("objectsToDeactivateOnAwake", objectsToDeactivateOnAwake);
    f("joystickManager", joystickManager);
    f("zoomButton", zoomButton);
    f("lblStatusBar", lblStatusBar);
    f("staticGunsight", staticGunsight);
    // The capital T differs from the member's spelling and is part of the key.
    f("ThrottleLevel", throttleLevel);
}
