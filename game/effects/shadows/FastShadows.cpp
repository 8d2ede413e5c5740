/*
 * Renders casters' quads into a texture and draws the receivers' meshes again with it. Sources and
 * receivers put themselves on shared lists as they are enabled, whether or not a projector exists
 * yet. Each LateUpdate picks the sources the main camera can see, fits the projector's camera
 * round them and then issues the receiver draws, which depend on that fit. The camera renders
 * later in the frame, and OnPostRender hides the quads again. A scene load empties the lists,
 * refills them from the loaded scene and replaces the material and texture.
 */
#include "game/effects/shadows/FastShadows.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/math/Color.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"

ENGINE_REGISTER_COMPONENT(HV::FastShadows::FastShadowProjector, "HV.FastShadows.FastShadowProjector");
ENGINE_REGISTER_COMPONENT(HV::FastShadows::FastShadowSource, "HV.FastShadows.FastShadowSource");
ENGINE_REGISTER_COMPONENT(FastShadowReceiver, "FastShadowReceiver");

namespace HV::FastShadows {
namespace {

// Kept apart from the projector, so that Add and Remove work before one wakes and after it is
// gone. Receivers are held as plain components, which is why DrawReceivers has to cast them.
struct ShadowLists {
    engine::Ref<FastShadowProjector> instance;
    std::vector<engine::Ref<FastShadowSource>> sources;
    std::vector<engine::Ref<engine::Component>> receivers;
};

// The lists as they stand, a destroyed entry perhaps among them: for walks that pass over those anyway.
ShadowLists& Unswept() {
    return engine::Live<ShadowLists>();
}

// Sweeps destroyed entries out first, so a caller may use what it gets without a null check, as
// HideAllSources does. The sweep erases from the vectors: calling this while iterating over either
// list would invalidate the iterators.
ShadowLists& Lists() {
    ShadowLists& lists = Unswept();
    std::erase_if(lists.sources, [](const auto& source) { return !source; });
    std::erase_if(lists.receivers, [](const auto& receiver) { return !receiver; });
    return lists;
}

constexpr const char* SHADOW_TEX = "_ShadowTex";
// Behind the camera, which an orthographic view allows. CalculateShadowBounds can place the camera
// level with a source, at depth 0, and a near plane in front of the camera would cut that quad
// away.
constexpr float NEAR_PLANE = -1;
constexpr float FAR_PLANE = 100;
// Lower depths render first, so the shadow texture is filled before a camera of higher depth draws
// the receivers that sample it.
constexpr float CAMERA_DEPTH = -100;

}  // namespace

FastShadowProjector* FastShadowProjector::Instance() {
    return engine::Live<ShadowLists>().instance.get();
}

void FastShadowProjector::Add(engine::Component* component) {
    if (!component)
        return;
    ShadowLists& lists = Lists();
    if (auto* source = dynamic_cast<FastShadowSource*>(component)) {
        lists.sources.emplace_back(source);
        return;
    }
    // A place in this list is a draw: a receiver held twice would be drawn twice in DrawReceivers.
    if (std::ranges::find(lists.receivers, engine::Ref<engine::Component>(component)) ==
        lists.receivers.end())
        lists.receivers.emplace_back(component);
}

void FastShadowProjector::Remove(engine::Component* component) {
    if (!component)
        return;
    ShadowLists& lists = Lists();
    if (auto* source = dynamic_cast<FastShadowSource*>(component)) {
        if (auto found = std::ranges::find(lists.sources, engine::Ref<FastShadowSource>(source));
            found != lists.sources.end())
            lists.sources.erase(found);
        return;
    }
    // Not finding it is normal: a receiver without a mesh never joined, yet its OnDisable still
    // comes here, and StartOver may have dropped the component already.
    if (auto found = std::ranges::find(lists.receivers, engine::Ref<engine::Component>(component));
        found != lists.receivers.end())
        lists.receivers.erase(found);
}

void FastShadowProjector::HideAllSources() {
    for (const auto& source : Lists().sources)
        source->SetVisible(false);
}

std::vector<FastShadowSource*> FastShadowProjector::Sources() {
    std::vector<FastShadowSource*> sources;
    for (const auto& source : Lists().sources)
        sources.push_back(source.get());
    return sources;
}

std::vector<engine::Component*> FastShadowProjector::Receivers() {
    std::vector<engine::Component*> receivers;
    for (const auto& receiver : Lists().receivers)
        receivers.push_back(receiver.get());
    return receivers;
}

// The braces list columns, so the last one is the offset. x and y go from -s..s to 0..1, the range
// of texture coordinates: with s = 5, x = 5 gives 5 / 10 + 0.5 = 1 and x = -5 gives 0. Depth
// becomes z / (n - f) + 0.5.
engine::Matrix4x4 FastShadowProjector::ProjectionMatrix(float s, float n, float f) {
    return {{1 / (2 * s), 0, 0, 0}, {0, 1 / (2 * s), 0, 0}, {0, 0, 1 / (n - f), 0}, {0.5F, 0.5F, 0.5F, 1}};
}

// Columns again. The -1 in the third column and the 0 at the end make w = -z, so this result
// varies with depth where ProjectionMatrix keeps w at 1. With s = 5 the x and y scale is 0.1 / 10
// = 0.01.
engine::Matrix4x4 FastShadowProjector::ClipMatrix(float s) {
    return {{0.1F / (2 * s), 0, 0, 0}, {0, 0.1F / (2 * s), 0, 0}, {0, 0, -0.5F, -1}, {0.5F, 0.5F, 0.1F, 0}};
}

float FastShadowProjector::Intensity(float sqrDistance, float cutOffSqr, float fadeSqr) {
    // Equal distances would divide by zero below and swapped ones would turn the fade round, so
    // both become a hard edge at the cut-off.
    if (cutOffSqr <= fadeSqr)
        return sqrDistance <= cutOffSqr ? 1.0F : 0.0F;
    // Linear in the squared distance, not in the distance: with 40 and 30 as the limits, a source
    // at 35 gets (1600 - 1225) / 700 = 0.536 rather than 0.5.
    return std::clamp((cutOffSqr - sqrDistance) / (cutOffSqr - fadeSqr), 0.0F, 1.0F);
}

void FastShadowProjector::Fields(engine::FieldVisitor& f) {
    f("cullingMask", cullingMask);
    f("raycastMask", raycastMask);
    f("shader", shader);
    f("shadowResolution", shadowResolution);
    f("textureFilterMode", textureFilterMode);
    // The squares that the frame code compares with are not fields: StartOver derives them, so a
    // change to either distance counts from the next start over.
    f("shadowCutOffDistance", shadowCutOffDistance);
    f("shadowFadeDistance", shadowFadeDistance);
}

void FastShadowProjector::Awake() {
    // A second projector leaves before it subscribes or makes a camera, so its OnDestroy has
    // nothing to undo and the first stays the instance.
    if (FastShadowProjector* first = Instance(); first && first != this) {
        Destroy(gameObject());
        return;
    }
    engine::Camera* camera = gameObject()->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(1, 1, 1, 1));
    camera->SetOrthographic(true);
    camera->SetNearClipPlane(NEAR_PLANE);
    camera->SetFarClipPlane(FAR_PLANE);
    camera->SetDepth(CAMERA_DEPTH);
    // Square like the texture. The fit in CalculateShadowBounds relies on it: one viewport unit
    // must be the same world length across and up.
    camera->SetAspect(1);
    // Stays off until LateUpdate finds at least one source and one receiver.
    camera->SetEnabled(false);
    // Has to be set before Initialize, which may run StartOver at once, and that uses the camera
    // without a check.
    projectCamera_ = engine::Ref<engine::Camera>(camera);
    engine::SceneManager::sceneLoaded().Add(engine::MakeDelegate(this, &FastShadowProjector::OnSceneLoaded));
    engine::Camera::onPostRender().Add(engine::MakeDelegate(this, &FastShadowProjector::OnPostRender));
    subscribed_ = true;
    Initialize(gameObject()->scene() ? gameObject()->scene()->name() : std::string());
    engine::Live<ShadowLists>().instance = engine::Ref<FastShadowProjector>(this);
    DontDestroyOnLoad(gameObject());
}

void FastShadowProjector::OnDestroy() {
    if (subscribed_) {
        engine::SceneManager::sceneLoaded().Remove(
            engine::MakeDelegate(this, &FastShadowProjector::OnSceneLoaded));
        engine::Camera::onPostRender().Remove(engine::MakeDelegate(this, &FastShadowProjector::OnPostRender));
    }
    // A rejected second projector also ends here and must not clear the first one's place.
    if (Instance() == this)
        engine::Live<ShadowLists>().instance = {};
}

void FastShadowProjector::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    Initialize(scene ? scene->name() : std::string());
}

// The scene's main camera may wake after the projector, or a script of the scene may make it: without one
// yet, the projector looks again once the frame's scripts have run, and only then gives up.
void FastShadowProjector::Initialize(std::string scene) {
    scene_ = std::move(scene);
    cameraPending_ = engine::Camera::main() == nullptr;
    if (!cameraPending_)
        StartOver();
}

bool FastShadowProjector::StartOver() {
    // Cleared before anything can fail, so a pending start is tried once and not again on each
    // frame.
    cameraPending_ = false;
    engine::Camera* main = engine::Camera::main();
    mainCamera_ = engine::Ref<engine::Camera>(main);
    if (!main) {
        engine::Debug::LogError(NO_CAMERA_ERROR);
        Destroy(gameObject());
        return false;
    }
    ShadowLists& lists = Lists();
    lists.sources.clear();
    lists.receivers.clear();
    // Emptying the lists must not lose the loaded scene's own casters and receivers, which woke before the
    // scene was reported loaded and tell no one when they come into view.
    auto inScene = [this](const engine::Behaviour* component) {
        // Scenes are matched by name. A component that is still inactive is left out here and
        // joins through its own OnEnable.
        const engine::Scene* scene = component->gameObject()->scene();
        return component->isActiveAndEnabled() && scene && scene->name() == scene_;
    };
    for (FastShadowSource* source : engine::FindObjectsOfType<FastShadowSource>())
        if (inScene(source))
            Add(source);
    // The same condition as in FastShadowReceiver::OnEnable: without a mesh there is nothing to
    // draw.
    for (FastShadowReceiver* receiver : engine::FindObjectsOfType<FastShadowReceiver>())
        if (inScene(receiver) && receiver->GetMesh())
            Add(receiver);
    // Squared once here so that the per-source distance test needs no square root: 40 and 30
    // become 1600 and 900.
    shadowCutOffSqrDistance = shadowCutOffDistance * shadowCutOffDistance;
    shadowFadeSqrDistance = shadowFadeDistance * shadowFadeDistance;
    // A resolution of zero or less still gives a texture one pixel wide.
    const int side = std::max(1, shadowResolution);
    auto texture = engine::Texture2D::Create(side, side, engine::TextureFormat::RGBA32, false);
    if (!texture)
        return false;
    texture->SetFilterMode(textureFilterMode);
    texture->SetName("FastShadowTexture");
    // The previous scene's material and texture go with it rather than piling up.
    material_ = std::make_unique<engine::Material>(shader);
    material_->SetName("FastShadowProjector");
    // Frees the previous texture, after the material that used it has been replaced. texture_ is
    // the owner; the material gets a reference and the camera a bare pointer, so both must be set
    // again whenever it changes.
    texture_ = std::move(texture);
    material_->SetTexture(SHADOW_TEX, engine::Ref<engine::Texture2D>(texture_.get()));
    projectCamera_->SetCullingMask(cullingMask);
    projectCamera_->SetTargetTexture(texture_.get());
    announce_ = true;
    return true;
}

void FastShadowProjector::LateUpdate() {
    engine::Camera* camera = projectCamera_.get();
    // By now the frame's Update calls have run, so a camera made by a script in one of them is
    // found. When the start fails, nothing more is done this frame.
    if (!camera || (cameraPending_ && !StartOver()))
        return;
    // A scene may put another camera in the main one's place without a load.
    if (!mainCamera_ || !mainCamera_->isActiveAndEnabled())
        mainCamera_ = engine::Ref<engine::Camera>(engine::Camera::main());
    ShadowLists& lists = Lists();
    if (announce_) {
        announce_ = false;
        const int side = texture_ ? texture_->width() : 0;
        engine::Debug::Log("[FastShadowProjector] " + scene_ + ": " + std::to_string(side) + "x" +
                           std::to_string(side) + " shadow texture, " + std::to_string(lists.sources.size()) +
                           " sources, " + std::to_string(lists.receivers.size()) + " receivers");
    }
    // With either list empty there is nothing to cast or nothing to cast on, so both the camera's
    // pass and the draws are saved.
    if (lists.sources.empty() || lists.receivers.empty()) {
        camera->SetEnabled(false);
        return;
    }
    camera->SetEnabled(true);
    // Must precede DrawReceivers: it moves the projector and changes the camera's size, and the
    // matrices of the draws are made from both.
    CalculateShadowBounds();
    DrawReceivers();
}

// Tests each source by distance, then view, then a ray, so the costlier checks run on those that
// passed the cheaper ones. The survivors are measured in the shadow camera's viewport as it stood
// last frame, and the camera is then moved and resized to fit them.
void FastShadowProjector::CalculateShadowBounds() {
    engine::Camera* main = mainCamera_.get();
    engine::Camera* camera = projectCamera_.get();
    if (!main || !camera)
        return;
    // Made at the first source within reach: on many frames none is, and nothing here moves the camera.
    std::optional<std::array<engine::Plane, 6>> planes;
    const engine::Vector3 eye = main->transform()->position();
    engine::Vector2 viewMin(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    engine::Vector2 viewMax(-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    float largest = 0;
    int visible = 0;
    engine::Bounds box;
    const auto& sources = Unswept().sources;
    // Walks a copy, so a change to the list during the loop cannot invalidate it. Assigning into
    // the member reuses its storage.
    sourcesSeen_.assign(sources.begin(), sources.end());
    for (const auto& held : sourcesSeen_) {
        FastShadowSource* source = held.get();
        if (!source)
            continue;
        // Hidden first, so that every `continue` below leaves the source out of the shadow
        // texture.
        source->SetVisible(false);
        const engine::Vector3 at = source->GetShadowPos();
        const float sqr = (at - eye).sqrMagnitude();
        if (sqr > shadowCutOffSqrDistance)
            continue;
        if (!planes)
            planes = engine::GeometryUtility::CalculateFrustumPlanes(*main);
        if (!engine::GeometryUtility::TestPlanesAABB(*planes, source->GetBounds()))
            continue;
        const float distance = std::sqrt(sqr);
        engine::RaycastHit hit;
        // The ray ends at the source, so what stands behind it does not count as blocking. A
        // source exactly at the eye skips the ray, since the direction would divide by zero.
        if (distance > 0 && engine::Physics::Raycast(eye, (at - eye) / distance, hit, distance, raycastMask))
            continue;
        source->SetVisible(true);
        source->SetIntensity(Intensity(sqr, shadowCutOffSqrDistance, shadowFadeSqrDistance));
        // The first source starts the box as a point. Growing a default box instead would leave
        // that box's own place inside the result.
        if (visible == 0)
            box = engine::Bounds(at, engine::Vector3::zero());
        else
            box.Encapsulate(at);
        ++visible;
        const engine::Vector3 view = camera->WorldToViewportPoint(at);
        viewMin = engine::Vector2(std::min(viewMin.x, view.x), std::min(viewMin.y, view.y));
        viewMax = engine::Vector2(std::max(viewMax.x, view.x), std::max(viewMax.y, view.y));
        largest = std::max(largest, source->GetShadowSize());
    }
    // The camera keeps its last pose and size. It is still enabled, so it clears the texture and
    // no old shadow stays in it.
    if (visible == 0)
        return;
    const float s = camera->orthographicSize();
    const engine::Vector3 forward = transform()->forward();
    const engine::Vector3 extents = box.extents();
    // Backs off from the centre by the box's half size along the view. Looking straight down, the
    // camera ends level with the highest source.
    transform()->SetPosition(
        box.center() - engine::Vector3(extents.x * forward.x, extents.y * forward.y, extents.z * forward.z));
    // `s` is half the view's height, so a viewport span times `s` is half the span in world units,
    // and largest / s adds the quad's own reach. Two sources 4 apart with s = 5 and a size of 1.5
    // span 0.4: 5 * (0.4 + 0.3) = 3.5, which is 2 + 1.5. The old size must be the one the viewport
    // points were taken with.
    camera->SetOrthographicSize(
        s * std::max((viewMax.x - viewMin.x) + largest / s, (viewMax.y - viewMin.y) + largest / s));
}

void FastShadowProjector::DrawReceivers() {
    engine::Camera* camera = projectCamera_.get();
    if (!camera || !material_)
        return;
    const float s = camera->orthographicSize();
    const float nearClip = camera->nearClipPlane();
    const float farClip = camera->farClipPlane();
    const engine::Matrix4x4 projectorToWorld = transform()->localToWorldMatrix();
    const ProjectorPose pose{projectorToWorld, s, nearClip, farClip};
    if (!projections_.Holds(pose)) {
        // The projector's world-to-local matrix.
        const engine::Matrix4x4 toProjector = projectorToWorld.inverse();
        // The rightmost matrix applies first: a world point goes into the projector's space and
        // from there to the texture.
        projections_.Keep(
            pose, {ProjectionMatrix(s, nearClip, farClip) * toProjector, ClipMatrix(s) * toProjector});
        // Each receiver's result has the old projector matrices multiplied in, so an unmoved
        // receiver needs a new one too.
        for (auto& projected : receiverProjections_)
            projected.known = false;
    }
    const Projections& made = projections_.result;
    // Every draw sets the same three values, each before its draw copies them: one block serves them all,
    // frame after frame.
    engine::MaterialPropertyBlock& block = receiverValues_;
    const auto& receivers = Unswept().receivers;
    receiversSeen_.assign(receivers.begin(), receivers.end());
    if (receiverProjections_.size() < receiversSeen_.size())
        receiverProjections_.resize(receiversSeen_.size());
    for (std::size_t i = 0; i < receiversSeen_.size(); ++i) {
        // A destroyed entry, or a component of another type that was put on the list, casts to
        // null and is passed over.
        auto* receiver = dynamic_cast<FastShadowReceiver*>(receiversSeen_[i].get());
        const engine::Mesh* mesh = receiver ? receiver->GetMesh() : nullptr;
        if (!mesh)
            continue;
        batchBreak = batchBreak < std::numeric_limits<float>::max() ? batchBreak + 1 : 0;
        block.SetFloat(idBatchBreak_, batchBreak);
        const engine::Matrix4x4 world = receiver->transform()->localToWorldMatrix();
        auto& projected = receiverProjections_[i];
        // With the world matrix multiplied in, the shader can start from the mesh's own vertices.
        // Slots go by list position, which holds up when the list shifts: the result depends on
        // nothing but the world matrix, and that is what gets compared.
        if (!projected.Holds(world))
            projected.Keep(world, {made.projection * world, made.clip * world});
        block.SetMatrix(idGlobalProjector_, projected.result.projection);
        block.SetMatrix(idGlobalProjectorClip_, projected.result.clip);
        // Headless meshes have one submesh.
        engine::Graphics::DrawMesh(*mesh, world, material_.get(), 0, nullptr, 0, &block);
        engine::RenderRecord::CountDraw(engine::RenderKind::BlobShadow);
    }
}

void FastShadowProjector::OnPostRender(engine::Camera* camera) {
    // The event comes for other cameras as well. Hiding on theirs could take the quads away before
    // the shadow camera has drawn them.
    if (camera && camera == projectCamera_.get())
        HideAllSources();
}

// --- FastShadowSource ---

void FastShadowSource::Awake() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    rend = engine::Ref<engine::MeshRenderer>(renderer);
    // Without a renderer `rend` and `mat` stay empty and the size 0; SetVisible and SetIntensity
    // then do nothing.
    if (!renderer)
        return;
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
    // A material of its own, because SetIntensity writes a different value for each source.
    mat = engine::Ref<engine::Material>(renderer->OwnMaterial());
    const engine::Vector3 extents = renderer->WorldBounds().extents();
    // Half the longest side plus the border, so extents of 1 give 1.5. Taken once: scaling the
    // object later does not change it.
    size = std::max({extents.x, extents.y, extents.z}) + SHADOW_BORDER;
}

void FastShadowSource::OnEnable() {
    AddToList();
}

void FastShadowSource::OnDisable() {
    RemoveFromList();
}

void FastShadowSource::SetVisible(bool visible) {
    if (rend)
        rend->SetEnabled(visible);
}

void FastShadowSource::SetIntensity(float intensity) {
    if (mat)
        mat->SetFloat(SHADOW_INTENSITY, intensity);
}

engine::Vector3 FastShadowSource::GetShadowPos() const {
    return transform()->position();
}

engine::Bounds FastShadowSource::GetBounds() const {
    // Without a renderer the box is a point at the object's position, which the view test can
    // still take.
    return rend ? rend->WorldBounds() : engine::Bounds(GetShadowPos(), engine::Vector3::zero());
}

void FastShadowSource::AddToList() {
    SetVisible(true);
    FastShadowProjector::Add(this);
}

void FastShadowSource::RemoveFromList() {
    // Once off the list the source is out of reach of HideAllSources, so it has to be hidden here.
    SetVisible(false);
    FastShadowProjector::Remove(this);
}

}  // namespace HV::FastShadows

// --- FastShadowReceiver ---

void FastShadowReceiver::Fields(engine::FieldVisitor& f) {
    // The spelling is the key that stored data is read by, so it must stay. It fills the name;
    // Awake turns that into the mesh.
    f("recieverMesh", recieverMeshName_);
}

void FastShadowReceiver::Awake() {
    // A mesh that a script set before Awake wins over the name.
    if (!recieverMesh && !recieverMeshName_.empty())
        recieverMesh = engine::Meshes::Find(recieverMeshName_);
    if (!recieverMesh) {
        engine::Debug::LogError("Shadow reciever " + gameObject()->name() +
                                " has no mesh! Reciever destroyed!");
        // Removes this component alone; the object and whatever else is on it stay.
        Destroy(this);
    }
}

void FastShadowReceiver::OnEnable() {
    // A mesh set after this point does not join by itself: the script that sets it has to call
    // AddReceiver.
    if (recieverMesh)
        AddReceiver();
}

void FastShadowReceiver::OnDisable() {
    RemoveReceiver();
}

void FastShadowReceiver::AddReceiver() {
    HV::FastShadows::FastShadowProjector::Add(this);
}

void FastShadowReceiver::RemoveReceiver() {
    HV::FastShadows::FastShadowProjector::Remove(this);
}
