#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/base/Object.h"
#include "engine/routine/fwd.h"

namespace engine {

class AssetBundle;
class Texture2D;
namespace web {
class WebRequest;
}

// Bundles kept by the engine after a download, by address and content hash, so that a later request for
// the same version is served without the network. Held in memory for the client's run, up to
// maximumAvailableDiskSpace bytes (the oldest entries go first).
class Caching {
public:
    struct State;

    static bool enabled();
    static bool ready();
    static bool compressionEnabled();
    // Seconds an unused entry is kept.
    static int expirationDelay();
    static std::int64_t spaceOccupied();
    static std::int64_t spaceFree();
    static std::int64_t maximumAvailableDiskSpace();
    static void SetMaximumAvailableDiskSpace(std::int64_t bytes);

    static bool IsVersionCached(const std::string& url, const Hash128& hash);
    // Any version of the address.
    static bool IsCached(const std::string& url);
    // An entry larger than the whole cache is not kept.
    static void Store(const std::string& url, const Hash128& hash, std::string bytes);
    // Null when the version is not kept.
    static const std::string* Find(const std::string& url, const Hash128& hash);
    static void ClearCache();
};

// A GET whose body is kept as text, written into a file, or read as a bundle or a PNG picture. "file://"
// addresses are read from the local disk (a bundle may then be a folder); others go through the engine's web
// requests with their limits. The outcome arrives on the main thread during a later frame.
class DownloadRequest : public std::enable_shared_from_this<DownloadRequest> {
public:
    enum class Handler { Buffer, File, Bundle, Texture };

    static std::shared_ptr<DownloadRequest> Get(std::string url);
    static std::shared_ptr<DownloadRequest> GetFile(std::string url, std::string path);
    static std::shared_ptr<DownloadRequest> GetAssetBundle(std::string url);
    // Served from the engine's cache when that version is kept there; kept there after a download.
    static std::shared_ptr<DownloadRequest> GetAssetBundle(std::string url, const Hash128& hash,
                                                           std::uint32_t crc);
    // A body that is no PNG picture ends with an error and no texture.
    static std::shared_ptr<DownloadRequest> GetTexture(std::string url);
    ~DownloadRequest();
    DownloadRequest(const DownloadRequest&) = delete;
    DownloadRequest& operator=(const DownloadRequest&) = delete;

    const std::string& url() const { return url_; }
    Handler handler() const { return handler_; }

    // Starts the transfer; later calls return the same operation.
    std::shared_ptr<AsyncOperation> SendWebRequest();
    bool isDone() const { return done_; }
    // No answer: the peer could not be reached, the transfer timed out or was cut off, the local file is
    // missing, or the body could not be written.
    bool isNetworkError() const { return networkError_; }
    // An answer with an error status.
    bool isHttpError() const { return responseCode_ >= 400; }
    // -1 until an answer arrived (and for none); 200 for a local file read.
    long responseCode() const { return responseCode_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    std::uint64_t downloadedBytes() const { return downloaded_; }
    // The body, for a Buffer request.
    const std::string& text() const { return text_; }
    // The bundle of the body, for a Bundle request; null when it is not one.
    AssetBundle* assetBundle() const;
    // The picture of the body, for a Texture request, handed to the caller; null when there is none or it
    // was taken.
    std::unique_ptr<Texture2D> TakeTexture();
    // Ends a transfer in flight (it then completes as a network error) and drops the body.
    void Dispose();

private:
    DownloadRequest(std::string url, Handler handler);
    void ReadLocal();
    void TakeAnswer(web::WebRequest& answer);
    void TakeBody(std::string body);
    void Finish();

    std::string url_;
    Handler handler_;
    std::string path_;
    Hash128 hash_;
    std::shared_ptr<AsyncOperation> operation_;
    std::shared_ptr<web::WebRequest> web_;
    bool done_ = false;
    bool networkError_ = false;
    long responseCode_ = -1;
    std::string error_;
    std::uint64_t downloaded_ = 0;
    std::string text_;
    Ref<AssetBundle> bundle_;
    std::unique_ptr<Texture2D> texture_;
};

}  // namespace engine
