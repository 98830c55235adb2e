// The maker's update server.
#include "UpdateSite.h"

#include "DigestHex.h"

#include <openssl/evp.h>
#include <zip.h>

namespace routersim {

namespace {

// True when s ends with tail. A tail longer than s gives false without computing a negative
// offset, and an empty tail always gives true.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Builds the archive in a growable in-memory libzip source, then reads the finished bytes back
// out. Any failing step returns an empty string, so a caller cannot tell a failure from an empty
// result.
std::string zipOneFile(const std::string& name, const std::string& content) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return {};
    // Takes an extra reference so the buffer survives zip_close, which would otherwise free the
    // source the archive was opened on. The zip_source_free at the end drops this reference.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    std::string out;
    if (archive) {
        // The source points at content without copying or freeing it (last argument 0). This works
        // because content outlives zip_close below, where the data is actually read.
        zip_source_t* file = zip_source_buffer(archive, content.data(), content.size(), 0);
        // When adding fails, the archive does not own the source, so it is freed here. The archive
        // is still closed and comes out without the entry.
        if (file && zip_file_add(archive, name.c_str(), file, ZIP_FL_ENC_UTF_8) < 0)
            zip_source_free(file);
        // zip_close writes the archive into buffer; on failure the archive is discarded and out
        // stays empty.
        if (zip_close(archive) != 0)
            zip_discard(archive);
        else if (zip_source_open(buffer) == 0) {
            // Seeking to the end and telling gives the archive's length before reading from the
            // start.
            zip_source_seek(buffer, 0, SEEK_END);
            const zip_int64_t size = zip_source_tell(buffer);
            zip_source_seek(buffer, 0, SEEK_SET);
            // A size of zero or an error value leaves out empty; a short read also clears it.
            if (size > 0) {
                out.resize(static_cast<std::size_t>(size));
                if (zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) != size)
                    out.clear();
            }
            zip_source_close(buffer);
        }
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// Every setter and reader takes mutex_, so handle sees each setting whole even when a test changes
// it while requests are being served.
void UpdateSite::setVersion(std::string version) {
    std::lock_guard lock(mutex_);
    version_ = std::move(version);
}

std::string UpdateSite::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

void UpdateSite::setPackageBytes(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    packageBytes_ = bytes;
}

void UpdateSite::setChecksumWrong(bool wrong) {
    std::lock_guard lock(mutex_);
    checksumWrong_ = wrong;
}

void UpdateSite::setNoteAsArchive(bool archive) {
    std::lock_guard lock(mutex_);
    noteAsArchive_ = archive;
}

void UpdateSite::setVersionInfoSigning(Signing signing) {
    std::lock_guard lock(mutex_);
    versionInfoSigning_ = signing;
}

void UpdateSite::setPackageSigning(Signing signing) {
    std::lock_guard lock(mutex_);
    packageSigning_ = signing;
}

// Example: with genuine "abcd", Swapped serves "abCd", because index 2 ('c') is flipped by 0x20 to
// 'C'. An empty input stays empty, and every other mode serves the genuine bytes.
std::string UpdateSite::servedBytes(const std::string& genuine, Signing signing) const {
    if (signing != Signing::Swapped)
        return genuine;
    std::string other = genuine;
    // Same size and start, one byte changed in the middle: what a careless check would miss.
    if (!other.empty())
        other[other.size() / 2] ^= 0x20;
    return other;
}

std::string UpdateSite::signatureOf(const std::string& fileName, const std::string& genuine,
                                    Signing signing) const {
    // Signed and Swapped both fall to default and sign the genuine bytes with the demo key. A
    // swapped file therefore comes with a signature that does not match what is served.
    switch (signing) {
        case Signing::Unsigned:
            return {};
        case Signing::OtherKey:
            return signer_.signatureFile(fileName, genuine, UpdateSigner::Key::Attacker);
        default:
            return signer_.signatureFile(fileName, genuine);
    }
}

std::string UpdateSite::versionInfo() const {
    // Tokens: "FV22", "V1" + compact version, the release date; "#" separates them.
    return "FV22#V1" + compactVersion() + "#2026-12-01\r\n";
}

std::string UpdateSite::compactVersion() const {
    std::lock_guard lock(mutex_);
    std::string compact;
    for (char c : version_) {
        if (c >= '0' && c <= '9')
            compact.push_back(c);
    }
    return compact;
}

std::string UpdateSite::packagePrefix() const {
    return "ferrovane_" + version() + "_";
}

std::string UpdateSite::packageBytes() const {
    // The size is copied under the lock and the lock released before version() is called, because
    // version() locks the same non-recursive mutex and would deadlock.
    std::size_t size;
    {
        std::lock_guard lock(mutex_);
        size = packageBytes_;
    }
    // After the header, the filler byte at index i is 'a' + (i*7)%26; for example, i = 30 gives
    // 210%26 = 2, so 'c'. The resize then trims, so a size smaller than the header cuts it and a
    // size of 0 gives an empty string.
    std::string bytes = "!<arch>\ndebian-binary   " + version() + "\n";
    bytes.reserve(size);
    for (std::size_t i = bytes.size(); i < size; ++i)
        bytes.push_back(static_cast<char>('a' + (i * 7) % 26));
    bytes.resize(size);
    return bytes;
}

std::string UpdateSite::noteText(const std::string& language) const {
    const std::string v = version();
    if (language == "CHS")
        return "Ferrovane " + v + "\r\n- 任务列表刷新更快。\r\n- Faster task list refresh.\r\n";
    return "Ferrovane " + v + "\r\n- 任務清單更新更快。\r\n- Faster task list refresh.\r\n";
}

// The two signing modes are copied under one lock, so a single request uses one consistent pair.
// compactVersion is called before that because it takes the same lock.
Response UpdateSite::handle(const Request& request, const Faults& /*faults*/) {
    const std::string path = request.routePath();
    const std::string compact = compactVersion();
    Signing versionSigning;
    Signing packageSigning;
    {
        std::lock_guard lock(mutex_);
        versionSigning = versionInfoSigning_;
        packageSigning = packageSigning_;
    }
    // The file name signed for the version information is the last path component,
    // "FV_update_v22.zip".
    const std::string versionName =
        std::string(kVersionPath).substr(std::string(kVersionPath).rfind('/') + 1);
    if (path == kVersionPath)
        return Response::text(servedBytes(versionInfo(), versionSigning),
                              "application/octet-stream");
    if (path == std::string(kVersionPath) + ".sig") {
        const std::string sig = signatureOf(versionName, versionInfo(), versionSigning);
        // With Unsigned the signature is empty and the request falls through to the 404 at the
        // end, since no later pattern matches this path.
        if (!sig.empty())
            return Response::text(sig);
    }
    const std::string files = kFilesPath;
    const std::string notePrefix = files + "FV_" + compact;
    for (const char* language : {"CHT", "CHS"}) {
        if (path != notePrefix + "_" + language + "_note.zip")
            continue;
        const std::string text = noteText(language);
        bool archive;
        {
            std::lock_guard lock(mutex_);
            archive = noteAsArchive_;
        }
        // With noteAsArchive off, the plain text is still sent with the zip content type.
        return Response::text(archive ? zipOneFile("FV_" + compact + "_note.txt", text) : text,
                              "application/zip");
    }
    const std::string packages = files + packagePrefix();
    // rfind at position 0 is a prefix test. Anything between the prefix and the suffix is accepted
    // and gets the same bytes.
    if (path.rfind(packages, 0) == 0 && endsWith(path, ".deb.sha256")) {
        const std::string name = path.substr(files.size(), path.size() - files.size() - 7);
        bool wrong;
        {
            std::lock_guard lock(mutex_);
            wrong = checksumWrong_;
        }
        // The checksum is taken over what is actually served, so a Swapped package carries a
        // checksum matching its altered bytes. checksumWrong appends "x" before hashing, so the
        // digest matches no served file.
        const std::string served = servedBytes(packageBytes(), packageSigning);
        const std::string digest = digestHex(wrong ? served + "x" : served, EVP_sha256());
        return Response::text(digest + "  " + name + "\n");
    }
    if (path.rfind(packages, 0) == 0 && endsWith(path, ".deb.sig")) {
        // Strips ".sig" (four characters). The signature always covers the genuine package, not
        // the served bytes.
        const std::string name = path.substr(files.size(), path.size() - files.size() - 4);
        const std::string sig = signatureOf(name, packageBytes(), packageSigning);
        // Unsigned falls through: the path ends in ".sig", not ".deb", so it reaches the 404.
        if (!sig.empty())
            return Response::text(sig);
    }
    if (path.rfind(packages, 0) == 0 && endsWith(path, ".deb"))
        return Response::text(servedBytes(packageBytes(), packageSigning),
                              "application/vnd.debian.binary-package");
    return Response::status("HTTP/1.1 404 Not Found", "<html><body>404 Not Found</body></html>");
}

}  // namespace routersim
