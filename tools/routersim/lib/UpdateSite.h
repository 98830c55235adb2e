// The maker's update server: the version information file, release notes (a .zip holding a
// text file, per language), and the Debian package of the published version with its
// SHA-256 beside it ("<package>.sha256", sha256sum's format). The version information and the
// package are signed ("<file>.sig", UpdateSigner); a test may have either of them served
// unsigned, signed by a key no client trusts, or swapped for other bytes on the way.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "Faults.h"
#include "Request.h"
#include "Response.h"
#include "UpdateSigner.h"

namespace routersim {

class UpdateSite {
  public:
    // version in dotted form, e.g. "2.2.3.4" (its digits make the compact form "2234").
    explicit UpdateSite(std::string version) : version_(std::move(version)) {}

    void setVersion(std::string version);
    std::string version() const;
    std::string compactVersion() const;
    // Size of the package it serves (large enough for a progress bar to move).
    void setPackageBytes(std::size_t bytes);
    // The published checksum names other bytes than the package's.
    void setChecksumWrong(bool wrong);
    // The release note as plain text instead of an archive.
    void setNoteAsArchive(bool archive);

    enum class Signing {
        Signed,    // by the demo's key, which the client trusts
        Unsigned,  // "<file>.sig" is not found
        OtherKey,  // signed, but by a key nobody trusts
        Swapped,   // other bytes are served, with the genuine signature (and their own checksum)
    };
    void setVersionInfoSigning(Signing signing);
    void setPackageSigning(Signing signing);

    Response handle(const Request& request, const Faults& faults);

    // The package's bytes for a file name (same bytes for every architecture), as published.
    std::string packageBytes() const;
    // The version information as published.
    std::string versionInfo() const;
    const UpdateSigner& signer() const { return signer_; }
    // The text inside the release note for "CHS" or "CHT".
    std::string noteText(const std::string& language) const;
    // "ferrovane_<version>_" before the architecture.
    std::string packagePrefix() const;

    static constexpr const char* kVersionPath =
        "/pub/KOVA/Freshpost/Release/Wireless/FV_update_v22.zip";
    static constexpr const char* kFilesPath = "/pub/KOVA/wireless/Polaros/";

  private:
    mutable std::mutex mutex_;
    std::string version_;
    std::size_t packageBytes_ = 256 * 1024;
    bool checksumWrong_ = false;
    bool noteAsArchive_ = true;
    Signing versionInfoSigning_ = Signing::Signed;
    Signing packageSigning_ = Signing::Signed;
    UpdateSigner signer_;

    // What is served for a signed file, and its signature file ("" for none).
    std::string servedBytes(const std::string& genuine, Signing signing) const;
    std::string signatureOf(const std::string& fileName, const std::string& genuine,
                            Signing signing) const;
};

// A .zip archive holding one file (stored deflated), made in memory.
std::string zipOneFile(const std::string& name, const std::string& content);

}  // namespace routersim
