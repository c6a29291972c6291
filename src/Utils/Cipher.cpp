/*
 * DES-CBC encryption and decryption wrapped in Base64, plus MD5, on top of the platform crypto
 * calls. Both directions use the key's first eight bytes and the configured "desIv".
 */
#include "Utils/Cipher.h"

#include "Utils/Utf16.h"
#include "platform/Services.h"
#include "platform/crypto/Crypto.h"

namespace mulan::cipher {

namespace {

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        // Only a replacement character decoded from a single byte counts as broken, so a U+FFFD
        // that is really written in the text still passes.
        if (utf16::decode(text, i, &n) == 0xFFFD && n == 1) return false;
    }
    return true;
}

// The first 8 bytes of a key text; a shorter text is filled up with zero bytes.
std::string eightBytes(std::string_view text) {
    std::string bytes(text.substr(0, 8));
    bytes.resize(8, '\0');
    return bytes;
}

std::string desIv() { return eightBytes(platform::Services::current().config().string("desIv")); }

constexpr std::size_t kDesBufferSize = 1024;

}  // namespace

std::string md5(std::string_view text) { return platform::crypto::md5Hex(text); }

std::optional<std::string> decryptUseDES(std::string_view base64, std::string_view key) {
    const auto cipher = platform::crypto::base64Decode(base64);
    // Bad Base64 and cipher texts over 1024 bytes stop here, before any decryption runs.
    if (!cipher || cipher->size() > kDesBufferSize) return std::nullopt;
    auto plain = platform::crypto::desCbcDecrypt(*cipher, eightBytes(key), desIv());
    if (!plain || !isValidUtf8(*plain)) return std::nullopt;
    return plain;
}

std::optional<std::string> encryptUseDES(std::string_view plain, std::string_view key) {
    const auto cipher = platform::crypto::desCbcEncrypt(plain, eightBytes(key), desIv());
    if (!cipher || cipher->size() > kDesBufferSize) return std::nullopt;
    return platform::crypto::base64Encode(*cipher);
}

}  // namespace mulan::cipher
