/*
 * Runs one HTTPS GET through libcurl, passes the body in pieces to a caller's sink, reports
 * progress, and turns libcurl's result into a TransferOutcome. Each call keeps an Exchange that
 * carries the fetch settings, the callbacks and the flags they set. onBody enforces the size cap,
 * and onProgress enforces the cancel flag and the overall deadline. addExtraAuthorities adds the
 * certificates of an extra PEM file to the trust store. fetch is stream with a sink that gathers
 * the whole body into a string.
 */
#include "update/UpdateTransfer.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QElapsedTimer>
#include <QFile>
#include <mutex>

namespace fv {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, and call_once runs it exactly once even when several
    // threads start transfers.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on stream's stack for the whole curl_easy_perform and reaches each callback through
// libcurl's user pointer.
struct Exchange {
    const UpdateFetch* fetch = nullptr;
    const UpdateTransfer::Sink* sink = nullptr;
    const UpdateTransfer::Progress* progress = nullptr;
    std::int64_t received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
    bool cancelled = false;
    bool pastDeadline = false;
    QElapsedTimer clock;
    QByteArray extraCa;  // PEM text, read before the exchange
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const size_t n = size * count;
    // A piece that would cross the cap is refused whole: with maxBytes 1000 and 900 received, a
    // 200-byte piece gives 1100 > 1000. Returning 0 makes libcurl abort with a write error.
    if (ex->received + static_cast<std::int64_t>(n) > ex->fetch->maxBytes) {
        ex->tooLarge = true;
        return 0;
    }
    if (!(*ex->sink)(data, n)) {
        ex->sinkFailed = true;
        return 0;
    }
    ex->received += static_cast<std::int64_t>(n);
    return n;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* ex = static_cast<Exchange*>(user);
    // A nonzero return aborts the transfer. Cancel is checked first, so a run that was both
    // cancelled and late reports Cancelled.
    if (ex->fetch->cancel && ex->fetch->cancel->load()) {
        ex->cancelled = true;
        return 1;
    }
    if (ex->fetch->deadlineMs > 0 && ex->clock.elapsed() >= ex->fetch->deadlineMs) {
        ex->pastDeadline = true;
        return 1;
    }
    if (ex->progress && *ex->progress)
        (*ex->progress)(static_cast<std::int64_t>(dlnow), static_cast<std::int64_t>(dltotal));
    return 0;
}

// Adds the site's extra authorities to the verification store that already holds the
// system's; verification itself stays as libcurl set it up.
CURLcode addExtraAuthorities(CURL*, void* sslCtx, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
    BIO* bio = BIO_new_mem_buf(ex->extraCa.constData(), static_cast<int>(ex->extraCa.size()));
    if (!bio)
        return CURLE_SSL_CACERT_BADFILE;
    // A file that yields no certificate fails the connection setup with CURLE_SSL_CACERT_BADFILE,
    // which stream reports as Untrusted.
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1)
            ++added;
        X509_free(cert);
    }
    BIO_free(bio);
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

}  // namespace

TransferOutcome UpdateTransfer::fetch(const UpdateFetch& fetch, std::string* body) {
    // The string is cleared first so a failed fetch leaves no earlier content; this sink never
    // fails, and no progress is reported.
    body->clear();
    const Sink sink = [body](const char* data, std::size_t size) {
        body->append(data, size);
        return true;
    };
    return stream(fetch, sink, {});
}

TransferOutcome UpdateTransfer::stream(const UpdateFetch& fetch, const Sink& sink,
                                       const Progress& progress) {
    initCurlOnce();
    Exchange ex;
    ex.fetch = &fetch;
    ex.sink = &sink;
    ex.progress = &progress;
    ex.clock.start();
    if (!fetch.extraCaFile.isEmpty()) {
        QFile file(fetch.extraCaFile);
        // At most 1 MiB (1 << 20 bytes) is read. An unreadable or empty file fails as Untrusted
        // before any connection is made.
        if (!file.open(QIODevice::ReadOnly) || (ex.extraCa = file.read(1 << 20)).isEmpty())
            return {TransferFailure::Untrusted, "the extra certificate file cannot be read: " +
                                                    fetch.extraCaFile.toStdString()};
    }
    CURL* easy = curl_easy_init();
    if (!easy)
        return {TransferFailure::Network, "no transfer handle"};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    struct curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: text/html, */*");
    curl_easy_setopt(easy, CURLOPT_URL, fetch.url.c_str());
    // Only https is allowed and redirects are not followed. The empty proxy string makes libcurl
    // ignore proxy settings from the environment.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // An error page never reaches the sink (it would land in the package file).
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(fetch.connectTimeoutMs));
    // A transfer below 1 byte/s for stallTimeoutMs/1000 whole seconds, never less than 1, times
    // out: 2500 ms gives 2 s, and 500 ms gives 1 s.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max(1, fetch.stallTimeoutMs / 1000)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &ex);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A cached store would carry one site's extra authorities into the next exchange.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
#endif
    // The context callback is installed only when the extra file supplied text; otherwise
    // libcurl's own store is used unchanged.
    if (!ex.extraCa.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, addExtraAuthorities);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &ex);
    }
    const CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);

    std::string detail = errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(code);
    // The callbacks' flags are checked before the code, because their aborts come back as generic
    // libcurl errors that would otherwise read as Network.
    if (ex.cancelled)
        return {TransferFailure::Cancelled, "Cancelled"};
    if (ex.pastDeadline) {
        // The limit is rounded up to whole seconds: a 1500 ms deadline reports 2 s.
        const int seconds = (fetch.deadlineMs + 999) / 1000;
        return {TransferFailure::TooSlow,
                "the server sent too slowly: not finished within " + std::to_string(seconds) + " s",
                seconds};
    }
    // Once connected, a time-out is the stall rule's (before, the connect time-out's).
    if (code == CURLE_OPERATION_TIMEDOUT && connectTime > 0) {
        const int seconds = std::max(1, fetch.stallTimeoutMs / 1000);
        return {TransferFailure::Stalled,
                "the server stopped sending: nothing for " + std::to_string(seconds) + " s",
                seconds};
    }
    // Both flags end the transfer through a write error, so they are tested before the TLS and
    // network codes.
    if (ex.tooLarge)
        return {TransferFailure::TooLarge, "Reply too large"};
    if (ex.sinkFailed)
        return {TransferFailure::Sink, "the downloaded bytes could not be written"};
    if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE)
        return {TransferFailure::Untrusted, detail};
    if (code == CURLE_HTTP_RETURNED_ERROR)
        return {TransferFailure::Status, "HTTP status " + std::to_string(status)};
    if (code != CURLE_OK)
        return {TransferFailure::Network, detail};
    // Only 2xx counts as success. Since redirects are not followed, a 301 ends here as a Status
    // failure.
    if (status < 200 || status > 299)
        return {TransferFailure::Status, "HTTP status " + std::to_string(status)};
    return {};
}

}  // namespace fv
