#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "game/core/tools/Hook.h"

class CrewInfo;
namespace engine {
class Template;
}

// Holds one crew's hangar model: loaded from the crew bundle each time the holder is shown, destroyed each
// time it is hidden.
class HangarCrew : public engine::Script {
public:
    static constexpr char COMING_SOON_NAME[] = "Crew_ComingSoon";
    static constexpr char BUNDLE_NAME[] = "crewshangar";

    // 0 or below: no crew, and the holder stays empty.
    int32_t Id = 0;
    // Raised once per showing when its load has ended, also when it failed.
    engine::Event<> OnGeometryLoaded;

    // Dresses the crew's model, just placed in this holder, in what the profile has installed on the crew.
    static inline core::Hook<void(HangarCrew& holder)> drawModel{"HangarCrew::drawModel", [](HangarCrew&) {}};

    // Null when the catalogue lacks the crew.
    const CrewInfo* Info() const;

    void LoadGeometry();
    void UnloadGeometry();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTemplateLoaded(uint64_t generation, const std::string& assetName, engine::Template* crewTemplate);
    void Placed();

    // Each load and each unload starts a new generation; a load that ends in another one is dropped, so a
    // hidden or re-shown holder never takes a model twice.
    uint64_t loadGeneration = 0;
};
