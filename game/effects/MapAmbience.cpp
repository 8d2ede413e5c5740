/*
 * Drives the ambience of a battle map: water, snow, sky, storm light, lens flares and the particle
 * settings other code asks for. The scripts work independently, each finding its components in
 * Awake or Start and then reacting through its own hook, be it a frame update, a fixed step, a
 * collision, a camera about to cull or a dispatched event. MapParticles is the one reached from
 * outside, through static getters that read a single registered instance and have a fallback for
 * when there is none. Handlers are added and removed in matching lifecycle methods, because they
 * point at the script itself.
 */
#include "game/effects/MapAmbience.h"

#include <algorithm>
#include <cmath>

#include "engine/app/SystemInfo.h"
#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/InstanceSlot.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomRenderTexture.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/ParticleSystemComponents.h"

ENGINE_REGISTER_COMPONENT(MapParticles, "MapParticles");
ENGINE_REGISTER_COMPONENT(WaterPatches, "WaterPatches");
// Registered with a dot where C++ writes the scope operator, so a document has to use the dotted
// name.
ENGINE_REGISTER_COMPONENT(WaterSystem::WaterPlane, "WaterSystem.WaterPlane");
ENGINE_REGISTER_COMPONENT(ShiftWaterEffect, "ShiftWaterEffect");
ENGINE_REGISTER_COMPONENT(SnowController, "SnowController");
ENGINE_REGISTER_COMPONENT(SnowMover, "SnowMover");
ENGINE_REGISTER_COMPONENT(CV_Environment_White_poligon_Snow, "CV_Environment_White_poligon_Snow");
ENGINE_REGISTER_COMPONENT(SkyboxRotator, "SkyboxRotator");
ENGINE_REGISTER_COMPONENT(Move_sky, "Move_sky");
ENGINE_REGISTER_COMPONENT(ThunderLight, "ThunderLight");
ENGINE_REGISTER_COMPONENT(PulsingRangeLight, "PulsingRangeLight");
ENGINE_REGISTER_COMPONENT(LensScale, "LensScale");

namespace {

// The instance behind the static getters: Awake puts the script here and OnDestroy releases it, so
// what they return depends on the map that is loaded.
constexpr engine::InstanceSlot<MapParticles> mapParticles{};

// The mesh a renderer's object draws, its box fitted to it afresh where a script built it.
const engine::Mesh* FreshMesh(const engine::Renderer* renderer) {
    const auto* filter = renderer ? renderer->gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter)
        return nullptr;
    // Refitting a built mesh discards any widening stored in it, so a caller that multiplies the
    // size starts from the true extent. Other meshes keep the bounds they have.
    if (engine::Mesh* built = filter->builtMesh())
        built->RecalculateBounds();
    return filter->sharedMesh();
}

engine::Vector3 Horizontal(engine::Vector3 v) {
    // Height is dropped before normalising, so only the heading counts: (3, 5, 4) becomes (0.6, 0,
    // 0.8).
    return engine::Vector3(v.x, 0, v.z).normalized();
}

}  // namespace

// --- MapParticles ---

MapParticles* MapParticles::Instance() {
    return mapParticles.get();
}

// Null means either that no instance is registered or that its field is empty, so callers have to
// check the result. The other pointer getters follow the same rule.
engine::GameObject* MapParticles::GroundDust() {
    return Instance() ? Instance()->groundDust.get() : nullptr;
}

engine::ParticleSystem* MapParticles::GroundDustVM() {
    return Instance() ? Instance()->groundDustVM.get() : nullptr;
}

// Falls back to opaque white, so a caller can use the colour without asking whether the map has
// this script.
engine::Color MapParticles::CloudsColor() {
    return Instance() ? Instance()->cloudsColor : engine::Color{1, 1, 1, 1};
}

ParticleSystemWrapper* MapParticles::WaterTrail() {
    return Instance() ? Instance()->waterTrail.get() : nullptr;
}

// Entries are passed on as they stand, so the list can contain nulls where a reference is empty.
// Without an instance the list itself is empty.
std::vector<engine::GameObject*> MapParticles::CameraParticles() {
    std::vector<engine::GameObject*> objects;
    if (Instance()) {
        for (const auto& object : Instance()->cameraParticles)
            objects.push_back(object.get());
    }
    return objects;
}

void MapParticles::Fields(engine::FieldVisitor& f) {
    f("groundDust", groundDust);
    f("groundDustVM", groundDustVM);
    f("cloudsPrefab", cloudsPrefab);
    f("cloudsColor", cloudsColor);
    f("waterTrail", waterTrail);
    f("cameraParticles", cameraParticles);
}

void MapParticles::Awake() {
    mapParticles.Take(this);
    // The dispatcher is given a pointer to this script, so OnDestroy must unsubscribe the same
    // method to keep it from calling a destroyed object.
    Dispatcher::Subscribe<EventId::MainTankAppeared, &MapParticles::OnMainTankAppeared>(this, EVENT_PRIORITY);
}

void MapParticles::OnDestroy() {
    mapParticles.Release(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &MapParticles::OnMainTankAppeared>(this);
}

// Hangs the clouds on the player's vehicle once it has appeared. A missing template or a low
// graphics level is logged; a missing vehicle or mount ends the method quietly, since the link may
// be unset and the model may have no such child.
void MapParticles::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    const int level = engine::QualitySettings::GetQualityLevel();
    if (!cloudsPrefab || level < MIN_CLOUDS_QUALITY_LEVEL) {
        engine::Debug::Log(
            core::Format("[MapParticles] {0}: no clouds at graphics level {1}", gameObject()->name(), level));
        return;
    }
    engine::Transform* vehicle = EffectsLinks::myVehicle ? EffectsLinks::myVehicle() : nullptr;
    engine::Transform* parent = vehicle ? vehicle->Find(CLOUDS_PARENT) : nullptr;
    if (!parent)
        return;
    engine::GameObject* clouds = engine::Instantiate(cloudsPrefab.get());
    if (!clouds)
        return;
    if (auto* system = clouds->GetComponentInChildren<engine::ParticleSystem>(true))
        system->SetStartColor(cloudsColor);
    // Attached first, because the rotation set below is the world's: the clouds start level
    // whatever way the mount is turned. Rotating them before attaching would let the mount's own
    // turn be added.
    clouds->transform()->SetParent(parent, false);
    clouds->transform()->SetLocalPosition(engine::Vector3::zero());
    clouds->transform()->SetRotation(engine::Quaternion::identity());
    engine::Debug::Log(core::Format("[MapParticles] {0}: clouds '{1}' travel with {2}", gameObject()->name(),
                                    cloudsPrefab->name(), vehicle->gameObject()->name()));
}

// --- WaterPatches ---

void WaterPatches::Fields(engine::FieldVisitor& f) {
    f("waterShader", waterShader);
    f("shaderLOD", shaderLOD);
    f("patchesContainer", patchesContainer);
    f("waterPatchPrefab", waterPatchPrefab);
    f("gridSize", gridSize);
    f("boundMultiplier", boundMultiplier);
}

int WaterPatches::HalfCount(float size, float side) {
    // Counts the whole patches that fit on one side of the centre. A size of 100 with a side of 12
    // gives 4.17, so 4, and the grid is 8 patches or 96 units wide.
    const float half = side > 0 ? std::floor(size / side * 0.5F) : 0;
    // The range is checked while the value is still a float, because converting one too large for
    // int is undefined. Zero stands for no grid: a side of zero or less, room for fewer than two
    // patches, or a count above the limit.
    return half > 0 && half <= static_cast<float>(MAX_HALF_COUNT) ? static_cast<int>(half) : 0;
}

void WaterPatches::Awake() {
    // Covers patches that already lie in the container; those laid in Start are widened by
    // BuildPatches.
    FixBounds(patchesContainer.get());
}

void WaterPatches::Start() {
    BuildPatches(patchesContainer.get());
    // Replaces the value read from data with one that follows the graphics level: level 0 gives 50
    // and level 3 gives 350.
    shaderLOD = engine::QualitySettings::GetQualityLevel() * 100 + 50;
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void WaterPatches::FixBounds(engine::Transform* container) {
    if (!container || container->childCount() == 0)
        return;
    // The first child stands for all patches: its detail levels name the meshes to look for, and
    // the first renderer of each level supplies the mesh. Patches therefore have to come from the
    // same template, or their meshes are not matched.
    const auto* group = container->GetChild(0)->gameObject()->GetComponent<engine::LODGroup>();
    if (!group)
        return;
    for (const engine::LODGroup::LOD& lod : group->GetLODs()) {
        if (lod.renderers.empty())
            continue;
        const engine::Mesh* mesh = FreshMesh(lod.renderers.front().get());
        if (!mesh)
            continue;
        // Computed from the mesh's bounds and not from a renderer's box, so calling this again
        // gives the same box and not a wider one. A width of 10 with a multiplier of 1.5 becomes
        // 15 about the same centre.
        const engine::Bounds wide(mesh->bounds.center(), mesh->bounds.size() * boundMultiplier);
        // Our renderers keep their box each; the patches share the mesh, so each gets the wide one.
        for (int i = 0; i < container->childCount(); ++i) {
            for (auto* renderer :
                 container->GetChild(i)->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                const auto* filter = renderer->gameObject()->GetComponent<engine::MeshFilter>();
                // Comparing the mesh pointers keeps this level's box off renderers that draw
                // another level.
                if (filter && filter->sharedMesh() == mesh)
                    renderer->SetMeshBounds(wide);
            }
        }
    }
}

void WaterPatches::BuildPatches(engine::Transform* container) {
    if (!container || !waterPatchPrefab)
        return;
    // Patches already present get their wide box even if the grid below turns out impossible to
    // lay.
    FixBounds(container);
    // The template's own box is the patch as authored, not yet widened.
    engine::GameObject* probe = engine::Instantiate(waterPatchPrefab.get());
    if (!probe)
        return;
    const auto* first = probe->GetComponentInChildren<engine::MeshRenderer>(true);
    // Only the x size is read, and it spaces the patches along both axes, so a patch is taken to
    // be square. Without a renderer the side is 0, which leads to the error below.
    const float side = first ? first->meshBounds().size().x : 0;
    // The probe served only for measuring and must not stay in the scene as an extra patch.
    engine::Object::DestroyImmediate(probe);
    const int half = HalfCount(gridSize, side);
    if (half == 0) {
        engine::Debug::LogError(core::Format("[WaterPatches] {0}: a patch of width {1} lays no grid {2} wide",
                                             gameObject()->name(), side, gridSize));
        return;
    }
    // Both loops include -half and exclude half, which gives 2 * half patches along an axis: a
    // half of 2 runs over -2, -1, 0 and 1 and lays 16 patches.
    for (int i = -half; i < half; ++i) {
        for (int j = -half; j < half; ++j) {
            engine::GameObject* patch = engine::Instantiate(waterPatchPrefab.get(), container);
            if (!patch)
                return;
            // These are world coordinates, so the grid lies about the world's origin at height 0
            // wherever the container stands.
            patch->transform()->SetPosition(
                engine::Vector3(side * static_cast<float>(i), 0, side * static_cast<float>(j)));
            patch->transform()->SetRotation(engine::Quaternion::identity());
            patch->SetName(core::Format("{0}_{1}x{2}", patch->name(), i, j));
        }
    }
    // The new patches carry the template's own box until this second call, which finds them as
    // children of the container.
    FixBounds(container);
    engine::Debug::Log(core::Format("[WaterPatches] {0}: {1} water patches of side {2}", gameObject()->name(),
                                    4 * half * half, side));
}

void WaterPatches::DeletePatches(engine::Transform* container) {
    if (!container)
        return;
    // Goes from the last child to the first, because an immediate destroy shortens the list at
    // once; counting upwards would skip the child that moves into the freed place.
    for (int i = container->childCount() - 1; i >= 0; --i)
        engine::Object::DestroyImmediate(container->GetChild(i)->gameObject());
}

void WaterPatches::RebuildPatches(engine::Transform* container) {
    // Building only adds to the container, so the old patches have to go first or the two grids
    // would overlap.
    DeletePatches(container);
    BuildPatches(container);
}

// --- WaterSystem::WaterPlane ---

namespace WaterSystem {

void WaterPlane::Fields(engine::FieldVisitor& f) {
    f("quantizeValue", quantizeValue);
    f("forwards", forwards);
    f("waterShader", waterShader);
    f("shaderLODs", shaderLODs);
}

void WaterPlane::SetCameraDepth(engine::Camera* camera, bool on) {
    // Sets the whole mode, so switching depth off also clears any other depth mode the camera had.
    if (camera)
        camera->SetDepthTextureMode(on ? engine::DepthTextureMode::Depth : engine::DepthTextureMode::None);
}

int WaterPlane::ShaderLODFor(int level) const {
    // This graphics interface uses one fixed detail value, whatever the level or the table says.
    if (engine::SystemInfo::graphicsDeviceType() == engine::GraphicsDeviceType::OpenGLES2)
        return GLES2_SHADER_LOD;
    // With no table the present value is kept. Returning here also keeps the upper limit of the
    // clamp below from becoming -1, which would be less than its lower limit.
    if (shaderLODs.empty())
        return _currentShaderLOD;
    // The highest level (desktops and consoles only) has no entry of its own: it draws as the level below.
    const int index = std::clamp(level, 0, static_cast<int>(shaderLODs.size()) - 1);
    // With three entries, level 3 reads index 2 and a negative level reads index 0.
    return shaderLODs[static_cast<size_t>(index)];
}

// Places the plane ahead of the camera but moves it in whole steps, so it stays put during small
// camera movements. With a step of 10, a point at x = 27 snaps to 20 and one at -27 to -20, since
// truncation goes towards zero. A zero step leaves that axis unsnapped instead of dividing by
// zero. The plane keeps its own height.
engine::Vector3 WaterPlane::SnappedPosition(engine::Vector3 position, engine::Vector3 forward) const {
    const engine::Vector3 ahead = position + forward * forwards;
    const engine::Vector3 scale = transform()->localScale();
    const float sx = quantizeValue * scale.x;
    const float sz = quantizeValue * scale.z;
    const float x = sx != 0 ? sx * std::trunc(ahead.x / sx) : ahead.x;
    const float z = sz != 0 ? sz * std::trunc(ahead.z / sz) : ahead.z;
    return {x, transform()->position().y, z};
}

void WaterPlane::OnEnable() {
    // Removing first means that a repeated enabling still leaves one handler and not two.
    engine::Camera::onPreCull().Remove(engine::MakeDelegate(this, &WaterPlane::OnPreCull));
    engine::Camera::onPreCull().Add(engine::MakeDelegate(this, &WaterPlane::OnPreCull));
}

void WaterPlane::OnDisable() {
    engine::Camera::onPreCull().Remove(engine::MakeDelegate(this, &WaterPlane::OnPreCull));
}

void WaterPlane::OnPreCull(engine::Camera* camera) {
    if (!camera)
        return;
    const int level = engine::QualitySettings::GetQualityLevel();
    // The shader limit changes only with the graphics level, so the last level seen is remembered
    // and the work and the log line are skipped while it stays the same.
    if (level != qualityLevel) {
        qualityLevel = level;
        _currentShaderLOD = ShaderLODFor(level);
        if (!waterShader.empty())
            engine::Shader::SetMaximumLOD(waterShader, _currentShaderLOD);
        engine::Debug::Log(
            core::Format("[WaterPlane] {0}: water detail {1} at graphics level {2}, depth texture {3}",
                         gameObject()->name(), _currentShaderLOD, level,
                         _currentShaderLOD > DEPTH_TEXTURE_LOD ? "on" : "off"));
    }
    // Done on every call, outside the level check, because the mode belongs to the camera and a
    // different camera may come next.
    SetCameraDepth(camera, _currentShaderLOD > DEPTH_TEXTURE_LOD);
    const engine::Transform* view = camera->transform();
    // The plane is placed anew for the camera about to cull, so several cameras each get the water
    // around their own view. After the frame it rests where the last of them put it.
    transform()->SetPosition(SnappedPosition(view->position(), view->forward()));
}

}  // namespace WaterSystem

// --- ShiftWaterEffect ---

void ShiftWaterEffect::Fields(engine::FieldVisitor& f) {
    f("waterHeight", waterHeight);
    f("point_X", point_X);
    f("point_Y", point_Y);
    f("effect", effect);
    f("offset", offset);
    f("N", N);
}

// Finds where the endless line through x and y meets the plane. With x at (0, 4, 0), y at (2, 2,
// 0), an upward normal and the plane at height 0, the factor is -4 / -2 = 2 and the point is (4,
// 0, 0), beyond y. A line parallel to the plane returns false and leaves the output as it was.
bool ShiftWaterEffect::Intersect(engine::Vector3 x, engine::Vector3 y, engine::Vector3 planePoint,
                                 engine::Vector3 normal, engine::Vector3& at) {
    const float along = engine::Vector3::Dot(normal, y - x);
    if (along == 0)
        return false;
    at = x + (y - x) * (engine::Vector3::Dot(normal, planePoint - x) / along);
    return true;
}

// A line along the water has no meeting point: the effect stays at the last one.
void ShiftWaterEffect::Update() {
    if (!point_X || !point_Y)
        return;
    Intersect(point_X->position(), point_Y->position(), engine::Vector3(0, waterHeight, 0), N,
              intersectPoint);
    if (engine::GameObject* shown = effect.get()) {
        engine::Transform* placed = shown->transform();
        // Moved to the meeting point first, because TransformPoint works from the object's present
        // place. The second move then applies the offset along the object's own axes.
        placed->SetPosition(intersectPoint);
        placed->SetPosition(placed->TransformPoint(offset));
    }
}

// --- SnowController ---

void SnowController::Fields(engine::FieldVisitor& f) {
    f("trackTexture", trackTexture);
    f("HeightMapUpdate", HeightMapUpdate);
}

int SnowController::DrawPosition() {
    return engine::Shader::PropertyToID(DRAW_POSITION);
}

void SnowController::Awake() {
    Tires.reserve(TIRES_CAPACITY);
}

void SnowController::Start() {
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    engine::CustomRenderTexture* texture = trackTexture.get();
    // Nothing can be painted without a texture, so the error names the parent, or this object if
    // it has none, to help find the snow in the scene.
    if (!texture) {
        const engine::Transform* parent = transform()->parent();
        engine::Debug::LogError(parent ? parent->gameObject()->name() : gameObject()->name());
        return;
    }
    // The texture paints with the update material the snow sets the wheel's place on.
    if (!HeightMapUpdate)
        HeightMapUpdate = engine::Ref<engine::Material>(texture->material());
    else if (!texture->material())
        texture->SetMaterial(HeightMapUpdate.get());
    // The same property name is used by Update to store the wheel's place, so registering it here
    // is what ties those writes to strokes on the texture.
    texture->AddStrokeProperty(DRAW_POSITION);
    texture->Initialize();
    engine::Debug::Log(
        core::Format("[SnowController] {0}: tyre tracks into '{1}'", gameObject()->name(), texture->name()));
}

void SnowController::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.transform)
        return;
    for (const char* wheel : {WHEEL_LEFT, WHEEL_RIGHT}) {
        engine::Transform* tire = collision.transform->Find(wheel);
        // Contact can be reported again for a vehicle already on the snow. A wheel listed twice
        // would take extra turns in Update and slow down the tracks of the others.
        if (tire && std::ranges::find(Tires, engine::Ref<engine::Transform>(tire)) == Tires.end())
            Tires.emplace_back(tire);
    }
}

void SnowController::OnCollisionExit(const engine::Collision& collision) {
    if (!collision.transform)
        return;
    for (const char* wheel : {WHEEL_LEFT, WHEEL_RIGHT}) {
        if (engine::Transform* tire = collision.transform->Find(wheel))
            std::erase(Tires, engine::Ref<engine::Transform>(tire));
    }
}

void SnowController::Update() {
    // A vehicle destroyed on the snow never leaves it: its wheels would hold up everyone's tracks.
    std::erase_if(Tires, [](const engine::Ref<engine::Transform>& tire) { return !tire; });
    if (Tires.empty() || !HeightMapUpdate)
        return;
    // One wheel is handled per frame, in turn: with four wheels listed, each is handled every
    // fourth frame. Taking the remainder by the current size keeps the index valid as vehicles
    // come and go.
    const engine::Transform* tire = Tires[static_cast<size_t>(tireIndex) % Tires.size()].get();
    // Advanced before the checks below, so a wheel that is not above this snow gives up its turn
    // instead of blocking the rest.
    ++tireIndex;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(tire->position(), engine::Vector3::down(), hit))
        return;
    // Only this snow's own mesh tells where on the texture the wheel is.
    if (!hit.collider || hit.collider->gameObject() != gameObject())
        return;
    const auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh)
        return;
    // The hit is in world space while the mesh stores its vertices in local space, so the point is
    // converted before its texture coordinate is looked up.
    const engine::Vector2 uv =
        engine::MeshSurface::TextureCoordAt(*mesh, transform()->InverseTransformPoint(hit.point));
    HeightMapUpdate->SetVector(DrawPosition(), engine::Vector4(uv.x, uv.y, 0, 0));
}

// --- SnowMover ---

void SnowMover::Fields(engine::FieldVisitor& f) {
    f("targetTransform", targetTransform);
    f("effectDirectTransform", effectDirectTransform);
    f("yDistance", yDistance);
    f("maxShiftDistance", maxShiftDistance);
    f("angleFrame", angleFrame);
}

float SnowMover::ShiftFactor(float angle, engine::Vector2 frame) {
    // A frame with equal ends would divide by zero, so it acts as a switch: the full shift up to
    // that angle and none above it.
    if (frame.y == frame.x)
        return angle <= frame.x ? 1.0F : 0.0F;
    // The factor is 1 up to frame.x, 0 from frame.y on, and falls evenly in between. For a frame
    // of (30, 90), an angle of 45 gives (90 - 45) / 60 = 0.75.
    return (frame.y - std::min(frame.y, std::max(angle, frame.x))) / (frame.y - frame.x);
}

void SnowMover::Start() {
    // The direction is taken once, before Update starts moving this object, because it is measured
    // from the object's authored position. Without a direction object, effectDirect keeps the
    // value it had.
    if (effectDirectTransform)
        effectDirect = Horizontal(effectDirectTransform->position() - transform()->position());
}

void SnowMover::Update() {
    if (!targetTransform)
        return;
    const engine::Vector3 base = targetTransform->position() + engine::Vector3(0, yDistance, 0);
    targetDirect = Horizontal(targetTransform->forward());
    // The smaller the angle between the target's heading and the effect's direction, the further
    // the snow is pushed that way. With a factor of 0.75 and a maximum of 4, it sits 3 units off
    // the target.
    const float angle = engine::Vector3::Angle(targetDirect, effectDirect);
    transform()->SetPosition(base + effectDirect * (ShiftFactor(angle, angleFrame) * maxShiftDistance));
}

// --- CV_Environment_White_poligon_Snow ---

void CV_Environment_White_poligon_Snow::Fields(engine::FieldVisitor& f) {
    f("boxShape", boxShape);
    f("maxScale", maxScale);
    f("minScale", minScale);
}

engine::Vector3 CV_Environment_White_poligon_Snow::ScaleAt(float heading) const {
    // The scale is largest at heading 0, falls evenly to the smallest at 90, stays there to 270
    // and grows back by 360, so there is no jump where the heading wraps. With 10 and 4 as limits,
    // headings of 45 and 315 both give 7.
    const engine::Vector3 difference = maxScale - minScale;
    if (heading < 90)
        return maxScale - difference * (heading / 90.0F);
    if (heading <= 270)
        return minScale;
    return minScale + difference * ((heading - 270.0F) / 90.0F);
}

void CV_Environment_White_poligon_Snow::Start() {
    particleSystem = GetComponent<engine::ParticleSystem>();
    // The number from data is cast without a check, so it has to be a valid value of the engine's
    // shape type.
    if (particleSystem)
        particleSystem->SetShapeType(static_cast<engine::ParticleSystemShapeType>(boxShape));
}

void CV_Environment_White_poligon_Snow::Update() {
    EmitterScaleDifference = maxScale - minScale;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !particleSystem)
        return;
    // Brings the angle into the range that ScaleAt's branches expect; -45, for example, becomes
    // 315.
    const float heading = engine::Mathf::Repeat(camera->transform()->eulerAngles().y, 360.0F);
    boxSize = ScaleAt(heading);
    DebbugES = boxSize;
    particleSystem->SetShapeScale(boxSize);
}

// --- SkyboxRotator ---

void SkyboxRotator::Fields(engine::FieldVisitor& f) {
    f("rotationSpeed", rotationSpeed);
}

void SkyboxRotator::Awake() {
    // Taken once from the render settings, so the script keeps turning this material even if
    // another skybox is set later.
    skyboxMaterial = engine::Ref<engine::Material>(engine::RenderSettings::skybox());
    if (skyboxMaterial)
        engine::Debug::Log(core::Format("[SkyboxRotator] {0}: skybox '{1}' turns {2} degrees a second",
                                        gameObject()->name(), skyboxMaterial->name(), rotationSpeed));
}

void SkyboxRotator::FixedUpdate() {
    rotationAmount += engine::Time::fixedDeltaTime() * rotationSpeed;
    // Starts again at 0 after a full turn, which keeps the angle from growing for as long as the
    // map runs. The excess dropped is at most one fixed step.
    if (rotationAmount > 360)
        rotationAmount = 0;
    if (skyboxMaterial)
        skyboxMaterial->SetFloat(ROTATION, rotationAmount);
}

// --- Move_sky ---

void Move_sky::Fields(engine::FieldVisitor& f) {
    f("scroolSpeed", scroolSpeed);
}

void Move_sky::Update() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    // The offset comes from absolute time and not from a running sum, so no state is kept: a speed
    // of 0.01 gives an offset of 0.3 at 30 s. After a pause in updates the sky jumps to where it
    // would have been.
    if (engine::Material* material = renderer ? renderer->OwnMaterial() : nullptr)
        material->SetTextureOffset("_MainTex", engine::Vector2(0, engine::Time::time() * scroolSpeed));
}

// --- ThunderLight ---

void ThunderLight::Fields(engine::FieldVisitor& f) {
    f("maxIntensity", maxIntensity);
    f("interval", interval);
    f("duration", duration);
    f("particleSystem", particleSystem);
}

void ThunderLight::Awake() {
    light = GetComponent<engine::Light>();
    // Subscribed in Awake so that the event is already being listened for when Start decides
    // whether to wait for it. OnDestroy has to remove the same delegate.
    ParticleSystemEvents::Started().Add(engine::MakeDelegate(this, &ThunderLight::OnParticleSystemStarted));
}

void ThunderLight::OnDestroy() {
    ParticleSystemEvents::Started().Remove(
        engine::MakeDelegate(this, &ThunderLight::OnParticleSystemStarted));
}

void ThunderLight::Start() {
    // With no particle system to wait for, the storm begins by itself; otherwise the first start
    // of that system launches it.
    if (!particleSystem)
        Launch();
}

void ThunderLight::OnParticleSystemStarted(engine::ParticleSystem* system) {
    // The event passes the system that started, so others are filtered out. A later start of the
    // same system is ignored too: launching again during a flash would record the flash's
    // brightness as the one to return to.
    if (system && system == particleSystem.get() && !isLaunched)
        Launch();
}

void ThunderLight::Launch() {
    // Read before the first flash, since this is the brightness Update puts back after each one.
    initialIntensity = light ? light->intensity() : 0;
    // True while the light is at rest with its next flash scheduled; Update clears it during a
    // flash.
    isLightningSet = true;
    isLaunched = true;
    SetLightningTime();
    engine::Debug::Log(
        core::Format("[ThunderLight] {0}: lightning every {1:F2} s", gameObject()->name(), interval));
}

void ThunderLight::SetLightningTime() {
    nextLightningTime = engine::Time::time() + interval;
}

void ThunderLight::Update() {
    if (!isLaunched)
        return;
    const float now = engine::Time::time();
    // Launched at 10 s with an interval of 5 and a duration of 0.2, the light is raised between 15
    // and 15.2 s. The first frame after that puts it back and schedules the next flash from its
    // own time, so the interval is counted from the end of a flash to the start of the next.
    if (now > nextLightningTime && now < nextLightningTime + duration) {
        if (light)
            light->SetIntensity(maxIntensity);
        isLightningSet = false;
    } else if (!isLightningSet) {
        if (light)
            light->SetIntensity(initialIntensity);
        isLightningSet = true;
        SetLightningTime();
    }
}

// --- PulsingRangeLight ---

void PulsingRangeLight::Fields(engine::FieldVisitor& f) {
    f("minRange", minRange);
    f("maxRange", maxRange);
    f("speed", speed);
}

void PulsingRangeLight::Awake() {
    light = GetComponent<engine::Light>();
}

void PulsingRangeLight::Update() {
    // The added part rises and falls between 0 and the width of the range, so one full pulse takes
    // twice that width divided by speed: from 2 to 6 and back at speed 1 lasts 8 s.
    if (light)
        light->SetRange(minRange +
                        engine::Mathf::PingPong(speed * engine::Time::time(), maxRange - minRange));
}

// --- LensScale ---

void LensScale::Fields(engine::FieldVisitor& f) {
    f("nearSize", nearSize);
    f("farSize", farSize);
    f("maxDistance", maxDistance);
}

void LensScale::Awake() {
    lens = GetComponent<engine::LensFlare>();
}

void LensScale::Update() {
    // The battle camera may not be there yet when the map starts, so it is asked for each frame
    // until it is found. A reference whose camera has been destroyed is empty again, and the
    // search resumes.
    if (!cameraTransform && EffectsLinks::battleCamera)
        cameraTransform = engine::Ref<engine::Transform>(EffectsLinks::battleCamera());
    if (!cameraTransform)
        return;
    distance = engine::Vector3::Distance(cameraTransform->position(), transform()->position());
    // A maximum distance of zero counts as fully far away instead of dividing by zero.
    distanceRatio = maxDistance != 0 ? distance / maxDistance : 1.0F;
    // The size goes evenly from nearSize at the camera to farSize at maxDistance and stays there
    // beyond it. With 1, 0.2 and 200, a camera 50 away gives 1 - 0.8 * 0.25 = 0.8, which is then
    // used as the flare's brightness.
    size = nearSize + (farSize - nearSize) * std::clamp(distanceRatio, 0.0F, 1.0F);
    if (lens)
        lens->SetBrightness(size);
}
