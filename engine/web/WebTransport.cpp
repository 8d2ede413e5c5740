/*
 * Carries web transfers over libcurl's multi interface on one worker thread per engine. Start
 * files the request in inFlight_ under an id and passes its Transfer to the worker through
 * incoming_; Run wraps it in an Active, drives it and has the outcome written into the Transfer.
 * Deliver then posts the id back to the engine, where Complete looks it up and calls Finish.
 * mutex_ guards incoming_, aborted_ and stopping_; inFlight_ and nextId_ have no lock, so Start
 * and Complete must share one thread. The worker leaves a Transfer alone once it is delivered.
 */
#include "engine/web/WebTransport.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/loop/Engine.h"

namespace engine::web {
namespace {

// The worker's hold on one transfer. libcurl keeps raw pointers to errorBuffer and to the
// Transfer, so an Active must stay at one address: it cannot be copied, and Run keeps it behind a
// unique_ptr.
struct Active {
    std::uint64_t id = 0;
    std::shared_ptr<Transfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Active() = default;
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;
    // Run takes the handle out of the multi handle before this runs. The easy handle goes first
    // because it still refers to the header list.
    ~Active() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // For the blank line "\r\n", `first` is 0 and `last` is npos, so the length npos - 0 + 1 wraps
    // to 0 and the result is empty.
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Counts the bytes against the cap; false once they pass it, which makes the callback fail the transfer.
bool Take(Transfer& transfer, size_t bytes) {
    // `received` never passes the cap, so the subtraction cannot wrap, as adding could. With a cap
    // of 10 and 8 received, 2 more bytes fit, while 3 are refused and leave `received` at 8.
    if (bytes > transfer.maxResponseBytes - transfer.received) {
        transfer.tooLarge = true;
        return false;
    }
    transfer.received += bytes;
    return true;
}

// Returning less than was offered makes libcurl end the transfer with a write error; `tooLarge`
// tells Conclude the real cause.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!Take(transfer, size * count))
        return 0;
    transfer.responseBody.append(data, size * count);
    return size * count;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!Take(transfer, size * count))
        return 0;
    const std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
        // Each response of a redirect chain (or an interim 100) starts over.
        transfer.statusLine = line;
        // Only the headers start over. `received` keeps counting, so the cap covers the responses
        // of a chain together.
        transfer.responseHeaders.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        transfer.responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
}

bool HasHeader(const Transfer& transfer, std::string_view name) {
    return std::any_of(transfer.headers.begin(), transfer.headers.end(),
                       [&](const WebRequest::Header& h) { return h.first == name; });
}

std::unique_ptr<Active> Begin(std::uint64_t id, std::shared_ptr<Transfer> transfer) {
    auto active = std::make_unique<Active>();
    active->id = id;
    active->transfer = std::move(transfer);
    Transfer& t = *active->transfer;
    active->easy = curl_easy_init();
    if (!active->easy)
        return active;
    CURL* easy = active->easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    // Addresses come from server data: never let one reach local files or other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // With a limit of 0 the first redirect already ends the transfer with
    // CURLE_TOO_MANY_REDIRECTS.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, t.redirectLimit);
    // Keeps libcurl from using signals for its timeouts, which would not suit a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, t.timeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, t.connectTimeoutSeconds);
    // A length announced beyond the cap ends the transfer before the body; the callbacks catch the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxResponseBytes));
    if (t.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. libcurl does not copy the data set on
        // the next line, so the Transfer must keep its body unchanged while the handle lives.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
    }
    for (const auto& [name, value] : t.headers)
        active->headers = curl_slist_append(active->headers, (name + ": " + value).c_str());
    // An entry with nothing after the colon removes a header libcurl would add itself. Without it,
    // a larger POST could wait for an interim 100 before sending its body.
    if (!HasHeader(t, "Expect"))
        active->headers = curl_slist_append(active->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active->headers);
    return active;
}

// A failed transfer hands on no part of its body.
void Fail(Transfer& t, std::string error) {
    t.result = WebRequest::Result::ConnectionError;
    t.error = std::move(error);
    std::string().swap(t.responseBody);
}

// Must run while the easy handle and errorBuffer still exist, so before the Active is erased. The
// status stays 0 when no response arrived.
void Conclude(Active& active, CURLcode code) {
    Transfer& t = *active.transfer;
    long status = 0;
    if (active.easy)
        curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    // Checked before the other codes because a refused chunk shows up as a plain write error,
    // which would otherwise be reported in libcurl's words.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(t, "Response larger than " + std::to_string(t.maxResponseBytes) + " bytes");
        return;
    }
    if (code == CURLE_TOO_MANY_REDIRECTS) {
        t.result = WebRequest::Result::ProtocolError;
        t.error = "Redirect limit exceeded";
        return;
    }
    if (code == CURLE_OK) {
        if (status >= 400) {
            t.result = WebRequest::Result::ProtocolError;
            t.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        } else {
            t.result = WebRequest::Result::Success;
        }
        return;
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            Fail(t, "Request timeout");
            break;
        case CURLE_COULDNT_CONNECT:
            Fail(t, "Cannot connect to destination host");
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            Fail(t, "Cannot resolve destination host");
            break;
        default:
            // The buffer starts zeroed and is not filled for every failure, so an empty one falls
            // back to the general text for the code.
            Fail(t, active.errorBuffer[0] ? active.errorBuffer : curl_easy_strerror(code));
            break;
    }
}

}  // namespace

// The map has no lock, so calls must not overlap. It holds weak pointers, so an engine at the
// address of an ended one finds an expired entry and gets a new transport.
Transport& Transport::ForCurrentEngine() {
    static std::unordered_map<Engine*, std::weak_ptr<Transport>> transports;
    Engine& engine = Engine::Current();
    if (auto existing = transports[&engine].lock())
        return *existing;
    std::erase_if(transports, [](const auto& entry) { return entry.second.expired(); });
    auto transport = std::make_shared<Transport>(engine);
    // Set before a caller can reach Start, so the worker finds it filled by the time it has
    // something to deliver.
    transport->self_ = transport;
    transports[&engine] = transport;
    // The engine destroys its frame hooks when it ends; holding the transport in one ties the two
    // lifetimes together, so the worker is stopped and joined before the engine is gone.
    engine.AddFrameHook([transport] {});
    return *transport;
}

Transport::Transport(Engine& engine) : engine_(&engine) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Must exist before the thread starts, since Run reads it at once.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { Run(); });
}

// The wakeup cuts short a poll that could otherwise last a second. The multi handle is freed after
// the join, when Run has detached its easy handles.
Transport::~Transport() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::uint64_t Transport::Start(std::shared_ptr<WebRequest> request, std::shared_ptr<Transfer> transfer) {
    const std::uint64_t id = nextId_++;
    // Filed before the worker can see the id, so Complete will find it. The entry also keeps the
    // request alive when the caller lets go.
    inFlight_.emplace(id, std::pair(std::move(request), transfer));
    engine_->BeginBackgroundWork();
    {
        std::lock_guard lock(mutex_);
        incoming_.emplace_back(id, std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

// Only leaves a note for the worker. An id rather than a pointer is passed, so an abort that comes
// too late finds nothing and is skipped.
void Transport::Abort(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        aborted_.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void Transport::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Active>> active;
    for (;;) {
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Transfer>>> arrived;
        std::vector<std::uint64_t> aborted;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
            arrived.swap(incoming_);
            aborted.swap(aborted_);
        }
        // Arrivals are handled before aborts, so a transfer started and aborted between two passes
        // is already in `active` when its abort is looked up.
        for (auto& [id, transfer] : arrived) {
            auto started = Begin(id, std::move(transfer));
            if (!started->easy) {
                started->transfer->result = WebRequest::Result::ConnectionError;
                started->transfer->error = "Cannot start the transfer";
                Deliver(id);
                continue;
            }
            curl_multi_add_handle(multi, started->easy);
            active.push_back(std::move(started));
        }
        // Transfers that ended before their abort arrived have been delivered already.
        for (std::uint64_t id : aborted) {
            auto it = std::find_if(active.begin(), active.end(), [&](const auto& a) { return a->id == id; });
            if (it == active.end())
                continue;
            curl_multi_remove_handle(multi, (*it)->easy);
            Fail(*(*it)->transfer, "Request aborted");
            active.erase(it);
            Deliver(id);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // The message belongs to libcurl and is lost once its handle is removed, so the handle
            // and code are copied first.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            auto it =
                std::find_if(active.begin(), active.end(), [&](const auto& a) { return a->easy == easy; });
            if (it == active.end())
                continue;
            Conclude(**it, code);
            curl_multi_remove_handle(multi, easy);
            const std::uint64_t id = (*it)->id;
            active.erase(it);
            Deliver(id);
        }
        // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent since
        // the swap above is remembered and ends this poll at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers still running at the stop are detached without being delivered, so their requests
    // do not complete. This must precede the destructors, which free the easy handles.
    for (const auto& a : active)
        curl_multi_remove_handle(multi, a->easy);
}

void Transport::Deliver(std::uint64_t id) {
    // The lock is held across the post: the destructor needs it to set stopping_, so a post either
    // finishes before the stop or does not happen. The weak pointer covers a posted task that runs
    // after the transport is gone.
    std::lock_guard lock(mutex_);
    if (stopping_)
        return;
    engine_->PostFinished([weak = self_, id] {
        if (auto transport = weak.lock())
            transport->Complete(id);
    });
}

void Transport::Complete(std::uint64_t id) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end())
        return;
    // The entry is moved out and erased before Finish, whose handler may send another request and
    // so change inFlight_. The local pointer keeps the request alive until Finish returns.
    auto [request, transfer] = std::move(it->second);
    inFlight_.erase(it);
    request->Finish(*transfer);
}

}  // namespace engine::web
