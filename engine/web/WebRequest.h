#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/fwd.h"
#include "engine/web/fwd.h"

namespace engine::web {

// One HTTP request: a GET or a url-encoded form POST with its own headers and limits. The transfer runs
// on the engine's web worker thread; its result arrives on the main thread during a later frame, when the
// completion handler runs and the operation completes. A request that is in flight is kept alive by the
// engine until it completes, so a caller may let go of it. When the engine ends first, neither the handler
// nor the operation ever completes.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result : int { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3 };
    using Header = std::pair<std::string, std::string>;
    using Completed = std::function<void(WebRequest&)>;

    // What every transfer is held to: a peer that never answers, or answers without end, costs a bounded
    // wait and a bounded buffer. New requests take the current client's limits, these unless changed.
    static constexpr int defaultConnectTimeoutSeconds = 10;
    static constexpr int defaultTimeoutSeconds = 30;
    static constexpr std::size_t defaultMaxResponseBytes = std::size_t{16} << 20;
    struct Limits {
        int connectTimeoutSeconds = defaultConnectTimeoutSeconds;
        int timeoutSeconds = defaultTimeoutSeconds;
        std::size_t maxResponseBytes = defaultMaxResponseBytes;
    };
    static const Limits& DefaultLimits();
    // Times below one second count as one second, a cap of 0 bytes as one byte.
    static void SetDefaultLimits(Limits limits);

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, const WWWForm& form);
    // A body sent as it is, with the content type given as its header.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // False, with an error line, once the request is sent or when the name or the value would break the
    // header block (an empty name, a ':' in the name, a line break in either).
    bool SetRequestHeader(std::string name, std::string value);
    // Seconds the whole transfer may take, and the connection alone; at least one. Running out of either
    // ends the transfer as a connection error, "Request timeout".
    int timeout() const { return timeout_; }
    void SetTimeout(int seconds);
    int connectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(int seconds);
    // The most bytes of response (headers and body) taken in; at least one. A larger response is cut off
    // where it passes the cap and ends as a connection error with no body kept.
    std::size_t maxResponseBytes() const { return maxResponseBytes_; }
    void SetMaxResponseBytes(std::size_t bytes);
    // How many redirects are followed, 32 unless changed; a redirect beyond them ends the transfer as a
    // protocol error, "Redirect limit exceeded", and nothing is sent to the address it names.
    int redirectLimit() const { return redirectLimit_; }
    void SetRedirectLimit(int redirects) { redirectLimit_ = redirects < 0 ? 0 : redirects; }

    // Starts the transfer. A request is sent once: later calls log an error and return the same operation.
    std::shared_ptr<AsyncOperation> SendWebRequest();
    // As above, with a handler run on the main thread when the transfer ends; with an owner, only while
    // the owner is alive.
    std::shared_ptr<AsyncOperation> SendWebRequest(const Object* owner, Completed completed);
    // Ends a transfer in flight: its connection is closed and it completes, during a later frame, as a
    // connection error, "Request aborted". Does nothing before the send or once done.
    void Abort();

    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    // The HTTP status; 0 when no response arrived.
    long responseCode() const { return responseCode_; }
    // Empty on success; the status line ("HTTP/1.1 404 Not Found") on a protocol error; what went wrong
    // on a connection error.
    const std::string& error() const { return error_; }
    // Case-insensitive; the first header of that name, or empty.
    std::string GetResponseHeader(std::string_view name) const;
    const std::vector<Header>& GetResponseHeaders() const { return responseHeaders_; }
    const std::string& text() const { return responseBody_; }
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(responseBody_.data()), responseBody_.size()};
    }

private:
    friend class Transport;

    WebRequest(std::string url, std::string method);
    // Main thread: takes the finished transfer's outcome and completes.
    void Finish(Transfer& transfer);

    std::string url_;
    std::string method_;
    std::string requestBody_;
    std::vector<Header> requestHeaders_;
    int timeout_;
    int connectTimeout_;
    std::size_t maxResponseBytes_;
    int redirectLimit_ = 32;

    std::shared_ptr<AsyncOperation> operation_;
    // Where the transfer runs once sent, for Abort.
    std::weak_ptr<Transport> transport_;
    std::uint64_t transferId_ = 0;
    Completed completed_;
    ObjectId owner_{};
    bool hasOwner_ = false;

    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::vector<Header> responseHeaders_;
    std::string responseBody_;
};

}  // namespace engine::web
