#pragma once

#include <optional>
#include <string>
#include <string_view>

// The digest and the cipher of account numbers.
namespace mulan::cipher {

// MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
std::string md5(std::string_view text);
// DES-CBC with PKCS#7 padding; the key is the first 8 bytes of `key`, the initial value the configured "desIv".
// Absent for bad Base64, a failed decryption (wrong key, bad padding), a cipher text over 1024 bytes or a
// result that is not UTF-8 text.
std::optional<std::string> decryptUseDES(std::string_view base64, std::string_view key);
// The inverse: UTF-8 bytes in, standard Base64 out; absent when the cipher text would pass 1024 bytes.
std::optional<std::string> encryptUseDES(std::string_view plain, std::string_view key);

}  // namespace mulan::cipher
