#pragma once

#include "engine/object/Script.h"

// Marks the crew model's root for the body kits; the crew's look is drawn by the decorations controller.
class CrewBodykitController : public engine::Script {
public:
    void Start() override {}
    void Update() override {}
};
