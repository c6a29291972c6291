/*
 * Fetches images by address for the main thread through three tiers: a size-bounded memory map,
 * files in the cache folder named by an MD5 of the address, and the HTTP engine. download records
 * the completion in waiting, and for an address's first waiter, start queues a disk read on a
 * single worker thread. The result comes back through onMain, which either finishes or calls
 * fetch, whose response is decoded and written to disk on the worker before finish runs every
 * waiter on the main loop. Only the task queue and the stop flag are shared with the worker, under
 * mutex; all other state belongs to the main thread.
 */
#include "platform/image/ImageDownloader.h"

#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/image/ImageCodec.h"
#include "platform/net/HttpEngine.h"

namespace mulan::platform {

// Held by shared_ptr so that main-loop posts and HTTP callbacks can keep weak pointers and do
// nothing once the downloader is gone.
struct ImageDownloader::Impl : std::enable_shared_from_this<Impl> {
    Impl(RunLoop& runLoop, std::filesystem::path cacheFolder, EngineSource engineSource, std::size_t limit)
        : loop(runLoop), folder(std::move(cacheFolder)), engine(std::move(engineSource)), memoryLimit(limit) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        // The worker starts here and captures this, so stop() must join it before the Impl is
        // destroyed.
        worker = std::thread([this] { work(); });
    }

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    // Worker thread: runs queued tasks until stopped. Tasks capture this object plainly: stop() joins the thread
    // before the object goes.
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !tasks.empty(); });
                // Stopping wins over pending work: tasks still queued are dropped, not run.
                if (stopping) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            // Runs outside the lock so that a task can queue more work with onWorker.
            task();
        }
    }

    void onWorker(std::function<void()> task) {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }

    // Hands `task` to the main loop; it runs only while the downloader lives.
    void onMain(std::function<void(Impl&)> task) {
        loop.post([weak = weak_from_this(), task = std::move(task)] {
            if (auto self = weak.lock()) task(*self);
        });
    }

    // One address always maps to one file name, and the folder is flat.
    std::filesystem::path pathFor(const std::string& url) const { return folder / crypto::md5Hex(url); }

    static Image decode(std::string_view data) {
        auto bitmap = decodeImage(data);
        return bitmap ? Image(std::move(bitmap)) : nullptr;
    }

    // Main thread from here on.
    void start(const std::string& url) {
        onWorker([this, url] {
            auto data = files::read(pathFor(url));
            Image image = data ? decode(*data) : nullptr;
            onMain([url, image](Impl& self) {
                if (image) {
                    self.finish(url, image);
                } else {
                    self.fetch(url);
                }
            });
        });
    }

    // Counted before sending, so failed and timed-out loads count too.
    void fetch(const std::string& url) {
        ++loads;
        HttpRequest request;
        request.method = HttpMethod::Get;
        request.url = url;
        request.timeout = kTimeout;
        request.noCache = false;
        engine().send(std::move(request), [weak = weak_from_this(), url](HttpResponse response) {
            auto self = weak.lock();
            if (!self) return;
            if (!response.completed() || response.status != 200 || response.body.empty()) {
                log::info("image load failed: " + std::string(toString(response.error)) + " status " +
                          std::to_string(response.status));
                self->finish(url, nullptr);
                return;
            }
            // A plain pointer suffices on the worker: the task can only run before stop() joins
            // the thread.
            self->onWorker([raw = self.get(), url, body = std::move(response.body)] {
                Image image = decode(body);
                // Only data that decodes is written, so the disk cache holds no failures.
                if (image) files::writeAtomically(raw->pathFor(url), body);
                raw->onMain([url, image](Impl& impl) { impl.finish(url, image); });
            });
        });
    }

    void finish(const std::string& url, const Image& image) {
        if (image) remember(url, image);
        auto it = waiting.find(url);
        if (it == waiting.end()) return;
        // The list is taken out and erased before the completions run, so one that calls download
        // for the same address starts a fresh load instead of joining this finished one.
        auto completions = std::move(it->second);
        waiting.erase(it);
        for (auto& done : completions) {
            if (done) done(image);
        }
    }

    // Forgetting first keeps a stored-again address from counting its bytes twice. Eviction
    // follows store order, since memoryImage never moves an entry: with a 10 MB limit holding A
    // then B of 4 MB each, storing C of 4 MB reaches 12 MB and drops A. The newest entry always
    // stays, even when it alone exceeds the limit.
    void remember(const std::string& url, const Image& image) {
        forget(url);
        order.push_front(url);
        memory[url] = {image, order.begin()};
        memoryBytes += image->pixels.size();
        while (memoryBytes > memoryLimit && order.size() > 1) forget(order.back());
    }

    void forget(const std::string& url) {
        auto it = memory.find(url);
        if (it == memory.end()) return;
        memoryBytes -= it->second.first->pixels.size();
        order.erase(it->second.second);
        memory.erase(it);
    }

    RunLoop& loop;
    std::filesystem::path folder;
    EngineSource engine;
    std::size_t memoryLimit;

    // Main thread state.
    std::unordered_map<std::string, std::vector<Completion>> waiting;
    std::list<std::string> order;  // most recently stored first
    // Each entry keeps its position in order, so forget removes it from the list without a search.
    std::unordered_map<std::string, std::pair<Image, std::list<std::string>::iterator>> memory;
    std::size_t memoryBytes = 0;
    std::size_t loads = 0;

    // Worker.
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
};

ImageDownloader::ImageDownloader(RunLoop& loop, std::filesystem::path cacheFolder, EngineSource engine,
                                 std::size_t memoryLimitBytes)
    : impl_(std::make_shared<Impl>(loop, std::move(cacheFolder), std::move(engine), memoryLimitBytes)) {}

// Joins the worker before impl_ is released.
ImageDownloader::~ImageDownloader() { impl_->stop(); }

ImageDownloader& ImageDownloader::shared() {
    auto& services = Services::current();
    return services.get<ImageDownloader>([&services] {
        return std::make_shared<ImageDownloader>(services.runLoop(), services.home().caches() / "ImageCache",
                                                 []() -> HttpEngine& { return HttpEngine::shared(); });
    });
}

void ImageDownloader::download(const std::string& url, Completion completion) {
    // A memory hit is still posted, so the completion never runs inside download.
    if (auto image = memoryImage(url)) {
        impl_->onMain([image, completion = std::move(completion)](Impl&) {
            if (completion) completion(image);
        });
        return;
    }
    // An empty address is checked only after the memory lookup and ends with null, never reaching
    // the disk or the network.
    if (url.empty()) {
        impl_->onMain([completion = std::move(completion)](Impl&) {
            if (completion) completion(nullptr);
        });
        return;
    }
    // operator[] creates the entry; only the first waiter starts a load, and later ones wait for
    // that load's finish.
    auto& waiters = impl_->waiting[url];
    waiters.push_back(std::move(completion));
    if (waiters.size() == 1) impl_->start(url);
}

Image ImageDownloader::memoryImage(const std::string& url) const {
    auto it = impl_->memory.find(url);
    return it == impl_->memory.end() ? nullptr : it->second.first;
}

std::filesystem::path ImageDownloader::diskPath(const std::string& url) const { return impl_->pathFor(url); }

// Loads still in flight are untouched and store their results when they finish.
void ImageDownloader::clearMemory() {
    impl_->memory.clear();
    impl_->order.clear();
    impl_->memoryBytes = 0;
}

void ImageDownloader::clearDisk() {
    std::error_code ignored;
    // Errors are ignored: a missing folder gives an empty iteration.
    for (const auto& entry : std::filesystem::directory_iterator(impl_->folder, ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
}

std::size_t ImageDownloader::networkLoads() const { return impl_->loads; }

std::size_t ImageDownloader::pendingCount() const { return impl_->waiting.size(); }

}  // namespace mulan::platform
