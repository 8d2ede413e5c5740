#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

class ActivationScript;

namespace Halvo::Loading {

// Shows a measured ping as one of the looks of its activation script: 0 before a measurement, then 1 (good),
// 2 (normal) or 3 (bad).
class PingIndicator : public engine::Script {
public:
    engine::Ref<ActivationScript> helper;
    // Milliseconds: at most pingGood is good, at most pingNormal normal, more is bad.
    int32_t pingGood = 100;
    int32_t pingNormal = 250;

    void SetPing(int32_t ping);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace Halvo::Loading
