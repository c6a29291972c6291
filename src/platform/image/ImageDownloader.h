#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/image/Bitmap.h"

namespace mulan::platform {

class HttpEngine;
class RunLoop;

// Remote images (the service's pictures on its web host) with a memory cache and a disk cache.
//
// download() looks in memory first, then reads the disk cache and decodes on the downloader's worker thread, and
// only then loads the address through the HTTP engine; the answer is decoded on the worker thread and kept in both
// caches. The completion always runs later on the main loop, never inside download(), with the image or null when
// it could not be had (transfer failure, a status other than 200, data that is not a PNG or JPEG image). Failures
// are not cached. Several downloads of one address while it loads share one load. Main thread only.
class ImageDownloader {
public:
    using Completion = std::function<void(Image image)>;
    using EngineSource = std::function<HttpEngine&()>;

    static constexpr std::size_t kDefaultMemoryLimit = 64u << 20;  // bytes of decoded pixels
    static constexpr double kTimeout = 15;                          // seconds per load

    // `cacheFolder` holds the disk cache (created when missing); `engine` gives the HTTP engine when a load needs it.
    ImageDownloader(RunLoop& loop, std::filesystem::path cacheFolder, EngineSource engine,
                    std::size_t memoryLimitBytes = kDefaultMemoryLimit);
    ~ImageDownloader();
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // The downloader of the installed platform services: disk cache in Library/Caches/ImageCache, the shared engine.
    static ImageDownloader& shared();

    void download(const std::string& url, Completion completion);

    // The image held in memory for the address, if any.
    Image memoryImage(const std::string& url) const;
    // The disk cache's file for the address (it may not exist).
    std::filesystem::path diskPath(const std::string& url) const;
    void clearMemory();
    void clearDisk();
    // How many loads went to the network so far.
    std::size_t networkLoads() const;
    // Addresses whose load has not ended yet.
    std::size_t pendingCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace mulan::platform
