#include "UpdateSigner.h"

#include "DigestHex.h"

#include <openssl/bio.h>
#include <openssl/pem.h>

namespace routersim {
namespace {

// TEST ONLY. Never trusted by a release build (README, "Releasing").
constexpr const char* kDemoKeyPem =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEINopegDDdpnHgfv2YRnAWyg3GyufYBUJuSphMmBraMMD\n"
    "-----END PRIVATE KEY-----\n";

EVP_PKEY* readPem(const char* pem) {
    BIO* bio = BIO_new_mem_buf(pem, -1);
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    return key;
}

EVP_PKEY* freshKey() {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (context && EVP_PKEY_keygen_init(context) == 1)
        EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    return key;
}

std::string base64(const unsigned char* bytes, int size) {
    std::string out(static_cast<std::size_t>(4 * ((size + 2) / 3)) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, size);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace

UpdateSigner::UpdateSigner()
    : demo_(readPem(kDemoKeyPem), EVP_PKEY_free), attacker_(freshKey(), EVP_PKEY_free) {}

std::string UpdateSigner::signatureFile(const std::string& fileName, const std::string& bytes,
                                        Key key) const {
    EVP_PKEY* pkey = key == Key::Demo ? demo_.get() : attacker_.get();
    if (!pkey)
        return {};
    const std::string statement =
        "Ferrovane update\n" + fileName + "\n" + digestHex(bytes, EVP_sha512()) + "\n";
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool signedOk = context &&
                          EVP_DigestSignInit(context, nullptr, nullptr, nullptr, pkey) == 1 &&
                          EVP_DigestSign(context, signature, &length,
                                         reinterpret_cast<const unsigned char*>(statement.data()),
                                         statement.size()) == 1;
    EVP_MD_CTX_free(context);
    return signedOk ? base64(signature, static_cast<int>(length)) + "\n" : std::string();
}

const char* UpdateSigner::demoKeyPem() {
    return kDemoKeyPem;
}

std::string UpdateSigner::publicKeyBase64(Key key) const {
    EVP_PKEY* pkey = key == Key::Demo ? demo_.get() : attacker_.get();
    unsigned char raw[32];
    std::size_t length = sizeof raw;
    if (!pkey || EVP_PKEY_get_raw_public_key(pkey, raw, &length) != 1)
        return {};
    return base64(raw, static_cast<int>(length));
}

}  // namespace routersim
