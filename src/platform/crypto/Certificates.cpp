#include "platform/crypto/Certificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace mulan::platform::crypto {

namespace {

struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(GENERAL_NAMES* p) const { GENERAL_NAMES_free(p); }
    void operator()(ASN1_OCTET_STRING* p) const { ASN1_OCTET_STRING_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

Owned<EVP_PKEY> makeKey() { return Owned<EVP_PKEY>(EVP_EC_gen("P-256")); }

Owned<EVP_PKEY> readKey(const std::string& pem) {
    Owned<BIO> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return Owned<EVP_PKEY>(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

Owned<X509> readCertificate(const std::string& pem) {
    Owned<BIO> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return Owned<X509>(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

// Each host as an IP address when it parses as one, else as a DNS name.
bool addSubjectAltNames(X509* certificate, const std::vector<std::string>& hosts) {
    Owned<GENERAL_NAMES> names(GENERAL_NAMES_new());
    if (!names) return false;
    for (const auto& host : hosts) {
        GENERAL_NAME* name = nullptr;
        if (Owned<ASN1_OCTET_STRING> ip{a2i_IPADDRESS(host.c_str())}) {
            name = GENERAL_NAME_new();
            if (name == nullptr) return false;
            GENERAL_NAME_set0_value(name, GEN_IPADD, ip.release());
        } else {
            ASN1_IA5STRING* dns = ASN1_IA5STRING_new();
            if (dns == nullptr || ASN1_STRING_set(dns, host.data(), static_cast<int>(host.size())) != 1) {
                ASN1_IA5STRING_free(dns);
                return false;
            }
            name = GENERAL_NAME_new();
            if (name == nullptr) {
                ASN1_IA5STRING_free(dns);
                return false;
            }
            GENERAL_NAME_set0_value(name, GEN_DNS, dns);
        }
        if (sk_GENERAL_NAME_push(names.get(), name) == 0) {
            GENERAL_NAME_free(name);
            return false;
        }
    }
    return X509_add1_ext_i2d(certificate, NID_subject_alt_name, names.get(), 0, X509V3_ADD_DEFAULT) == 1;
}

enum class Kind { Authority, Server, Client };

// Builds and signs one certificate. `issuer`/`issuerKey` are null for a self-signed CA.
std::optional<Identity> issue(Kind kind, const std::string& commonName, const std::vector<std::string>& hosts,
                              int validDays, X509* issuer, EVP_PKEY* issuerKey) {
    auto key = makeKey();
    Owned<X509> certificate(X509_new());
    if (!key || !certificate) return std::nullopt;

    Owned<BIGNUM> serial(BN_new());
    if (!serial || BN_rand(serial.get(), 120, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
        BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())) == nullptr) {
        return std::nullopt;
    }
    X509_set_version(certificate.get(), 2);
    // Valid from a day ago, so a clock a little behind does not refuse it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(validDays) * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());

    X509_NAME* subject = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Mulan local"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509* signer = issuer != nullptr ? issuer : certificate.get();
    EVP_PKEY* signingKey = issuerKey != nullptr ? issuerKey : key.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));

    bool ok = addExtension(certificate.get(), signer, NID_subject_key_identifier, "hash") &&
              addExtension(certificate.get(), signer, NID_authority_key_identifier, "keyid:always");
    switch (kind) {
        case Kind::Authority:
            ok = ok && addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
                 addExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
            break;
        case Kind::Server:
            ok = ok && addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
                 addExtension(certificate.get(), signer, NID_key_usage, "critical,digitalSignature") &&
                 addExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth") &&
                 addSubjectAltNames(certificate.get(), hosts);
            break;
        case Kind::Client:
            ok = ok && addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
                 addExtension(certificate.get(), signer, NID_key_usage, "critical,digitalSignature") &&
                 addExtension(certificate.get(), signer, NID_ext_key_usage, "clientAuth");
            break;
    }
    if (!ok || X509_sign(certificate.get(), signingKey, EVP_sha256()) == 0) return std::nullopt;

    Owned<BIO> certificateBio(BIO_new(BIO_s_mem()));
    Owned<BIO> keyBio(BIO_new(BIO_s_mem()));
    if (!certificateBio || !keyBio || PEM_write_bio_X509(certificateBio.get(), certificate.get()) != 1 ||
        PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return std::nullopt;
    }
    return Identity{bioText(certificateBio.get()), bioText(keyBio.get())};
}

std::optional<Identity> issueBy(const Identity& ca, Kind kind, const std::string& commonName,
                                const std::vector<std::string>& hosts, int validDays) {
    auto caCertificate = readCertificate(ca.certificatePem);
    auto caKey = readKey(ca.privateKeyPem);
    if (!caCertificate || !caKey) return std::nullopt;
    return issue(kind, commonName, hosts, validDays, caCertificate.get(), caKey.get());
}

constexpr auto kPrivateFile = fs::perms::owner_read | fs::perms::owner_write;
constexpr auto kPublicFile = kPrivateFile | fs::perms::group_read | fs::perms::others_read;

}  // namespace

bool Identity::write(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile) const {
    return files::writeAtomically(certificateFile, certificatePem, kPublicFile) &&
           files::writeAtomically(keyFile, privateKeyPem, kPrivateFile);
}

bool Identity::writeCombined(const std::filesystem::path& file) const {
    return files::writeAtomically(file, certificatePem + privateKeyPem, kPrivateFile);
}

std::optional<Identity> makeCertificateAuthority(const std::string& commonName, int validDays) {
    return issue(Kind::Authority, commonName, {}, validDays, nullptr, nullptr);
}

std::optional<Identity> makeServerCertificate(const Identity& ca, const std::string& commonName,
                                              const std::vector<std::string>& hosts, int validDays) {
    return issueBy(ca, Kind::Server, commonName, hosts, validDays);
}

std::optional<Identity> makeClientCertificate(const Identity& ca, const std::string& commonName, int validDays) {
    return issueBy(ca, Kind::Client, commonName, {}, validDays);
}

std::optional<LoopbackCertificates> LoopbackCertificates::create(const std::filesystem::path& folder,
                                                                 bool serverSignedByOtherCa) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto ca = makeCertificateAuthority("Mulan local CA");
    if (!ca) return std::nullopt;
    std::optional<Identity> serverCa = ca;
    if (serverSignedByOtherCa) serverCa = makeCertificateAuthority("Mulan other CA");
    if (!serverCa) return std::nullopt;
    auto server = makeServerCertificate(*serverCa, "127.0.0.1", {"127.0.0.1", "::1", "localhost"});
    auto client = makeClientCertificate(*ca, "Mulan client");
    if (!server || !client) return std::nullopt;

    LoopbackCertificates out{folder / "ca.pem", folder / "server.pem", folder / "server-key.pem",
                             folder / "client.pem"};
    if (!files::writeAtomically(out.caFile, ca->certificatePem, kPublicFile) ||
        !server->write(out.serverCertificateFile, out.serverKeyFile) ||
        !client->writeCombined(out.clientIdentityFile)) {
        log::error("certificates: cannot write into " + folder.string());
        return std::nullopt;
    }
    return out;
}

}  // namespace mulan::platform::crypto
