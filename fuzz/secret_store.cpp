// The secret store opened over a data file of any content, with its key in a key file: the first byte chooses
// whether the rest is the data file as it is (almost always refused by its seal) or the plain contents, sealed here
// with the store's key so that the reading of the fields behind the seal is reached too. Whatever was read, a
// secret set afterwards reloads.

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "platform/base/Files.h"
#include "platform/secrets/SecretStore.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kId = "0123456789abcdef0123456789abcdef";
const std::string kKey(32, '\x5a');

// The store's file format: "MLK1", a 12-byte nonce, the AES-256-GCM ciphertext, the 16-byte tag; "MLK1" is also
// the authenticated data.
std::string seal(std::string_view plain) {
    const std::string magic = "MLK1";
    const std::string nonce(12, '\x01');
    std::string out = magic + nonce;
    const auto head = out.size();
    out.resize(head + plain.size() + 16);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    int total = 0;
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, 12, nullptr);
    EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                       reinterpret_cast<const unsigned char*>(nonce.data()));
    EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(magic.data()), 4);
    EVP_EncryptUpdate(ctx.get(), bytes + head, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    total = len;
    EVP_EncryptFinal_ex(ctx.get(), bytes + head + total, &len);
    total += len;
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, bytes + head + total);
    out.resize(head + static_cast<std::size_t>(total) + 16);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    if (size == 0) return 0;
    const fs::path folder = fuzz::scratch() / "keychain";
    const fs::path keys = fuzz::scratch() / "keys";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    fs::create_directories(keys, ec);
    fuzz::writeFile(folder / "keychain.id", kId);
    fuzz::writeFile(keys / (std::string(kId) + ".key"), kKey);
    const auto rest = fuzz::text(data + 1, size - 1);
    const std::string written = (data[0] & 1) ? seal(rest) : std::string(rest);
    fuzz::writeFile(folder / "keychain.dat", written);

    const platform::SecretStore::KeyPlace place{keys, false};
    {
        platform::SecretStore store(folder, place);
        // A file the store cannot read is set aside as it was, never rewritten in place.
        if (fs::exists(folder / "keychain.dat.damaged", ec)) {
            fuzz::require(!fs::exists(folder / "keychain.dat", ec), "a damaged data file was kept in use");
            fuzz::require(platform::files::read(folder / "keychain.dat.damaged") == written,
                          "a damaged data file was changed when set aside");
        }
        (void)store.get("token");
        fuzz::require(store.set("fuzz.probe", "密钥"), "a secret could not be stored");
    }
    platform::SecretStore reloaded(folder, place);
    fuzz::require(reloaded.get("fuzz.probe") == std::optional<std::string>("密钥"),
                  "a stored secret does not reload");
    return 0;
}
