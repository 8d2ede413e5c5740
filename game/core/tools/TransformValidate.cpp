/*
 * Keeps an object's position a real number and reports when it was not. The per-frame callbacks
 * run one shared check, which either remembers the current position as the last stable one or
 * writes the remembered one back. A separate coroutine, started on request, looks for descendants
 * placed too far from their parents and destroys the whole object when it finds one. The static
 * tests share no state with either path: they log a warning and leave the reaction to the caller.
 */
#include "game/core/tools/TransformValidate.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/debug/AnalyticsErrorParameters.h"
#include "game/core/math/Vector3Extensions.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(TransformValidate, "TransformValidate");

namespace {

// Largest absolute local coordinate a descendant may have, taken per axis; exactly 15 still
// passes.
constexpr float kStructureLimit = 15.0f;
constexpr float kStructureCheckDelay = 3.0f;

// Writes two decimals per component, so (1, 1, 1) becomes "(1.00, 1.00, 1.00)".
std::string Text(const engine::Vector3& v) {
    return core::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}

// A null object is written as "null", which lets the static tests be called without an owner.
std::string Text(const engine::GameObject* gameObject) {
    return gameObject ? gameObject->name() : "null";
}

}  // namespace

void TransformValidate::Fields(engine::FieldVisitor& f) {
    f("typeObjectValidate", typeObjectValidate);
}

void TransformValidate::CehckValidatePosition(const std::string& methodName) {
    // None switches the check off: the position is neither repaired nor remembered.
    if (typeObjectValidate == TypeObjectValidate::None)
        return;
    if (!Vector3Extensions::IsNaNAny(transform()->position())) {
        // A valid position ends the spell, so the next failure is reported again, and becomes the
        // place to return to.
        invalidSpell = false;
        lastStablePos = transform()->position();
        return;
    }
    // The repair stands before the spell test because every invalid check needs it, while the
    // report is made once. Until a first valid check has run, lastStablePos still holds its
    // initial value.
    transform()->SetPosition(lastStablePos);
    if (invalidSpell)
        return;
    invalidSpell = true;
    const std::string typeName = engine::EnumName(typeObjectValidate);
    LogFixed(methodName, "Error transform position; Name Object=" + gameObject()->name());
    AnalyticsErrorParameters::logError(
        AnalyticsErrorParameters()
            .SetType(AnalyticsErrorType::AABB)
            .SetScript("TransformValidate")
            .SetMethod(methodName)
            .SetObject(gameObject())
            .SetMessage("Error transform position; (Type object=" + typeName + ")"));
}

void TransformValidate::LogFixed(const std::string& methodName, const std::string& text) const {
    engine::Debug::LogWarning("<color=yellow>[Effects of errors are fixed][TransformValidate][" + methodName +
                              "](" + engine::EnumName(typeObjectValidate) + ") " + text + "</color>");
}

// The title is asked at the moment of the call, not after the delay. Each call that passes starts
// a coroutine of its own.
void TransformValidate::GOStructureValidation() {
    if (isStructureCheckedTitle())
        StartCoroutine(StructureCheck());
}

engine::Routine TransformValidate::StructureCheck() {
    // The children are gathered after the wait, so those attached in the meantime are checked as
    // well.
    co_yield engine::WaitForSeconds{kStructureCheckDelay};
    // The argument true includes inactive objects, and the search covers all depths. Since local
    // positions are relative to the direct parent, a child at x = 10 under another at x = 10
    // passes, although the two offsets add up.
    for (engine::Transform* child : gameObject()->GetComponentsInChildren<engine::Transform>(true)) {
        // The search also returns the root, whose own position is its place in the world and may
        // be far beyond the limit.
        if (child == transform())
            continue;
        const engine::Vector3 local = child->localPosition();
        // Phrased as "within the limit" on each axis, so a NaN coordinate, for which <= is false,
        // counts as too far.
        if (std::abs(local.x) <= kStructureLimit && std::abs(local.y) <= kStructureLimit &&
            std::abs(local.z) <= kStructureLimit)
            continue;
        const std::string childName = child->gameObject()->name();
        LogFixed(
            "GOStructureValidation",
            core::Format(
                "Error of gameobject structure; Name Object={0}; Child name={1}; Child local position={2}",
                gameObject()->name(), childName, Text(local)));
        AnalyticsErrorParameters::logError(
            AnalyticsErrorParameters()
                .SetType(AnalyticsErrorType::Instantiate)
                .SetScript("TransformValidate")
                .SetMethod("GOStructureValidation")
                .SetObject(gameObject())
                .SetMessage(core::Format("Error of gameobject structure; (Type object={0}); Child name={1}; "
                                         "Child local position={2}",
                                         engine::EnumName(typeObjectValidate), childName, Text(local))));
        engine::Object::Destroy(gameObject());
        // The first child out of range settles the matter: one report is made, and the children of
        // an object being destroyed are walked no further.
        co_return;
    }
}

bool TransformValidate::IsNaNinBounds(const engine::GameObject* gameObject, const engine::Bounds& bounds) {
    // The five vectors are tested one by one, and the warning prints all of them, so the log shows
    // which are affected.
    if (!Vector3Extensions::IsNaNAny(bounds.center()) && !Vector3Extensions::IsNaNAny(bounds.extents()) &&
        !Vector3Extensions::IsNaNAny(bounds.size()) && !Vector3Extensions::IsNaNAny(bounds.max()) &&
        !Vector3Extensions::IsNaNAny(bounds.min()))
        return false;
    engine::Debug::LogWarning(
        core::Format("<color=yellow>[TransformValidate][IsNaNinBounds] GameObject={0}; Error bounds! ",
                     Text(gameObject)) +
        core::Format("bounds.center={0}; ", Text(bounds.center())) +
        core::Format("bounds.extents={0}; ", Text(bounds.extents())) +
        core::Format("bounds.size={0}; ", Text(bounds.size())) +
        core::Format("bounds.max={0}; ", Text(bounds.max())) +
        core::Format("bounds.min={0}; ", Text(bounds.min())) + "</color>");
    return true;
}

bool TransformValidate::IsNaNinRay(const engine::GameObject* gameObject, const engine::Ray& ray) {
    if (!Vector3Extensions::IsNaNAny(ray.direction()) && !Vector3Extensions::IsNaNAny(ray.origin()))
        return false;
    engine::Debug::LogWarning(
        core::Format("<color=yellow>[TransformValidate][IsNaNinRay] GameObject={0}; Error ray! ",
                     Text(gameObject)) +
        core::Format("ray.direction={0}; ", Text(ray.direction())) +
        core::Format("ray.origin={0}; ", Text(ray.origin())) + "</color>");
    return true;
}

bool TransformValidate::IsNaNinRigidbody(const engine::GameObject* gameObject,
                                         const engine::Rigidbody* rigidbody) {
    // The null test comes first and short-circuits the velocity reads; having no body counts as
    // having no error.
    if (rigidbody == nullptr || (!Vector3Extensions::IsNaNAny(rigidbody->velocity()) &&
                                 !Vector3Extensions::IsNaNAny(rigidbody->angularVelocity())))
        return false;
    engine::Debug::LogWarning(
        core::Format("<color=yellow>[TransformValidate][IsNaNinRigidbody] GameObject={0}; Error rigidbody! ",
                     Text(gameObject)) +
        core::Format("rigidbody.velocity={0}; ", Text(rigidbody->velocity())) +
        core::Format("rigidbody.angularVelocity={0}; ", Text(rigidbody->angularVelocity())) + "</color>");
    return true;
}
