/*
 * Turns an HTTP exchange, a parsed JSON value or a body text into one ApiAnswer. It maps platform
 * errors to a TransportFailure kind, depth-checks and parses the body once into a shared JSON
 * value, and then reads "code" and "msg" from the envelope. Each factory sets body_ before
 * readEnvelope runs, and notSent never calls it, so its message survives. The accessors hand out
 * references into the shared body, or into one static null value when a part is missing, so a
 * lookup never returns a reference to a temporary.
 */
#include "Services/Network/ApiAnswer.h"

#include <nlohmann/json.hpp>

#include "platform/net/HttpEngine.h"

namespace mulan {

namespace {

// A function-local static, built on first use and kept until the program ends, so every accessor
// can return a const reference even when nothing is found.
const nlohmann::json& nullValue() {
    static const nlohmann::json value;
    return value;
}

// Cancelled maps to NoConnection here; fromResponse alone keeps a cancelled write from turning
// into AnswerLost.
TransportFailure failureOf(platform::HttpError error) {
    switch (error) {
        case platform::HttpError::None: return TransportFailure::None;
        case platform::HttpError::TimedOut: return TransportFailure::TimedOut;
        case platform::HttpError::Certificate:
        case platform::HttpError::ClientCertificate: return TransportFailure::CertificateRefused;
        case platform::HttpError::Cancelled:
        case platform::HttpError::HostNotFound:
        case platform::HttpError::ConnectFailed:
        case platform::HttpError::BadRequest:
        case platform::HttpError::TooLarge:
        case platform::HttpError::Transfer: return TransportFailure::NoConnection;
    }
    // Reached only for a value outside the listed enumerators.
    return TransportFailure::NoConnection;
}

// A text of the envelope: a text as it is, an integer as its decimal text, else nothing.
std::optional<std::string> envelopeText(const nlohmann::json& body, const char* key) {
    if (!body.is_object()) return std::nullopt;
    auto it = body.find(key);
    if (it == body.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // A number is only accepted as an integer: {"code":200} yields "200", which ok() compares
    // against. {"code":200.5}, a boolean or null yields nothing.
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return std::nullopt;
}

// The body parsed, or nothing when it is not JSON or nests too deep to be handled safely.
std::shared_ptr<const nlohmann::json> parseBody(std::string_view text) {
    if (ApiAnswer::nestsDeeperThan(text, ApiAnswer::kMaxDepth)) return nullptr;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing, and
    // that is checked on the next line.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return nullptr;
    return std::make_shared<const nlohmann::json>(std::move(parsed));
}

// Whether a message reads as a success ("操作成功", "登录成功！", "success"). A failure that says so tells nothing
// true: its words are not shown. A text that denies the success ("未支付成功") is a failure's own words.
bool readsAsSuccess(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == '!')) text.remove_suffix(1);
    // The ASCII trimming runs first and this removes at most one full-width mark of each kind.
    // "登录成功！ " loses the space, then "！", and ends as "登录成功".
    for (std::string_view mark : {"！", "。"}) {
        if (text.ends_with(mark)) text.remove_suffix(mark.size());
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::string lower(text);
    // Only ASCII letters are lowered, so the bytes of multi-byte UTF-8 characters pass through
    // unchanged. "Success." therefore becomes "success".
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "success" || lower == "succeed" || lower == "ok") return true;
    // The Chinese checks use the trimmed text, not the lowered copy. "操作成功" passes, but "未支付成功"
    // ends with 成功 and still fails on 未.
    if (!text.ends_with("成功")) return false;
    for (std::string_view denial : {"未", "不", "没", "无", "失败", "非"}) {
        if (text.find(denial) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

// "unknown" covers only values outside the enumerators.
const char* toString(TransportFailure failure) {
    switch (failure) {
        case TransportFailure::None: return "none";
        case TransportFailure::NoConnection: return "no connection";
        case TransportFailure::TimedOut: return "timed out";
        case TransportFailure::CertificateRefused: return "certificate refused";
        case TransportFailure::HttpStatus: return "HTTP status";
        case TransportFailure::NotJson: return "not JSON";
        case TransportFailure::NotSent: return "not sent";
        case TransportFailure::AnswerLost: return "answer lost";
    }
    return "unknown";
}

// Counts depth only outside strings and does not check that the text is valid JSON; parsing does
// that. With limit 2, "[[[1]]]" returns true at the third '['. "[\"[[[\"]" stays at depth 1,
// because a backslash skips the character after it, so an escaped quote never ends the string.
// Closers at depth 0 are ignored so the count never wraps below zero.
bool ApiAnswer::nestsDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, whatever it is
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

ApiAnswer ApiAnswer::fromResponse(const platform::HttpResponse& response, bool repeatable) {
    ApiAnswer answer;
    answer.failure = failureOf(response.error);
    // An incomplete exchange leaves httpStatus at 0 and no body, so code, message and data() are
    // all empty.
    if (!response.completed()) {
        // A cancelled request has nobody waiting for its outcome.
        const bool cancelled = response.error == platform::HttpError::Cancelled;
        // Only a write that actually left the device and was not cancelled becomes AnswerLost. A
        // read, or a request that never went out, keeps its transport kind.
        if (!repeatable && response.requestWentOut && !cancelled) answer.failure = TransportFailure::AnswerLost;
        return answer;
    }
    answer.httpStatus = response.status;
    // The body is parsed even for a status other than 200, so a JSON error body's "msg" can still
    // reach failureTip. HttpStatus takes precedence over NotJson.
    answer.body_ = parseBody(response.body);
    if (response.status != 200) {
        answer.failure = TransportFailure::HttpStatus;
    } else if (!answer.body_) {
        answer.failure = TransportFailure::NotJson;
    }
    answer.readEnvelope();
    return answer;
}

// No depth check is made, since the value is already parsed. Failure stays None even for a
// non-object body, whose missing code then makes ok() false.
ApiAnswer ApiAnswer::fromBody(nlohmann::json body) {
    ApiAnswer answer;
    answer.httpStatus = 200;
    answer.body_ = std::make_shared<const nlohmann::json>(std::move(body));
    answer.readEnvelope();
    return answer;
}

ApiAnswer ApiAnswer::fromText(std::string_view body) {
    ApiAnswer answer;
    answer.httpStatus = 200;
    answer.body_ = parseBody(body);
    if (!answer.body_) answer.failure = TransportFailure::NotJson;
    answer.readEnvelope();
    return answer;
}

// No body is set and readEnvelope is not called, so the given message is kept and data() is null.
ApiAnswer ApiAnswer::notSent(std::optional<std::string> message) {
    ApiAnswer answer;
    answer.failure = TransportFailure::NotSent;
    answer.message = std::move(message);
    return answer;
}

bool ApiAnswer::answerCame() const {
    switch (failure) {
        case TransportFailure::None:
        case TransportFailure::HttpStatus:
        case TransportFailure::NotJson: return true;
        case TransportFailure::NoConnection:
        case TransportFailure::TimedOut:
        case TransportFailure::CertificateRefused:
        case TransportFailure::NotSent:
        case TransportFailure::AnswerLost: return false;
    }
    return false;
}

// With status 200 and code "500": msg "余额不足" returns that text, msg "操作成功" returns kBadAnswerTip,
// and no msg returns kRefusedTip. Under HttpStatus, a msg of "success" also gives kBadAnswerTip.
std::string ApiAnswer::failureTip() const {
    if (ok()) return {};
    const bool saysWhy = message && !message->empty() && !readsAsSuccess(*message);
    // A failed envelope that says it succeeded is no sound answer: the service's fault, told in our words.
    const bool saysSuccess = message && !message->empty() && !saysWhy;
    switch (failure) {
        case TransportFailure::None: return saysWhy ? *message : saysSuccess ? kBadAnswerTip : kRefusedTip;
        case TransportFailure::HttpStatus: return saysWhy ? *message : kBadAnswerTip;
        case TransportFailure::NotJson: return kBadAnswerTip;
        case TransportFailure::NoConnection:
        case TransportFailure::TimedOut:
        case TransportFailure::CertificateRefused: return kNoAnswerTip;
        case TransportFailure::NotSent: return message.value_or("");
        case TransportFailure::AnswerLost: return kLostAnswerTip;
    }
    return kBadAnswerTip;
}

std::optional<std::string> ApiAnswer::noEnvelopeTip() const {
    // A refusal at status 200 has failure None and yields nothing here, whatever its code.
    if (failure == TransportFailure::None) return std::nullopt;
    auto tip = failureTip();
    // A NotSent answer without a message gives an empty tip, which is returned as nothing.
    if (tip.empty()) return std::nullopt;
    return tip;
}

void ApiAnswer::readEnvelope() {
    // Leaves code and message untouched when there is no body.
    if (!body_) return;
    code = envelopeText(*body_, "code");
    message = envelopeText(*body_, "msg");
}

// The returned reference stays valid while this answer or a copy sharing its body lives.
const nlohmann::json& ApiAnswer::data() const {
    if (!body_ || !body_->is_object()) return nullValue();
    auto it = body_->find("data");
    return it == body_->end() ? nullValue() : *it;
}

const nlohmann::json& ApiAnswer::envelopeMember(std::string_view key) const {
    if (!body_ || !body_->is_object()) return nullValue();
    auto it = body_->find(key);
    return it == body_->end() ? nullValue() : *it;
}

const nlohmann::json& ApiAnswer::data(std::string_view key) const {
    const auto& part = data();
    // When "data" is an array, a text or missing, any key yields the null value.
    if (!part.is_object()) return nullValue();
    auto it = part.find(key);
    return it == part.end() ? nullValue() : *it;
}

}  // namespace mulan
