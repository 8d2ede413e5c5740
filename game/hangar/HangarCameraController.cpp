/*
 * Orbits a camera around the vehicle in the hangar and flies it to a look point for the module in
 * view. This object's transform is a wrapper that carries position and rotation, while the
 * camera's local z is its depth, negative when it stands behind the wrapper. Events and page
 * changes choose a state, for which SetState works out the speeds once; LateUpdate then steps that
 * state, reads the touches and applies the spin. Look points are searched when a vehicle's camera
 * parameters load. The home pose must be saved before an approach, since the return flight ends
 * there.
 */
#include "game/hangar/HangarCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Screen.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ModuleData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarVehicleCamParams.h"
#include "game/hangar/ModuleShop.h"
#include "game/hangar/RightPanel.h"
#include "game/hangar/VehicleShop.h"
#include "game/hangar/VehicleStorage.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(HangarCameraController, "HangarCameraController");

namespace {

// Awake takes the slot and OnDestroy releases it; Instance() reads it.
constexpr core::InstanceSlot<HangarCameraController> instance{};

constexpr int EVENT_PRIORITY = 3;
constexpr const char* CLASS_NAME = "HangarCameraController";

bool Naval() {
    return GameData::IsGame(Game::DeepReign);
}

bool FlyingTitle() {
    return GameData::IsGame(Game::RotorQuarrel) || GameData::IsGame(Game::CloudDuelist) ||
           GameData::IsGame(Game::HoverLance) || GameData::IsGame(Game::SkyLancer);
}

// The first child of a vehicle place: the model loaded into it.
engine::Transform* ModelOf(const engine::Transform* place) {
    // The count is checked first, so a place with no model yet gives null, as a null place does.
    return place && place->childCount() > 0 ? place->GetChild(0) : nullptr;
}

// The camera parameters of the vehicle the shop shows; null when none.
HangarVehicleCamParams* ParamsInView() {
    const HangarVehicle* vehicle = VehicleShop::HangarVehicleInView();
    return vehicle ? vehicle->CamParams() : nullptr;
}

// Goes by the installed vehicle, not the one in view, which can differ while the shop is open.
// Null when nothing is installed or the object has no HangarVehicle.
HangarVehicleCamParams* InstalledParams() {
    engine::GameObject* installed = ProfileInfo::InstalledHangarVehicle();
    const HangarVehicle* vehicle = installed ? installed->GetComponent<HangarVehicle>() : nullptr;
    return vehicle ? vehicle->CamParams() : nullptr;
}

// The bounds may come in either order: Within(500, 900, 100) holds. The touch check needs this,
// because touchableArea starts at its top edge and its height can be negative.
bool Within(float value, float a, float b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// The sign follows the input: 570 gives 210, while -150 stays -150.
float Mod360(float degrees) {
    return std::fmod(degrees, 360.0F);
}

}  // namespace

// Looks for the point named after the module type, first in the model of the vehicle in view and
// then in the installed vehicle's model. With neither, both pointers stay unset, so users ask
// Found() before reading them.
CamLookTransform::CamLookTransform(ModuleType type) {
    const std::string path = std::string(CAM_LOOK_POINTS_PATH) + "/" + std::string(engine::EnumName(type));
    engine::Transform* found = nullptr;
    if (const HangarVehicle* inView = VehicleShop::HangarVehicleInView())
        if (engine::Transform* model = ModelOf(inView->transform()))
            found = model->Find(path);
    // Also reached when the vehicle in view has no model loaded yet.
    if (!found)
        if (engine::GameObject* installed = ProfileInfo::InstalledHangarVehicle())
            if (engine::Transform* model = ModelOf(installed->transform()))
                found = model->Find(path);
    if (found) {
        lookTransform = found;
        pivot = found->Find("pivot");
    } else if (!GameData::IsGame(Game::CinderVale)) {
        engine::Debug::LogError("lookTransform == null");
    }
}

HangarCameraController* HangarCameraController::Instance() {
    return instance;
}

// Each member is offered to the visitor under a text key. The key is separate from the C++ name,
// so renaming a member does not rename its key.
void HangarCameraController::Fields(engine::FieldVisitor& f) {
    f("cam", cam);
    f("logEnabled", logEnabled);
    f("minXAngle", minXAngle);
    f("maxXAngle", maxXAngle);
    f("zoomSpeedPC", zoomSpeedPC);
    f("minCameraZoomZ", minCameraZoomZ);
    f("maxCameraZoomZ", maxCameraZoomZ);
    f("defaultRotationSpeedX", defaultRotationSpeedX);
    f("defaultRotationSpeedY", defaultRotationSpeedY);
    f("autoMaxZoom", autoMaxZoom);
    f("maxDegreesDelta", maxDegreesDelta);
    f("maxDistanceDelta", maxDistanceDelta);
    f("minCamApproachTime", minCamApproachTime);
    f("maxCamApproachTime", maxCamApproachTime);
    f("fromToOrbitApproachTime", fromToOrbitApproachTime);
    f("camMoveToMaxZoomSpeed", camMoveToMaxZoomSpeed);
    f("camMoveToMaxZoomDelay", camMoveToMaxZoomDelay);
    f("cachedTopGuiPanelRenderer", cachedTopGuiPanelRenderer);
    f("cachedBottomPanelsRenderers", cachedBottomPanelsRenderers);
    f("maxYPositionRQLPrem", maxYPositionRQLPrem);
    f("defaultCameraZoomZRQL", defaultCameraZoomZRQL);
    f("approximationTolerance", approximationTolerance);
    f("retioHorizontalAxesEllipse", retioHorizontalAxesEllipse);
    f("retioVerticalAxesEllipse", retioVerticalAxesEllipse);
    f("fixedVerticalAxesEllipse", fixedVerticalAxesEllipse);
}

void HangarCameraController::Awake() {
    instance.Take(this);
    // Gives each module type a default entry, so a lookup by type succeeds before a vehicle has
    // loaded. FindCamLookPoints replaces these entries later.
    for (ModuleType type :
         {ModuleType::Cannon, ModuleType::Armor, ModuleType::Tracks, ModuleType::Engine, ModuleType::Reloader})
        camLookTransforms[type] = CamLookTransform();
    Subscribe(true);
    if (engine::Camera* camera = cam.get())
        camera->transform()->LookAt(transform()->position());
}

void HangarCameraController::Start() {
    if (engine::Camera* camera = cam.get(); camera && Naval()) {
        // Keeps the depth but puts the camera on the wrapper's own axis, so that turning the
        // wrapper swings it around the centre.
        camera->transform()->SetLocalPosition({0, 0, CamZ()});
        camera->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
    // Cached early when the panel is already there; otherwise ChangeTouchableArea fills the
    // reference later.
    if (const RightPanelController* panel = RightPanelController::Instance())
        if (const engine::ui::ScrollArea* area = panel->scrollableArea.get())
            cachedRightGuiPanelRenderer = area->gameObject()->GetComponent<engine::ui::Widget>();
    // The starting pose is taken before a title's own yaw is applied below. RotateCamera restores
    // this roll, and MoveHome and StepReturning bring the wrapper back to this position.
    camEulerAngles = transform()->eulerAngles();
    initialCamEulerAnglesZ = camEulerAngles.z;
    initialPosition = transform()->position();
    if (Naval()) {
        camEulerAngles.y = DEFAULT_EULER_ANGLE_DR;
    } else if (FlyingTitle()) {
        SetCamZ(defaultCameraZoomZRQL);
        camEulerAngles.y = -150;
        transform()->SetEulerAngles(camEulerAngles);
    }
    ChangeTouchableArea();
    engine::Debug::Log("[HangarCamera] The camera orbits the ship on the podium.");
}

// The delegates hold this object's address, so they have to go before it does. The selected
// vehicle may already be gone, in which case there is nothing to take back.
void HangarCameraController::OnDestroy() {
    Subscribe(false);
    if (HangarVehicle* vehicle = subscribedVehicle.get())
        vehicle->CamParamsLoaded.Remove(engine::MakeDelegate(this, &HangarCameraController::OnCamParamsLoaded));
    instance.Release(this);
}

// The two branches mirror each other: a handler added in the first needs its removal in the
// second, or it would be called on a destroyed controller.
void HangarCameraController::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::TouchableAreaChanged, &HangarCameraController::OnTouchableAreaEvent>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::ResolutionChanged, &HangarCameraController::OnTouchableAreaEvent>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::VipStatusUpdated, &HangarCameraController::OnVipStatusUpdated>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::AfterHangarInit, &HangarCameraController::OnZoomRangeEvent>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::ModuleSelected, &HangarCameraController::OnModuleSelectedEvent>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::VehicleSelected, &HangarCameraController::OnVehicleSelectedEvent>(
            this, EVENT_PRIORITY);
        RightPanelController::VisibleToggled().Add(
            engine::MakeDelegate(this, &HangarCameraController::OnRightPanelToggled));
        // Under CinderVale page changes are not listened to, so the armory flights and the zoom on
        // leaving the shop, both started in OnPageChange, do not come from there.
        if (!GameData::IsGame(Game::CinderVale))
            GUIPager::OnPageChange().Add(engine::MakeDelegate(this, &HangarCameraController::OnPageChange));
    } else {
        Dispatcher::Unsubscribe<EventId::TouchableAreaChanged, &HangarCameraController::OnTouchableAreaEvent>(this);
        Dispatcher::Unsubscribe<EventId::ResolutionChanged, &HangarCameraController::OnTouchableAreaEvent>(this);
        Dispatcher::Unsubscribe<EventId::VipStatusUpdated, &HangarCameraController::OnVipStatusUpdated>(this);
        Dispatcher::Unsubscribe<EventId::AfterHangarInit, &HangarCameraController::OnZoomRangeEvent>(this);
        Dispatcher::Unsubscribe<EventId::ModuleSelected, &HangarCameraController::OnModuleSelectedEvent>(this);
        Dispatcher::Unsubscribe<EventId::VehicleSelected, &HangarCameraController::OnVehicleSelectedEvent>(this);
        RightPanelController::VisibleToggled().Remove(
            engine::MakeDelegate(this, &HangarCameraController::OnRightPanelToggled));
        GUIPager::OnPageChange().Remove(engine::MakeDelegate(this, &HangarCameraController::OnPageChange));
    }
}

void HangarCameraController::OnTouchableAreaEvent(EventInfo_SimpleEvent&) {
    ChangeTouchableArea();
}

void HangarCameraController::OnZoomRangeEvent(EventInfo_SimpleEvent&) {
    SetCameraZoomRange();
}

void HangarCameraController::OnVipStatusUpdated(EventInfo_B&) {
    SetCameraZoomRange();
}

// The event's payload is not read; OnModuleSelected asks the module shop what is in view.
void HangarCameraController::OnModuleSelectedEvent(EventInfo_I&) {
    OnModuleSelected();
}

void HangarCameraController::OnRightPanelToggled() {
    ChangeTouchableArea();
}

// Depth relative to the wrapper. Without a camera it reads as 0, and SetCamZ then does nothing.
float HangarCameraController::CamZ() const {
    const engine::Camera* camera = cam.get();
    return camera ? camera->transform()->localPosition().z : 0;
}

void HangarCameraController::SetCamZ(float z) {
    if (engine::Camera* camera = cam.get()) {
        engine::Vector3 p = camera->transform()->localPosition();
        p.z = z;
        camera->transform()->SetLocalPosition(p);
    }
}

// Turns pixels into a physical length, so a swipe of the same size acts alike on coarse and fine
// screens: 160 pixels at 320 dpi are half an inch. A dpi that is zero, negative, infinite or not a
// number is replaced by FALLBACK_DPI.
float HangarCameraController::Inches(float pixels) {
    const float dpi = engine::Screen::dpi();
    return pixels / (dpi > 0 && std::isfinite(dpi) ? dpi : FALLBACK_DPI);
}

// Distance from the centre of an ellipse to its edge in the given direction. With a = 10 and b = 5
// it is 10 at 0 degrees, about 6.32 at 45 and 5 at 90. Two zero axes give 0 instead of a division
// by zero.
float HangarCameraController::RadiusEllipse(float a, float b, float degrees) {
    const float theta = degrees * engine::Mathf::Deg2Rad;
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    const float denominator = std::sqrt(a * a * s * s + b * b * c * c);
    return denominator > 0 ? a * b / denominator : 0;
}

// Governs touch input, while CanRotateCam governs the spin itself, so a page can let the camera
// turn by itself without letting the player steer it. With no active page both answer false.
bool HangarCameraController::CanControlCam() {
    const GUIPager::Page* page = GUIPager::ActivePage();
    return page && page->AllowCamRotationControl();
}

bool HangarCameraController::CanRotateCam() {
    const GUIPager::Page* page = GUIPager::ActivePage();
    return page && page->AllowCamRotation();
}

// Restored here means standing at the near end of the zoom range, maxCameraZoomZ.
bool HangarCameraController::IsCamZoomRestored() const {
    return engine::Mathf::Approximately(CamZ(), maxCameraZoomZ);
}

bool HangarCameraController::IsCamWrapperPosRestored() const {
    return engine::Vector3::Distance(transform()->position(), initialPosition) < 0.05F;
}

// Stops the spin for the moment only: LateUpdate eases both speeds back to their defaults, so a
// resting finger has to call this again each frame.
void HangarCameraController::FreezeMotion() {
    rotationSpeedX = 0;
    rotationSpeedY = 0;
}

void HangarCameraController::SetRotationSpeedX(float deltaY) {
    rotationSpeedX = -deltaY;
}

// The self-orbit takes over the direction of the swipe: with a default of 5, a swipe speed of -30
// makes the default -5, and the camera drifts on that way once the swipe dies down. Naval() keeps
// the default positive whatever the swipe.
void HangarCameraController::SetRotationSpeedY(float deltaX) {
    rotationSpeedY = deltaX;
    if (Naval())
        defaultRotationSpeedY = std::fabs(defaultRotationSpeedY);
    else
        defaultRotationSpeedY = rotationSpeedY < 0 ? -std::fabs(defaultRotationSpeedY) : std::fabs(defaultRotationSpeedY);
}

// Null when there is no shop, no module in view or no entry for its type. An entry that is
// returned may still hold no look point, so callers that use its transforms check Found() too.
const CamLookTransform* HangarCameraController::CurrentCamLookTransform() const {
    const ModuleShop* shop = ModuleShop::Instance();
    const ModuleData* module = shop ? shop->ModuleInViewData() : nullptr;
    if (!module)
        return nullptr;
    const auto found = camLookTransforms.find(module->type);
    return found == camLookTransforms.end() ? nullptr : &found->second;
}

// The order matters: the state moves the wrapper first, then the touches set the speeds, and the
// rotation uses those speeds in the same frame.
void HangarCameraController::LateUpdate() {
    StepState();
    ManualCameraControl();
    if (CanRotateCam()) {
        // The frame time serves as the blend factor, so a frame longer than a second ends on the
        // default speed instead of passing it. At 0.02 seconds a speed of 100 with a default of 5
        // drops to 98.1.
        const float t = std::clamp(engine::Time::deltaTime(), 0.0F, 1.0F);
        rotationSpeedX = engine::Mathf::Lerp(rotationSpeedX, defaultRotationSpeedX, t);
        rotationSpeedY = engine::Mathf::Lerp(rotationSpeedY, defaultRotationSpeedY, t);
        RotateCamera();
    }
    // While the camera is above the height limit, a positive zoomSpeedPC gives a negative speed
    // here, which draws it in towards maxCameraZoomZ.
    if (GameData::IsGame(Game::CloudDuelist) && ProfileInfo::IsPlayerVIP())
        if (const engine::Camera* camera = cam.get(); camera && camera->transform()->position().y > maxYPositionRQLPrem)
            Zoom(-zoomSpeedPC * 0.05F);
}

// Starts from the transform's present angles, not the stored ones, because the state steps turn
// the wrapper too. Speeds are in degrees per second.
void HangarCameraController::RotateCamera() {
    const float dt = engine::Time::deltaTime();
    camEulerAngles = transform()->eulerAngles();
    camEulerAngles.y += rotationSpeedY * dt;
    camEulerAngles.x += rotationSpeedX * dt;
    // DeltaAngle gives the signed shortest turn, which copes with angles that wrap. With minXAngle
    // at -5, a pitch read as 350 means -10; the difference is -5, so the pitch is set to -5. A
    // plain comparison would take 350 for far too high. OrbitLynx has no such limits.
    if (!GameData::IsGame(Game::OrbitLynx)) {
        if (engine::Mathf::DeltaAngle(static_cast<float>(minXAngle), camEulerAngles.x) < 0)
            camEulerAngles.x = static_cast<float>(minXAngle);
        else if (engine::Mathf::DeltaAngle(static_cast<float>(maxXAngle), camEulerAngles.x) > 0)
            camEulerAngles.x = static_cast<float>(maxXAngle);
    }
    // The camera rides on an ellipsoid, so its depth follows from yaw and pitch.
    // minDistanceToVehicle is a negative depth, hence the sign change; 100 serves when no
    // vehicle's parameters are at hand.
    if (Naval()) {
        float front = 100;
        if (const HangarVehicleCamParams* params = ParamsInView())
            front = -params->minDistanceToVehicle;
        const float side = front * retioHorizontalAxesEllipse;
        // A vertical axis other than zero is taken as it stands; zero means a share of the front
        // axis.
        const float vertical = fixedVerticalAxesEllipse != 0 ? fixedVerticalAxesEllipse : front * retioVerticalAxesEllipse;
        // The inner call finds the horizontal radius for the yaw, the outer one bends it towards
        // the vertical axis by the pitch. With front 100 and side 50, yaw 90 and pitch 0 give 50,
        // so with camInitialZ at 0 the local z becomes -50.
        const float r = RadiusEllipse(RadiusEllipse(front, side, camEulerAngles.y), vertical, camEulerAngles.x);
        if (engine::Camera* camera = cam.get()) {
            engine::Vector3 local = camera->transform()->localPosition();
            local.z = -(r + camInitialZ);
            camera->transform()->SetLocalPosition(local);
            camEulerAngles.z = initialCamEulerAnglesZ;
            // The wrapper must be turned before the collision check, which reads the camera's
            // world position.
            transform()->SetEulerAngles(camEulerAngles);
            CheckCollision(local);
            return;
        }
    }
    camEulerAngles.z = initialCamEulerAnglesZ;
    transform()->SetEulerAngles(camEulerAngles);
}

// Casts a ray from the vehicle to the camera and, when something stands between them, moves the
// camera forward to it. A hit on the vehicle itself or on the hangar's own objects changes
// nothing.
void HangarCameraController::CheckCollision(engine::Vector3 localPosition) {
    engine::Camera* camera = cam.get();
    const HangarVehicle* vehicle = VehicleShop::HangarVehicleInView();
    if (!camera || !vehicle)
        return;
    const engine::Vector3 from = vehicle->transform()->position();
    const engine::Vector3 to = camera->transform()->position();
    const float distance = engine::Vector3::Distance(from, to);
    // The direction below is divided by this distance, so a camera exactly at the vehicle has to
    // stop here.
    if (distance <= 0)
        return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, (to - from) / distance, hit, distance) || !hit.collider)
        return;
    const engine::Transform* hitTransform = hit.collider->transform();
    const HangarController* hangar = HangarController::Instance();
    if (hitTransform->IsChildOf(vehicle->transform()) || (hangar && hitTransform->IsChildOf(hangar->transform())))
        return;
    // The gap between obstacle and camera is added to the depth: at local z -50 with the hit 8
    // units in front of the camera, the new z is -42.
    const float d = engine::Vector3::Distance(to, hit.point);
    camera->transform()->SetLocalPosition({localPosition.x, localPosition.y, localPosition.z + d});
    camera->transform()->LookAt(vehicle->transform());
}

void HangarCameraController::ManualCameraControl() {
    if (!CanControlCam() || (leaderboardScrolling && leaderboardScrolling())) {
        // Forgetting the fingers means that one still held when control returns starts with a
        // delta of zero, not with a jump over the way it went meanwhile.
        lastTouches.clear();
        return;
    }
    std::map<int, engine::Vector2> previous;
    // The swap keeps last frame's positions for the deltas and leaves lastTouches empty, so lifted
    // fingers drop out when it is refilled.
    previous.swap(lastTouches);
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    for (const engine::Touch& touch : touches)
        lastTouches[touch.fingerId] = touch.position;
    if (touches.size() == 1) {
        const engine::Touch& touch = touches[0];
        const engine::Rect& area = touchableArea;
        // The position is already recorded by now, so a finger that slides into the area continues
        // from its last place.
        if (!Within(touch.position.x, area.x, area.x + area.width) ||
            !Within(touch.position.y, area.y, area.y + area.height))
            return;
        if (touch.phase == engine::TouchPhase::Stationary) {
            FreezeMotion();
        } else if (touch.phase == engine::TouchPhase::Moved) {
            const auto before = previous.find(touch.fingerId);
            // A finger without a remembered position yields no movement in its first frame.
            const engine::Vector2 delta =
                before == previous.end() ? engine::Vector2{} : touch.position - before->second;
            // Half an inch in one frame gives 350 degrees per second. The vertical sign is turned,
            // so dragging up lowers the pitch angle.
            rotationSpeedX = -(Inches(delta.y) * 700);
            SetRotationSpeedY(Inches(delta.x) * 700);
        }
    } else if (touches.size() == 2) {
        const float d = Inches(engine::Vector2::Distance(touches[0].position, touches[1].position));
        // Resting fingers set the reference distance, so the first movement is compared with where
        // they rested.
        if (touches[0].phase != engine::TouchPhase::Moved && touches[1].phase != engine::TouchPhase::Moved) {
            lastDistanceBetweenFingers = d;
            return;
        }
        // Spreading the fingers gives a negative speed, which zooms in. The rate grows with the
        // distance between them, not with its change: two inches apart means 14 units per second.
        // An unchanged distance counts as closing.
        Zoom(d > lastDistanceBetweenFingers ? d * -7 : d * 7);
        lastDistanceBetweenFingers = d;
    }
}

// The sign chooses the end of the range and the size gives the rate: positive goes back to
// minCameraZoomZ, negative in to maxCameraZoomZ. In a range from -10 to -4.2, a speed of -14 over
// 0.02 seconds moves -10 to -9.72. An empty or reversed range leaves the depth alone.
void HangarCameraController::Zoom(float speed) {
    if (maxCameraZoomZ <= minCameraZoomZ)
        return;
    const float target = speed > 0 ? minCameraZoomZ : maxCameraZoomZ;
    SetCamZ(engine::Mathf::MoveTowards(CamZ(), target, std::fabs(speed) * engine::Time::deltaTime()));
}

// Works out, in screen pixels, the part of the screen that the panels leave free for turning the
// camera. It has to run again whenever the panels or the resolution change. Without a GUI camera
// the last area stays in force.
void HangarCameraController::ChangeTouchableArea() {
    const HangarController* hangar = HangarController::Instance();
    const engine::ui::UICamera* gui = hangar ? hangar->GuiCamera() : nullptr;
    if (!gui)
        return;
    const auto screen = [gui](engine::Vector3 world) { return gui->WorldToScreenPoint(world); };
    const float left = 0;
    float right = static_cast<float>(engine::Screen::width());
    const RightPanel* rightPanel = RightPanel::Instance();
    const RightPanelController* rightController = RightPanelController::Instance();
    // A shown right panel ends the area at its left edge. If its widget cannot be had, the full
    // screen width set above stands.
    if (rightPanel && rightPanel->gameObject()->activeInHierarchy() && rightController && rightController->IsShown()) {
        if (!cachedRightGuiPanelRenderer)
            if (const engine::ui::ScrollArea* area = rightController->scrollableArea.get())
                cachedRightGuiPanelRenderer = area->gameObject()->GetComponent<engine::ui::Widget>();
        if (const engine::ui::Widget* widget = cachedRightGuiPanelRenderer.get())
            right = screen(widget->WorldBounds().min()).x;
    } else {
        const engine::Rect extents = gui->ScreenExtents();
        right = screen({extents.x + extents.width, extents.y + extents.height, 0}).x;
    }
    float bottom = 0;
    for (const engine::Ref<engine::ui::Widget>& panel : cachedBottomPanelsRenderers) {
        const engine::ui::Widget* widget = panel.get();
        if (!widget || !widget->gameObject()->activeInHierarchy())
            continue;
        // A panel whose upper edge lies below this height is passed over and does not set the
        // bottom edge.
        if (widget->WorldBounds().max().y >= -10000)
            bottom = screen(widget->WorldBounds().max()).y;
    }
    float top = 0;
    if (const engine::ui::Widget* widget = cachedTopGuiPanelRenderer.get())
        top = screen(widget->WorldBounds().min()).y;
    touchableArea = engine::Rect::MinMaxRect(left, top, right, bottom);
}

// Any other title or player keeps the range it has.
void HangarCameraController::SetCameraZoomRange() {
    if (GameData::IsGame(Game::CinderVale) && ProfileInfo::IsPlayerVIP()) {
        minCameraZoomZ = -10;
        maxCameraZoomZ = -4.2F;
    }
}

// Works out the speeds of a flight before the state changes, so the first step already has them. A
// request for the current state changes nothing, except that Approaching refreshes its figures
// first.
void HangarCameraController::SetState(States value) {
    if (value == States::Approaching) {
        // CloudDuelist puts a preparation before the flight. When StepPrepForApproaching asks for
        // Approaching again, the state is PrepForApproaching, so that second request goes through.
        if (GameData::IsGame(Game::CloudDuelist) && state != States::PrepForApproaching &&
            state != States::Approaching) {
            value = States::PrepForApproaching;
        } else {
            // Runs even when the camera is already approaching, so choosing another module in
            // mid-flight gives speeds that fit the new target.
            if (const CamLookTransform* look = CurrentCamLookTransform(); look && look->Found())
                EnterApproach(*look);
        }
    }
    if (value == state)
        return;
    if (value == States::ReturningBackToOrbiting)
        EnterReturn();
    else if (value == States::PrepForApproaching)
        if (const CamLookTransform* look = CurrentCamLookTransform(); look && look->Found())
            EnterPrepare(*look);
    const States previous = state;
    state = value;
    if (logEnabled)
        engine::Debug::LogError("State: " + std::string(engine::EnumName(value)));
    // Called after the change, because LogFlight reads the new state and needs the old one just to
    // tell the end of a return from the end of a zoom.
    LogFlight(previous);
}

void HangarCameraController::LogFlight(States previous) const {
    const ModuleShop* shop = ModuleShop::Instance();
    const ModuleData* module = shop ? shop->ModuleInViewData() : nullptr;
    const std::string name = module ? std::string(engine::EnumName(module->type)) : std::string("the module");
    if (state == States::Approaching)
        engine::Debug::Log("[HangarCamera] The camera flies to the look point of " + name + ".");
    else if (state == States::Still)
        engine::Debug::Log("[HangarCamera] The camera looks at " + name + ".");
    else if (state == States::ReturningBackToOrbiting)
        engine::Debug::Log("[HangarCamera] The camera flies back to its orbit.");
    else if (state == States::Orbiting && previous == States::ReturningBackToOrbiting)
        engine::Debug::Log("[HangarCamera] The camera orbits the ship again.");
}

// Chooses one duration for the whole flight and derives the speeds from it, so that way, turn and
// depth finish together. The caller must have checked Found(), as both transforms are used here.
void HangarCameraController::EnterApproach(const CamLookTransform& look) {
    wrapperApproachDeltaAngle = engine::Quaternion::Angle(transform()->rotation(), look.lookTransform->rotation());
    wrapperApproachDistance = engine::Vector3::Distance(transform()->position(), look.pivot->position());
    // The slower part decides. A way of 6 at 3 per second needs 2 seconds and a turn of 90 at 30
    // per second needs 3; with limits of 1 and 4 the flight lasts 3 seconds, at 2 units and 30
    // degrees per second.
    timeToApproach = std::clamp(std::max(wrapperApproachDistance / maxDistanceDelta, wrapperApproachDeltaAngle / maxDegreesDelta),
                                minCamApproachTime, maxCamApproachTime);
    wrapperMaxDistDelta = wrapperApproachDistance / timeToApproach;
    curDegreesDelta = wrapperApproachDeltaAngle / timeToApproach;
    // The depth aimed at is the pivot's local z with its sign turned, so the sum is the gap:
    // camera at -10 and pivot at 4 leave 6.
    camMaxDistDeltaZ = std::fabs(CamZ() + look.pivot->localPosition().z) / timeToApproach;
    if (logEnabled)
        engine::Debug::LogError(std::string(CLASS_NAME) + ".OnSwitchToModuleApproachingState: " + look.lookTransform->Path());
}

// Spreads the way home and the change of depth over fromToOrbitApproachTime. The tilt gets half
// that time, so the camera is level before it arrives.
void HangarCameraController::EnterReturn() {
    wrapperMaxDistDelta = engine::Vector3::Distance(transform()->position(), initialPosition) / fromToOrbitApproachTime;
    camMaxDistDeltaZ = std::fabs(camInitialZ + CamZ()) / fromToOrbitApproachTime;
    camToDefaultUpDeltaAngles =
        engine::Vector3::Angle(engine::Vector3::up(), transform()->up()) / (fromToOrbitApproachTime * 0.5F);
    if (logEnabled) {
        engine::Debug::LogError(std::string(CLASS_NAME) + ".OnSwitchToMoveBackState()");
        const engine::Vector3 e = transform()->eulerAngles();
        engine::Debug::LogError(core::Format("transform.rotation: ({0:F1}, {1:F1}, {2:F1})", e.x, e.y, e.z));
    }
}

// The turning rate comes from the pivot's heading with its slope taken out. These speeds serve the
// preparation alone; EnterApproach replaces them when the real flight begins.
void HangarCameraController::EnterPrepare(const CamLookTransform& look) {
    engine::Vector3 forward = look.pivot->forward();
    forward.y = 0;
    const engine::Quaternion flat = engine::Quaternion::LookRotation(forward, engine::Vector3::up());
    curDegreesDelta = engine::Quaternion::Angle(transform()->rotation(), flat) / PREPARE_ROTATION_DURATION;
    camMaxDistDeltaZ = 12;
    if (logEnabled)
        engine::Debug::LogError(std::string(CLASS_NAME) + ".OnSwitchToPrepForApproachingState: " + look.lookTransform->Path());
}

// Orbiting and Still need no step of their own; any spin then comes from LateUpdate.
void HangarCameraController::StepState() {
    switch (state) {
        case States::PrepForApproaching:
            StepPrepForApproaching();
            break;
        case States::Approaching:
            StepApproaching();
            break;
        case States::ZoomingOut:
            StepZoomingOut();
            break;
        case States::ReturningBackToOrbiting:
            StepReturning();
            break;
        default:
            break;
    }
}

void HangarCameraController::StepPrepForApproaching() {
    const CamLookTransform* look = CurrentCamLookTransform();
    if (!look || !look->Found())
        return;
    const float dt = engine::Time::deltaTime();
    SetCamZ(engine::Mathf::MoveTowards(CamZ(), -PREPARE_ROTATION_ZOOM, camMaxDistDeltaZ * dt));
    // The target depth is negative, so adding the positive constant gives the remaining gap.
    const bool depth = std::fabs(CamZ() + PREPARE_ROTATION_ZOOM) <= approximationTolerance;
    const engine::Quaternion target = look->pivot->rotation();
    transform()->SetRotation(engine::Quaternion::RotateTowards(transform()->rotation(), target, curDegreesDelta * dt));
    const bool turned = engine::Quaternion::Angle(transform()->rotation(), target) < approximationTolerance;
    // Waits for both depth and turn, as either may finish first.
    if (depth && turned)
        SetState(States::Approaching);
}

void HangarCameraController::StepApproaching() {
    // A look point missing from the model shown now ends the flight where it is.
    const CamLookTransform* look = CurrentCamLookTransform();
    if (!look || !look->Found())
        return;
    const float yaw = Mod360(camEulerAngles.y);
    // A yaw between 180 and 360 is first turned out of that half by the nearer side: below 270
    // towards 180, otherwise towards 360. With a default speed of 5 and a yaw of 200, the speed is
    // -250, or 5 degrees back in a frame of 0.02 seconds.
    if (yaw > 180 && yaw < 360) {
        state = States::Orbiting;
        rotationSpeedY = std::fabs(defaultRotationSpeedY) * 50 * (yaw < 270 ? -1.0F : 1.0F);
        RotateCamera();
        // The fast speed was meant for that single turn; left in place, LateUpdate would carry it
        // on.
        rotationSpeedY = defaultRotationSpeedY;
        // Approaching again, with the figures of the new pose; the flight goes on, so nothing is told.
        EnterApproach(*look);
        // Set directly because SetState, asked from Orbiting, would send CloudDuelist back into
        // its preparation.
        state = States::Approaching;
        return;
    }
    const float dt = engine::Time::deltaTime();
    const engine::Quaternion targetRotation = look->lookTransform->rotation();
    transform()->SetRotation(
        engine::Quaternion::RotateTowards(transform()->rotation(), targetRotation, curDegreesDelta * dt));
    const bool turned = engine::Quaternion::Angle(transform()->rotation(), targetRotation) < approximationTolerance;
    const engine::Vector3 targetPosition = look->pivot->position();
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), targetPosition, wrapperMaxDistDelta * dt));
    // The tolerance is compared with the squared distance, so 0.01 would mean within 0.1 units.
    const bool placed = (transform()->position() - targetPosition).sqrMagnitude() < approximationTolerance;
    const float depthTarget = -look->pivot->localPosition().z;
    SetCamZ(engine::Mathf::MoveTowards(CamZ(), depthTarget, camMaxDistDeltaZ * dt));
    const bool deep = std::fabs(CamZ() - depthTarget) <= approximationTolerance;
    if (turned && placed && deep)
        SetState(States::Still);
}

void HangarCameraController::StepZoomingOut() {
    if (!autoMaxZoom) {
        SetState(States::Orbiting);
        return;
    }
    // The zoom ends halfway through the range: for -10 and -4.2 that is -7.1.
    const float middle = (minCameraZoomZ + maxCameraZoomZ) / 2;
    SetCamZ(engine::Mathf::MoveTowards(CamZ(), middle, camMoveToMaxZoomSpeed * engine::Time::deltaTime()));
    // An exact comparison works because MoveTowards ends on the target itself, not near it.
    if (CamZ() == middle)
        SetState(States::Orbiting);
}

// Brings back the position, the depth and the roll, each at its speed from EnterReturn. Yaw and
// pitch stay as they are, so the orbit resumes from the direction the camera faces.
void HangarCameraController::StepReturning() {
    const float dt = engine::Time::deltaTime();
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), initialPosition, wrapperMaxDistDelta * dt));
    const bool home = (transform()->position() - initialPosition).sqrMagnitude() < approximationTolerance;
    // Lands exactly on the saved spot, so small remainders do not add up over many flights.
    if (home)
        transform()->SetPosition(initialPosition);
    SetCamZ(engine::Mathf::MoveTowards(CamZ(), -camInitialZ, camMaxDistDeltaZ * dt));
    const bool deep = std::fabs(CamZ() + camInitialZ) <= approximationTolerance;
    engine::Vector3 euler = transform()->eulerAngles();
    euler.z = engine::Mathf::MoveTowardsAngle(euler.z, 0, camToDefaultUpDeltaAngles * dt);
    transform()->SetEulerAngles(euler);
    const bool level = std::fabs(engine::Mathf::DeltaAngle(euler.z, 0)) <= approximationTolerance;
    if (home && deep && level)
        SetState(States::Orbiting);
}

// The page left and the page entered are judged separately, so one change can trigger more than
// one block.
void HangarCameraController::OnPageChange(std::string from, std::string to) {
    if (from == "Armory")
        SetState(States::ReturningBackToOrbiting);
    if (to == "Armory") {
        camEulerAngles = transform()->eulerAngles();
        // The depth must be saved before the approach changes it, since StepReturning flies back
        // to this value. The angles above are refreshed because StepApproaching decides by their
        // yaw.
        SaveCamInitialZPos();
        if (const CamLookTransform* look = CurrentCamLookTransform(); look && look->Found() && isCamLookPointsFound)
            SetState(States::Approaching);
    }
    if (from == "VehicleShopWindow")
        if (const HangarVehicleCamParams* params = InstalledParams()) {
            // Leaving the shop brings the near limit back to that of the installed vehicle, as a
            // vehicle looked at in the shop may have set another.
            maxCameraZoomZ = params->minDistanceToVehicle;
            SetState(States::ZoomingOut);
        }
}

// The depth is kept with its sign turned: 8 stands for a local z of -8. Naval() stores 0 because
// RotateCamera adds this value to the ellipse radius. Without parameters the earlier value
// remains.
void HangarCameraController::SaveCamInitialZPos() {
    if (Naval()) {
        camInitialZ = 0;
    } else if (const HangarVehicleCamParams* params = ParamsInView()) {
        camInitialZ = CamZ() < std::fabs(params->minDistanceToVehicle) ? -params->minDistanceToVehicle : -CamZ();
    }
    if (logEnabled)
        engine::Debug::LogError("Saving cam initial Z pos: " + std::to_string(camInitialZ));
}

void HangarCameraController::OnVehicleSelectedEvent(EventInfo_I&) {
    if (HangarVehicle* vehicle = VehicleShop::HangarVehicleInView()) {
        if (HangarVehicle* old = subscribedVehicle.get())
            old->CamParamsLoaded.Remove(engine::MakeDelegate(this, &HangarCameraController::OnCamParamsLoaded));
        // Removing before adding keeps a single subscription when the same vehicle is selected
        // twice.
        vehicle->CamParamsLoaded.Remove(engine::MakeDelegate(this, &HangarCameraController::OnCamParamsLoaded));
        vehicle->CamParamsLoaded.Add(engine::MakeDelegate(this, &HangarCameraController::OnCamParamsLoaded));
        subscribedVehicle = vehicle;
    }
    StartCoroutine(MoveHome());
    if (Naval())
        StartCoroutine(TurnBack());
}

// Moves one step per frame, at the wrapper speed left by the last EnterApproach or EnterReturn.
// Arrival is tested before the speed, so a wrapper already at home is set exactly in place even
// when the speed is zero.
engine::Routine HangarCameraController::MoveHome() {
    for (;;) {
        transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), initialPosition,
                                                              wrapperMaxDistDelta * engine::Time::deltaTime()));
        if ((transform()->position() - initialPosition).sqrMagnitude() < approximationTolerance) {
            transform()->SetPosition(initialPosition);
            co_return;
        }
        // Without a speed the wrapper cannot come home; it stays where it is.
        if (wrapperMaxDistDelta <= 0)
            co_return;
        co_yield nullptr;
    }
}

// Turns the camera quickly, one step per frame, until its yaw is within 60 degrees of
// DEFAULT_EULER_ANGLE_DR.
engine::Routine HangarCameraController::TurnBack() {
    const auto gap = [this] { return std::fabs(DEFAULT_EULER_ANGLE_DR - Mod360(camEulerAngles.y)); };
    while (gap() > 60) {
        // A zero self-orbit speed would never turn the camera back; the turn ends instead.
        if (defaultRotationSpeedY == 0)
            co_return;
        // A default of 5 becomes 1000 degrees per second, or 20 degrees in a frame of 0.02
        // seconds. The normal speed is put back at once, so the rotation in LateUpdate does not
        // inherit the fast one.
        rotationSpeedY = defaultRotationSpeedY * 200;
        RotateCamera();
        rotationSpeedY = defaultRotationSpeedY;
        if (engine::Camera* camera = cam.get())
            camera->transform()->LookAt(initialPosition);
        co_yield nullptr;
    }
}

// Missing parameters leave the look points and the zoom range as they were.
void HangarCameraController::OnCamParamsLoaded(HangarVehicleCamParams* params) {
    if (logEnabled)
        engine::Debug::LogError("OnCamParamsLoaded()");
    if (!params) {
        engine::Debug::LogError("camParams == null");
        return;
    }
    // Searches again for each vehicle, since the points are children of its model.
    FindCamLookPoints();
    maxCameraZoomZ = params->minDistanceToVehicle;
    StartCoroutine(ZoomOutAfterDelay());
}

engine::Routine HangarCameraController::ZoomOutAfterDelay() {
    // Waits in real time, so a changed time scale does not stretch or shorten the delay.
    co_yield engine::WaitForSecondsRealtime(camMoveToMaxZoomDelay);
    SetState(States::ZoomingOut);
}

void HangarCameraController::OnModuleSelected() {
    const CamLookTransform* look = CurrentCamLookTransform();
    if (!look || !isCamLookPointsFound)
        return;
    const float now = engine::Time::time();
    // The engine time stands still within a frame, so a second selection in the same frame is
    // dropped and the flight is not set up twice.
    if (std::fabs(now - lastModuleClickedTime) < 0.000001F)
        return;
    // Clears what is left of a swipe, so its spin does not pull against the flight.
    FreezeMotion();
    SetState(States::Approaching);
    lastModuleClickedTime = now;
}

void HangarCameraController::FindCamLookPoints() {
    for (ModuleType type :
         {ModuleType::Cannon, ModuleType::Tracks, ModuleType::Armor, ModuleType::Engine, ModuleType::Reloader})
        camLookTransforms[type] = CamLookTransform(type);
    // One missing point is enough to make this false, and then neither choosing a module nor
    // entering the armory starts a flight.
    isCamLookPointsFound = std::all_of(camLookTransforms.begin(), camLookTransforms.end(),
                                       [](const auto& entry) { return entry.second.Found(); });
}
