#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"

// Picks a random advice of the loading screen from the numbers its template lists. It lives as long as the
// game data's object, under which it moves on its first frame.
class AdviceManager : public engine::Script {
public:
    std::vector<int32_t> advices;

    static AdviceManager* Instance() { return instance; }
    // The localised "advice_" + a random number of the list; empty, with an error, when there is none.
    static std::string GetRandomAdvice();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static constexpr core::InstanceSlot<AdviceManager> instance{};
};
