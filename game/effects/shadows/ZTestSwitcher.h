#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"

namespace HV::Utils {

// Draws its renderers over everything while nothing stands between the main camera and the object, and
// with the normal depth test once something does; decided each time the object comes into view.
class ZTestSwitcher : public engine::Script {
public:
    static constexpr const char* Z_TEST = "_ZTest";
    // The depth test values the materials take.
    static constexpr int Z_TEST_LESS_EQUAL = 2;
    static constexpr int Z_TEST_OFF = 0;

    // Whether something of `layerMask` lies on the line from the main camera to the object.
    bool InCameraSight() const;
    // Chooses the depth test anew.
    void OnBecameVisible();

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    int layerMask = 0;
    std::vector<engine::Ref<engine::Material>> materials;
    int lastZTestValue = -1;

private:
    bool Seen() const;

    engine::Ref<engine::Transform> camTransform;
    bool seen_ = false;
};

}  // namespace HV::Utils
