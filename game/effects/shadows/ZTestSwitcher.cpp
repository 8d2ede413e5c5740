/*
 * Picks the depth test for a set of materials at the moment one of their renderers enters the main
 * camera's view. Awake collects the camera's transform and the materials, and Update compares this
 * frame's frustum test with the last one. On a change from unseen to seen, a ray from the camera
 * to the object decides the value, which is written to the materials only when it differs from the
 * previous one.
 */
#include "game/effects/shadows/ZTestSwitcher.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(HV::Utils::ZTestSwitcher, "HV.Utils.ZTestSwitcher");

namespace HV::Utils {

void ZTestSwitcher::Fields(engine::FieldVisitor& f) {
    f("renderers", renderers);
    f("layerMask", layerMask);
}

void ZTestSwitcher::Awake() {
    engine::Camera* main = engine::Camera::main();
    if (!main) {
        Destroy(gameObject());
        return;
    }
    camTransform = engine::Ref<engine::Transform>(main->transform());
    materials.clear();
    for (const auto& renderer : renderers) {
        if (renderer) {
            for (engine::Material* material : renderer->materials())
                materials.emplace_back(material);
        }
    }
}

// True means the ray hit something, so the view is blocked. The ray ends at the object's position,
// and colliders beyond it don't count.
bool ZTestSwitcher::InCameraSight() const {
    if (!camTransform)
        return false;
    const engine::Vector3 from = camTransform->position();
    const engine::Vector3 line = transform()->position() - from;
    const float length = line.magnitude();
    engine::RaycastHit hit;
    // The length test comes first: with the camera exactly at the object, the division would be by
    // zero, and the answer is false.
    return length > 0 && engine::Physics::Raycast(from, line / length, hit, length, layerMask);
}

void ZTestSwitcher::OnBecameVisible() {
    const int value = InCameraSight() ? Z_TEST_LESS_EQUAL : Z_TEST_OFF;
    // The starting -1 equals neither value, so the first choice is always written, and it is the
    // only one logged.
    if (value == lastZTestValue)
        return;
    if (lastZTestValue < 0)
        engine::Debug::Log("[ZTestSwitcher] " + transform()->root()->gameObject()->name() + "/" +
                           gameObject()->name() + ": depth test " +
                           (value == Z_TEST_OFF ? "off, nothing lies between it and the camera"
                                                : "on, something lies between it and the camera"));
    lastZTestValue = value;
    for (const auto& material : materials) {
        if (material)
            material->SetFloat(Z_TEST, static_cast<float>(value));
    }
}

// The engine tells no script when its renderer comes into view, so the switch looks for itself.
bool ZTestSwitcher::Seen() const {
    // Without a main camera nothing counts as seen, so the next sighting is a fresh entry into
    // view.
    const engine::Camera* main = engine::Camera::main();
    if (!main)
        return false;
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*main);
    for (const auto& renderer : renderers) {
        if (renderer && renderer->isActiveAndEnabled() &&
            engine::GeometryUtility::TestPlanesAABB(planes, renderer->WorldBounds()))
            return true;
    }
    return false;
}

void ZTestSwitcher::Update() {
    const bool seen = Seen();
    // Only the change to seen triggers a choice; an obstacle arriving while the object stays in
    // view has no effect until it leaves and returns.
    if (seen && !seen_)
        OnBecameVisible();
    seen_ = seen;
}

}  // namespace HV::Utils
