#pragma once

#include <cstdint>
#include <map>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventInfo.h"

class HangarCrew;
namespace engine {
class Transform;
}

// One hidden holder per catalogue crew under the wrapper; shows the installed crew after every vehicle
// selection and the crew the crew shop picks, a frame later, so only the last request of a frame counts.
class CrewStorageDR : public engine::Script {
public:
    engine::Ref<engine::Transform> wrapper;
    std::map<int32_t, engine::Ref<HangarCrew>> hangarCrews;
    // Raised once the holders exist.
    engine::Event<> OnReady;

    bool IsSetupingBlankCrews() const { return isSetupingBlankCrews; }

    virtual void OnCrewSelected(EventInfo_I& info);
    virtual void OnVehicleSelected(EventInfo_I& info);
    void ShowInstalledCrewID();
    void ShowSelectedCrewID(int32_t crewId);
    void SetupBlankCrews();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine ShowSelectedCrewID_Routine(int32_t crewId);

    engine::Coroutine showSelectedCrewID_IEnumerator;
    bool isSetupingBlankCrews = true;
};

// The animal title's storage behaves as this title's in every point.
class CrewStorageBQ final : public CrewStorageDR {};
