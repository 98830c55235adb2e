/*
 * Sends one HTTP exchange through libcurl and fills an HttpResponse. perform() builds an Exchange
 * that the header, body and progress callbacks all reach through curl's user pointer; setOptions
 * wires them up, and performPolling drives the transfer in short poll steps. The result code,
 * status and socket errno are read before the handle is freed. A failure is classified first by
 * the client's own stops recorded in Exchange (cancel, read time-out, size cap), and otherwise by
 * transportErrorOf from curl's code and errno.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>

namespace fv {
namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// curl_global_init is not thread-safe; call_once runs it exactly once even when several workers
// enter perform() at the same moment.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks share with perform() during one exchange.
struct Exchange {
    // Borrowed pointers, valid only while perform() runs: the callbacks read the caps and
    // time-outs through request and write into response.
    const HttpRequest* request = nullptr;
    CURL* easy = nullptr;
    HttpResponse* response = nullptr;
    // Set by a callback as it stops the transfer, because curl itself reports only a generic write
    // error or abort.
    bool tooLarge = false;
    bool readTimedOut = false;
    bool cancelled = false;
    // Starting at -1 makes the first progress call always count as activity, even with both
    // counters at 0.
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;
    // started anchors the overall deadline and lastActivity the silence limit; perform() sets both
    // to the same instant.
    SteadyTime started;
    SteadyTime lastActivity;
};

// Header data is not NUL-terminated, so size bounds the copy; for example "HTTP/1.1 200 OK\r\n"
// becomes "HTTP/1.1 200 OK".
std::string stripLineEnd(const char* data, size_t size) {
    while (size > 0 && (data[size - 1] == '\r' || data[size - 1] == '\n'))
        --size;
    return std::string(data, size);
}

// curl calls this once per header line, including the blank line that ends the block, which is
// dropped here; returning anything but n would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const size_t n = size * count;
    std::string line = stripLineEnd(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after a 100 Continue) starts the reply over.
        ex->response->statusText = line;
        ex->response->headerLines.clear();
        ex->response->replied = true;
    } else if (!line.empty()) {
        ex->response->headerLines.push_back(std::move(line));
    }
    return n;
}

// The cap is checked before appending. With a 16 MiB cap, 100 bytes of room left and a 200-byte
// chunk, the chunk is refused whole and the body keeps what came earlier.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const size_t n = size * count;
    if (ex->response->body.size() + n > ex->request->maxBodyBytes) {
        ex->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    ex->response->body.append(data, n);
    return n;
}

// Runs often during the exchange; enforces the read time-out and cancellation.
int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* ex = static_cast<Exchange*>(user);
    // cancel may be null. Checking it first lets cancellation win over both time-outs.
    if (ex->request->cancel && ex->request->cancel->load()) {
        ex->cancelled = true;
        return 1;
    }
    const SteadyTime now = std::chrono::steady_clock::now();
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - ex->started).count();
    // The deadline is measured from the start whatever the activity; with the defaults and no body
    // it is 5000 + 3 × 5000 = 20000 ms.
    if (elapsedMs >= ex->request->deadlineMs()) {
        ex->readTimedOut = true;
        return 1;
    }
    curl_off_t connectTime = 0;
    // The connect time is in microseconds and stays 0 until the connection is made.
    curl_easy_getinfo(ex->easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    // Until connected the connect time-out is in charge.
    if (connectTime == 0 || dlnow != ex->lastDown || ulnow != ex->lastUp) {
        ex->lastDown = dlnow;
        ex->lastUp = ulnow;
        ex->lastActivity = now;
        return 0;
    }
    const auto silentMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - ex->lastActivity).count();
    // With readTimeoutMs 5000 and the last change at 1000 ms, a call at 6000 ms with both counters
    // unchanged aborts the transfer.
    if (silentMs >= ex->request->readTimeoutMs) {
        ex->readTimedOut = true;
        return 1;
    }
    return 0;
}

// errno of a failed connect; an ETIMEDOUT from the kernel counts as a connect time-out.
TransportError connectError(long osErrno) {
    switch (osErrno) {
        case ECONNREFUSED:
            return TransportError::Refused;
        case ENETUNREACH:
            return TransportError::NetworkUnreachable;
        case EHOSTUNREACH:
            return TransportError::HostUnreachable;
        case ECONNRESET:
            return TransportError::Reset;
        case ECONNABORTED:
            return TransportError::Aborted;
        case ENETDOWN:
            return TransportError::NetworkDown;
        case ETIMEDOUT:
            return TransportError::ConnectTimedOut;
        default:
            return TransportError::Other;
    }
}

// Handshake, certificate and engine failures all become Tls, so the library's own message is kept
// for the log.
bool isTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return true;
        default:
            return false;
    }
}

// The client's flags come first because curl names these stops only by its abort or write-error
// codes. libraryText is kept only for kinds that have no specific text of their own.
void classifyFailure(CURLcode code, const Exchange& ex, long osErrno, HttpResponse& res) {
    res.ok = false;
    if (ex.cancelled)
        res.error = TransportError::Cancelled;
    else if (ex.readTimedOut)
        res.error = TransportError::ReadTimedOut;
    else if (ex.tooLarge)
        res.error = TransportError::TooLarge;
    else
        res.error = transportErrorOf(code, osErrno, res.replied);
    if (res.error == TransportError::Other || res.error == TransportError::Tls)
        res.libraryText = curl_easy_strerror(code);
}

// Rejects bytes below 0x20 except tab, for example CR and LF; DEL and bytes of 0x80 and above
// pass.
bool hasControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

// Owns the slist curl reads during the transfer. In perform() it is destroyed on return, after
// curl_easy_cleanup.
struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void add(const std::string& line) {
        // curl_slist_append returns null when it fails and leaves the list as it was, so only that
        // one line is lost.
        if (curl_slist* next = curl_slist_append(list, line.c_str()))
            list = next;
    }
};

void setOptions(CURL* easy, const HttpRequest& req, Exchange& ex, HeaderList& headers) {
    curl_easy_setopt(easy, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its time-outs, which is needed when it runs on several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy disables the environment's; "*" also bypasses any that slips through.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    // Together with FRESH_CONNECT, every exchange opens a new connection and closes it afterwards.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    // No total time-out is given to curl; onProgress enforces the overall deadline instead.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, req.verifyTls ? 1L : 0L);
    // 2 is the value that checks the host name against the certificate; 0 skips the check.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, req.verifyTls ? 2L : 0L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &ex);
    // Progress must be enabled, or the transfer-info callback is never called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    for (const std::string& line : req.headers) {
        // A line break inside a value (a hostile settings file, a router's reply) would
        // start a header of its own.
        if (hasControl(line))
            continue;
        // curl must know the accepted encodings to undo them on the body.
        static constexpr std::string_view kEncoding = "accept-encoding:";
        // This is a case-insensitive prefix test. header() on a one-line request strips the name
        // and leading spaces, so "Accept-Encoding: gzip" hands "gzip" to curl.
        if (line.size() >= kEncoding.size() &&
            strncasecmp(line.c_str(), kEncoding.data(), kEncoding.size()) == 0) {
            HttpRequest one;
            one.headers = {line};
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, one.header("Accept-Encoding").c_str());
            continue;
        }
        headers.add(line);
    }
    if (req.method == HttpRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // POSTFIELDS does not copy the body, which stays valid because request is borrowed for the
        // whole of perform(). The explicit size sends bodies that contain NUL bytes whole.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(req.body.size()));
        // Content-Type is added only when the caller gave no line of that name.
        if (!req.contentType.empty() && !req.hasHeader("Content-Type"))
            headers.add("Content-Type: " + req.contentType);
        // A header given with an empty value removes the Expect header curl would otherwise add.
        headers.add("Expect:");  // no 100-continue round trip
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
}

// curl_easy_perform waits up to a second between progress calls, too coarse for the read
// time-out; a multi handle polled in short steps keeps it within a tenth of a second.
CURLcode performPolling(CURL* easy) {
    // If no multi handle can be made, the transfer falls back to a blocking perform.
    CURLM* multi = curl_multi_init();
    if (!multi)
        return curl_easy_perform(easy);
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0) {
        // Multi-level failures become CURLE_FAILED_INIT, which transportErrorOf classifies as
        // Other.
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // The poll waits at most 50 ms for socket activity, so the progress callback runs again
        // soon after.
        if (running > 0 && curl_multi_poll(multi, nullptr, 0, 50, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    int left = 0;
    // Drains the message queue. The easy handle's own result replaces the placeholder only when
    // its done message arrives.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
            result = msg->data.result;
    // The handle is removed before cleanup so perform() can still query it and free it.
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return result;
}

}  // namespace

// curlCode is an int so the header needs no curl types. replied splits curl's time-out: without a
// status line it counts as a connect time-out.
TransportError transportErrorOf(int curlCode, long osErrno, bool replied) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK)
        return TransportError::None;
    if (code == CURLE_OPERATION_TIMEDOUT)
        return replied ? TransportError::ReadTimedOut : TransportError::ConnectTimedOut;
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        return TransportError::HostNotFound;
    if (code == CURLE_COULDNT_CONNECT)
        return connectError(osErrno);
    if (code == CURLE_GOT_NOTHING)
        return TransportError::ClosedByPeer;
    // A send or receive error counts as Reset only with ECONNRESET; other errno values fall
    // through to Other.
    if ((code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR) && osErrno == ECONNRESET)
        return TransportError::Reset;
    if (isTlsFailure(code))
        return TransportError::Tls;
    return TransportError::Other;
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    initCurlOnce();
    HttpResponse response;
    // A URL with control characters is refused before any handle exists; ok and replied stay
    // false.
    if (hasControl(request.url)) {
        response.error = TransportError::InvalidAddress;
        return response;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        response.error = TransportError::NoClient;
        return response;
    }
    Exchange ex;
    ex.request = &request;
    ex.easy = easy;
    ex.response = &response;
    ex.started = std::chrono::steady_clock::now();
    ex.lastActivity = ex.started;
    // Declared after ex, so it lives until return, past curl_easy_cleanup.
    HeaderList headers;
    setOptions(easy, request, ex, headers);

    const CURLcode code = performPolling(easy);
    long status = 0;
    // Read before cleanup; the status stays 0 when no reply arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    long osErrno = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
    curl_easy_cleanup(easy);

    response.statusCode = static_cast<int>(status);
    // A reply outside 2xx leaves error None and ok false, and failureText then reports the status
    // line.
    if (code != CURLE_OK) {
        classifyFailure(code, ex, osErrno, response);
    } else if (status >= 200 && status < 300) {
        response.ok = true;
    } else if (!response.replied) {
        // No status line, yet no error either: what there is to tell is the status number.
        response.error = TransportError::Other;
        // The error text is built from the number, e.g. "HTTP/1.1 0".
        response.libraryText = "HTTP/1.1 " + std::to_string(status);
    }
    return response;
}

HttpTransport& defaultHttpTransport() {
    // A function-local static is built once, on the first call, with thread-safe initialisation.
    // HttpClient has no fields, so this one instance serves every thread.
    static HttpClient client;
    return client;
}

}  // namespace fv
