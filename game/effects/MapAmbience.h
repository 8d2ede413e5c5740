#pragma once

#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "game/core/bus/EventInfo.h"

namespace engine {
class CustomRenderTexture;
class LensFlare;
class Light;
}  // namespace engine

class ParticleSystemWrapper;

// The map's ambient particle templates, which the vehicles and the battle camera ask for; the clouds travel
// with the player's own vehicle from graphics level 2 on.
class MapParticles : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;
    static constexpr int MIN_CLOUDS_QUALITY_LEVEL = 2;
    // Where on the player's vehicle the clouds ride.
    static constexpr const char* CLOUDS_PARENT = "Body/Effects";

    // The current map's holder; none between maps.
    static MapParticles* Instance();
    static engine::GameObject* GroundDust();
    static engine::ParticleSystem* GroundDustVM();
    static engine::Color CloudsColor();
    static ParticleSystemWrapper* WaterTrail();
    static std::vector<engine::GameObject*> CameraParticles();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::GameObject> groundDust;
    engine::Ref<engine::ParticleSystem> groundDustVM;
    engine::Ref<engine::Template> cloudsPrefab;
    engine::Color cloudsColor{1, 1, 1, 1};
    engine::Ref<ParticleSystemWrapper> waterTrail;
    std::vector<engine::Ref<engine::GameObject>> cameraParticles;

private:
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
};

// Lays the water out as a square grid of copies of one patch around the origin, once per scene. The
// patches' boxes are widened so that the waves drawn beyond a patch's flat mesh are not culled.
class WaterPatches : public engine::Script {
public:
    // Maps come in bundles from elsewhere: a grid stays within (2 × 256)² patches.
    static constexpr int MAX_HALF_COUNT = 256;

    // Patches on each side of the origin along an axis for a grid `gridSize` wide of patches `side`
    // wide; none for a patch with no width or a grid beyond the limit.
    static int HalfCount(float gridSize, float side);

    // Nothing without container or template; otherwise the (2b)² patches named "<copy>_<i>x<j>".
    void BuildPatches(engine::Transform* container);
    // Destroys the container's children, last first.
    void DeletePatches(engine::Transform* container);
    void RebuildPatches(engine::Transform* container);
    // Widens, by `boundMultiplier`, the box of every mesh the first patch's detail levels draw with, for
    // every patch that draws it. Each time from the mesh's own box, so it can run again.
    void FixBounds(engine::Transform* container);

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

    std::string waterShader;
    int shaderLOD = 300;
    engine::Ref<engine::Transform> patchesContainer;
    engine::Ref<engine::Template> waterPatchPrefab;
    float gridSize = 5000;
    float boundMultiplier = 1.5F;
    engine::Ref<engine::Camera> mainCamera;
};

namespace WaterSystem {

// The water plane under the camera: it follows each camera in whole grid steps, and its shader's detail
// and the camera's depth texture follow the graphics level.
class WaterPlane : public engine::Script {
public:
    // Above it the water shader reads the scene's depth.
    static constexpr int DEPTH_TEXTURE_LOD = 200;
    static constexpr int GLES2_SHADER_LOD = 50;

    static void SetCameraDepth(engine::Camera* camera, bool on);
    // The detail level for an engine quality level: the table's entry, 50 on OpenGL ES 2 devices, the last
    // entry beyond the table.
    int ShaderLODFor(int qualityLevel) const;
    // Where the plane stands for a camera at `position` looking along `forward`.
    engine::Vector3 SnappedPosition(engine::Vector3 position, engine::Vector3 forward) const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

    float quantizeValue = 6.25F;
    float forwards = 10;
    std::string waterShader;
    std::vector<int> shaderLODs{50, 150, 250, 350};
    int qualityLevel = -1;
    int _currentShaderLOD = 50;

private:
    void OnPreCull(engine::Camera* camera);
};

}  // namespace WaterSystem

// Places an effect where the line through two points meets the water plane.
class ShiftWaterEffect : public engine::Script {
public:
    // False for a line parallel to the plane, which meets it nowhere.
    static bool Intersect(engine::Vector3 x, engine::Vector3 y, engine::Vector3 planePoint,
                          engine::Vector3 normal, engine::Vector3& at);

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    float waterHeight = 0;
    engine::Ref<engine::Transform> point_X;
    engine::Ref<engine::Transform> point_Y;
    engine::Ref<engine::GameObject> effect;
    engine::Vector3 offset;
    engine::Vector3 N{0, 1, 0};
    engine::Vector3 intersectPoint;
};

// Snow that keeps the tracks of the vehicles on it: a frame paints under one of their wheels, each in turn,
// through the track texture's update material.
class SnowController : public engine::Script {
public:
    static constexpr const char* DRAW_POSITION = "_DrawPosition";
    // The wheels of a vehicle that touches the snow.
    static constexpr const char* WHEEL_LEFT = "WheelLeft";
    static constexpr const char* WHEEL_RIGHT = "WheelRight";
    static constexpr size_t TIRES_CAPACITY = 16;

    // The shader property id of "_DrawPosition".
    static int DrawPosition();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::CustomRenderTexture> trackTexture;
    engine::Ref<engine::Material> HeightMapUpdate;
    std::vector<engine::Ref<engine::Transform>> Tires;
    engine::Ref<engine::Camera> mainCamera;
    int tireIndex = 2;
};

// A snow emitter over its target, shifted towards its preferred side while the target heads that way.
class SnowMover : public engine::Script {
public:
    // 1 up to angleFrame.x degrees between the two headings, falling to 0 at angleFrame.y.
    static float ShiftFactor(float angle, engine::Vector2 angleFrame);

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::Transform> effectDirectTransform;
    float yDistance = 5;
    float maxShiftDistance = 10;
    engine::Vector2 angleFrame;
    engine::Vector3 effectDirect;
    engine::Vector3 targetDirect;
};

// A snow emitter whose box narrows while the camera looks away from the north.
class CV_Environment_White_poligon_Snow : public engine::Script {
public:
    // The box scale at a camera heading in degrees (0 to 360).
    engine::Vector3 ScaleAt(float heading) const;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::ParticleSystem> particleSystem;
    int boxShape = 5;
    engine::Vector3 maxScale{1, 1, 1};
    engine::Vector3 minScale{1, 1, 1};
    engine::Vector3 boxSize;
    engine::Vector3 EmitterScaleDifference;
    engine::Vector3 DebbugES;
};

// Turns the scene's skybox slowly round.
class SkyboxRotator : public engine::Script {
public:
    static constexpr const char* ROTATION = "_Rotation";

    void Awake() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

    float rotationSpeed = 1;
    float rotationAmount = 0;
    engine::Ref<engine::Material> skyboxMaterial;
};

// Scrolls its own material's sky picture.
class Move_sky : public engine::Script {
public:
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    float scroolSpeed = 0.2F;
};

// Flashes its light for `duration` seconds every `interval`, from the start of its storm effect (or at once
// without one).
class ThunderLight : public engine::Script {
public:
    void SetLightningTime();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    float maxIntensity = 3.5F;
    float interval = 14.97F;
    float duration = 0.1F;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::Light> light;
    bool isLightningSet = false;
    bool isLaunched = false;
    float initialIntensity = 0;
    float nextLightningTime = 0;

private:
    void Launch();
    void OnParticleSystemStarted(engine::ParticleSystem* system);
};

// Swings its light's range between two values.
class PulsingRangeLight : public engine::Script {
public:
    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    float minRange = 0;
    float maxRange = 0;
    float speed = 1;
    engine::Ref<engine::Light> light;
};

// Dims its lens flare with the battle camera's distance.
class LensScale : public engine::Script {
public:
    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    float nearSize = 0.4F;
    float farSize = 0.085F;
    float maxDistance = 70;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::LensFlare> lens;
    float distance = 0;
    float distanceRatio = 0;
    float size = 0;
};
