#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

// Shows one object of a list by index, or none.
class SwitchObjects : public engine::Script {
public:
    std::vector<engine::Ref<engine::GameObject>> gameObjects;
    int32_t id = -1;

    // An index past the end hides the shown object and keeps the stored one; a negative one is stored
    // and shows nothing.
    void Switch(int32_t newId);
    bool IsCorrectId(int32_t candidate) const;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};
