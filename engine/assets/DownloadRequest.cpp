/*
 * Fetches a body from the network, the local disk or an in-memory cache and turns it into text, a
 * file, a bundle or a texture. SendWebRequest picks the source: ReadLocal serves disk and cache,
 * TakeAnswer serves the network, and both hand a usable body to TakeBody, which acts by handler.
 * Finish ends each of these paths and completes the operation that SendWebRequest gave out.
 * Bundles asked for with a valid hash are stored in the cache after a download, where the next
 * request for the same address and hash finds them.
 */
#include "engine/assets/DownloadRequest.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/web/WebRequest.h"

namespace engine {

// Entries stand in the order they were stored, the oldest in front. `occupied` is the sum of their
// `bytes` sizes, so code that adds or removes an entry must change it too. The maximum starts at
// 256 * 1048576 = 268435456 bytes.
struct Caching::State {
    struct Entry {
        std::string url;
        Hash128 hash;
        std::string bytes;
    };
    std::deque<Entry> entries;
    std::int64_t occupied = 0;
    std::int64_t maximum = std::int64_t{256} << 20;
};

namespace {
Caching::State& C() {
    return Live<Caching::State>();
}

constexpr std::string_view kFileScheme = "file://";

bool IsLocal(const std::string& url) {
    return url.starts_with(kFileScheme);
}

std::string LocalPath(const std::string& url) {
    std::string path = url.substr(kFileScheme.size());
    return path.substr(0, path.find('?'));
}
}  // namespace

bool Caching::enabled() {
    return true;
}
bool Caching::ready() {
    return true;
}
bool Caching::compressionEnabled() {
    return false;
}
int Caching::expirationDelay() {
    return 150 * 24 * 60 * 60;
}
std::int64_t Caching::spaceOccupied() {
    return C().occupied;
}
std::int64_t Caching::spaceFree() {
    return C().maximum - C().occupied;
}
std::int64_t Caching::maximumAvailableDiskSpace() {
    return C().maximum;
}
void Caching::SetMaximumAvailableDiskSpace(std::int64_t bytes) {
    auto& c = C();
    // A negative limit counts as 0; the loop then drops entries from the oldest on until the rest
    // fit.
    c.maximum = bytes < 0 ? 0 : bytes;
    while (c.occupied > c.maximum && !c.entries.empty()) {
        c.occupied -= static_cast<std::int64_t>(c.entries.front().bytes.size());
        c.entries.pop_front();
    }
}

bool Caching::IsVersionCached(const std::string& url, const Hash128& hash) {
    return Find(url, hash) != nullptr;
}

bool Caching::IsCached(const std::string& url) {
    for (const auto& entry : C().entries) {
        if (entry.url == url)
            return true;
    }
    return false;
}

void Caching::Store(const std::string& url, const Hash128& hash, std::string bytes) {
    auto& c = C();
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Refused before anything is touched, so a body that can't fit neither evicts others nor
    // removes an older copy of itself.
    if (size > c.maximum)
        return;
    // The same version is taken out first, so that its bytes don't count twice. With a maximum of
    // 100 and 90 occupied, replacing 40 bytes by 30 gives 50 + 30 = 80, and nothing else is
    // evicted.
    for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
        if (it->url == url && it->hash == hash) {
            c.occupied -= static_cast<std::int64_t>(it->bytes.size());
            c.entries.erase(it);
            break;
        }
    }
    while (c.occupied + size > c.maximum && !c.entries.empty()) {
        c.occupied -= static_cast<std::int64_t>(c.entries.front().bytes.size());
        c.entries.pop_front();
    }
    c.occupied += size;
    c.entries.push_back({url, hash, std::move(bytes)});
}

// The pointer leads into the entry itself and dangles once that entry is evicted, replaced or
// cleared; copy the bytes before changing the cache.
const std::string* Caching::Find(const std::string& url, const Hash128& hash) {
    for (const auto& entry : C().entries) {
        if (entry.url == url && entry.hash == hash)
            return &entry.bytes;
    }
    return nullptr;
}

void Caching::ClearCache() {
    C().entries.clear();
    C().occupied = 0;
}

DownloadRequest::DownloadRequest(std::string url, Handler handler)
    : url_(std::move(url)), handler_(handler) {}

// Defined here, where Texture2D is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
DownloadRequest::~DownloadRequest() = default;

std::shared_ptr<DownloadRequest> DownloadRequest::Get(std::string url) {
    return std::shared_ptr<DownloadRequest>(new DownloadRequest(std::move(url), Handler::Buffer));
}

std::shared_ptr<DownloadRequest> DownloadRequest::GetFile(std::string url, std::string path) {
    auto request = std::shared_ptr<DownloadRequest>(new DownloadRequest(std::move(url), Handler::File));
    request->path_ = std::move(path);
    return request;
}

std::shared_ptr<DownloadRequest> DownloadRequest::GetAssetBundle(std::string url) {
    return std::shared_ptr<DownloadRequest>(new DownloadRequest(std::move(url), Handler::Bundle));
}

std::shared_ptr<DownloadRequest> DownloadRequest::GetAssetBundle(std::string url, const Hash128& hash,
                                                                 std::uint32_t) {
    auto request = GetAssetBundle(std::move(url));
    request->hash_ = hash;
    return request;
}

std::shared_ptr<DownloadRequest> DownloadRequest::GetTexture(std::string url) {
    return std::shared_ptr<DownloadRequest>(new DownloadRequest(std::move(url), Handler::Texture));
}

std::unique_ptr<Texture2D> DownloadRequest::TakeTexture() {
    return std::move(texture_);
}

AssetBundle* DownloadRequest::assetBundle() const {
    return bundle_.get();
}

std::shared_ptr<AsyncOperation> DownloadRequest::SendWebRequest() {
    if (operation_)
        return operation_;
    operation_ = std::make_shared<AsyncOperation>();
    // Both callbacks hold this shared pointer, so the request outlives a caller that drops it
    // before the outcome arrives. It needs an owning shared_ptr, which the factories provide.
    auto self = shared_from_this();
    if (IsLocal(url_) || (hash_.isValid() && Caching::IsVersionCached(url_, hash_))) {
        // Posted rather than called, so that a local read, like a download, reports after the
        // caller has the operation in hand.
        Engine::Current().Post([self] { self->ReadLocal(); });
    } else {
        web_ = web::WebRequest::Get(url_);
        web_->SendWebRequest(nullptr, [self](web::WebRequest& answer) { self->TakeAnswer(answer); });
    }
    return operation_;
}

void DownloadRequest::ReadLocal() {
    if (done_)
        return;
    if (!IsLocal(url_)) {
        responseCode_ = 200;
        // Looked up again because the entry may have been evicted since SendWebRequest saw it; the
        // body is then empty. TakeBody gets a copy, not the cache's own string.
        const std::string* cached = Caching::Find(url_, hash_);
        TakeBody(cached ? *cached : std::string{});
        return;
    }
    const std::string path = LocalPath(url_);
    std::error_code ec;
    // A folder has no single body, so it skips TakeBody and downloadedBytes stays 0.
    if (handler_ == Handler::Bundle && std::filesystem::is_directory(path, ec)) {
        responseCode_ = 200;
        bundle_ = AssetBundle::LoadFromFile(path);
        Finish();
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // file_size clears `ec` on success, so an error left by is_directory doesn't count here. The
    // size bound holds for every handler, not just bundles.
    const auto size = std::filesystem::file_size(path, ec);
    if (!in || ec || size > AssetBundle::kMaxBundleBytes) {
        networkError_ = true;
        error_ = "Cannot read the file " + path;
        Finish();
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    responseCode_ = 200;
    TakeBody(buffer.str());
}

void DownloadRequest::TakeAnswer(web::WebRequest& answer) {
    if (done_)
        return;
    if (answer.result() == web::WebRequest::Result::ConnectionError) {
        networkError_ = true;
        error_ = answer.error();
        Finish();
        return;
    }
    responseCode_ = answer.responseCode();
    error_ = answer.error();
    // An error status comes with a body that is no bundle or picture, so these two end without
    // decoding it. Buffer and File requests go on and keep the body, with the status and error set
    // beside it.
    if ((handler_ == Handler::Bundle || handler_ == Handler::Texture) && isHttpError()) {
        downloaded_ = answer.data().size();
        Finish();
        return;
    }
    TakeBody(answer.text());
}

void DownloadRequest::TakeBody(std::string body) {
    downloaded_ = body.size();
    switch (handler_) {
        case Handler::Buffer:
            text_ = std::move(body);
            break;
        case Handler::File: {
            std::error_code ec;
            const std::filesystem::path file(path_);
            if (file.has_parent_path())
                std::filesystem::create_directories(file.parent_path(), ec);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(body.data(), static_cast<std::streamsize>(body.size()));
            // Closed before the check, because buffered bytes may reach the disk only now and a
            // failure then shows in the stream's state. A folder that could not be created shows
            // here too, as a failed open.
            out.close();
            if (!out) {
                networkError_ = true;
                error_ = "Cannot write the file " + path_;
            }
            break;
        }
        case Handler::Bundle:
            bundle_ = AssetBundle::LoadFromMemory(body, url_);
            // Stored only once the body has loaded as a bundle, and moved only after loading has
            // read it.
            if (bundle_ && hash_.isValid() && !IsLocal(url_) && !Caching::IsVersionCached(url_, hash_))
                Caching::Store(url_, hash_, std::move(body));
            break;
        case Handler::Texture:
            texture_ = Texture2D::FromPng(url_, body);
            if (!texture_)
                error_ = "The body is no PNG picture";
            break;
    }
    Finish();
}

void DownloadRequest::Finish() {
    // Set before Complete, so that whoever is told of the end finds isDone true and the results in
    // place; ReadLocal and TakeAnswer also return early on it.
    done_ = true;
    web_.reset();
    operation_->Complete();
}

void DownloadRequest::Dispose() {
    if (web_ && !done_)
        web_->Abort();
    text_.clear();
    texture_.reset();
}

}  // namespace engine
