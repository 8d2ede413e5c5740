#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/fwd.h"
#include "game/data/DecorationsData.h"
#include "game/ui/SwitchObjects.h"

// A model's variants of one decoration type (the flags of a mast, say), of which the drawing shows one with
// the decoration's material.
class DecorationSwitch : public SwitchObjects {
public:
    DecorationsData::DecorationsType type = DecorationsData::DecorationsType::None;

    DecorationsData::DecorationsType Type() const { return type; }
    // Shows the object of the index with the material on every renderer of its hierarchy; an index outside
    // the list shows none and sets nothing.
    using SwitchObjects::Switch;
    void Switch(int32_t index, engine::Material* material);

    void Fields(engine::FieldVisitor& f) override;

private:
    // The renderers of each object, gathered on the first use of its index.
    std::map<int32_t, std::vector<engine::Ref<engine::MeshRenderer>>> renderers;
};
