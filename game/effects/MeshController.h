#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"

namespace engine {
struct Mesh;
class MeshFilter;
}  // namespace engine

// A flat strip mesh along the object's forward axis, `Length` long and `Width` wide, narrowing from
// `ratioWidthStart` to `ratioWidthEnd`; setting either to a new value rebuilds it.
class MeshController : public engine::Script {
public:
    float Length() const { return length; }
    void SetLength(float value);
    float Width() const { return width; }
    void SetWidth(float value);
    const engine::Mesh* mesh() const { return mesh_.get(); }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

    float ratioWidthStart = 1;
    float ratioWidthEnd = 1;
    // A material float that receives the length; empty for none.
    std::string propertyLength;

private:
    void Rebuild();

    float length = 1;
    float width = 1;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::vector<engine::Material*> materials;
    std::shared_ptr<engine::Mesh> mesh_;
};
