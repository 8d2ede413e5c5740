#pragma once

#include "engine/object/Script.h"

// Logs at error level, with the object's path, when its object is switched on or off.
class LogGameObjectStateChange : public engine::Script {
public:
    void OnEnable() override;
    void OnDisable() override;
};
