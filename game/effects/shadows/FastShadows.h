#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/fwd.h"

#include "engine/scene/fwd.h"
#include "game/core/tools/BitMemo.h"

namespace engine {
class Scene;
struct Mesh;
}  // namespace engine

namespace HV::FastShadows {

class FastShadowSource;

// Blob shadows for the whole scene: one orthographic camera renders the visible casters' quads into a small
// white-cleared texture each frame, and every receiver's mesh is drawn once more with a material that
// projects that texture onto it. One per process; it outlives scene loads and starts over with each.
class FastShadowProjector : public engine::Script {
public:
    static constexpr const char* NO_CAMERA_ERROR =
        "FastShadowProjector: Ошибка камеры! Убедитесь что выставлен тег MainCamera";
    static constexpr const char* BATCH_BREAK = "_BatchBreak";

    static FastShadowProjector* Instance();
    // A source joins the sources; anything else joins the receivers once.
    static void Add(engine::Component* component);
    // Removes one occurrence from its list.
    static void Remove(engine::Component* component);
    static void HideAllSources();
    static std::vector<FastShadowSource*> Sources();
    static std::vector<engine::Component*> Receivers();

    // The projection and clip matrices of an orthographic shadow camera of half size `s` and planes n, f.
    static engine::Matrix4x4 ProjectionMatrix(float s, float n, float f);
    static engine::Matrix4x4 ClipMatrix(float s);
    // 1 up to the fade distance, falling to 0 at the cut-off distance (squares of both).
    static float Intensity(float sqrDistance, float cutOffSqr, float fadeSqr);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Camera* projectCamera() const { return projectCamera_.get(); }
    engine::Material* projectorMaterialShadow() const { return material_.get(); }
    engine::Texture2D* shadowTexture() const { return texture_.get(); }

    int cullingMask = 0;
    int raycastMask = 0;
    std::string shader;
    int shadowResolution = 64;
    engine::FilterMode textureFilterMode = engine::FilterMode::Bilinear;
    float shadowCutOffDistance = 40;
    float shadowFadeDistance = 30;
    float shadowCutOffSqrDistance = 0;
    float shadowFadeSqrDistance = 0;
    float batchBreak = 0;

private:
    // Starts over for the scene of that name, at once when it has a main camera, else at the frame's end.
    void Initialize(std::string scene);
    // False, with the error line, when there is no main camera: the projector is then gone.
    bool StartOver();
    void CalculateShadowBounds();
    void DrawReceivers();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void OnPostRender(engine::Camera* camera);

    engine::Ref<engine::Camera> projectCamera_;
    engine::Ref<engine::Camera> mainCamera_;
    // Made anew for every scene, so that nothing one scene drew shows in the next.
    std::unique_ptr<engine::Material> material_;
    std::unique_ptr<engine::Texture2D> texture_;
    bool subscribed_ = false;
    std::string scene_;
    bool cameraPending_ = false;
    // Told once a scene's first frame has been drawn, with what joined by then.
    bool announce_ = false;
    int idGlobalProjector_ = engine::Shader::PropertyToID("_GlobalProjector");
    int idGlobalProjectorClip_ = engine::Shader::PropertyToID("_GlobalProjectorClip");
    int idBatchBreak_ = engine::Shader::PropertyToID(BATCH_BREAK);
    engine::MaterialPropertyBlock receiverValues_;
    // The lists as each frame's passes found them, kept from frame to frame for their room.
    std::vector<engine::Ref<FastShadowSource>> sourcesSeen_;
    std::vector<engine::Ref<engine::Component>> receiversSeen_;
    // The projections last made and what they were made of, made again only when any of that changes in
    // a bit: in a still scene the projector and its receivers stay where they are from frame to frame.
    struct ProjectorPose {
        engine::Matrix4x4 projectorToWorld;
        float size, nearClip, farClip;
    };
    struct Projections {
        engine::Matrix4x4 projection, clip;
    };
    BitMemo<ProjectorPose, Projections> projections_;
    // By the receiver's place in the frame's list, from its world matrix: all are forgotten when the
    // projector's are made again.
    std::vector<BitMemo<engine::Matrix4x4, Projections>> receiverProjections_;
};

// The shadow quad of a caster: shown only while the shadow camera renders.
class FastShadowSource : public engine::Script {
public:
    static constexpr float SHADOW_BORDER = 0.5F;
    static constexpr const char* SHADOW_INTENSITY = "_ShadowIntensity";

    void SetVisible(bool visible);
    void SetIntensity(float intensity);
    engine::Vector3 GetShadowPos() const;
    engine::Bounds GetBounds() const;
    float GetShadowSize() const { return size; }
    void AddToList();
    void RemoveFromList();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::MeshRenderer> rend;
    engine::Ref<engine::Material> mat;
    float size = 0;
};

}  // namespace HV::FastShadows

// A mesh that shows the blob shadows, drawn a second time by the projector.
class FastShadowReceiver : public engine::Script {
public:
    const engine::Mesh* GetMesh() const { return recieverMesh; }
    void AddReceiver();
    void RemoveReceiver();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

    // Editor-set by the model's name; a script may give a built mesh instead.
    const engine::Mesh* recieverMesh = nullptr;

private:
    std::string recieverMeshName_;
};
