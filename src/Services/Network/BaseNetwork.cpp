#include "Services/Network/BaseNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "Services/AppHooks.h"
#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Network/OperationNetworkService.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageOps.h"
#include "platform/net/HttpEngine.h"

namespace mulan {

namespace {

constexpr const char* kTokenKey = "token";

std::optional<std::string> sessionToken() {
    const auto& token = JXSingleton::shareInstance().global.userModel.token;
    if (!token || token->empty()) return std::nullopt;
    return token;
}

bool allowedInUrl(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':                                     // unreserved
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*':      // sub-delimiters
        case '+': case ',': case ';': case '=':
        case ':': case '@': case '/': case '?':                                     // path and query
        case '%':                                                                   // escapes already made
            return true;
        default:
            return false;
    }
}

}  // namespace

BaseNetwork::~BaseNetwork() {
    removeUploadFiles();
    // Gone before its unsent answer went out (an object the caller did not share): the completion still gets it.
    if (unsentPending_ && completion) {
        platform::RunLoop::main().post(
            [block = std::move(completion), tip = unsentTip_] { block(ApiAnswer::notSent(tip)); });
    }
}

std::string BaseNetwork::escapePath(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (allowedInUrl(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

void BaseNetwork::addTokenForPost() {
    RequestParams copy = params.value_or(RequestParams{});
    if (flag != kNoTokenFlag) {
        if (auto token = sessionToken()) copy[kTokenKey] = *token;
    }
    params = std::move(copy);
}

void BaseNetwork::addTokenForGet() {
    if (flag == kNoTokenFlag) return;
    auto token = sessionToken();
    if (!token) return;
    if (params) {
        (*params)[kTokenKey] = *token;
    } else {
        // Escaped as a query value: a token with "+", "&" or "=" in it must reach the server as it is.
        path += (path.find('?') == std::string::npos ? "?token=" : "&token=") +
                platform::HttpEngine::percentEscape(*token);
    }
}

void BaseNetwork::startPost() {
    addTokenForPost();
    if (!prepareUploadFiles()) return answerUnsent(kUploadFailedTip);
    sendRequest(kMethodPost);
}

void BaseNetwork::startGet() {
    addTokenForGet();
    sendRequest(kMethodGet);
}

platform::Image BaseNetwork::scaleImage(const platform::Image& image, double width, double height) {
    if (!image) return image;
    const auto w = static_cast<long long>(image->width());
    const auto h = static_cast<long long>(image->height());
    if (h <= height && w <= width) return image;
    if (w <= 0 || h <= 0) return image;
    float newWidth = 0;
    float newHeight = 0;
    if (w <= h) {
        newHeight = static_cast<float>(height);
        newWidth = static_cast<float>(height) * (static_cast<float>(w) / static_cast<float>(h));
    } else {
        newWidth = static_cast<float>(width);
        newHeight = static_cast<float>(width) * (static_cast<float>(h) / static_cast<float>(w));
    }
    // Drawn at one pixel per point; a very thin picture keeps at least one pixel across instead of vanishing.
    const auto pixels = [](float side) { return std::max(1, static_cast<int>(std::lround(side))); };
    return platform::scaledImage(*image, pixels(newWidth), pixels(newHeight));
}

// Each request writes its images into a folder of its own under the caches, so that two uploads in flight never
// overwrite each other; the folder goes when the request does. Without that folder, or when a picture cannot be
// scaled, encoded or written, or a caller's file is not there, the request is not sent: a part sent empty would let
// the screen report an upload that never happened.
bool BaseNetwork::prepareUploadFiles() {
    std::optional<std::filesystem::path> folder;  // made for the first picture
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto& entry = files[i];
        entry.name = "file";
        if (const auto* source = std::get_if<std::string>(&entry.image)) {
            entry.path = *source;  // a file of the caller's, sent as it is
            std::error_code ec;
            if (std::filesystem::is_regular_file(entry.path, ec)) continue;
            platform::log::warn("upload: a file to send is missing");
            return false;
        }
        if (!folder) {
            std::string pattern = (platform::Services::current().home().caches() / "upload-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                platform::log::warn("upload: no folder for this request's files could be made");
                return false;
            }
            folder = pattern;
            writtenFiles_.push_back(*folder);
        }
        entry.path = (*folder / ("upload-file-" + std::to_string(i) + ".jpg")).string();
        const auto scaled = scaleImage(std::get<platform::Image>(entry.image), kUploadWidth, kUploadHeight);
        std::optional<std::string> bytes;
        if (scaled) bytes = platform::encodePng(*scaled);
        if (scaled && !bytes) bytes = platform::encodeJpeg(*scaled, 0.6);
        if (!bytes || !platform::files::writeAtomically(entry.path, *bytes)) {
            platform::log::warn("upload: a picture could not be scaled, encoded or written");
            return false;
        }
    }
    return true;
}

void BaseNetwork::removeUploadFiles() {
    std::error_code ec;
    for (const auto& written : writtenFiles_) std::filesystem::remove_all(written, ec);
    writtenFiles_.clear();
}

void BaseNetwork::sendRequest(int method) {
    methodType = method;
    auto self = weak_from_this().lock();
    if (!self) {
        platform::log::error("a request not held by a shared pointer cannot be sent; it is answered as not sent");
        return answerUnsent(std::nullopt);
    }
    retryCount += 1;
    auto runner = std::make_shared<OperationNetworkService>();
    runner->flag = flag;
    runner->path = escapePath(path);
    runner->params = params.value_or(RequestParams{});
    runner->files = files;
    runner->showLoading = showLoading;
    runner->showAlert = showAlert;
    runner->timeoutSeconds = timeoutSeconds;
    runner->repeatable = repeatable;
    runner->completion = [self](const ApiAnswer& answer) {
        self->removeUploadFiles();
        self->privateComplete(answer);
    };
    if (method == kMethodGet) {
        runner->getData();
    } else {
        runner->postData();
    }
}

void BaseNetwork::answerUnsent(std::optional<std::string> tip) {
    removeUploadFiles();
    unsentTip_ = std::move(tip);
    unsentPending_ = true;
    if (auto self = weak_from_this().lock()) {
        platform::RunLoop::main().post([self] { self->deliverUnsent(); });
        return;
    }
    // Not shared, so nothing can keep the object alive: the lifeline says whether it is still there when the loop
    // gets to the answer; if it went first, its destructor posted the answer instead.
    platform::RunLoop::main().post([this, alive = std::weak_ptr<int>(lifeline_)] {
        if (!alive.expired()) deliverUnsent();
    });
}

void BaseNetwork::deliverUnsent() {
    if (!unsentPending_) return;
    unsentPending_ = false;
    if (unsentTip_ && showAlert) AppHooks::tip(*unsentTip_);
    requestComplete(ApiAnswer::notSent(unsentTip_));
}

void BaseNetwork::privateComplete(const ApiAnswer& answer) {
    const std::string message = answer.message.value_or("");
    if (answer.code == "401") {
        auto& global = JXSingleton::shareInstance().global;
        global.userModel.token.reset();
        PUserDefaultsCache::getUserDefaultsCacheInstance().removeToken();
        if (!global.isShowLoginAlert) {
            global.isShowLoginAlert = true;
            AppHooks::alert({"提示", message, "确定", {}}, [](int) { AppHooks::loginRoot(); });
        }
    } else if (answer.code == "002") {
        AppHooks::alert({"提示", message, "取消", {"现在绑定"}});
    } else if (answer.code == "003") {
        AppHooks::alert({"提示", message, "确定", {}});
    }
    requestComplete(answer);
}

void BaseNetwork::requestComplete(const ApiAnswer& answer) {
    // Taken out before the call: it runs once, and a block that holds its own request lets go of it.
    auto block = std::move(completion);
    completion = nullptr;
    if (block) block(answer);
}

}  // namespace mulan
