#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
struct Mesh;
class Material;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

// Every wheel and track mark of a map as one dynamic mesh: a ring of sections, each joined by one quad to
// the section before it in its chain. When the ring is full the oldest sections are overwritten; marks do
// not fade.
class Skidmarks : public engine::Script {
public:
    // Lift of a section above the ground along its normal.
    static constexpr float GROUND_OFFSET = 0.02F;
    // A section this close to the previous one of its chain is not added, so that a slow or standing wheel
    // does not use up the ring.
    static constexpr float MIN_DISTANCE = 0.25F;
    static constexpr float MIN_SQR_DISTANCE = MIN_DISTANCE * MIN_DISTANCE;

    struct MarkSection {
        engine::Vector3 Pos;
        engine::Vector3 Normal;
        engine::Vector4 Tangent;
        engine::Vector3 Posl;
        engine::Vector3 Posr;
        uint8_t Intensity = 0;
        // The previous section of the chain; -1 starts a chain.
        int LastIndex = 0;
    };

    // The last one woken.
    static Skidmarks* Instance();

    // Adds a section and returns its slot; `lastIndex` when the point is too close to that section; -1 for
    // a negative intensity. Callers pass the returned value back as `lastIndex`, and -1 to start a chain.
    int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex,
                    float _skidmarkWidth, bool isUsedCustomSkidmarkWidth);
    // Writes the quad of the slot at `markIndex`.
    void UpdateSkidmarksMesh();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::Material> skidmarksMaterial;
    int maxMarks = 256;
    float markWidth = 0.56F;

    int MarkIndex() const { return markIndex; }
    const std::vector<MarkSection>& Sections() const { return skidmarks; }
    const engine::Mesh* MarksMesh() const { return marksMesh.get(); }

private:
    int markIndex = 0;
    std::vector<MarkSection> skidmarks;
    std::shared_ptr<engine::Mesh> marksMesh;
    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::MeshFilter> mf;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color32> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
    bool meshUpdated = false;
    float skidmarkWidth = 0;
};
