/*
 * Looks up a vehicle's transforms by kind in a flat list and works out its visibility and bounds
 * from its body parts. Reads take the first match and Set rewrites that same item, so the two
 * agree even when a kind is listed twice. IsSeenByCamera and FindBoundsBody read the list that
 * FindBodyMains or a load through Fields fills, so one of those has to come first.
 */
#include "game/battle/base/VehicleParameters.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BodyMain.h"

ENGINE_REGISTER_COMPONENT(VehicleParameters, "VehicleParameters");

void InnerTransformItem::Fields(engine::FieldVisitor& f) {
    f("transformType", transformType);
    f("transformValue", transformValue);
}

engine::Transform* VehicleParameters::operator[](InnerTransformEnum kind) const {
    // A matching item ends the search even when its own reference is empty, so null does not prove
    // that the kind is unlisted.
    for (const InnerTransformItem& item : innerTransforms)
        if (item.TransformType() == kind)
            return item.TransformValue();
    return nullptr;
}

void VehicleParameters::Set(InnerTransformEnum kind, engine::Ref<engine::Transform> value) {
    for (InnerTransformItem& item : innerTransforms) {
        if (item.TransformType() == kind) {
            item.SetTransformValue(value);
            return;
        }
    }
    innerTransforms.emplace_back(kind, value);
}

std::vector<engine::Transform*> VehicleParameters::GetListInnerTransforms(InnerTransformEnum kind) const {
    std::vector<engine::Transform*> found;
    for (const InnerTransformItem& item : innerTransforms)
        if (item.TransformType() == kind)
            found.push_back(item.TransformValue());
    return found;
}

bool VehicleParameters::IsSeenByCamera() const {
    // Only an empty list counts as seen; a list whose references all read as null falls through to
    // false.
    if (bodyMains.empty())
        return true;
    for (const engine::Ref<BodyMain>& part : bodyMains)
        if (const BodyMain* alive = part.get(); alive != nullptr && alive->IsSeenByCamera())
            return true;
    return false;
}

void VehicleParameters::FindBodyMains() {
    bodyMains.clear();
    // The argument true takes in inactive children as well.
    for (BodyMain* part : gameObject()->GetComponentsInChildren<BodyMain>(true))
        bodyMains.emplace_back(part);
}

void VehicleParameters::FindBoundsBody() {
    if (bodyMains.empty())
        return;
    const BodyMain* first = bodyMains.front().get();
    if (first == nullptr)
        return;
    if (const auto* mesh = first->gameObject()->GetComponentInChildren<engine::MeshRenderer>())
        boundsBody = mesh->meshBounds();
}

void VehicleParameters::Fields(engine::FieldVisitor& f) {
    f("objectType", objectType);
    f("soundsCD", soundsCD);
    f("variablesCD", variablesCD);
    f("prefabsCD", prefabsCD);
    f("innerTransforms", innerTransforms);
    f("bodyMains", bodyMains);
    // The bounds pass through the visitor as two locals, so after a load they have to be put
    // together again.
    engine::Vector3 boundsCenter = boundsBody.center();
    engine::Vector3 boundsSize = boundsBody.size();
    f("boundsBodyCenter", boundsCenter);
    f("boundsBodySize", boundsSize);
    if (f.Loading())
        boundsBody = engine::Bounds(boundsCenter, boundsSize);
}
