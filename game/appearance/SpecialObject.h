#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

// An extra object that particular vehicle types carry, attached at load from the bundle "specialobjects".
struct SpecialObject {
    enum class ParentType : int32_t { Root = 0, Body = 1, Turret = 2 };
    enum class ActivationType : int32_t { AlwaysActive = 0, OfferCheckboxes = 1 };

    static constexpr const char* SPECIAL_OBJECT_PREFIX = "SpecialObject_";

    bool includeVehiclePrefabName = false;
    // The template's asset name, without the vehicle prefix.
    std::string bundleName;
    ParentType parentType = ParentType::Root;
    ActivationType activationType = ActivationType::AlwaysActive;
    // The server's offer flag that switches it on.
    std::string activationKey;

    bool IsEnabled() const;
    static bool CheckOfferCheckboxes(const std::string& key);
    engine::Transform* GetParent(engine::Transform* root, engine::Transform* body,
                                 engine::Transform* turret) const;
};

// Which vehicle types carry which special objects; the asset "SpecialObjectsSettings" of the bundle
// "specialobjects":
//     {"type": "SpecialObjectsSettings", "objectsToVehicles": [{"vehicleId": 17, "specialObjects":
//      [{"bundleName": "Lantern", "parentType": 1, "activationType": 1, "activationKey": "isNewYear"}]}]}
class SpecialObjectsSettings {
public:
    struct VehicleObjectsPair {
        int32_t vehicleId = 0;
        std::vector<SpecialObject> specialObjects;
    };

    std::vector<VehicleObjectsPair> objectsToVehicles;

    // The objects of the first pair of the vehicle; none without one.
    const std::vector<SpecialObject>* GetObjectsByVehicleIdOrDefault(int32_t vehicleId) const;
    // None when the document is not the settings; entries of the wrong form are left out.
    static std::optional<SpecialObjectsSettings> FromDocument(const std::string& document);
};

// Marks where a crew model stands on a podium.
class TransformFindHelper : public engine::Script {
public:
    engine::Ref<engine::Transform> crewInstancePoint;

    engine::Transform* CrewInstancePoint() const { return crewInstancePoint.get(); }
    void Fields(engine::FieldVisitor& f) override;
};
