// Which signatures of an update file the client accepts. The signatures come from the
// simulator's signer, which shares no code with the client: the two agree on the format only
// through what is published.
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestEnvironment.h"
#include "UpdateSigner.h"
#include "update/UpdateSignature.h"

namespace fv {
namespace {

using routersim::UpdateSigner;

// The package body is a 32-character ar archive header followed by 4096 'p' bytes, so offset 2000
// in the one-byte case falls in the padding, where flipped turns a 'p' into 'A'.
const std::string kPackage = "!<arch>\ndebian-binary   2.2.0.1\n" + std::string(4096, 'p');
// The name the genuine signature is made for; the signed statement binds it together with the
// digest, so the same bytes under any other name must fail.
const QString kName = QStringLiteral("ferrovane_2.2.0.1_amd64.deb");

// Built once on first call and shared by every case and test, so all of them sign and verify with
// the same key pairs.
const UpdateSigner& signer() {
    static const UpdateSigner s;
    return s;
}

// Follows the client's check: the received bytes are hashed with SHA-512, the statement is built
// from the offered file name and that digest, and the signature text is verified against the given
// base64 key, so changing the name, any byte, the signature or the key changes the outcome.
SignatureCheck check(const std::string& signature, const QString& name, const std::string& bytes,
                     const std::string& key) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha512);
    return UpdateSignature::verify(signature, UpdateSignature::statement(name, digest), key);
}

// The defaults describe the genuine path (signed name, received bytes, built-in key), so each case
// sets only what it alters; signature and key are functions, so the signer is only asked for them
// when the test runs.
struct SignatureCase {
    const char* name;
    std::function<std::string()> signature;  // the published "<file>.sig"
    QString fileName = kName;                // the file it is checked for
    std::string bytes = kPackage;            // the bytes that arrived
    std::function<std::string()> key = [] { return signer().publicKeyBase64(); };
    SignatureCheck expected;
};

// The signature file text the signer writes for the package under its own name with its default
// key; the GenuineWithoutItsLineEnd case cuts it to 88 characters.
std::string genuine() {
    return signer().signatureFile(kName.toStdString(), kPackage);
}

class SignatureChecks : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureChecks, OnlyTheTrustedKeysSignatureOfTheseBytesUnderThisNameIsValid) {
    const SignatureCase& c = GetParam();
    // c.signature() and c.key() are called here, inside the test, not when the table is built.
    EXPECT_EQ(check(c.signature(), c.fileName, c.bytes, c.key()), c.expected);
}

// Sets the character at the index to 'A', or to 'B' if it already was 'A', so the copy always
// differs from the input at exactly that position; the index must lie inside the text.
std::string flipped(std::string text, std::size_t at) {
    text[at] = text[at] == 'A' ? 'B' : 'A';
    return text;
}

// Outcomes split three ways: Forged when a well-formed signature does not match the name, bytes or
// key; Missing when the text cannot be a signature at all (empty, an HTML page, 84 base64
// characters that decode to only 63 bytes, or 1<<20 characters); NoTrustedKey when the key is
// empty or not base64.
INSTANTIATE_TEST_SUITE_P(
    Update, SignatureChecks,
    ::testing::Values(
        SignatureCase{.name = "Genuine", .signature = genuine, .expected = SignatureCheck::Valid},
        SignatureCase{.name = "GenuineWithoutItsLineEnd",
                      .signature = [] { return genuine().substr(0, 88); },
                      .expected = SignatureCheck::Valid},
        SignatureCase{.name = "OneByteOfThePackageChanged",
                      .signature = genuine,
                      .bytes = flipped(kPackage, 2000),
                      .expected = SignatureCheck::Forged},
        SignatureCase{.name = "PackageCutShort",
                      .signature = genuine,
                      .bytes = kPackage.substr(0, kPackage.size() - 1),
                      .expected = SignatureCheck::Forged},
        // An older genuine package offered under the new one's name.
        SignatureCase{.name = "SignedForAnotherName",
                      .signature = genuine,
                      .fileName = QStringLiteral("ferrovane_2.2.0.2_amd64.deb"),
                      .expected = SignatureCheck::Forged},
        SignatureCase{.name = "SignedByAnotherKey",
                      .signature =
                          [] {
                              // Signed by the signer's second key but checked against the built-in
                              // default key, so the signature is well formed yet Forged.
                              return signer().signatureFile(kName.toStdString(), kPackage,
                                                            UpdateSigner::Key::Attacker);
                          },
                      .expected = SignatureCheck::Forged},
        // The attacker's signature checked against the attacker's key is fine: the key is what
        // is trusted, so it must be the built-in one.
        SignatureCase{.name = "AnotherKeyTrusted",
                      .signature =
                          [] {
                              // The same signature as the previous case; only the key handed to
                              // check differs.
                              return signer().signatureFile(kName.toStdString(), kPackage,
                                                            UpdateSigner::Key::Attacker);
                          },
                      .key = [] { return signer().publicKeyBase64(UpdateSigner::Key::Attacker); },
                      .expected = SignatureCheck::Valid},
        SignatureCase{.name = "OneSignatureCharacterChanged",
                      .signature = [] { return flipped(genuine(), 10); },
                      .expected = SignatureCheck::Forged},
        SignatureCase{.name = "Empty",
                      .signature = [] { return std::string(); },
                      .expected = SignatureCheck::Missing},
        SignatureCase{.name = "AnHtmlErrorPage",
                      .signature = [] { return std::string("<html>404 Not Found</html>"); },
                      .expected = SignatureCheck::Missing},
        SignatureCase{.name = "ShortOfOneByte",
                      .signature = [] { return genuine().substr(0, 84) + "=="; },
                      .expected = SignatureCheck::Missing},
        SignatureCase{.name = "HugeText",
                      .signature = [] { return std::string(1 << 20, 'A'); },
                      .expected = SignatureCheck::Missing},
        SignatureCase{.name = "KeyNotBase64",
                      .signature = genuine,
                      .key = [] { return std::string("not a key"); },
                      .expected = SignatureCheck::NoTrustedKey},
        SignatureCase{.name = "KeyEmpty",
                      .signature = genuine,
                      .key = [] { return std::string(); },
                      .expected = SignatureCheck::NoTrustedKey}),
    [](const auto& info) { return std::string(info.param.name); });

// The release step of the README: the signing script's signature is one the client takes,
// for the file's own name only.
TEST(ReleaseSigning, TheScriptsSignatureVerifies) {
    // The signer's demo private key and the package are written to a scratch directory, and the
    // external signing script must sign the package with them.
    test::ScratchDir dir;
    QFile key(dir.file("key.pem"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // The Valid expectation below holds only if this private key pairs with the signer's default
    // public key.
    key.write(UpdateSigner::demoKeyPem());
    key.close();
    QFile package(dir.file(kName));
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write(QByteArray::fromStdString(kPackage));
    package.close();
    QProcess script;
    // The script path comes from a macro that expands to a string literal; the script gets the key
    // file and the package file, in that order.
    script.start(QStringLiteral(FV_SIGN_UPDATE_SCRIPT), {key.fileName(), package.fileName()});
    // Fails if the script has not finished within 30 seconds or could not be started.
    ASSERT_TRUE(script.waitForFinished(30000));
    // A non-zero exit prints the script's standard error as the failure message.
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    // The script is expected to write its output next to the package, at the package path plus
    // ".sig".
    QFile signature(package.fileName() + ".sig");
    ASSERT_TRUE(signature.open(QIODevice::ReadOnly));
    // The whole file, line end included, is checked unchanged.
    const std::string text = signature.readAll().toStdString();
    EXPECT_EQ(check(text, kName, kPackage, signer().publicKeyBase64()), SignatureCheck::Valid);
    // The same signature offered for another file name must be Forged, since the name is part of
    // the signed statement.
    EXPECT_EQ(check(text, "FV_update_v22.zip", kPackage, signer().publicKeyBase64()),
              SignatureCheck::Forged);
}

}  // namespace
}  // namespace fv
