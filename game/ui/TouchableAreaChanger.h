#pragma once

#include "engine/object/Script.h"

// Marks an interface object that changes where the screen takes touches: its switching on and off is
// announced with TouchableAreaChanged.
class TouchableAreaChanger : public engine::Script {
public:
    void OnEnable() override;
    void OnDisable() override;
};
