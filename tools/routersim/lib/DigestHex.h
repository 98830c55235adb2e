// A digest of bytes as lower-case hex, as sha256sum and the update signatures write it.
#pragma once

#include <openssl/evp.h>

#include <string>

namespace routersim {

std::string digestHex(const std::string& bytes, const EVP_MD* kind);

}  // namespace routersim
