/*
 * Builds a web request, hands it to the current engine's transport and takes the outcome back. Get
 * and Post create the request, headers and limits are set on it, and SendWebRequest copies them
 * all into a Transfer for the transport to work on. Finish then moves the results into the
 * request, runs the completion callback and completes the operation that SendWebRequest returned.
 * The presence of that operation marks a request as sent, so it goes out once.
 */
#include "engine/web/WebRequest.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/routine/Routine.h"
#include "engine/web/WWWForm.h"
#include "engine/web/WebTransport.h"

namespace engine::web {
namespace {

bool HeaderTextSafe(std::string_view text) {
    // The length is given because the set ends in a NUL, at which a plain literal would be cut
    // short.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Changes A to Z alone and leaves other bytes as they are, whatever the locale.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

struct State {
    WebRequest::Limits limits;
};

// Each client sets the limits of its own requests.
State& Web() {
    return Live<State>();
}

template <typename T>
T AtLeastOne(T value) {
    // Zero and negative limits become 1.
    return value < 1 ? T{1} : value;
}

}  // namespace

const WebRequest::Limits& WebRequest::DefaultLimits() {
    return Web().limits;
}

void WebRequest::SetDefaultLimits(Limits limits) {
    limits.connectTimeoutSeconds = AtLeastOne(limits.connectTimeoutSeconds);
    limits.timeoutSeconds = AtLeastOne(limits.timeoutSeconds);
    limits.maxResponseBytes = AtLeastOne(limits.maxResponseBytes);
    Web().limits = limits;
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)),
      method_(std::move(method)),
      timeout_(DefaultLimits().timeoutSeconds),
      connectTimeout_(DefaultLimits().connectTimeoutSeconds),
      maxResponseBytes_(DefaultLimits().maxResponseBytes) {}

WebRequest::~WebRequest() = default;

void WebRequest::SetTimeout(int seconds) {
    timeout_ = AtLeastOne(seconds);
}

void WebRequest::SetConnectTimeout(int seconds) {
    connectTimeout_ = AtLeastOne(seconds);
}

void WebRequest::SetMaxResponseBytes(std::size_t bytes) {
    maxResponseBytes_ = AtLeastOne(bytes);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // Sending calls shared_from_this(), so a request has to be owned by a shared_ptr from the
    // start.
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form) {
    return Post(std::move(url), form.Encode(), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), "POST"));
    request->requestBody_ = std::move(body);
    request->requestHeaders_.emplace_back("Content-Type", std::move(contentType));
    return request;
}

bool WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (operation_) {
        Debug::LogError("WebRequest: header '" + name + "' set after " + url_ + " was sent.");
        return false;
    }
    // A colon would end the name early, and a line break in either part would begin another
    // header.
    if (name.empty() || name.find(':') != std::string::npos || !HeaderTextSafe(name) ||
        !HeaderTextSafe(value)) {
        Debug::LogError("WebRequest: refused the malformed header '" + name + "' for " + url_ + ".");
        return false;
    }
    for (auto& header : requestHeaders_) {
        // Names match without regard to case, so setting "content-type" on a post replaces its
        // Content-Type rather than adding a second one.
        if (EqualIgnoringCase(header.first, name)) {
            header = {std::move(name), std::move(value)};
            return true;
        }
    }
    requestHeaders_.emplace_back(std::move(name), std::move(value));
    return true;
}

std::shared_ptr<AsyncOperation> WebRequest::SendWebRequest() {
    if (operation_) {
        Debug::LogError("WebRequest: " + url_ + " has already been sent.");
        return operation_;
    }
    // Set before the transport starts, because Finish completes this operation.
    operation_ = std::make_shared<AsyncOperation>();
    auto transfer = std::make_shared<Transfer>();
    transfer->url = url_;
    transfer->method = method_;
    // Copied, not moved: the request keeps its own body and headers, and later changes to its
    // limits do not reach the transfer.
    transfer->body = requestBody_;
    transfer->headers = requestHeaders_;
    transfer->timeoutSeconds = timeout_;
    transfer->connectTimeoutSeconds = connectTimeout_;
    transfer->maxResponseBytes = maxResponseBytes_;
    transfer->redirectLimit = redirectLimit_;
    Transport& transport = Transport::ForCurrentEngine();
    transport_ = transport.Self();
    transferId_ = transport.Start(shared_from_this(), std::move(transfer));
    return operation_;
}

void WebRequest::Abort() {
    if (!operation_ || isDone())
        return;
    // The request does not keep the transport alive; once that is gone there is nothing to abort.
    if (std::shared_ptr<Transport> transport = transport_.lock())
        transport->Abort(transferId_);
}

std::shared_ptr<AsyncOperation> WebRequest::SendWebRequest(const Object* owner, Completed completed) {
    // A request already sent keeps its first callback and owner; the call below logs the error and
    // returns the existing operation.
    if (operation_)
        return SendWebRequest();
    completed_ = std::move(completed);
    // Tells a request made without an owner from one whose owner has since been destroyed; both
    // would fail the lookup in Finish.
    hasOwner_ = owner != nullptr;
    // The id is kept rather than the pointer, so Finish can look the owner up even after it was
    // destroyed.
    if (owner)
        owner_ = owner->Id();
    return SendWebRequest();
}

void WebRequest::Finish(Transfer& transfer) {
    // The results are in place before the callback runs, since it reads them from this request.
    result_ = transfer.result;
    responseCode_ = transfer.responseCode;
    error_ = std::move(transfer.error);
    responseHeaders_ = std::move(transfer.responseHeaders);
    responseBody_ = std::move(transfer.responseBody);

    // Moved to a local, so whatever the callback captured is let go when Finish returns, even a
    // pointer to this request.
    Completed completed = std::move(completed_);
    const bool ownerAlive = !hasOwner_ || ObjectTable::Find(owner_) != nullptr;
    if (completed && ownerAlive) {
        try {
            completed(*this);
        } catch (...) {
            // An exception from the callback is logged and goes no further, so the operation below
            // still completes.
            Debug::LogException(std::current_exception());
        }
    }
    // Completed last, so the callback has run by the time the operation counts as done.
    operation_->Complete();
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [headerName, value] : responseHeaders_) {
        if (EqualIgnoringCase(headerName, name))
            return value;
    }
    // An absent header reads the same as one with an empty value; of repeated headers the first is
    // returned.
    return {};
}

}  // namespace engine::web
