// Signs what the update server publishes, as the maker's release step does: "<file>.sig" holds
// the Base64 Ed25519 signature over "Ferrovane update\n<file name>\n<hex SHA-512>\n".
//
// The key is the demo's and the tests' own (TEST ONLY: its private half is published here, so
// only a client built with the default FV_UPDATE_PUBLIC_KEY trusts it). Tests that play an
// attacker sign with a key made at start, which no client trusts.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>

namespace routersim {

class UpdateSigner {
  public:
    enum class Key { Demo, Attacker };

    UpdateSigner();

    // Base64 signature of the file's bytes under its name; empty when signing failed.
    std::string signatureFile(const std::string& fileName, const std::string& bytes,
                              Key key = Key::Demo) const;
    // Base64 of the raw 32-byte public key, as the client's build takes it.
    std::string publicKeyBase64(Key key = Key::Demo) const;
    // The demo key's private half in PEM, for the release script's own test.
    static const char* demoKeyPem();

  private:
    using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    KeyPtr demo_;
    KeyPtr attacker_;
};

}  // namespace routersim
