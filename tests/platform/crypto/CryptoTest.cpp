#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace mulan::platform::crypto {
namespace {

std::string fromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::string toHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

TEST(CryptoTest, Md5KnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07");  // over the UTF-8 bytes
    // RFC 4231, test case 2.
    EXPECT_EQ(hmacSha256Hex("what do ya want for nothing?", "Jefe"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// Vectors made with `openssl enc -des-cbc -provider legacy -provider default -K 3733393135323634 -iv 3166336135633765`.
TEST(CryptoTest, DesCbcMatchesOpensslCommandLine) {
    const std::string key = "73915264";
    const std::string iv = "1f3a5c7e";
    const std::pair<std::string, std::string> vectors[] = {
        {"", "df3e8abacb70252b"},                         // a whole block of padding
        {"hello world", "4261a03927b591b16fd6b1943f8346b6"},
        {"12345678", "abee3053ee85a78639998196233ea79d"},  // exact block: padding adds one more
        {"手机13800138000", "7e781b0b620540d2119dc5b3fbb6d477b39f89ec2f546e32"},
    };
    for (const auto& [plain, cipherHex] : vectors) {
        SCOPED_TRACE(plain);
        auto encrypted = desCbcEncrypt(plain, key, iv);
        ASSERT_TRUE(encrypted.has_value());
        EXPECT_EQ(toHex(*encrypted), cipherHex);
        EXPECT_EQ(desCbcDecrypt(fromHex(cipherHex), key, iv), plain);
    }
}

TEST(CryptoTest, DesCbcRefusesBadInput) {
    const std::string key = "73915264";
    const std::string iv = "1f3a5c7e";
    const std::string cipher = fromHex("abee3053ee85a78639998196233ea79d");
    // The first block alone decrypts to "12345678": its last byte is no valid padding.
    EXPECT_FALSE(desCbcDecrypt(cipher.substr(0, 8), key, iv));
    EXPECT_FALSE(desCbcDecrypt(cipher.substr(0, 7), key, iv));
    EXPECT_FALSE(desCbcDecrypt("", key, iv));
    EXPECT_FALSE(desCbcEncrypt("x", "1234567", iv));
    EXPECT_FALSE(desCbcEncrypt("x", key, "123456789"));
    EXPECT_FALSE(desCbcDecrypt(cipher, "123456789", iv));
}

TEST(CryptoTest, Base64RoundTripsAndRefusesBadText) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"}, {"中文", "5Lit5paH"},
    };
    for (const auto& [bytes, text] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes);
    }
    EXPECT_EQ(base64Decode("Zm9v\r\nYmFy\n"), "foobar");  // PEM line breaks

    for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg==Zg==", "Zm=v", "Zm9v-_", "===="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(base64Decode(bad).has_value());
    }
}

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, PkeyFree>;

std::string privatePem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);  // PKCS#8
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

bool verifySha1(EVP_PKEY* key, std::string_view message, std::string_view signature) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                               reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

// The body of a PEM block without its BEGIN/END lines.
std::string pemBody(const std::string& pem) {
    std::string body;
    std::size_t line = 0;
    while (line < pem.size()) {
        std::size_t end = pem.find('\n', line);
        if (end == std::string::npos) end = pem.size();
        if (pem.compare(line, 5, "-----") != 0) body += pem.substr(line, end - line) + "\n";
        line = end + 1;
    }
    return body;
}

TEST(CryptoTest, RsaSha1SignatureVerifiesWithThePublicKey) {
    Key key(EVP_RSA_gen(2048));
    ASSERT_TRUE(key);
    const std::string pem = privatePem(key.get());
    ASSERT_NE(pem.find("BEGIN PRIVATE KEY"), std::string::npos);
    const std::string message = "partner=\"2088\"&subject=\"租车押金\"&total_fee=\"0.01\"";

    auto withHeaders = rsaSha1SignBase64(message, pem);
    auto bareBody = rsaSha1SignBase64(message, pemBody(pem));
    ASSERT_TRUE(withHeaders.has_value());
    ASSERT_TRUE(bareBody.has_value());
    EXPECT_EQ(*withHeaders, *bareBody);  // PKCS#1 v1.5 signatures are deterministic

    auto signature = base64Decode(*withHeaders);
    ASSERT_TRUE(signature.has_value());
    EXPECT_EQ(signature->size(), 256u);
    EXPECT_TRUE(verifySha1(key.get(), message, *signature));
    EXPECT_FALSE(verifySha1(key.get(), message + " ", *signature));
}

TEST(CryptoTest, RsaSha1SigningRefusesUnusableKeys) {
    Key ecKey(EVP_EC_gen("P-256"));
    ASSERT_TRUE(ecKey);
    EXPECT_FALSE(rsaSha1SignBase64("x", privatePem(ecKey.get())));
    EXPECT_FALSE(rsaSha1SignBase64("x", ""));
    EXPECT_FALSE(rsaSha1SignBase64("x", "not a key"));
    EXPECT_FALSE(rsaSha1SignBase64("x", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"));
}

}  // namespace
}  // namespace mulan::platform::crypto
