#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetBundleManifest.h"

namespace engine {
class AsyncOperation;
class DownloadRequest;
}  // namespace engine

namespace AssetBundles {

// One bundle of a manifest: where it is (a local file or a remote address), its content hash and its size
// (0 when unknown).
struct Bundleinfo {
    std::string bundleName;
    std::string pathOrUri;
    engine::Hash128 hash;
    std::int64_t size = 0;

    // The size is the file's length.
    static Bundleinfo FromLocalPath(std::string bundleName, std::string fileName, engine::Hash128 hash);
    static Bundleinfo FromRemotePath(std::string bundleName, std::string uri, engine::Hash128 hash,
                                     std::int64_t size);
};

// One download of the bundle downloaders, started again after a failure.
class DownloadTaskAbstract {
public:
    DownloadTaskAbstract(std::string uri, std::int64_t sizeToDownload, bool isBundle)
        : m_uri(std::move(uri)), m_isBundle(isBundle), m_sizeToDownload(sizeToDownload) {}
    virtual ~DownloadTaskAbstract();

    const std::string& Uri() const { return m_uri; }
    bool IsBundle() const { return m_isBundle; }
    // -1 for the two manifest downloads.
    std::int64_t Size() const { return m_sizeToDownload; }
    // Requests sent so far.
    std::int32_t Tries() const { return m_tries; }
    // Attempts that failed, also those whose request could not be made.
    std::int32_t Failures() const { return m_failures; }
    void CountFailure() { ++m_failures; }
    float WaitForSeconds() const { return m_waitForSeconds; }
    void SetWaitForSeconds(float seconds) { m_waitForSeconds = seconds; }
    engine::DownloadRequest* Request() const { return m_request.get(); }

    // True without a request.
    bool IsDone() const;
    std::int64_t Downloaded() const;
    // False when no request could be made.
    bool Start();
    // True while the transfer runs.
    bool Update();
    void End();

protected:
    // Null when the request cannot be made.
    virtual std::shared_ptr<engine::DownloadRequest> CreateRequest() = 0;

    std::string m_uri;
    bool m_isBundle;
    std::int64_t m_sizeToDownload;
    std::int32_t m_tries = 0;
    std::int32_t m_failures = 0;
    float m_waitForSeconds = 0;
    std::shared_ptr<engine::DownloadRequest> m_request;
    std::shared_ptr<engine::AsyncOperation> m_operation;
};

// A GET whose body goes into a file. A task that must bring a JSON object (the size file) fails on any
// other body, and the file is then removed.
class DownloadFileTask final : public DownloadTaskAbstract {
public:
    DownloadFileTask(std::string uri, std::string fileName, std::int64_t size, bool isBundle,
                     bool isJson = false)
        : DownloadTaskAbstract(std::move(uri), size, isBundle),
          m_fileName(std::move(fileName)),
          m_isJson(isJson) {}
    DownloadFileTask(const Bundleinfo& bundle, std::string fileName)
        : DownloadFileTask(bundle.pathOrUri, std::move(fileName), bundle.size, true) {}

    const std::string& FileName() const { return m_fileName; }
    bool IsJson() const { return m_isJson; }

protected:
    std::shared_ptr<engine::DownloadRequest> CreateRequest() override;

private:
    std::string m_fileName;
    bool m_isJson;
};

// A bundle fetched into the engine's cache, keyed by its address and hash.
class CacheBundleTask final : public DownloadTaskAbstract {
public:
    explicit CacheBundleTask(Bundleinfo bundle)
        : DownloadTaskAbstract(bundle.pathOrUri, bundle.size, true), m_bundleInfo(std::move(bundle)) {}

    const Bundleinfo& Bundle() const { return m_bundleInfo; }
    // The address the cache knows the bundle by.
    static std::string CacheKey(const Bundleinfo& bundle);

protected:
    std::shared_ptr<engine::DownloadRequest> CreateRequest() override;

private:
    Bundleinfo m_bundleInfo;
};

}  // namespace AssetBundles
