/*
 * Reads the settings document into pairs of a vehicle id and its objects, and then answers for one
 * object whether it is on and which transform it hangs from. FromDocument keeps enum numbers as
 * they come, so IsEnabled and GetParent each end in a fallback for a number they do not know. An
 * offer object looks its flag up in GameData::offerCheckboxes on each call, so its answer can
 * change while the settings stay the same.
 */
#include "game/appearance/SpecialObject.h"

#include "engine/base/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(TransformFindHelper, "TransformFindHelper");

bool SpecialObject::IsEnabled() const {
    switch (activationType) {
        case ActivationType::AlwaysActive:
            return true;
        case ActivationType::OfferCheckboxes:
            return CheckOfferCheckboxes(activationKey);
    }
    // Reached by a number outside the enum: activationType 9 is logged and the object stays off.
    engine::Debug::LogError(core::Format("Unknown activation type '{0}'! Disabling '{1}'.",
                                         static_cast<int32_t>(activationType), bundleName));
    return false;
}

bool SpecialObject::CheckOfferCheckboxes(const std::string& key) {
    auto found = GameData::offerCheckboxes->find(key);
    // A key that is absent counts as off, just like a stored false.
    return found != GameData::offerCheckboxes->end() && found->second;
}

engine::Transform* SpecialObject::GetParent(engine::Transform* root, engine::Transform* body,
                                            engine::Transform* turret) const {
    switch (parentType) {
        case ParentType::Turret:
            return turret;
        case ParentType::Body:
            return body;
        case ParentType::Root:
            return root;
    }
    engine::Debug::LogError(
        core::Format("Unknown parent type '{0}'! Root chosen.", static_cast<int32_t>(parentType)));
    return root;
}

const std::vector<SpecialObject>* SpecialObjectsSettings::GetObjectsByVehicleIdOrDefault(
    int32_t vehicleId) const {
    // The result points into this settings object, so it lasts only while objectsToVehicles is
    // unchanged. A pair without objects gives a pointer to an empty list, not null.
    for (const VehicleObjectsPair& pair : objectsToVehicles) {
        if (pair.vehicleId == vehicleId)
            return &pair.specialObjects;
    }
    return nullptr;
}

namespace {

int32_t IntOf(const core::JsonNode& node, const char* key, int32_t fallback) {
    auto value = node.find(key);
    if (value == node.end() || !value->is_number_integer())
        return fallback;
    // Read as 64 bits first, so that 3000000000 is seen to be out of range and gives the fallback.
    const auto number = value->get<int64_t>();
    return number < INT32_MIN || number > INT32_MAX ? fallback : static_cast<int32_t>(number);
}

}  // namespace

std::optional<SpecialObjectsSettings> SpecialObjectsSettings::FromDocument(const std::string& document) {
    core::JsonNode root;
    std::string error;
    if (!core::ParseJson(document, root, error) || !root.is_object() ||
        root.value("type", "") != "SpecialObjectsSettings")
        return std::nullopt;
    SpecialObjectsSettings settings;
    auto pairs = root.find("objectsToVehicles");
    // The right type without a list of pairs still counts as settings, though empty ones.
    if (pairs == root.end() || !pairs->is_array())
        return settings;
    for (const core::JsonNode& node : *pairs) {
        if (!node.is_object())
            continue;
        // Added before its objects are read, so a vehicle without an object list still gets an
        // entry, which hides later pairs of the same id.
        VehicleObjectsPair& pair = settings.objectsToVehicles.emplace_back();
        pair.vehicleId = IntOf(node, "vehicleId", 0);
        auto objects = node.find("specialObjects");
        if (objects == node.end() || !objects->is_array())
            continue;
        for (const core::JsonNode& item : *objects) {
            if (!item.is_object())
                continue;
            SpecialObject object;
            object.includeVehiclePrefabName = item.value("includeVehiclePrefabName", false);
            object.bundleName = item.value("bundleName", "");
            object.parentType = static_cast<SpecialObject::ParentType>(IntOf(item, "parentType", 0));
            object.activationType =
                static_cast<SpecialObject::ActivationType>(IntOf(item, "activationType", 0));
            object.activationKey = item.value("activationKey", "");
            pair.specialObjects.push_back(std::move(object));
        }
    }
    return settings;
}

void TransformFindHelper::Fields(engine::FieldVisitor& f) {
    f("crewInstancePoint", crewInstancePoint);
}
