/*
 * Keeps one child object per catalogue vehicle below the podium and fills the selected one with a
 * model loaded from a bundle. A VehicleSelected event makes VehicleStorage switch the places on
 * and off; the switch runs a place's OnEnable or OnDisable, which start a load or destroy the
 * model. A load answers later in OnTemplateLoaded, which checks its generation number and the
 * vehicle in view before it places anything. The catalogue must be filled and the server data flag
 * set before the storage awakes, because that is where the places are created.
 */
#include "game/hangar/VehicleStorage.h"

#include <charconv>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/data/VehicleInfo.h"
#include "game/effects/QualityManager.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarVehicleCamParams.h"
#include "game/hangar/VehicleShop.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(HangarVehicle, "HangarVehicle");
ENGINE_REGISTER_COMPONENT(VehicleStorage, "VehicleStorage");

const VehicleInfo* HangarVehicle::Info() const {
    auto entry = GameData::vehicleInfos->find(Id);
    return entry == GameData::vehicleInfos->end() ? nullptr : &entry->second;
}

// vehicleId is written only on success. "12_DR_hangar" is cut at index 2 and gives 12; a name
// without "_" is read whole, so "07" gives 7.
bool HangarVehicle::TryParseIdFromObjectName(const std::string& name, int32_t& vehicleId) {
    const size_t cut = name.find('_');
    std::string_view piece = std::string_view(name).substr(0, cut);
    if (cut != std::string::npos &&
        piece.find(GameData::GetInterfaceShortName(Interface::OrbitLynx)) != std::string_view::npos) {
        const size_t next = name.find('_', cut + 1);
        // Takes the text between the first two underscores, or up to the end when there is no
        // second one: with underscores at 2 and 5 the length is 5 - 2 - 1 = 2.
        piece = std::string_view(name).substr(cut + 1, next == std::string::npos ? next : next - cut - 1);
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops at the first character that is no digit, so the end check is what rejects a
    // piece such as "12a". A number too big for int32_t comes back as an error.
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size())
        return false;
    vehicleId = value;
    return true;
}

void HangarVehicle::OnEnable() {
    // Through a delegate: the place's field `Id` hides the object's id that the direct form reads.
    Dispatcher::Subscribe<EventId::QualityLevelChanged>(
        Dispatcher::Handler<EventId::QualityLevelChanged>::Bind(this, &HangarVehicle::OnQualityLevelChanged));
    if (Id > 0)
        LoadGeometry();
}

void HangarVehicle::OnDisable() {
    Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &HangarVehicle::OnQualityLevelChanged>(this);
    if (Id > 0)
        UnloadGeometry();
}

void HangarVehicle::ChangeModelMaterials() {
    // The old swap is cancelled before the child check, so it stops even when no model is left to
    // repaint.
    if (materialsCts)
        materialsCts->Cancel();
    if (transform()->childCount() == 0)
        return;
    materialsCts = std::make_shared<Settings::CancellationSource>();
    QualityManager::HangarVehicleMaterialsChanging(transform()->GetChild(0)->gameObject(),
                                                   static_cast<GraphicsLevel>(Settings::GraphicsLevel()),
                                                   materialsCts, true);
}

void HangarVehicle::LoadGeometry() {
    // The number is taken before the checks, so a load that fails right here still makes an
    // earlier one stale.
    const uint64_t generation = ++loadGeneration;
    loading = false;
    if (!HangarController::Instance()) {
        engine::Debug::LogError("HangarController.Instance is null!!! exit LoadGeometry()");
        Finished();
        return;
    }
    const VehicleInfo* info = Info();
    if (!info) {
        engine::Debug::LogError(
            core::Format("There is no vehicle {0} in the catalogue; LoadGeometry() Failed!", Id));
        Finished();
        return;
    }
    const std::string assetName = info->IsComingSoon() ? COMING_SOON_NAME : info->PrefabNameHangar();
    loading = true;
    // Generation and name are captured by value: the counter may have moved on and the local
    // string is gone when the answer comes.
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Template>(
        BUNDLE_NAME, assetName, this, [this, generation, assetName](engine::Template* vehicleTemplate) {
            OnTemplateLoaded(generation, assetName, vehicleTemplate);
        });
}

void HangarVehicle::OnTemplateLoaded(uint64_t generation, const std::string& assetName,
                                     engine::Template* vehicleTemplate) {
    // Show, hide and show again take generations 1, 2 and 3, so the answer to 1 is dropped here.
    // The loading flag is left alone because it belongs to the newer load.
    if (generation != loadGeneration)
        return;
    loading = false;
    if (!vehicleTemplate) {
        engine::Debug::LogError(std::string("There is no vehicle prefab in bundle '") + BUNDLE_NAME +
                                "' with name '" + assetName + "'.");
        Finished();
        return;
    }
    // The place stays active but empty, and Finished() is not called, so listeners hear nothing of
    // a refused model.
    if (VehicleShop::VehicleInViewId() != Id) {
        engine::Debug::Log(
            core::Format("Ignore loading geometry! vehiclePrefabName = {0}, vehicle in view = {1}", assetName,
                         VehicleShop::VehicleInViewId()));
        UnloadGeometry();
        return;
    }
    engine::GameObject* model = engine::Instantiate(vehicleTemplate, transform());
    if (!model) {
        engine::Debug::LogError("hangarVehicleSourceGO == null! LoadGeometry() Failed!");
        Finished();
        return;
    }
    drawModel(*model, Id);
    // Works on child 0, so the model must already be instantiated.
    ChangeModelMaterials();
    OnGeometryLoaded.Invoke();
    CamParamsLoaded.Invoke(CamParams());
    Finished();
}

HangarVehicleCamParams* HangarVehicle::CamParams() const {
    return transform()->childCount() > 0
               ? transform()->GetChild(0)->gameObject()->GetComponentInChildren<HangarVehicleCamParams>()
               : nullptr;
}

void HangarVehicle::Finished() {
    EventInfo_I loaded(Id);
    Dispatcher::Send<EventId::HangarVehicleGeometryLoaded>(loaded);
}

void HangarVehicle::UnloadGeometry() {
    if (materialsCts)
        materialsCts->Cancel();
    // Makes a load still in flight stale, so its answer cannot fill a hidden place.
    ++loadGeneration;
    loading = false;
    TransformExtensions::DestroyChildren(*transform());
}

void VehicleStorage::Awake() {
    if (!GameData::ServerDataReceived())
        return;
    registered = true;
    instance.Take(this);
    // The places must exist before the subscription, since the handler only walks the map.
    SetupBlankVehicles();
    Dispatcher::Subscribe<EventId::VehicleSelected, &VehicleStorage::OnVehicleSelected>(
        this, Dispatcher::NORMAL_PRIORITY);
}

void VehicleStorage::OnDestroy() {
    // A storage that left Awake early took neither the slot nor the subscription, so it has
    // nothing to give back.
    if (!registered)
        return;
    instance.Release(this);
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &VehicleStorage::OnVehicleSelected>(this);
}

void VehicleStorage::SetupBlankVehicles() {
    for (const auto& [id, info] : GameData::vehicleInfos) {
        engine::GameObject* place = engine::GameObject::Create(info.PrefabNameHangar(), transform());
        place->transform()->SetLocalPosition(engine::Vector3::zero());
        place->transform()->SetLocalRotation(engine::Quaternion::identity());
        // Switched off before the component is added, so that OnEnable first runs on selection.
        // Run here, it would still see Id 0 and skip the load.
        place->SetActive(false);
        HangarVehicle* vehicle = place->AddComponent<HangarVehicle>();
        vehicle->Id = id;
        hangarVehicles[id] = vehicle;
    }
}

// A place already shown keeps its model or its load; one left empty (its model refused while another
// vehicle was in view) loads again.
void VehicleStorage::OnVehicleSelected(EventInfo_I& info) {
    // Places are visited in rising id order: going from 2 to 1, place 1 starts loading before
    // place 2 is emptied. An id outside the map hides all places.
    for (auto& [id, vehicle] : hangarVehicles) {
        if (!vehicle)
            continue;
        engine::GameObject* place = vehicle->gameObject();
        if (id != info.int1) {
            place->SetActive(false);
        } else if (!place->activeSelf()) {
            // Activation alone starts the load through OnEnable; a LoadGeometry() call here would
            // ask for the model twice.
            place->SetActive(true);
        } else if (!vehicle->IsLoading() && place->transform()->childCount() == 0) {
            vehicle->LoadGeometry();
        }
    }
}
