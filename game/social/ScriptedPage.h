#pragma once

#include <map>
#include <string>

#include "engine/object/Script.h"
#include "engine/sdk/PageScript.h"
#include "game/core/json/Json.h"

// The hosting page of the web adapters' tests: it answers each call, by the call's "method" or else its
// function name, with the JSON text set for it, a frame later; a call with no answer set stays unanswered.
class ScriptedPage : public engine::Script {
public:
    std::map<std::string, std::string> answers;

    void Update() override {
        const auto calls = engine::sdk::PageScript::Calls();
        for (; seen_ < calls.size(); ++seen_) {
            const auto& call = calls[seen_];
            core::JsonNode parameters;
            std::string error;
            std::string key = call.function;
            if (core::ParseJson(call.parameters, parameters, error) && parameters.is_object() &&
                parameters.contains("method") && parameters["method"].is_string())
                key = parameters["method"].get<std::string>();
            const auto found = answers.find(key);
            if (!call.callbackId || found == answers.end())
                continue;
            engine::sdk::PageScript::Send(engine::sdk::PageScript::callbackTarget,
                                          engine::sdk::PageScript::callbackOperation,
                                          R"({"id":)" + std::to_string(*call.callbackId) + R"(,"object":)" +
                                              found->second + "}");
        }
    }

private:
    std::size_t seen_ = 0;
};
