#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tasks/InstanceSlot.h"

namespace Http {

// Parses JSON texts on worker threads and answers on the main thread, from one decoder that survives
// scene loads.
class ThreadedJsonDecoder : public engine::Script {
public:
    // `data` is null and `error` the parser's message when the text does not parse.
    using Callback = std::function<void(const core::JsonNode* data, const std::optional<std::string>& error)>;

    // Created on first use.
    static ThreadedJsonDecoder* Instance();
    // `callback` runs on the main thread once the worker is done, looked for every 0.1 s of game time;
    // never when the decoder is destroyed before.
    static void Decode(std::string json, Callback callback);

    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr core::InstanceSlot<ThreadedJsonDecoder> m_instance{};
    static engine::Routine Run(std::string json, Callback callback);
};

}  // namespace Http
