// Signatures of what the update server publishes. Each signed file has "<file>.sig" beside it:
// the Base64 text of an Ed25519 signature over the statement
//     "Ferrovane update\n" <file name> "\n" <lower-case hex SHA-512 of the file> "\n"
// so the signer never needs the whole file in memory and a signature of one file never
// vouches for another that merely has the same bytes under another name (an older package
// offered as the new one). scripts/sign-update.sh makes one with the openssl tool.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace fv {

enum class SignatureCheck {
    Valid,
    Missing,       // no signature, or not one: "<file>.sig" is absent or not Base64 of 64 bytes
    Forged,        // a signature that the trusted key did not make for these bytes
    NoTrustedKey,  // the build's key is not a usable Ed25519 public key
};

class UpdateSignature {
  public:
    // The statement for a file's name and its SHA-512 digest (64 raw bytes).
    static QByteArray statement(const QString& fileName, const QByteArray& sha512);

    // signatureText: the published "<file>.sig" (surrounding white space is ignored).
    // publicKey: Base64 of the raw 32-byte Ed25519 key.
    static SignatureCheck verify(std::string_view signatureText, const QByteArray& statement,
                                 std::string_view publicKey);

    // The key this client trusts, built in (FV_UPDATE_PUBLIC_KEY).
    static std::string_view trustedKey();
};

}  // namespace fv
