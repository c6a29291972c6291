#pragma once

#include <optional>
#include <string>
#include <string_view>

// Digests, ciphers and signatures on OpenSSL. Every function reports failure as an empty optional; none throws.
// Byte strings are carried in std::string.
namespace mulan::platform::crypto {

// MD5 of the bytes, as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);
// HMAC with SHA-256 of the bytes under the key, as 64 lower-case hexadecimal digits.
std::string hmacSha256Hex(std::string_view bytes, std::string_view key);

// DES in CBC mode with PKCS#7 padding. `key` and `iv` must be exactly 8 bytes each; otherwise, or when the cipher
// is unavailable, the result is empty. Decryption is also empty for a length that is not a multiple of 8 or a bad
// padding.
std::optional<std::string> desCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::optional<std::string> desCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// Standard Base64 with "=" padding, no line breaks.
std::string base64Encode(std::string_view bytes);
// Accepts the standard alphabet with correct padding; ASCII white space (line breaks of PEM bodies) is skipped.
// Anything else gives an empty result.
std::optional<std::string> base64Decode(std::string_view text);

// RSA signature with SHA-1 (PKCS#1 v1.5) over the bytes, as Base64. The key is a PKCS#8 private key in PEM, with or
// without its "-----BEGIN/END PRIVATE KEY-----" lines (a bare Base64 body is accepted); a PKCS#1 "RSA PRIVATE KEY"
// PEM is accepted too. Empty when the key cannot be read or is not an RSA key.
std::optional<std::string> rsaSha1SignBase64(std::string_view bytes, std::string_view privateKeyPem);
// Whether `signatureBase64` is an RSA-SHA-1 (PKCS#1 v1.5) signature of the bytes under the public key (a PEM
// "PUBLIC KEY"). False for anything that cannot be read.
bool rsaSha1VerifyBase64(std::string_view bytes, std::string_view signatureBase64, std::string_view publicKeyPem);

}  // namespace mulan::platform::crypto
