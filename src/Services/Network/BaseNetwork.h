#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Services/Network/ApiAnswer.h"
#include "platform/image/Bitmap.h"

namespace mulan {

// Form parameters of a request: text keys to text values (integers travel as their decimal text).
using RequestParams = std::map<std::string, std::string>;

// One entry of a request's upload list. An operation gives the image (or the path of a file to send as it is);
// the request fills `path` and `name` when it prepares the upload.
struct UploadFile {
    UploadFile() = default;
    UploadFile(platform::Image picture) : image(std::move(picture)) {}  // NOLINT: an image is an entry
    UploadFile(std::string filePath) : image(std::move(filePath)) {}    // NOLINT: so is a file path

    std::variant<platform::Image, std::string> image;
    std::string path;  // the file that is sent
    std::string name;  // the form field it is sent under: "file"
    std::string fileName() const { return std::filesystem::path(path).filename().string(); }
};

// Called once with the answer: its transport failure kind, envelope code and message, and data (ApiAnswer.h).
using RequestCompletion = std::function<void(const ApiAnswer& answer)>;

// The base of every server request class. An operation of a subclass fills the public fields and calls startPost()
// or startGet(); the base adds the session token, prepares the upload files, hands the request to a runner
// (OperationNetworkService), reads the answer envelope ("code", "msg", "data"), reacts to the codes that concern
// the whole client and calls `completion` once, always later from the main loop, never inside the start.
//
// Requests are owned by shared pointers (std::make_shared): while the answer is outstanding the runner keeps the
// request alive, so a request outlives the screen that made it. A request that cannot be sent (an upload picture that
// cannot be written, an object not held by a shared pointer) is answered all the same, later, with
// TransportFailure::NotSent.
class BaseNetwork : public std::enable_shared_from_this<BaseNetwork> {
public:
    static constexpr std::int32_t kNoTokenFlag = 101;
    static constexpr int kMethodPost = 1;
    static constexpr int kMethodGet = 2;
    // Uploaded images are scaled to fit this size by their orientation (see scaleImage).
    static constexpr double kUploadWidth = 600;
    static constexpr double kUploadHeight = 800;
    // The tip (and the answer's message) when an upload cannot be made ready.
    static constexpr const char* kUploadFailedTip = "图片处理失败，请重试";

    BaseNetwork() = default;
    virtual ~BaseNetwork();
    BaseNetwork(const BaseNetwork&) = delete;
    BaseNetwork& operator=(const BaseNetwork&) = delete;

    std::int32_t flag = 0;                 // kNoTokenFlag: sent without the session token
    std::string path;                      // relative to the API host; a GET may carry a query
    std::optional<RequestParams> params;   // nothing differs from empty for a GET (where the token goes)
    std::vector<UploadFile> files;         // POST only
    bool showLoading = true;               // raise the loading overlay while the request runs
    bool showAlert = true;                 // show the server's failure message as a tip
    std::int32_t methodType = 0;           // kMethodPost or kMethodGet, written when sent
    std::uint64_t retryCount = 0;          // how many times this object has sent its request
    double timeoutSeconds = 30;            // the exchange's time limit
    // A read (the catalogue's Read rows): may go out again when its connection broke before the answer. Anything
    // else is a write, sent at most once; when its answer is lost it fails with TransportFailure::AnswerLost.
    bool repeatable = false;
    RequestCompletion completion;

    void setCompletion(RequestCompletion block) { completion = std::move(block); }
    void setFiles(std::vector<UploadFile> list) { files = std::move(list); }

    // Adds the token to the parameters, writes the upload files, sends as POST.
    void startPost();
    // Adds the token to the parameters (or to the path when there are none), sends as GET.
    void startGet();
    // The one point where a prepared request leaves the base: counts the send and hands it to a new runner.
    virtual void sendRequest(int method);

    // The image scaled for upload: unchanged when it fits, else the longer-by-orientation side set to the target
    // (an image at least as tall as wide gets height `height`), drawn at scale 1.
    static platform::Image scaleImage(const platform::Image& image, double width, double height);

    // Reacts to the envelope codes "401", "002" and "003", then calls requestComplete.
    void privateComplete(const ApiAnswer& answer);
    void requestComplete(const ApiAnswer& answer);

    // Escapes what a URL cannot carry as %XX (UTF-8), leaving "%" and existing escapes as they are.
    static std::string escapePath(const std::string& path);

private:
    void addTokenForPost();
    void addTokenForGet();
    // Writes the upload files into a folder of this request's own; false when one cannot be made ready.
    bool prepareUploadFiles();
    void removeUploadFiles();
    // Answers, later from the main loop, a request that was not sent; `tip` is shown when showAlert is on.
    void answerUnsent(std::optional<std::string> tip);
    void deliverUnsent();

    std::vector<std::filesystem::path> writtenFiles_;  // upload files this request wrote; removed when it ends
    bool unsentPending_ = false;                         // answerUnsent was called and the answer has not gone out
    std::optional<std::string> unsentTip_;
    std::shared_ptr<int> lifeline_ = std::make_shared<int>(0);  // expires with the object, for a posted answer
};

}  // namespace mulan
