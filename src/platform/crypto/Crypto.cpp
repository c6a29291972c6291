#include "platform/crypto/Crypto.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/provider.h>

#include <array>
#include <memory>

#include "platform/base/Log.h"

namespace mulan::platform::crypto {

namespace {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// DES lives in OpenSSL 3's legacy provider. It is loaded into a library context of its own so that the rest of the
// process (TLS above all) keeps the default provider set.
const EVP_CIPHER* desCbc() {
    static const EVP_CIPHER* cipher = [] {
        OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
        if (context == nullptr || OSSL_PROVIDER_load(context, "legacy") == nullptr ||
            OSSL_PROVIDER_load(context, "default") == nullptr) {
            log::error("crypto: the OpenSSL legacy provider is not available; DES is disabled");
            return static_cast<EVP_CIPHER*>(nullptr);
        }
        EVP_CIPHER* fetched = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
        if (fetched == nullptr) log::error("crypto: DES-CBC cannot be fetched; DES is disabled");
        return fetched;
    }();
    return cipher;
}

std::optional<std::string> desCbc(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
    if (key.size() != 8 || iv.size() != 8) return std::nullopt;
    const EVP_CIPHER* cipher = desCbc();
    if (cipher == nullptr) return std::nullopt;
    if (!encrypt && (input.empty() || input.size() % 8 != 0)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, bytesOf(key), bytesOf(iv), encrypt ? 1 : 0, nullptr) != 1) {
        return std::nullopt;
    }
    std::string out(input.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, bytesOf(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1) {
        return std::nullopt;  // for decryption: bad padding
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }

std::unique_ptr<EVP_PKEY, PkeyFree> readPrivateKey(std::string_view pem) {
    std::string text(pem);
    if (text.find("-----BEGIN") == std::string::npos) {
        // A bare Base64 body: give it the PKCS#8 lines, folded as PEM expects.
        std::string body;
        for (char c : text) {
            if (!isSpace(c)) body.push_back(c);
        }
        text = "-----BEGIN PRIVATE KEY-----\n";
        for (std::size_t i = 0; i < body.size(); i += 64) text += body.substr(i, 64) + "\n";
        text += "-----END PRIVATE KEY-----\n";
    }
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    if (!bio) return nullptr;
    // No password callback: an encrypted key is refused rather than prompting on the terminal.
    return std::unique_ptr<EVP_PKEY, PkeyFree>(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr));
}

}  // namespace

namespace {

std::string lowerHex(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0f]);
    }
    return out;
}

}  // namespace

std::string md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) return {};
    return lowerHex(digest.data(), length);
}

std::string hmacSha256Hex(std::string_view bytes, std::string_view key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
              bytes.size(), digest.data(), &length)) {
        return {};
    }
    return lowerHex(digest.data(), length);
}

std::optional<std::string> desCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return desCbc(plain, key, iv, true);
}

std::optional<std::string> desCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return desCbc(cipher, key, iv, false);
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(kBase64Alphabet[(v >> 6) & 63]);
        out.push_back(kBase64Alphabet[v & 63]);
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const unsigned v = (at(i) << 16) | (rest == 2 ? at(i + 1) << 8 : 0);
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!isSpace(c)) compact.push_back(c);
    }
    if (compact.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        const bool lastGroup = i + 4 == compact.size();
        int padding = 0;
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = compact[i + k];
            if (c == '=') {
                // Padding only at the end of the last group, in positions 3 and 4.
                if (!lastGroup || k < 2) return std::nullopt;
                ++padding;
                v <<= 6;
                continue;
            }
            const int value = base64Value(c);
            if (value < 0 || padding > 0) return std::nullopt;
            v = (v << 6) | static_cast<unsigned>(value);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xff));
        if (padding < 2) out.push_back(static_cast<char>((v >> 8) & 0xff));
        if (padding < 1) out.push_back(static_cast<char>(v & 0xff));
    }
    return out;
}

std::optional<std::string> rsaSha1SignBase64(std::string_view bytes, std::string_view privateKeyPem) {
    auto key = readPrivateKey(privateKeyPem);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return std::nullopt;
    std::size_t length = 0;
    if (EVP_DigestSign(ctx.get(), nullptr, &length, bytesOf(bytes), bytes.size()) != 1) return std::nullopt;
    std::string signature(length, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytesOf(bytes),
                       bytes.size()) != 1) {
        return std::nullopt;
    }
    signature.resize(length);
    return base64Encode(signature);
}

bool rsaSha1VerifyBase64(std::string_view bytes, std::string_view signatureBase64, std::string_view publicKeyPem) {
    const auto signature = base64Decode(signatureBase64);
    if (!signature || signature->empty()) return false;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())));
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                            bytesOf(bytes), bytes.size()) == 1;
}

}  // namespace mulan::platform::crypto
