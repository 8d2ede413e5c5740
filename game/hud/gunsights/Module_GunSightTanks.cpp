/*
 * Drives the on-screen gunsight of five HUD variants. The shared base subscribes to battle events,
 * switches the module on once the player's vehicle appears and off at battle end, and holds the
 * steps that project a world point onto the GUI plane, glide a sight towards it and size it by
 * range. Aim points come in through the Show and Hide overrides, while Update and LateUpdate
 * handle what must move by itself each frame. Subscribe is virtual and runs from the base's Awake
 * and OnDestroy, so a variant extends it and must call the base version to keep the shared events.
 */
#include "game/hud/gunsights/Module_GunSightTanks.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/app/Screen.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

ENGINE_REGISTER_COMPONENT(Module_GunSightCV, "Module_GunSightCV");
ENGINE_REGISTER_COMPONENT(Module_GunSightNR, "Module_GunSightNR");
ENGINE_REGISTER_COMPONENT(Module_GunSightJG, "Module_GunSightJG");
ENGINE_REGISTER_COMPONENT(Module_GunSightGH, "Module_GunSightGH");
ENGINE_REGISTER_COMPONENT(Module_GunSightVM, "Module_GunSightVM");

namespace {

constexpr int EVENT_PRIORITY = 3;
// How far ahead of the turret the gun's line is drawn.
constexpr float GUN_LINE_DISTANCE = 2000;

// Battle events carry a player id, and handlers use this to drop those that concern someone else.
bool IsMine(int playerId) {
    return playerId == BattleController::MyPlayerId();
}

// Turns a state into the tail of a sprite name, so Zoomed becomes "zoomed". The text comes from
// the enum's name table, which means that editing an entry there changes which sprite is
// requested.
template <class States>
std::string LowerName(States state) {
    std::string name(engine::EnumName(state));
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF, and plain char may be signed.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Accepts null, and leaves a sprite alone that already has the wanted state, so it can be called
// on every aim update.
void ShowSprite(engine::ui::Sprite* sprite, bool shown) {
    if (sprite && sprite->gameObject()->activeSelf() != shown)
        sprite->gameObject()->SetActive(shown);
}

}  // namespace

// The spelling "Standart" ends up in the sprite name "gunsight_standart", so it has to stay in
// step with the art.
constexpr auto EnumNameTable(Module_GunSightCV::States) {
    using enum Module_GunSightCV::States;
    return std::to_array<engine::EnumEntry<Module_GunSightCV::States>>(
        {{Standart, "Standart"}, {Zoomed, "Zoomed"}});
}

constexpr auto EnumNameTable(Module_GunSightGH::States) {
    using enum Module_GunSightGH::States;
    return std::to_array<engine::EnumEntry<Module_GunSightGH::States>>(
        {{Static, "Static"}, {Target, "Target"}});
}

// --- shared steps

engine::Vector3 Module_GunSightTank::ScreenPoint(engine::Vector3 world, const engine::Camera* camera) {
    // Callers may pass an empty camera; the main camera is then looked up on each call.
    if (!camera)
        camera = engine::Camera::main();
    const engine::Vector3 viewport = camera ? camera->WorldToViewportPoint(world) : engine::Vector3();
    // Viewport coordinates run from 0 to 1 across the screen, so (0.5, 0.25) on a 1920 by 1080
    // screen gives pixel (960, 270). Depth is replaced by 0 to keep the distance from the world
    // camera out of the GUI position.
    const engine::Vector3 screen(viewport.x * static_cast<float>(engine::Screen::width()),
                                 viewport.y * static_cast<float>(engine::Screen::height()), 0);
    // Without a GUI camera the result stays in pixels.
    const engine::ui::UICamera* gui = GameData::CurSceneGuiCamera();
    return gui ? gui->ScreenToWorldPoint(screen) : screen;
}

// Starts from where the sight is now, so repeated calls close in on the point: a gap of 100 units
// becomes 90, then 81.
void Module_GunSightTank::SmoothMove(engine::Transform& sight, engine::Vector3 point) {
    SmoothMove(sight, sight.position(), point);
}

void Module_GunSightTank::SmoothMove(engine::Transform& sight, engine::Vector3 from, engine::Vector3 point) {
    // Squared lengths are compared to spare a square root. A gap of exactly 200 units still
    // glides.
    if ((point - from).sqrMagnitude() > JUMP_DISTANCE_SQUARED)
        sight.SetPosition(point);
    else
        sight.SetPosition(engine::Vector3::Lerp(from, point, GLIDE));
}

void Module_GunSightTank::ScaleByDistance(engine::Transform& sight, float distance, float minScale,
                                          float maxScale) {
    // With the range 0.8 to 1, a distance of 20 gives 1.25, cut to 1 and drawn at scale 2; 28
    // gives about 0.89 and scale 1.79; 50 gives 0.5, raised to 0.8 and scale 1.6. A zero or
    // negative distance takes the largest size instead of dividing by it. std::clamp requires
    // minScale not to exceed maxScale.
    const float factor = std::clamp(distance > 0 ? 25 / distance : maxScale, minScale, maxScale);
    sight.SetLocalScale({2 * factor, 2 * factor, 1});
}

// The counterpart of ShowSprite for plain objects, equally tolerant of null, so callers can hand
// over a reference's get() unchecked.
void Module_GunSightTank::SetObjectActive(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

void Module_GunSightTank::Awake() {
    InterfaceModuleBase::Awake();
    // A virtual call: the variant's own handlers are registered here too, before the rest of its
    // Awake has run.
    Subscribe(true);
}

void Module_GunSightTank::OnDestroy() {
    // Handlers go first, so that no event reaches a module whose base is already torn down.
    Subscribe(false);
    InterfaceModuleBase::OnDestroy();
}

// Both branches must name the same events; a handler left out of the second would stay registered
// after the module is destroyed.
void Module_GunSightTank::Subscribe(bool on) {
    using Self = Module_GunSightTank;
    if (on) {
        // OnMainTankAppeared is virtual, so this registration also reaches a variant's override.
        Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BattleEnd, &Self::OnBattleEnd>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankKilled, &Self::OnTankKilled>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
        Dispatcher::Unsubscribe<EventId::BattleEnd, &Self::OnBattleEnd>(this);
        Dispatcher::Unsubscribe<EventId::TankKilled, &Self::OnTankKilled>(this);
    }
}

void Module_GunSightTank::Update() {
    VehicleController* mine = BattleController::MyVehicle();
    if (!mine)
        return;
    // During the tutorial the sight stays off until the player first fires the primary weapon. The
    // flag makes this happen once, so later shots don't switch the module back on after something
    // else has turned it off.
    if (!ProfileInfo::IsBattleTutorialCompleted() && !wasGunSightEnabledForTutorialLesson &&
        mine->PrimaryFireIsOn()) {
        wasGunSightEnabledForTutorialLesson = true;
        SetActive(true);
    }
    FrameStep(*mine);
}

// In the tutorial this does nothing, and Update takes over the switching on.
void Module_GunSightTank::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    if (ProfileInfo::IsBattleTutorialCompleted())
        SetActive(true);
}

void Module_GunSightTank::OnBattleEnd(EventInfo_I&) {
    SetActive(false);
}

// The hook is empty in the base; variants override it to take their sight off the screen.
void Module_GunSightTank::OnTankKilled(EventInfo_III& info) {
    if (IsMine(info.int1))
        OnMyTankKilled();
}

// --- CinderVale

void Module_GunSightCV::Awake() {
    Module_GunSightTank::Awake();
    SetState(States::Standart);
    // Hidden until the first ShowTargetGunSight call.
    ShowSprite(targetGunSight.get(), false);
}

void Module_GunSightCV::Subscribe(bool on) {
    Module_GunSightTank::Subscribe(on);
    if (on)
        Dispatcher::Subscribe<EventId::ZoomStateChanged, &Module_GunSightCV::OnZoomStateChanged>(
            this, EVENT_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::ZoomStateChanged, &Module_GunSightCV::OnZoomStateChanged>(this);
}

void Module_GunSightCV::SetState(States value) {
    // Stored even when there is no sprite, since ShowTargetGunSight reads it to choose the
    // scaling.
    state = value;
    engine::ui::Sprite* sight = targetGunSight.get();
    if (!sight)
        return;
    sight->SetSprite("gunsight_" + LowerName(state));
    // Zoomed uses a fixed scale, the one ScaleByDistance gives for a factor of 1. Going back to
    // Standart needs no reset here, as the next ShowTargetGunSight sizes the sight by distance
    // again.
    if (state == States::Zoomed)
        sight->transform()->SetLocalScale({2, 2, 1});
}

void Module_GunSightCV::ShowTargetGunSight(engine::Vector3 position, float distance) {
    engine::ui::Sprite* sight = targetGunSight.get();
    if (!sight)
        return;
    ShowSprite(sight, true);
    // Skipped while zoomed, or it would overwrite the fixed scale set by SetState.
    if (state == States::Standart)
        ScaleByDistance(*sight->transform(), distance, minGunsightScale, maxGunsightScale);
    // A sight that was hidden resumes from its last place: it glides if the new point is near and
    // jumps if it is far.
    SmoothMove(*sight->transform(), ScreenPoint(position));
}

void Module_GunSightCV::HideTargetGunSight() {
    ShowSprite(targetGunSight.get(), false);
}

void Module_GunSightCV::OnZoomStateChanged(EventInfo_B& info) {
    SetState(info.bool1 ? States::Zoomed : States::Standart);
}

// Calls InterfaceModuleBase directly because the shared tank base adds no fields of its own. The
// zoom state is left out; Awake sets it.
void Module_GunSightCV::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("targetGunSight", targetGunSight);
    f("minGunsightScale", minGunsightScale);
    f("maxGunsightScale", maxGunsightScale);
}

// --- NovaRidge

void Module_GunSightNR::ShowTargetGunSight(engine::Vector3 position, float distance) {
    engine::ui::Sprite* sight = targetGunSight.get();
    if (!sight)
        return;
    ShowSprite(sight, true);
    // There is no zoom state in this variant, so distance sets the size on every call.
    ScaleByDistance(*sight->transform(), distance, minGunsightScale, maxGunsightScale);
    SmoothMove(*sight->transform(), ScreenPoint(position));
}

void Module_GunSightNR::HideTargetGunSight() {
    ShowSprite(targetGunSight.get(), false);
}

void Module_GunSightNR::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("targetGunSight", targetGunSight);
    f("minGunsightScale", minGunsightScale);
    f("maxGunsightScale", maxGunsightScale);
}

// --- JollyGrove

void Module_GunSightJG::Awake() {
    Module_GunSightTank::Awake();
    // Looked up once and kept, so later calls use this camera even if another becomes the main
    // one.
    mainCamera = engine::Camera::main();
}

void Module_GunSightJG::ShowTargetGunSight(engine::Vector3 position, float distance) {
    engine::ui::Sprite* sight = gunsightWrapper.get();
    if (!sight)
        return;
    ShowSprite(sight, true);
    ScaleByDistance(*sight->transform(), distance, minGunsightScale, maxGunsightScale);
    // An empty reference passes null, and ScreenPoint then falls back to the current main camera.
    SmoothMove(*sight->transform(), ScreenPoint(position, mainCamera.get()));
}

void Module_GunSightJG::HideTargetGunSight() {
    ShowSprite(gunsightWrapper.get(), false);
}

// mainCamera is not visited, because Awake fills it from the scene.
void Module_GunSightJG::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("gunsightWrapper", gunsightWrapper);
    f("minGunsightScale", minGunsightScale);
    f("maxGunsightScale", maxGunsightScale);
}

// --- GrimHammer

void Module_GunSightGH::Awake() {
    Module_GunSightTank::Awake();
    // The braces sit mirrored about the centre, the left one at negative x, so its absolute x is
    // the resting distance for both. With the left brace at -40 and additiveX 15, initialPos is 40
    // and maxPos 55.
    if (const engine::ui::Sprite* left = leftBrace.get())
        initialPos = std::abs(left->transform()->localPosition().x);
    maxPos = initialPos + additiveX;
    curPos = initialPos;
    SetState(States::Static);
    // The lock frame appears only once OnTargetLockChanged finds a target.
    if (engine::ui::SlicedSprite* frame = targetLockGunsight.get())
        SetObjectActive(frame->gameObject(), false);
}

void Module_GunSightGH::Subscribe(bool on) {
    using Self = Module_GunSightGH;
    Module_GunSightTank::Subscribe(on);
    if (on) {
        Dispatcher::Subscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TargetLockChanged, &Self::OnTargetLockChanged>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this);
        Dispatcher::Unsubscribe<EventId::TargetLockChanged, &Self::OnTargetLockChanged>(this);
    }
}

// Static and Target each have their own brace and crosshair sprites, such as
// "gunsight_frame_target". Every part is optional and skipped when absent.
void Module_GunSightGH::SetState(States value) {
    state = value;
    const std::string name = LowerName(state);
    for (engine::ui::Sprite* brace : {leftBrace.get(), rightBrace.get()})
        if (brace)
            brace->SetSprite("gunsight_frame_" + name);
    if (engine::ui::Sprite* crosshair = sprCrosshair.get())
        crosshair->SetSprite("gunsight_crosshair_" + name);
}

// The distance is ignored, so this sight keeps its size at any range.
void Module_GunSightGH::ShowTargetGunSight(engine::Vector3 position, float /*distance*/) {
    engine::GameObject* sight = gunsightWrapper.get();
    if (!sight)
        return;
    SetObjectActive(sight, true);
    SmoothMove(*sight->transform(), ScreenPoint(position));
}

void Module_GunSightGH::HideTargetGunSight() {
    SetObjectActive(gunsightWrapper.get(), false);
}

void Module_GunSightGH::ShowStaticGunSight(engine::Vector3 position) {
    engine::GameObject* sight = gunsightWrapper.get();
    // The static and target sights share one wrapper. Refusing static calls while a target is
    // aimed stops the two from pulling it to different places.
    if (state != States::Static || !sight)
        return;
    SetObjectActive(sight, true);
    // Set directly, without the glide, so the sight stays on the given point.
    sight->transform()->SetPosition(ScreenPoint(position));
}

void Module_GunSightGH::FrameStep(VehicleController& mine) {
    // Progress runs up to 1 when the gun is loaded, and within the tolerance of 1 the braces are
    // left alone.
    const float progress = mine.WeaponReloadingProgress();
    if (!HelpTools::Approximately(progress, 1.0F, 0.0001F)) {
        // The ends are in reverse order: progress 0 puts the braces at maxPos and they close in as
        // it grows. With 40 and 55 as the limits, half a reload gives 47.5.
        curPos = engine::Mathf::Lerp(maxPos, initialPos, progress);
        if (engine::ui::Sprite* left = leftBrace.get()) {
            const engine::Vector3 local = left->transform()->localPosition();
            left->transform()->SetLocalPosition({-curPos, local.y, local.z});
            // The right brace borrows the left one's y and z, which keeps the pair level; with no
            // left brace neither moves.
            if (engine::ui::Sprite* right = rightBrace.get())
                right->transform()->SetLocalPosition({curPos, local.y, local.z});
        }
    }
    if (lockedTarget)
        PlaceLockFrame();
}

// Needs a set lockedTarget, which it dereferences unchecked; FrameStep tests it first.
void Module_GunSightGH::PlaceLockFrame() {
    const std::optional<engine::Bounds> bounds = lockedTarget->GetEntireAimBounds();
    engine::ui::SlicedSprite* frame = targetLockGunsight.get();
    // Without bounds the frame keeps its last place and size.
    if (!bounds || !frame)
        return;
    const engine::Vector3 c = bounds->center();
    const engine::Vector3 e = bounds->extents();
    // The vector is a member so that its memory is reused from frame to frame.
    targetBoundPoints.clear();
    // Projects all eight corners of the box. Its outline on the screen is spanned by corners, and
    // which ones are outermost changes with the view.
    for (const float sx : {-1.0F, 1.0F})
        for (const float sy : {-1.0F, 1.0F})
            for (const float sz : {-1.0F, 1.0F})
                targetBoundPoints.push_back(ScreenPoint(c + engine::Vector3(sx * e.x, sy * e.y, sz * e.z)));
    // Eight points were just added, so front() is valid. Starting from a real point rather than
    // zero keeps the origin from stretching the rectangle.
    engine::Vector2 low(targetBoundPoints.front().x, targetBoundPoints.front().y);
    engine::Vector2 high = low;
    for (const engine::Vector3& p : targetBoundPoints) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const engine::Vector3 scale = frame->transform()->localScale();
    // The frame's own scale is applied on top of its dimensions, so it is divided out: 120 units
    // at scale 2 need a width of 60. A zero scale yields 0, which the minimum size then replaces.
    const float width = scale.x != 0 ? (high.x - low.x) / scale.x : 0;
    const float height = scale.y != 0 ? (high.y - low.y) / scale.y : 0;
    frame->SetDimensions(
        {std::max(width, minTargetLockGunsightSize.x), std::max(height, minTargetLockGunsightSize.y)});
    if (engine::GameObject* wrapperObject = targetLockGunsightWrapper.get()) {
        const engine::Vector3 centre = ScreenPoint(c);
        // x and y follow the projected centre of the box, while z is taken from the frame because
        // ScreenPoint's depth means nothing for layering.
        wrapperObject->transform()->SetPosition({centre.x, centre.y, frame->transform()->position().z});
    }
}

void Module_GunSightGH::OnTargetAimed(EventInfo_IIB& info) {
    if (IsMine(info.int1))
        SetState(info.bool1 ? States::Target : States::Static);
}

void Module_GunSightGH::OnTargetLockChanged(EventInfo_IB& info) {
    // Cleared first, so an unlock, a missing registry or an unknown id all end with no target and
    // a hidden frame.
    lockedTarget = nullptr;
    if (info.bool1)
        if (BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles()) {
            const auto found = vehicles->find(info.int1);
            if (found != vehicles->end())
                lockedTarget = found->second;
        }
    if (engine::ui::SlicedSprite* frame = targetLockGunsight.get())
        SetObjectActive(frame->gameObject(), lockedTarget != nullptr);
}

// The brace distances are not visited; Awake derives them from the left brace and additiveX.
void Module_GunSightGH::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("gunsightWrapper", gunsightWrapper);
    f("leftBrace", leftBrace);
    f("rightBrace", rightBrace);
    f("sprCrosshair", sprCrosshair);
    f("additiveX", additiveX);
    f("targetLockGunsightWrapper", targetLockGunsightWrapper);
    f("targetLockGunsight", targetLockGunsight);
    f("minTargetLockGunsightSize", minTargetLockGunsightSize);
}

// --- Velmora

void Module_GunSightVM::Awake() {
    Module_GunSightTank::Awake();
    // The starting state is written directly, since SetState ignores a value equal to the current
    // one.
    state = States::Static;
}

void Module_GunSightVM::Subscribe(bool on) {
    using Self = Module_GunSightVM;
    Module_GunSightTank::Subscribe(on);
    if (on) {
        Dispatcher::Subscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankRespawned, &Self::OnTankRespawned>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(
            this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TargetAimed, &Self::OnTargetAimed>(this);
        Dispatcher::Unsubscribe<EventId::TankRespawned, &Self::OnTankRespawned>(this);
        Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &Self::OnStatTableChangeVisibility>(
            this);
    }
}

void Module_GunSightVM::SetState(States value) {
    if (value == state)
        return;
    const States previous = std::exchange(state, value);
    // Losing the target brings the wrapper back for the static sight. The opposite change needs
    // nothing, because ShowTargetGunSight activates the wrapper itself.
    if (previous == States::Target && state == States::Static)
        SetObjectActive(gunsightWrapper.get(), true);
}

void Module_GunSightVM::ShowTargetGunSight(engine::Vector3 position, float /*distance*/) {
    engine::GameObject* sight = gunsightWrapper.get();
    if (!sight)
        return;
    SetObjectActive(sight, true);
    SmoothMove(*sight->transform(), ScreenPoint(position));
}

// Only the static hide is overridden. HideTargetGunSight stays the base's empty one, so losing a
// target leaves the shared wrapper up to return to the gun's line.
void Module_GunSightVM::HideStaticGunSight() {
    SetObjectActive(gunsightWrapper.get(), false);
}

void Module_GunSightVM::LateUpdate() {
    VehicleController* mine = BattleController::MyVehicle();
    engine::GameObject* sight = gunsightWrapper.get();
    // In the Target state the wrapper belongs to ShowTargetGunSight, so this step keeps off it.
    if (!mine || !mine->IsMain() || !sight || state != States::Static)
        return;
    const engine::Transform* turret = mine->Turret();
    if (!turret)
        return;
    const engine::Vector3 point = ScreenPoint(turret->position() + turret->forward() * GUN_LINE_DISTANCE);
    // Reading the flag also clears it, so the jump happens once. The early returns above leave it
    // set until a turret is there to aim from.
    if (std::exchange(instantlySetPosition, false)) {
        sight->transform()->SetPosition(point);
        return;
    }
    // The share is scaled by frame time: speed 5 and a 0.02 s frame cover a tenth of the gap.
    sight->transform()->SetPosition(engine::Vector3::Lerp(sight->transform()->position(), point,
                                                          staticSpeed * engine::Time::smoothDeltaTime()));
}

void Module_GunSightVM::OnMainTankAppeared(EventInfo_SimpleEvent& info) {
    // The base may leave the module off during the tutorial; the wrapper is prepared either way.
    Module_GunSightTank::OnMainTankAppeared(info);
    SetObjectActive(gunsightWrapper.get(), true);
    // The new vehicle may point elsewhere, so the sight jumps to its line instead of sweeping
    // across the screen.
    instantlySetPosition = true;
}

void Module_GunSightVM::OnMyTankKilled() {
    SetObjectActive(gunsightWrapper.get(), false);
}

void Module_GunSightVM::OnTargetAimed(EventInfo_IIB& info) {
    if (IsMine(info.int1))
        SetState(info.bool1 ? States::Target : States::Static);
}

void Module_GunSightVM::OnTankRespawned(EventInfo_I& info) {
    if (!IsMine(info.int1))
        return;
    SetState(States::Static);
    // Needed besides SetState, which returns early if the state was already Static and would leave
    // the wrapper hidden since the player's death.
    SetObjectActive(gunsightWrapper.get(), true);
    instantlySetPosition = true;
}

// The sight makes room for the statistics table: shown table, hidden module.
void Module_GunSightVM::OnStatTableChangeVisibility(EventInfo_B& info) {
    SetActive(!info.bool1);
}

void Module_GunSightVM::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("gunsightWrapper", gunsightWrapper);
    f("staticSpeed", staticSpeed);
}
