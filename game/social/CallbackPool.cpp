/*
 * Hands out numbered callbacks for calls into the web page and routes the page's messages back to
 * them. CallOnce takes a callback, sends its id along with the call, and the answer comes through
 * Receive to callbackHandler, which finds the callback by id, runs its action and puts a
 * disposable one back in the queue. Messages for other objects go to the handlers registered
 * through Join. The dictionary owns the callbacks while the queue and the two lists hold plain
 * pointers to them, so an entry must leave those before it leaves the dictionary. Await adds a
 * time limit and withdraws the callback when it passes.
 */
#include "game/social/CallbackPool.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/Object.h"
#include "engine/loop/Time.h"
#include "engine/sdk/PageScript.h"
#include "game/core/json/Json.h"

namespace {

// None both for a missing member and for one of another type: a number sent as text, such as "7",
// is not converted.
std::optional<int64_t> IntegerMember(const core::JsonNode& node, const char* key) {
    const auto found = node.find(key);
    if (found == node.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<int64_t>();
}

// The page's message as a JSON object; none, with a warning, when it is not one.
std::optional<core::JsonNode> ObjectMessage(const std::string& operation, const std::string& text) {
    core::JsonNode node;
    std::string error;
    if (!core::ParseJson(text, node, error) || !node.is_object()) {
        engine::Debug::LogWarning("CallbackPool." + operation + ": the page's message is no JSON object");
        return std::nullopt;
    }
    return node;
}

}  // namespace

// Ids come from a shared counter that the pool does not rewind, so a callback made after the pool
// is rebuilt does not get an earlier one's id.
Callback::Callback() : _id(idCounter) {
    idCounter = _id + 1;
}

// The id stays, since the dictionary finds the callback by it; a reused callback therefore answers
// to the same number as before.
void Callback::reset() {
    type = CallbackType::UNKNOWN;
    action = nullptr;
    mailruEventId = UNSET_HTML_EVENT_ID;
}

void CallbackPool::Start() {
    if (initializeAtStart)
        initialize();
}

// A pool that was never initialised leaves the receiver alone, because it may belong to another
// pool.
void CallbackPool::OnDestroy() {
    if (initialised_)
        engine::sdk::PageScript::SetReceiver(nullptr);
}

void CallbackPool::initialize() {
    // The receiver can be called after the pool is gone; the reference tells whether it still
    // exists, which a plain pointer could not.
    engine::Ref<CallbackPool> self(this);
    engine::sdk::PageScript::SetReceiver(
        [self](const std::string& target, const std::string& operation, const std::string& text) {
            if (self)
                self->Receive(target, operation, text);
        });
    initialised_ = true;
    initCallbackQueue();
}

void CallbackPool::initCallbackQueue() {
    // With a size below 1 the existing callbacks stay as they are, and getCallback still makes new
    // ones when the queue is empty.
    if (initPoolSize < 1) {
        engine::Debug::LogError("pool size must be greater than 0");
        return;
    }
    // All four are emptied together, because the queue and the lists point at objects the
    // dictionary owns. Ids handed out earlier find nothing from here on.
    callbackDict_.clear();
    callbackQueue_.clear();
    disposableCallbacks_.clear();
    permanentCallback_.clear();
    currentPoolSize = 0;
    for (int32_t i = 0; i < initPoolSize; ++i)
        callbackQueue_.push_back(createNewCallback());
}

::Callback* CallbackPool::createNewCallback() {
    ++currentPoolSize;
    // A warning, not a bound: with a limit of 100 it is logged for the 100th callback and each
    // later one, and the callback is still made.
    if (warningOnCallbackExceedLimit && currentPoolSize >= callbackLimit)
        engine::Debug::LogWarning(
            "total amount of callback is " + std::to_string(currentPoolSize) +
            "\n probably you forget to destroy some permanent callback \n if you want to increase amount of "
            "callback limit change [callbackLimit] in  CallbackPool \n If you want to disable this check, "
            "please make  [warningOnCallbackExceedLimit] = false");
    // Held by pointer, so the object keeps its address when the dictionary grows and the queue's
    // pointers stay valid.
    auto callback = std::make_unique<::Callback>();
    ::Callback* made = callback.get();
    callbackDict_[made->id()] = std::move(callback);
    return made;
}

::Callback* CallbackPool::getCallback(CallbackType type) {
    ::Callback* callback = nullptr;
    // Taken from the front and returned to the back, so a freed id rests as long as possible
    // before it is used again. An empty queue makes the pool grow instead of refusing.
    if (!callbackQueue_.empty()) {
        callback = callbackQueue_.front();
        callbackQueue_.pop_front();
        callback->reset();
    } else {
        callback = createNewCallback();
    }
    callback->type = type;
    // A type that is neither of the two is logged, yet the callback is still returned and stands
    // in neither list.
    if (type == CallbackType::PERMANENT)
        permanentCallback_.push_back(callback);
    else if (type == CallbackType::DISPOSABLE)
        disposableCallbacks_.push_back(callback);
    else
        engine::Debug::Log("Wrong callbackType" + engine::EnumName(type));
    return callback;
}

// Expects a message such as {"id": 7, "object": {...}}; one without a known integer id is dropped
// with a warning.
void CallbackPool::callbackHandler(const std::string& text) {
    const std::optional<core::JsonNode> message = ObjectMessage("callbackHandler", text);
    if (!message)
        return;
    const std::optional<int64_t> id = IntegerMember(*message, "id");
    ::Callback* callback = id ? Find(*id) : nullptr;
    if (!callback) {
        engine::Debug::LogWarning("CallbackPool.callbackHandler: no callback " +
                                  (id ? std::to_string(*id) : std::string("id")) + " is registered");
        return;
    }
    // A missing "object" becomes a null node, so the action still runs and has to cope with it.
    const auto object = message->find("object");
    const core::JsonNode answer = object == message->end() ? core::JsonNode() : *object;
    // The action may take callbacks of its own; this one is not free before it has returned.
    if (callback->action) {
        // Runs a copy, so the function stays whole even if the action is replaced or cleared on
        // the callback meanwhile.
        const ::Callback::Action action = callback->action;
        action(answer, *callback);
    } else {
        engine::Debug::Log("callback " + std::to_string(*id) + " is empty");
    }
    // A permanent callback keeps its action for further answers. One already back in the queue has
    // had its type reset, so a repeated answer does not queue it twice.
    if (callback->type == CallbackType::DISPOSABLE) {
        std::erase(disposableCallbacks_, callback);
        enqueCallback(callback);
    }
}

void CallbackPool::setMailruEventId(const std::string& text) {
    engine::Debug::Log("setMailruEventId params=" + text);
    const std::optional<core::JsonNode> message = ObjectMessage("setMailruEventId", text);
    if (!message)
        return;
    const std::optional<int64_t> callbackId = IntegerMember(*message, "callbackId");
    const std::optional<int64_t> eventId = IntegerMember(*message, "mailruEventId");
    ::Callback* callback = callbackId ? Find(*callbackId) : nullptr;
    if (!callback || !eventId) {
        engine::Debug::LogWarning("CallbackPool.setMailruEventId: no such callback or event id");
        return;
    }
    callback->mailruEventId = *eventId;
}

// The caller takes the callback off the disposable list first, as callbackHandler does; otherwise
// it would stand in both places.
void CallbackPool::enqueCallback(::Callback* callback) {
    callback->reset();
    callbackQueue_.push_back(callback);
}

::Callback* CallbackPool::Find(int64_t id) const {
    const auto found = callbackDict_.find(id);
    return found == callbackDict_.end() ? nullptr : found->second.get();
}

CallbackPool* CallbackPool::Join(engine::Script& adapter, MessageHandler handler) {
    CallbackPool* pool = instance();
    if (!pool)
        return nullptr;
    pool->initialize();
    // The handler is called only while the adapter exists, so a message that comes after its end
    // is dropped quietly.
    engine::Ref<engine::Script> alive(&adapter);
    pool->AddMessageTarget(adapter.gameObject()->name(),
                           [alive, handler = std::move(handler)](const std::string& operation, const std::string& text) {
                               if (alive)
                                   handler(operation, text);
                           });
    return pool;
}

// Looks the target up by the object's present name, so the name must be the same as when it
// joined.
void CallbackPool::Leave(const engine::Script& adapter) {
    RemoveMessageTarget(adapter.gameObject()->name());
}

void CallbackPool::AddMessageTarget(const std::string& name, MessageHandler handler) {
    // One handler a name: a second object of the same name takes over the first one's messages.
    messageTargets_[name] = std::move(handler);
}

void CallbackPool::RemoveMessageTarget(const std::string& name) {
    messageTargets_.erase(name);
}

void CallbackPool::Receive(const std::string& target, const std::string& operation, const std::string& text) {
    // The pool's own name is tested first, so a target registered under it would never be reached.
    if (target == OBJECT_NAME) {
        if (operation == "callbackHandler")
            callbackHandler(text);
        else if (operation == "setMailruEventId")
            setMailruEventId(text);
        else
            engine::Debug::LogWarning("CallbackPool has no operation " + operation);
        return;
    }
    const auto found = messageTargets_.find(target);
    if (found == messageTargets_.end()) {
        engine::Debug::LogWarning("The page's message " + operation + " has no object " + target);
        return;
    }
    // A copy: the handler may replace the targets.
    const MessageHandler handler = found->second;
    handler(operation, text);
}

// Given up, the callback leaves the registry, so a late answer with its id is not taken for a later request.
void CallbackPool::Abandon(int64_t id) {
    ::Callback* callback = Find(id);
    if (!callback)
        return;
    // The plain pointers go first, while the object still exists; erasing the dictionary entry
    // destroys it.
    std::erase(disposableCallbacks_, callback);
    std::erase(permanentCallback_, callback);
    std::erase(callbackQueue_, callback);
    callbackDict_.erase(id);
}

engine::Routine CallbackPool::Await(std::shared_ptr<PendingAnswer> answer, int64_t id, std::string what,
                                    float pollSeconds) {
    // The pool may be destroyed during the wait, so it is reached through a reference and checked
    // before the callback is withdrawn.
    engine::Ref<CallbackPool> self(this);
    auto timedOut = std::make_shared<bool>(false);
    // The wait is a local: temporaries of a co_yield expression are destroyed twice by this compiler.
    engine::Routine wait = AwaitMessage([answer] { return answer->finished; }, "an answer to " + what, timedOut,
                                        pollSeconds);
    co_yield std::move(wait);
    if (!*timedOut)
        co_return;
    // Set even when the pool is gone, so whoever holds the answer learns of the timeout either
    // way.
    answer->timedOut = true;
    if (self)
        self->Abandon(id);
}

engine::Routine CallbackPool::AwaitMessage(std::function<bool()> arrived, std::string what,
                                           std::shared_ptr<bool> timedOut, float pollSeconds) {
    // Unscaled time keeps the limit the same when the game's clock is slowed or paused.
    const float deadline = engine::Time::unscaledTime() + ANSWER_TIMEOUT_SECONDS;
    while (!arrived()) {
        // Looked at only after the condition, so a message that is there when the deadline passes
        // still counts as arrived. With a poll interval, the timeout can be noticed up to about
        // one interval late.
        if (engine::Time::unscaledTime() >= deadline) {
            *timedOut = true;
            engine::Debug::LogWarning("The page did not send " + what + " within " +
                                      std::to_string(static_cast<int>(ANSWER_TIMEOUT_SECONDS)) + " s");
            co_return;
        }
        if (pollSeconds > 0)
            co_yield engine::WaitForSeconds(pollSeconds);
        else
            co_yield nullptr;
    }
}

::Callback::Action CallbackPool::Filling(std::shared_ptr<PendingAnswer> answer) {
    // The node is copied because the reference is good only during the call. The object is stored
    // before the flag is raised, so a waiter that sees the flag finds it filled.
    return [answer](const core::JsonNode& object, ::Callback&) {
        answer->object = std::make_shared<core::JsonNode>(object);
        answer->finished = true;
    };
}

int64_t CallbackPool::CallOnce(const std::string& function, const std::string& parameters,
                               std::function<void(const core::JsonNode& object)> action) {
    ::Callback* callback = getCallback(CallbackType::DISPOSABLE);
    if (!callback)
        return -1;
    // Set before the page is called, so that an answer arriving during the call already finds its
    // action.
    callback->action = [action = std::move(action)](const core::JsonNode& object, ::Callback&) { action(object); };
    engine::sdk::PageScript::CallFunction(function, parameters, callback->id());
    // Reset does not touch the id, so this is the number the page was sent even if the answer has
    // already come. Callers can pass it to Await or Abandon.
    return callback->id();
}
