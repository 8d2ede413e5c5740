#include "game/net/ThreadedJsonDecoder.h"

#include <atomic>
#include <memory>
#include <thread>

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/json/Json.h"

ENGINE_REGISTER_COMPONENT(Http::ThreadedJsonDecoder, "Http.ThreadedJsonDecoder");

namespace Http {

namespace {

// The worker writes the fields and then `done`; the main thread reads them only after seeing `done`.
// Destroying a job waits for its worker, so a decoder destroyed mid-parse leaves no thread behind. The
// worker counts as the engine's background work, so a hand-ticked test knows when it is over.
struct Job {
    std::string json;
    core::JsonNode data;
    std::optional<std::string> error;
    std::atomic<bool> done = false;
    std::thread worker;

    explicit Job(std::string text) : json(std::move(text)) {
        engine::Engine& engine = engine::Engine::Current();
        engine.BeginBackgroundWork();
        worker = std::thread([this, &engine] {
            std::string message;
            if (!core::ParseJson(json, data, message))
                error = message;
            done = true;
            engine.PostFinished([] {});
        });
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { worker.join(); }
};

}  // namespace

ThreadedJsonDecoder* ThreadedJsonDecoder::Instance() {
    if (!m_instance)
        engine::GameObject::Create("ThreadedJsonDecoder")->AddComponent<ThreadedJsonDecoder>();
    return m_instance;
}

void ThreadedJsonDecoder::Decode(std::string json, Callback callback) {
    Instance()->StartCoroutine(Run(std::move(json), std::move(callback)));
}

engine::Routine ThreadedJsonDecoder::Run(std::string json, Callback callback) {
    auto job = std::make_unique<Job>(std::move(json));
    // A worker quicker than the routine's first step must still answer at a check, never inside Decode.
    do {
        co_yield engine::WaitForSeconds(0.1f);
    } while (!job->done);
    if (callback)
        callback(job->error ? nullptr : &job->data, job->error);
}

void ThreadedJsonDecoder::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    m_instance.Take(this);
}

void ThreadedJsonDecoder::OnDestroy() {
    m_instance.Release(this);
}

}  // namespace Http
