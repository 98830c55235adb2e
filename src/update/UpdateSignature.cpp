/*
 * Checks an Ed25519 signature over a statement built from a file's name and its SHA-512 digest,
 * using OpenSSL and a public key compiled into the build. verify decodes the key and the signature
 * from Base64 and rejects wrong sizes. It reports through SignatureCheck which step failed, so
 * callers can tell a bad build key from an absent or forged signature.
 */
#include "update/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>

#ifndef FV_UPDATE_PUBLIC_KEY
#error "FV_UPDATE_PUBLIC_KEY names the key update packages are signed with"
#endif

namespace fv {
namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;
constexpr std::size_t kMaxSignatureText = 1024;

QByteArray fromBase64(std::string_view text, std::size_t maxSize) {
    // Text longer than maxSize, or not valid Base64 once trimmed, gives an empty array, which the
    // exact size checks in verify then reject.
    if (text.size() > maxSize)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())).trimmed(),
        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

}  // namespace

QByteArray UpdateSignature::statement(const QString& fileName, const QByteArray& sha512) {
    // The name is encoded as UTF-8 and the digest as lower-case hex, so 64 raw bytes become 128
    // characters between the two newlines.
    return "Ferrovane update\n" + fileName.toUtf8() + '\n' + sha512.toHex() + '\n';
}

SignatureCheck UpdateSignature::verify(std::string_view signatureText, const QByteArray& statement,
                                       std::string_view publicKey) {
    const QByteArray key = fromBase64(publicKey, kMaxSignatureText);
    // The key is checked before the signature, so an unusable built-in key reports NoTrustedKey
    // even when the signature is absent.
    if (key.size() != kKeyBytes)
        return SignatureCheck::NoTrustedKey;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key.constData()),
                                    kKeyBytes),
        EVP_PKEY_free);
    if (!pkey)
        return SignatureCheck::NoTrustedKey;
    const QByteArray signature = fromBase64(signatureText, kMaxSignatureText);
    if (signature.size() != kSignatureBytes)
        return SignatureCheck::Missing;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    // Ed25519 hashes inside: no digest of our own is named here.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return SignatureCheck::NoTrustedKey;
    // EVP_DigestVerify returns 1 only when the signature matches; 0 or a negative error both read
    // as Forged.
    const int verified = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
        kSignatureBytes, reinterpret_cast<const unsigned char*>(statement.constData()),
        static_cast<std::size_t>(statement.size()));
    return verified == 1 ? SignatureCheck::Valid : SignatureCheck::Forged;
}

std::string_view UpdateSignature::trustedKey() {
    return FV_UPDATE_PUBLIC_KEY;
}

}  // namespace fv
