#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mulan {

namespace platform {
struct HttpResponse;
}

namespace mapping {
template <class X>
std::optional<X> valueOf(const nlohmann::json& value);  // Services/Models/Mapping.h
}

// Why an answer carries no usable envelope. `None`: the server answered with status 200 and a JSON body, whatever
// its "code" says.
enum class TransportFailure {
    None,
    NoConnection,        // no answer came: the host was not found, no connection, or the exchange broke off
    TimedOut,            // the request's time limit ran out
    CertificateRefused,  // the server's certificate (or the client's own) was refused
    HttpStatus,          // the server answered with an HTTP status other than 200
    NotJson,             // the body is not JSON (or nests deeper than kMaxDepth)
    NotSent,             // the request was never sent: an upload could not be made ready, or the request object
                         // was not held by a shared pointer
    AnswerLost,          // a write went out and no answer came (the connection broke, or the time ran out): the
                         // service may have carried it out or not, and it is not sent again
};

const char* toString(TransportFailure failure);

// The one answer of a server request, made once when the envelope is read: the transport failure kind, the HTTP
// status, the envelope's "code" and "msg", and its "data" part. Completions receive it by reference; it is cheap to
// copy (the parsed body is shared, never copied).
//
//     request->setCompletion(bindWeak(*this, [](MyScreen& screen, const ApiAnswer& answer) {
//         if (!answer.ok()) return screen.showMessage(answer.message);
//         if (auto car = answer.record<CarModel>()) screen.show(*car);
//     }));
class ApiAnswer {
public:
    // Bodies that nest arrays and objects deeper than this are refused as not JSON, before they are parsed.
    static constexpr std::size_t kMaxDepth = 256;

    ApiAnswer() = default;
    // Reads an exchange's result: transport error, status, body parsed (depth-checked) once. `repeatable` says
    // whether the request was a read; a write that went out and brought no answer is AnswerLost.
    static ApiAnswer fromResponse(const platform::HttpResponse& response, bool repeatable = true);
    // An answer from an already parsed body as if it came with status 200 (the shell and tests).
    static ApiAnswer fromBody(nlohmann::json body);
    // An answer from a body text as if it came with status 200.
    static ApiAnswer fromText(std::string_view body);
    // The answer of a request that was never sent, with the text the user was shown (if any) as its message.
    static ApiAnswer notSent(std::optional<std::string> message);

    TransportFailure failure = TransportFailure::None;
    long httpStatus = 0;                 // 0 when no answer came
    std::optional<std::string> code;     // the envelope's "code": a text, or an integer's decimal text
    std::optional<std::string> message;  // the envelope's "msg"

    // The tips of an exchange that brought no envelope, so that a failure never ends in silence: no answer came (no
    // connection, a connection cut, a time-out, a refused certificate), or the answer was no envelope (an HTTP
    // status other than 200 without a message of its own, a body that is not JSON).
    static constexpr const char* kNoAnswerTip = "网络连接失败，请检查网络后重试";
    // The tip of a write whose answer was lost: it may have been carried out, so the person looks before trying
    // again (the screen shows what the write changes anew where it shows it).
    static constexpr const char* kLostAnswerTip = "网络中断，请先查看是否已完成";
    static constexpr const char* kBadAnswerTip = "服务器异常，请稍后重试";
    // The tip of a refusal whose envelope says nothing.
    static constexpr const char* kRefusedTip = "操作失败";

    // The server answered 200 with a JSON envelope whose code is "200".
    bool ok() const { return failure == TransportFailure::None && code == "200"; }
    // Some answer came from the server (whatever its status or body); false when none did or none was asked for.
    bool answerCame() const;
    // A write went out and its answer was lost: whether the service carried it out is unknown.
    bool answerLost() const { return failure == TransportFailure::AnswerLost; }
    // The words that tell this failure: the envelope's own message when there is one (under any HTTP status),
    // "操作失败" for a refusal without one, kNoAnswerTip when no answer came, kLostAnswerTip when a write's answer was
    // lost, and kBadAnswerTip when what came was no envelope; for a request never sent, the text it was answered with. Empty for a success. The request layer
    // tips these words when its request shows tips; a screen whose request does not tells them itself.
    std::string failureTip() const;
    // The words for an answer a screen could not use: failureTip() for a failure, kBadAnswerTip for a success whose
    // content could not be read (a list or a record that does not build).
    std::string unusableTip() const { return ok() ? kBadAnswerTip : failureTip(); }
    // The failure tip of an answer that brought no usable envelope (no answer, an HTTP error status, a body that is
    // not JSON); nothing for a success or a refusal at status 200, which a screen tells in its own way or not at all.
    std::optional<std::string> noEnvelopeTip() const;
    // The success flag completions were told: the same as ok().
    bool success() const { return ok(); }
    // The whole parsed answer (the answer dictionary), or null when the body was missing or not JSON. It is also
    // kept for an HTTP status other than 200 when that body was JSON.
    const nlohmann::json* dictionary() const { return body_.get(); }
    // The envelope's "data" part; a null value when there is none.
    const nlohmann::json& data() const;
    // `data[key]`, or a null value when data is no object or has no such key.
    const nlohmann::json& data(std::string_view key) const;

    // The record built from data (or from data[key]) through the mapping helper; nothing when it does not build.
    template <class Record>
    std::optional<Record> record() const {
        return Record::fromJson(data());
    }
    template <class Record>
    std::optional<Record> record(std::string_view key) const {
        return Record::fromJson(data(key));
    }
    // The list of records from data (or from data[key]); nothing when it is no array or an element does not build.
    template <class Record>
    std::optional<std::vector<Record>> records() const {
        return Record::listFromJson(data());
    }
    template <class Record>
    std::optional<std::vector<Record>> records(std::string_view key) const {
        return Record::listFromJson(data(key));
    }

    // A member of the envelope beside "data" ("success", "isBankAcctBind"…) read as a record field of type X
    // reads it (a text from a text or a number); nothing when it is absent or takes no such value.
    template <class X>
    std::optional<X> field(std::string_view key) const {
        return mapping::valueOf<X>(envelopeMember(key));
    }

    // Whether the text nests arrays and objects deeper than `limit` (brackets inside strings do not count).
    static bool nestsDeeperThan(std::string_view text, std::size_t limit);

private:
    void readEnvelope();
    const nlohmann::json& envelopeMember(std::string_view key) const;

    std::shared_ptr<const nlohmann::json> body_;
};

}  // namespace mulan
