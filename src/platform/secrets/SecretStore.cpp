#include "platform/secrets/SecretStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include <system_error>

#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/secrets/SecretService.h"

namespace mulan::platform {

namespace {

// A sealed file: "MLK2", the store's id, nonce, ciphertext and tag; the magic is the authenticated data. The id is
// only a second copy of the id file's, a hint where to find the key: the key proves itself by opening the data, so
// a damaged copy of the id costs nothing. Files of "MLK1" (an earlier version) hold no id; they are read, never
// written.
constexpr std::string_view kMagic = "MLK2";
constexpr std::string_view kFormerMagic = "MLK1";
constexpr std::size_t kIdSize = 32;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::optional<std::string> randomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (RAND_bytes(bytes(out), static_cast<int>(count)) != 1) return std::nullopt;
    return out;
}

bool isId(std::string_view text) {
    return text.size() == kIdSize && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The head of a sealed file before its nonce: the magic and, in the current form, the id.
std::string_view headOf(std::string_view sealed) {
    if (sealed.substr(0, kMagic.size()) == kMagic) return sealed.substr(0, kMagic.size() + kIdSize);
    if (sealed.substr(0, kFormerMagic.size()) == kFormerMagic) return sealed.substr(0, kFormerMagic.size());
    return {};
}

// The id a sealed file names; none for a file of the former form or one too damaged to say.
std::optional<std::string> idOf(std::string_view sealed) {
    const auto head = headOf(sealed);
    if (head.size() != kMagic.size() + kIdSize || !isId(head.substr(kMagic.size()))) return std::nullopt;
    return std::string(head.substr(kMagic.size()));
}

std::optional<std::string> seal(const std::string& key, const std::string& id, std::string_view plain) {
    auto nonce = randomBytes(kNonceSize);
    auto ctx = newContext();
    if (!nonce || !ctx) return std::nullopt;
    std::string out(kMagic);
    out += id;
    const std::string_view aad = kMagic;
    out += *nonce;
    const std::size_t head = out.size();
    out.resize(head + plain.size() + kTagSize);
    int len = 0;
    int total = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(*nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(out) + head, &len, bytes(plain), static_cast<int>(plain.size())) != 1) {
        return std::nullopt;
    }
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(out) + head + total, &len) != 1) return std::nullopt;
    total += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(out) + head + total) != 1) {
        return std::nullopt;
    }
    out.resize(head + static_cast<std::size_t>(total) + kTagSize);
    return out;
}

std::optional<std::string> open(const std::string& key, std::string_view sealed) {
    const auto head = headOf(sealed);
    if (head.empty() || sealed.size() < head.size() + kNonceSize + kTagSize) return std::nullopt;
    const auto aad = head.substr(0, kMagic.size());
    const auto nonce = sealed.substr(head.size(), kNonceSize);
    const auto body = sealed.substr(head.size() + kNonceSize, sealed.size() - head.size() - kNonceSize - kTagSize);
    std::string tag(sealed.substr(sealed.size() - kTagSize));
    auto ctx = newContext();
    if (!ctx) return std::nullopt;
    std::string plain(body.size() + kTagSize, '\0');
    int len = 0;
    int total = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(body), static_cast<int>(body.size())) != 1) {
        return std::nullopt;
    }
    total = len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) != 1) {
        return std::nullopt;  // wrong key or a changed file
    }
    total += len;
    plain.resize(static_cast<std::size_t>(total));
    return plain;
}

// Secrets are arbitrary bytes: each name and value is written with a 32-bit length in front.
void putField(std::string& out, const std::string& field) {
    const auto size = static_cast<std::uint32_t>(field.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((size >> shift) & 0xFF));
    out += field;
}

bool takeField(std::string_view& in, std::string& field) {
    if (in.size() < 4) return false;
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    in.remove_prefix(4);
    if (in.size() < size) return false;
    field.assign(in.substr(0, size));
    in.remove_prefix(size);
    return true;
}

std::string encode(const std::map<std::string, std::string>& secrets) {
    std::string out;
    for (const auto& [name, value] : secrets) {
        putField(out, name);
        putField(out, value);
    }
    return out;
}

bool makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    return !ec;
}

std::optional<std::map<std::string, std::string>> decode(std::string_view in) {
    std::map<std::string, std::string> secrets;
    while (!in.empty()) {
        std::string name;
        std::string value;
        if (!takeField(in, name) || !takeField(in, value)) return std::nullopt;
        secrets[std::move(name)] = std::move(value);
    }
    return secrets;
}

}  // namespace

SecretStore::SecretStore(std::filesystem::path folder, KeyPlace keys)
    : folder_(std::move(folder)), keys_(std::move(keys)) {
    makePrivateFolder(folder_);
    load();
}

SecretStore& SecretStore::standard() {
    auto& services = Services::current();
    return services.get<SecretStore>([&] {
        KeyPlace keys;
        if (auto config = files::userConfigDirectory()) keys.folder = *config / "keys";
        return std::make_shared<SecretStore>(services.home().root() / "Library" / "Keychain", std::move(keys));
    });
}

std::filesystem::path SecretStore::keyFile() const {
    if (keys_.folder.empty() || id_.empty()) return {};
    return keys_.folder / (id_ + ".key");
}

void SecretStore::setAside(const std::filesystem::path& file, const char* why) {
    auto aside = file;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    log::warn(std::string("keychain: ") + why + "; the secrets are lost and the keychain starts empty");
}

// The id is no secret: it only tells this home's key from another's. It is kept twice, in its own file and at the
// head of the sealed data, so that damage to one copy does not lose the key it names.
void SecretStore::load() {
    std::error_code ec;
    // Asked first: a folder this user may not enter hides whether the file is there at all.
    if (files::isRefused(dataFile())) {
        refused_ = refusalUntold_ = true;
        log::warn("keychain: the data file cannot be read or written for its permissions; it is left as it is and "
                  "the secrets are kept in memory only");
        return;
    }
    const bool dataExists = std::filesystem::exists(dataFile(), ec);
    const auto idFile = folder_ / "keychain.id";
    std::optional<std::string> filedId = files::read(idFile);
    if (filedId && !isId(*filedId)) filedId.reset();
    // A data file there that cannot be read (a folder in its place, a read error) is lost like a damaged one.
    const auto sealed = dataExists ? files::read(dataFile()) : std::nullopt;
    const auto sealedId = sealed ? idOf(*sealed) : std::nullopt;

    std::vector<std::string> candidates;
    if (filedId && (sealed || !dataExists)) candidates.push_back(*filedId);
    if (sealedId && sealedId != filedId) candidates.push_back(*sealedId);
    for (const auto& candidate : candidates) {
        id_ = candidate;
        key_.clear();
        // Without sealed data any key of the id will do; with it, only the key that opens it.
        const bool keyFound = loadKey(/*setAsideWhenBad=*/false);
        std::optional<std::string> plain = keyFound && sealed ? open(key_, *sealed) : std::nullopt;
        if (!keyFound || (sealed && !plain)) continue;
        if (candidate != filedId && !files::writeAtomically(idFile, candidate)) {
            log::warn("keychain: the id file could not be repaired");
        }
        if (!plain) return;
        if (auto secrets = decode(*plain)) {
            secrets_ = std::move(*secrets);
            return;
        }
        break;
    }

    // No key opens the data: the id is the file's (or a new one), and whatever cannot be read is set aside.
    key_.clear();
    id_ = filedId.value_or(sealedId.value_or(std::string()));
    if (id_.empty()) {
        // 32 hexadecimal digits of random bytes.
        if (auto raw = randomBytes(16)) {
            const std::string id = crypto::md5Hex(*raw);
            if (files::writeAtomically(idFile, id)) id_ = id;
        }
    } else if (!filedId) {
        files::writeAtomically(idFile, id_);
    }
    loadKey(/*setAsideWhenBad=*/true);
    if (sealed || std::filesystem::exists(dataFile(), ec)) {
        setAside(dataFile(), !sealed        ? "the data file cannot be read"
                             : key_.empty() ? "the key is missing"
                                            : "the data file cannot be decrypted");
        lost_ = true;
    }
}

bool SecretStore::takeLossNotice() {
    std::lock_guard lock(mutex_);
    return std::exchange(lost_, false);
}

bool SecretStore::takeRefusalNotice() {
    std::lock_guard lock(mutex_);
    return std::exchange(refusalUntold_, false);
}

bool SecretStore::loadKeyFile(const std::filesystem::path& file, bool setAsideWhenBad) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return false;
    auto key = files::read(file);
    if (key && key->size() == kKeySize) {
        key_.assign(key->data(), key->size());
        return true;
    }
    if (setAsideWhenBad) setAside(file, "the key file is damaged");
    return false;
}

bool SecretStore::loadKey(bool setAsideWhenBad) {
    if (id_.empty()) return false;
    if (keys_.secretService && secretservice::sessionBusNamed()) {
        std::string stored;
        if (secretservice::lookup(id_, stored) == secretservice::Lookup::Found) {
            if (auto key = crypto::base64Decode(stored); key && key->size() == kKeySize) {
                key_.assign(key->data(), key->size());
                return true;
            }
            log::warn("keychain: the key in the secret service is damaged");
        }
    }
    if (loadKeyFile(keyFile(), setAsideWhenBad)) return true;
    // A home of an earlier version kept the key beside the data: move it to its place apart.
    if (loadKeyFile(formerKeyFile(), setAsideWhenBad)) {
        std::error_code ec;
        if (storeKey(key_)) std::filesystem::remove(formerKeyFile(), ec);
        return true;
    }
    return false;
}

bool SecretStore::storeKey(const std::string& key) {
    if (id_.empty()) return false;
    if (keys_.secretService && secretservice::sessionBusNamed() && secretservice::store(id_, crypto::base64Encode(key))) {
        return true;
    }
    const auto file = keyFile();
    return !file.empty() && makePrivateFolder(keys_.folder) && files::writeAtomically(file, key);
}

bool SecretStore::save() {
    if (refused_) return false;
    if (key_.empty()) {
        auto key = randomBytes(kKeySize);
        if (!key || !storeKey(*key)) {
            log::error("keychain: no key could be made; secrets are kept in memory only");
            return false;
        }
        key_ = std::move(*key);
    }
    auto sealed = seal(key_, id_, encode(secrets_));
    if (!sealed || !files::writeAtomically(dataFile(), *sealed)) {
        log::error("keychain: the data file could not be written");
        return false;
    }
    return true;
}

std::optional<std::string> SecretStore::get(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = secrets_.find(name);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool SecretStore::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return secrets_.count(name) > 0;
}

bool SecretStore::set(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = secrets_.try_emplace(name, value);
    if (!inserted) {
        if (it->second == value) return true;
        it->second = value;
    }
    return save();
}

bool SecretStore::setOptional(const std::string& name, const std::optional<std::string>& value) {
    return value ? set(name, *value) : remove(name);
}

bool SecretStore::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (secrets_.erase(name) == 0) return true;
    return save();
}

}  // namespace mulan::platform
