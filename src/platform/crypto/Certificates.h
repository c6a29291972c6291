#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Making X.509 certificates for local TLS: a certificate authority, server certificates for loopback names and
// client certificates signed by it. Used by the sandbox server and the tests, whose clients then trust the CA
// through their configuration ("caFile") instead of switching verification off. Keys are EC P-256.
namespace mulan::platform::crypto {

// A certificate and its private key, both PEM.
struct Identity {
    std::string certificatePem;
    std::string privateKeyPem;

    // Writes the certificate and the key to separate files (mode 0600 for the key). False on a write failure.
    bool write(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile) const;
    // Writes certificate and key into one file, as a client identity file.
    bool writeCombined(const std::filesystem::path& file) const;
};

// A self-signed CA certificate valid from a day ago for `validDays` days.
std::optional<Identity> makeCertificateAuthority(const std::string& commonName, int validDays = 365);

// A server certificate signed by `ca`, for the given host names and IP addresses (each entry of `hosts` becomes a
// DNS or IP subject alternative name, whichever it parses as).
std::optional<Identity> makeServerCertificate(const Identity& ca, const std::string& commonName,
                                              const std::vector<std::string>& hosts, int validDays = 365);

// A client certificate signed by `ca` (extended key usage: client authentication).
std::optional<Identity> makeClientCertificate(const Identity& ca, const std::string& commonName, int validDays = 365);

// The CA, server and client identities of a loopback TLS set-up, written into one folder:
//   ca.pem (trust this), server.pem + server-key.pem, client.pem (certificate and key in one file).
struct LoopbackCertificates {
    std::filesystem::path caFile;
    std::filesystem::path serverCertificateFile;
    std::filesystem::path serverKeyFile;
    std::filesystem::path clientIdentityFile;

    // Server certificate for "127.0.0.1", "::1" and "localhost". With `serverSignedByOtherCa` the server's
    // certificate is signed by a second CA that is not written out, so a client trusting caFile refuses it.
    static std::optional<LoopbackCertificates> create(const std::filesystem::path& folder,
                                                      bool serverSignedByOtherCa = false);
};

}  // namespace mulan::platform::crypto
