/*
 * Performs one libcurl transfer for a link and reduces its outcome to a WebFetchResult.
 * fetchWebLink sets the limits and registers four callbacks that share one Transfer. onBody
 * collects the body under the size cap, onHeader keeps the final answer's Content-Disposition and
 * the last Location, onProgress enforces cancel and the deadline, and onOpenSocket decides for
 * each connection whether its address may be reached. When curl fails, classify reads the flags
 * those callbacks left to name the cause.
 */
#include "app/links/WebLinkFetch.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <memory>
#include <optional>

#include "app/links/PublicAddress.h"

namespace fv {
namespace {

// Lives on fetchWebLink's stack for the whole perform call; request points to the caller's
// WebFetchRequest.
struct Transfer {
    const WebFetchRequest* request = nullptr;
    QByteArray body;
    QByteArray disposition;
    QByteArray location;  // of the last redirect
    bool tooLarge = false;
    bool pastDeadline = false;
    QElapsedTimer clock;
    // Set once the first server's addresses were judged; empty until then.
    std::optional<bool> originPublic;
    QString refusedAddress;  // the private address a public server redirected to
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The cap counts bytes after any content decoding, since decoded bytes are what reach this
    // callback. tooLarge lets classify tell this write error from other write errors.
    if (t->body.size() + qint64(bytes) > t->request->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, qsizetype(bytes));
    // Published after each chunk so the job's tick can read it from the other thread.
    if (t->request->received)
        t->request->received->store(t->body.size());
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Header lines arrive one per call with their line ending, hence the trim. sizeof a string
    // literal counts its closing zero, so sizeof("location:") - 1 is the 9 characters of the name
    // and mid starts at the value.
    const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
    // Each answer of a redirect chain starts with its status line; only the last one counts.
    if (line.startsWith("HTTP/"))
        t->disposition.clear();
    else if (line.toLower().startsWith("content-disposition:"))
        t->disposition = line.mid(int(sizeof("content-disposition:")) - 1).trimmed();
    else if (line.toLower().startsWith("location:"))
        t->location = line.mid(int(sizeof("location:")) - 1).trimmed();
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // Any non-zero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK. Cancel and the
    // deadline both return 1, and pastDeadline is what lets classify tell them apart.
    if (t->request->cancelled && t->request->cancelled->load())
        return 1;
    const qint64 deadline = t->request->deadline.count();
    if (deadline > 0 && t->clock.elapsed() >= deadline) {
        t->pastDeadline = true;
        return 1;
    }
    return 0;
}

// Every connection of the transfer passes here with the address it goes to, after any name
// lookup, so a name that resolves differently the second time is caught as well.
curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(user);
    const QByteArray target = addressBytes(&address->addr);
    const bool targetPublic =
        t->request->isPublic ? t->request->isPublic(target) : isPublicAddress(target);
    // After a Location header, a public origin may not connect to a non-public address; a private
    // origin may be redirected anywhere.
    if (t->location.isEmpty()) {
        // Still the link's own server: private when any of its addresses is.
        t->originPublic = t->originPublic.value_or(true) && targetPublic;
    } else if (t->originPublic.value_or(false) && !targetPublic) {
        t->refusedAddress = addressText(target);
        // Returning CURL_SOCKET_BAD makes curl fail the connection. classify checks refusedAddress
        // first, so the failure is reported as RedirectToPrivate.
        return CURL_SOCKET_BAD;
    }
    // The socket is opened here with SOCK_CLOEXEC so a child process started later does not
    // inherit it.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

WebFetchResult failure(LinkFailure kind, const QString& detail) {
    WebFetchResult r;
    r.failure = kind;
    r.detail = detail;
    return r;
}

// Order matters: a refused address and a passed deadline come first. Otherwise the curl codes they
// cause (a failed connect, an abort by callback) would be read as Network or Cancelled.
WebFetchResult classify(CURLcode code, const Transfer& t, bool startedSecure, bool connected) {
    const QString text = QString::fromUtf8(curl_easy_strerror(code));
    if (!t.refusedAddress.isEmpty())
        return failure(LinkFailure::RedirectToPrivate, t.refusedAddress);
    if (t.pastDeadline) {
        // Rounded up to whole seconds: a deadline of 1500 ms is reported as 2.
        const qint64 seconds = (t.request->deadline.count() + 999) / 1000;
        return failure(LinkFailure::TooSlow, QString::number(seconds));
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            // Before a connection stood it was the connect time-out.
            if (!connected)
                return failure(LinkFailure::Network, text);
            // Once connected, a time-out comes from the low-speed limit, so it is reported as a
            // stall.
            return failure(LinkFailure::Stalled, QString::number(t.request->stallSeconds));
        case CURLE_ABORTED_BY_CALLBACK:
            return failure(LinkFailure::Cancelled, text);
        case CURLE_TOO_MANY_REDIRECTS:
            return failure(LinkFailure::RedirectLoop, text);
        case CURLE_FILESIZE_EXCEEDED:
            return failure(LinkFailure::TooLarge, text);
        case CURLE_WRITE_ERROR:
            return failure(t.tooLarge ? LinkFailure::TooLarge : LinkFailure::Network, text);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return failure(LinkFailure::Certificate, text);
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Refused by the redirect rule: a secure link sent on to plain http.
            if (startedSecure && t.location.toLower().startsWith("http:"))
                return failure(LinkFailure::Downgrade, QString::fromUtf8(t.location));
            return failure(LinkFailure::Network, text);
        default:
            return failure(LinkFailure::Network, text);
    }
}

}  // namespace

WebFetchResult fetchWebLink(const WebFetchRequest& request) {
    const QByteArray url = request.url.trimmed().toUtf8();
    const bool secure = url.toLower().startsWith("https:");
    // The handle is cleaned up on every return path.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy)
        return failure(LinkFailure::Network, QStringLiteral("curl_easy_init"));
    Transfer t;
    t.request = &request;
    t.clock.start();
    CURL* e = easy.get();
    const QByteArray ca = request.caFile.toLocal8Bit();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once secure, secure to the end.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, request.maxRedirects);
    // Rejects a body whose announced size is over the cap before it arrives; onBody still enforces
    // the cap on the bytes actually received.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, ca.constData());
    // Keeps curl from using signals, since this runs on a worker thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, request.connectSeconds);
    // With a limit of one byte a second, a transfer that gets nothing for stallSeconds ends with
    // CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    // An empty string asks for every encoding curl supports and has curl decode the body.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Ferrovane/" FV_VERSION_TEXT);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, &t);

    const CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK) {
        curl_off_t connectTime = 0;
        // A connect time above zero means a connection was made; classify uses this to tell a
        // stalled transfer from a failed connect.
        curl_easy_getinfo(e, CURLINFO_CONNECT_TIME_T, &connectTime);
        return classify(code, t, secure, connectTime > 0);
    }
    WebFetchResult r;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.httpStatus);
    char* finalUrl = nullptr;
    curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &finalUrl);
    // Falls back to the requested URL when curl gives no effective URL.
    r.finalUrl = QString::fromUtf8(finalUrl ? finalUrl : url.constData());
    // For curl an HTTP error status is a completed transfer, so it is turned into an Http failure
    // here and the body is not passed on.
    if (r.httpStatus >= 400) {
        r.failure = LinkFailure::Http;
        r.detail = QString::number(r.httpStatus);
        return r;
    }
    r.ok = true;
    r.body = std::move(t.body);
    r.contentDisposition = std::move(t.disposition);
    return r;
}

}  // namespace fv
