#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/routine/Routine.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tasks/MonoSingleton.h"

enum class CallbackType : int32_t { UNKNOWN = 0, DISPOSABLE = 1, PERMANENT = 2 };

constexpr auto EnumNameTable(CallbackType) {
    using enum CallbackType;
    return std::to_array<engine::EnumEntry<CallbackType>>(
        {{UNKNOWN, "UNKNOWN"}, {DISPOSABLE, "DISPOSABLE"}, {PERMANENT, "PERMANENT"}});
}

// One pending answer slot of the hosting page. Its id is given once per client and kept through every
// reset, so a recycled callback answers to the id it always had.
class Callback {
public:
    static constexpr int32_t UNSET_HTML_EVENT_ID = -100;
    // Takes the answer ("object", JSON null when absent) and the callback itself.
    using Action = std::function<void(const core::JsonNode& object, Callback& callback)>;

    struct State {
        int64_t idCounter = 0;
    };
    static constexpr auto idCounter = engine::LiveField{&State::idCounter};

    Callback();

    Action action;
    int64_t mailruEventId = UNSET_HTML_EVENT_ID;
    CallbackType type = CallbackType::UNKNOWN;

    int64_t id() const { return _id; }
    void reset();

private:
    int64_t _id;
};

// Matches the hosting page's answers to the requests that expect them. The page answers a call by sending
// "callbackHandler" the JSON text {"id": callback id, "object": answer}; its other messages go to the
// object named as their target, which registers itself with AddMessageTarget.
class CallbackPool : public MonoSingleton<CallbackPool> {
public:
    // An answer that has not come within this time is given up: its waiting routine ends, and an answer
    // that comes later is not taken.
    static constexpr float ANSWER_TIMEOUT_SECONDS = 30;
    static constexpr const char* OBJECT_NAME = "CallbackPool";

    // One request a routine waits for: the answer action fills it.
    struct PendingAnswer {
        bool finished = false;
        bool timedOut = false;
        // The answer's "object", JSON null when it had none; null until answered.
        std::shared_ptr<core::JsonNode> object;
    };
    using MessageHandler = std::function<void(const std::string& operation, const std::string& text)>;

    bool initializeAtStart = false;
    int32_t initPoolSize = 5;
    int32_t currentPoolSize = 0;
    bool warningOnCallbackExceedLimit = true;
    int32_t callbackLimit = 10;

    void Start() override;
    void OnDestroy() override;

    void initialize();
    void initCallbackQueue();
    // A free callback of that type, registered in its list; null while the registry has no lists.
    ::Callback* getCallback(CallbackType type);
    ::Callback* createNewCallback();
    void callbackHandler(const std::string& text);
    void setMailruEventId(const std::string& text);
    void enqueCallback(::Callback* callback);
    // A permanent page-event callback has served; it stays registered.
    void releasePermanentCallback(::Callback*) {}
    void initHtmlJS() {}

    // The callback with that id; null when the registry does not know it.
    ::Callback* Find(int64_t id) const;
    const std::deque<::Callback*>& callbackQueue() const { return callbackQueue_; }
    const std::vector<::Callback*>& disposableCallbacks() const { return disposableCallbacks_; }
    const std::vector<::Callback*>& permanentCallback() const { return permanentCallback_; }

    // What a page-hosted adapter does when it is made: takes the registry, initialises it, and routes the
    // page's messages for the adapter's object to `handler` while the adapter lives. Null without a registry.
    static CallbackPool* Join(engine::Script& adapter, MessageHandler handler);
    // The adapter is gone: the page's messages for its object reach nothing more.
    void Leave(const engine::Script& adapter);
    // Routes the page's messages for the object `name` to `handler`; one handler per name.
    void AddMessageTarget(const std::string& name, MessageHandler handler);
    void RemoveMessageTarget(const std::string& name);

    // Waits, polling every `pollSeconds` (every frame at 0), until `answer` is finished or has waited
    // ANSWER_TIMEOUT_SECONDS; then the callback `id` is given up and `answer` marked timed out. `what`
    // names the request in the log.
    engine::Routine Await(std::shared_ptr<PendingAnswer> answer, int64_t id, std::string what,
                          float pollSeconds = 0);
    // Waits the same way for a page message the predicate sees; `timedOut` is set when it did not come.
    static engine::Routine AwaitMessage(std::function<bool()> arrived, std::string what,
                                        std::shared_ptr<bool> timedOut, float pollSeconds = 0);
    // A disposable call's action that fills `answer`.
    static ::Callback::Action Filling(std::shared_ptr<PendingAnswer> answer);
    // Calls the page's `function` with `parameters` and a disposable callback whose answer's "object" goes
    // to `action`; the callback's id.
    int64_t CallOnce(const std::string& function, const std::string& parameters,
                     std::function<void(const core::JsonNode& object)> action);

private:
    void Receive(const std::string& target, const std::string& operation, const std::string& text);
    void Abandon(int64_t id);

    bool initialised_ = false;
    std::deque<::Callback*> callbackQueue_;
    std::vector<::Callback*> disposableCallbacks_;
    std::vector<::Callback*> permanentCallback_;
    std::map<int64_t, std::unique_ptr<::Callback>> callbackDict_;
    std::map<std::string, MessageHandler> messageTargets_;
};
