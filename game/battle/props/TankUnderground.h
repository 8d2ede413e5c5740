#pragma once

#include "engine/object/Script.h"

// A trigger below the playable area: a vehicle of this client that falls into it is put back at a spawn
// point of its team, its health as it was. Other clients' vehicles are their owners' to bring back.
class TankUnderground : public engine::Script {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};
