/*
 * Describes bundles and runs their downloads one attempt at a time. Start makes and sends a fresh
 * request, Update is polled until it returns false, and the request stays readable until End or
 * the next Start disposes of it. Subclasses supply just the request.
 */
#include "game/net/bundles/DownloadTasks.h"

#include <exception>
#include <filesystem>

#include "engine/assets/DownloadRequest.h"
#include "engine/base/Debug.h"
#include "engine/routine/Routine.h"

namespace AssetBundles {

Bundleinfo Bundleinfo::FromLocalPath(std::string bundleName, std::string fileName, engine::Hash128 hash) {
    // With the error code a missing file does not throw; its size becomes 0.
    std::error_code ec;
    const auto length = std::filesystem::file_size(fileName, ec);
    return {std::move(bundleName), std::move(fileName), hash, ec ? 0 : static_cast<std::int64_t>(length)};
}

Bundleinfo Bundleinfo::FromRemotePath(std::string bundleName, std::string uri, engine::Hash128 hash,
                                      std::int64_t size) {
    return {std::move(bundleName), std::move(uri), hash, size};
}

DownloadTaskAbstract::~DownloadTaskAbstract() {
    End();
}

bool DownloadTaskAbstract::IsDone() const {
    return !m_request || m_request->isDone();
}

std::int64_t DownloadTaskAbstract::Downloaded() const {
    return m_request ? static_cast<std::int64_t>(m_request->downloadedBytes()) : 0;
}

bool DownloadTaskAbstract::Start() {
    // A retry first disposes of the previous attempt's request.
    End();
    try {
        m_request = CreateRequest();
    } catch (...) {
        // An exception is logged and ends as a false return, without counting a try or a failure.
        engine::Debug::LogException(std::current_exception());
        m_request.reset();
    }
    if (!m_request)
        return false;
    m_operation = m_request->SendWebRequest();
    ++m_tries;
    return true;
}

bool DownloadTaskAbstract::Update() {
    if (m_operation && !m_operation->isDone())
        return true;
    // Only the operation is dropped, so Downloaded still reads the finished request.
    m_operation.reset();
    return false;
}

void DownloadTaskAbstract::End() {
    if (m_request)
        m_request->Dispose();
    m_request.reset();
    m_operation.reset();
}

std::shared_ptr<engine::DownloadRequest> DownloadFileTask::CreateRequest() {
    return engine::DownloadRequest::GetFile(m_uri, m_fileName);
}

std::string CacheBundleTask::CacheKey(const Bundleinfo& bundle) {
    // Address a/b with hash H gives a/b?=H, so new content gets a new key.
    return bundle.pathOrUri + "?=" + bundle.hash.ToString();
}

std::shared_ptr<engine::DownloadRequest> CacheBundleTask::CreateRequest() {
    return engine::DownloadRequest::GetAssetBundle(CacheKey(m_bundleInfo), m_bundleInfo.hash, 0);
}

}  // namespace AssetBundles
