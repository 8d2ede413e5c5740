#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/loop/fwd.h"
#include "engine/web/WebRequest.h"

namespace engine::web {

// What one transfer needs and what it brought back. The main thread fills the request part before the
// transfer starts; the worker fills the outcome, which the main thread reads only once the completion it
// posted runs.
struct Transfer {
    std::string url;
    std::string method;
    std::string body;
    std::vector<WebRequest::Header> headers;
    long timeoutSeconds = WebRequest::defaultTimeoutSeconds;
    long connectTimeoutSeconds = WebRequest::defaultConnectTimeoutSeconds;
    std::size_t maxResponseBytes = WebRequest::defaultMaxResponseBytes;
    long redirectLimit = 32;

    WebRequest::Result result = WebRequest::Result::InProgress;
    long responseCode = 0;
    std::string statusLine;
    std::string error;
    std::vector<WebRequest::Header> responseHeaders;
    std::string responseBody;
    // Bytes of response taken in so far, and whether the response passed the cap.
    std::size_t received = 0;
    bool tooLarge = false;
};

// The web worker of one engine: a thread that runs every transfer of that engine and posts each outcome
// to the engine's main-thread queue. It lives exactly as long as its engine; when the engine ends, the
// worker stops without finishing its transfers and posts nothing more.
class Transport {
public:
    // The current engine's transport, made on first use. Main thread only.
    static Transport& ForCurrentEngine();

    explicit Transport(Engine& engine);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    std::weak_ptr<Transport> Self() const { return self_; }
    // The transfer's id.
    std::uint64_t Start(std::shared_ptr<WebRequest> request, std::shared_ptr<Transfer> transfer);
    // Ends the transfer if it is still running; it is delivered as aborted.
    void Abort(std::uint64_t id);

private:
    void Run();
    void Deliver(std::uint64_t id);
    void Complete(std::uint64_t id);

    Engine* engine_;
    std::weak_ptr<Transport> self_;
    void* multi_;

    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Transfer>>> incoming_;
    std::vector<std::uint64_t> aborted_;

    // Main thread only.
    std::unordered_map<std::uint64_t, std::pair<std::shared_ptr<WebRequest>, std::shared_ptr<Transfer>>>
        inFlight_;
    std::uint64_t nextId_ = 1;

    std::thread worker_;
};

}  // namespace engine::web
