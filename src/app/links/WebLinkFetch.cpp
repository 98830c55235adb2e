#include "app/links/WebLinkFetch.h"

#include <curl/curl.h>

#include <memory>

namespace fv {
namespace {

struct Transfer {
    const WebFetchRequest* request = nullptr;
    QByteArray body;
    QByteArray disposition;
    QByteArray location;  // of the last redirect
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->body.size() + qint64(bytes) > t->request->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, qsizetype(bytes));
    if (t->request->received)
        t->request->received->store(t->body.size());
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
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
    const auto* t = static_cast<Transfer*>(user);
    return t->request->cancelled && t->request->cancelled->load() ? 1 : 0;
}

WebFetchResult failure(LinkFailure kind, const QString& detail) {
    WebFetchResult r;
    r.failure = kind;
    r.detail = detail;
    return r;
}

WebFetchResult classify(CURLcode code, const Transfer& t, bool startedSecure) {
    const QString text = QString::fromUtf8(curl_easy_strerror(code));
    switch (code) {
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
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy)
        return failure(LinkFailure::Network, QStringLiteral("curl_easy_init"));
    Transfer t;
    t.request = &request;
    CURL* e = easy.get();
    const QByteArray ca = request.caFile.toLocal8Bit();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once secure, secure to the end.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, request.maxRedirects);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, request.connectSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Ferrovane/" FV_VERSION_TEXT);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK)
        return classify(code, t, secure);
    WebFetchResult r;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.httpStatus);
    char* finalUrl = nullptr;
    curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &finalUrl);
    r.finalUrl = QString::fromUtf8(finalUrl ? finalUrl : url.constData());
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
