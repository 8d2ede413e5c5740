/*
 * Builds one inactive holder per catalogue crew on start and from then on keeps at most one of
 * them active. Both selection events end in ShowSelectedCrewID, which replaces a pending coroutine
 * with a new one. A vehicle selection that arrives before the holders exist waits on OnReady
 * instead.
 */
#include "game/hangar/CrewStorageDR.h"

#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarCrew.h"

ENGINE_REGISTER_COMPONENT(CrewStorageDR, "CrewStorageDR");
ENGINE_REGISTER_COMPONENT(CrewStorageBQ, "CrewStorageBQ");

void CrewStorageDR::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
}

void CrewStorageDR::Awake() {
    Dispatcher::Subscribe<EventId::CrewSelected, &CrewStorageDR::OnCrewSelected>(this,
                                                                                 Dispatcher::NORMAL_PRIORITY);
    Dispatcher::Subscribe<EventId::VehicleSelected, &CrewStorageDR::OnVehicleSelected>(
        this, Dispatcher::NORMAL_PRIORITY);
}

void CrewStorageDR::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::CrewSelected, &CrewStorageDR::OnCrewSelected>(this);
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &CrewStorageDR::OnVehicleSelected>(this);
}

void CrewStorageDR::Start() {
    SetupBlankCrews();
}

void CrewStorageDR::SetupBlankCrews() {
    isSetupingBlankCrews = true;
    if (GameData::crewInfos)
        for (const auto& [id, crew] : *GameData::crewInfos) {
            engine::GameObject* holder = engine::GameObject::Create(crew.PrefabNameHangar());
            holder->transform()->SetParent(wrapper.get(), true);
            holder->transform()->SetLocalPosition(engine::Vector3::zero());
            holder->transform()->SetLocalRotation(engine::Quaternion::identity());
            // The holder goes inactive before HangarCrew is added, so the component is not enabled
            // until its Id is set and the holder is shown.
            holder->SetActive(false);
            HangarCrew* hangarCrew = holder->AddComponent<HangarCrew>();
            hangarCrew->Id = id;
            hangarCrews[id] = hangarCrew;
        }
    // Cleared before OnReady is raised, so a vehicle selection made by a handler is served at once
    // and not deferred again.
    isSetupingBlankCrews = false;
    OnReady.Invoke();
}

void CrewStorageDR::OnCrewSelected(EventInfo_I& info) {
    ShowSelectedCrewID(info.int1);
}

void CrewStorageDR::OnVehicleSelected(EventInfo_I&) {
    if (isSetupingBlankCrews) {
        const auto show = engine::MakeDelegate(this, &CrewStorageDR::ShowInstalledCrewID);
        // Removing first keeps a single registration: two selections before the start leave one
        // handler.
        OnReady.Remove(show);
        OnReady.Add(show);
        return;
    }
    ShowInstalledCrewID();
}

void CrewStorageDR::ShowInstalledCrewID() {
    // Makes the deferred registration fire once.
    OnReady.Remove(engine::MakeDelegate(this, &CrewStorageDR::ShowInstalledCrewID));
    // A vehicle the player does not own has no crew to show.
    ShowSelectedCrewID(ProfileInfo::InstalledCrewID().value_or(0));
}

void CrewStorageDR::ShowSelectedCrewID(int32_t crewId) {
    if (showSelectedCrewID_IEnumerator)
        StopCoroutine(showSelectedCrewID_IEnumerator);
    showSelectedCrewID_IEnumerator = StartCoroutine(ShowSelectedCrewID_Routine(crewId));
}

engine::Routine CrewStorageDR::ShowSelectedCrewID_Routine(int32_t crewId) {
    // Nothing is touched before this wait, so a later request in the same frame can still cancel
    // this one.
    co_yield nullptr;
    for (auto& [id, crew] : hangarCrews)
        if (crew)
            crew->gameObject()->SetActive(false);
    // An id without a holder, such as 0 for no crew, leaves all of them hidden.
    auto shown = hangarCrews.find(crewId);
    if (shown != hangarCrews.end() && shown->second)
        shown->second->gameObject()->SetActive(true);
    // Drops the handle so the next request does not stop a finished routine.
    showSelectedCrewID_IEnumerator = engine::Coroutine();
}
