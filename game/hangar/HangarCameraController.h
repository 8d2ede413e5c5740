#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/ModuleType.h"

class HangarVehicle;
class HangarVehicleCamParams;

// The look point of one module on the hangar vehicle: the wrapper takes the look transform's rotation and
// goes to its child "pivot", whose local z is the camera's distance there.
class CamLookTransform {
public:
    static constexpr const char* CAM_LOOK_POINTS_PATH = "CamLookPoints";

    engine::Ref<engine::Transform> lookTransform;
    engine::Ref<engine::Transform> pivot;

    CamLookTransform() = default;
    explicit CamLookTransform(ModuleType type);
    bool Found() const { return lookTransform && pivot; }
};

// The hangar's camera rig, on the wrapper at the podium's centre with the camera as its child on the
// negative local z axis: it orbits the vehicle by itself and under one finger, zooms under two, keeps to
// the free screen between the hangar's panels, and flies to a module's look point while the module shop
// shows that module.
class HangarCameraController : public engine::Script {
public:
    enum class States : int32_t {
        Orbiting = 0,
        PrepForApproaching = 1,
        Approaching = 2,
        ZoomingOut = 3,
        ReturningBackToOrbiting = 4,
        Still = 5
    };

    static constexpr float PREPARE_ROTATION_ZOOM = 18;
    static constexpr float PREPARE_ROTATION_DURATION = 1.5F;
    static constexpr float DEFAULT_EULER_ANGLE_DR = 200;
    // Stands in for a device that reports no screen density, so a swipe still turns the camera.
    static constexpr float FALLBACK_DPI = 160;

    static HangarCameraController* Instance();

    engine::Ref<engine::Camera> cam;
    bool logEnabled = false;
    int32_t minXAngle = 0;
    int32_t maxXAngle = 87;
    int32_t zoomSpeedPC = 300;
    float minCameraZoomZ = -5;
    float maxCameraZoomZ = -8;
    float defaultRotationSpeedX = 0;
    float defaultRotationSpeedY = 10;
    bool autoMaxZoom = true;
    float maxDegreesDelta = 40;
    float maxDistanceDelta = 5;
    float minCamApproachTime = 1;
    float maxCamApproachTime = 3;
    float fromToOrbitApproachTime = 2;
    float camMoveToMaxZoomSpeed = 3;
    float camMoveToMaxZoomDelay = 0.2F;
    engine::Ref<engine::ui::Widget> cachedTopGuiPanelRenderer;
    std::vector<engine::Ref<engine::ui::Widget>> cachedBottomPanelsRenderers;
    engine::Ref<engine::ui::Widget> cachedRightGuiPanelRenderer;
    float maxYPositionRQLPrem = 16;
    float defaultCameraZoomZRQL = -16;
    float approximationTolerance = 0.01F;
    float retioHorizontalAxesEllipse = 0.5F;
    float retioVerticalAxesEllipse = 0.5F;
    float fixedVerticalAxesEllipse = 0;

    States State() const { return state; }
    void SetState(States value);
    const CamLookTransform* CurrentCamLookTransform() const;
    static bool CanControlCam();
    // Where the leaderboard connects: true while one of its pages is being dragged.
    static inline core::Hook<bool()> leaderboardScrolling{"HangarCameraController::leaderboardScrolling"};
    static bool CanRotateCam();
    bool IsCamZoomRestored() const;
    bool IsCamWrapperPosRestored() const;
    float CamMoveBackAngleFixTime() const { return fromToOrbitApproachTime * 0.5F; }
    void FreezeMotion();
    void SetRotationSpeedX(float deltaY);
    void SetRotationSpeedY(float deltaX);
    float RotationSpeedX() const { return rotationSpeedX; }
    float RotationSpeedY() const { return rotationSpeedY; }
    // The free screen between the hangar's panels, in pixels, where a swipe turns the camera; recomputed
    // whenever the panels change.
    const engine::Rect& TouchableArea() const { return touchableArea; }
    void SetTouchableArea(const engine::Rect& area) { touchableArea = area; }
    engine::Vector3 InitialPosition() const { return initialPosition; }
    // a·b / √(a²·sin²θ + b²·cos²θ), θ in degrees; 0 for a degenerate ellipse.
    static float RadiusEllipse(float a, float b, float degrees);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Subscribe(bool on);
    void OnTouchableAreaEvent(EventInfo_SimpleEvent&);
    void OnZoomRangeEvent(EventInfo_SimpleEvent&);
    void OnVipStatusUpdated(EventInfo_B&);
    void OnModuleSelectedEvent(EventInfo_I&);
    void OnVehicleSelectedEvent(EventInfo_I&);
    void OnRightPanelToggled();
    void OnPageChange(std::string from, std::string to);
    void OnCamParamsLoaded(HangarVehicleCamParams* params);
    void OnModuleSelected();
    void ChangeTouchableArea();
    void SetCameraZoomRange();
    void LogFlight(States previous) const;
    void SaveCamInitialZPos();
    void FindCamLookPoints();

    void RotateCamera();
    void CheckCollision(engine::Vector3 localPosition);
    void ManualCameraControl();
    void Zoom(float speed);
    void StepState();
    void StepPrepForApproaching();
    void StepApproaching();
    void StepZoomingOut();
    void StepReturning();
    void EnterApproach(const CamLookTransform& look);
    void EnterReturn();
    void EnterPrepare(const CamLookTransform& look);
    float CamZ() const;
    void SetCamZ(float z);
    // Inches of a pixel distance on this screen.
    static float Inches(float pixels);

    engine::Routine MoveHome();
    engine::Routine TurnBack();
    engine::Routine ZoomOutAfterDelay();

    States state = States::Orbiting;
    std::map<ModuleType, CamLookTransform> camLookTransforms;
    bool isCamLookPointsFound = false;
    float rotationSpeedX = 0;
    float rotationSpeedY = 0;
    float lastDistanceBetweenFingers = 0;
    float lastModuleClickedTime = -1;
    float timeToApproach = 0;
    float wrapperApproachDistance = 0;
    float wrapperApproachDeltaAngle = 0;
    float wrapperMaxDistDelta = 0;
    float curDegreesDelta = 0;
    float camMaxDistDeltaZ = 0;
    float camToDefaultUpDeltaAngles = 0;
    engine::Rect touchableArea;
    engine::Vector3 initialPosition;
    engine::Vector3 camEulerAngles;
    float initialCamEulerAnglesZ = 0;
    float camInitialZ = 0;
    std::map<int, engine::Vector2> lastTouches;
    engine::Ref<HangarVehicle> subscribedVehicle;
};

constexpr auto EnumNameTable(HangarCameraController::States) {
    using enum HangarCameraController::States;
    return std::to_array<engine::EnumEntry<HangarCameraController::States>>({{Orbiting, "Orbiting"},
                                                                            {PrepForApproaching, "PrepForApproaching"},
                                                                            {Approaching, "Approaching"},
                                                                            {ZoomingOut, "ZoomingOut"},
                                                                            {ReturningBackToOrbiting, "ReturningBackToOrbiting"},
                                                                            {Still, "Still"}});
}
