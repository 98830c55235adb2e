// Downloads what a web link points to, on the calling (worker) thread: libcurl with the
// certificate checked, at most maxRedirects redirects, never from https down to plain http
// nor from a public server to an address on this network, at most maxBytes of body, a stall
// time-out and a deadline for the whole transfer. Typed failures; nothing is written here.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>

#include "app/links/LinkFailure.h"

namespace fv {

struct WebFetchRequest {
    QString url;
    QString caFile;  // added trust (tests); empty: the system's
    qint64 maxBytes = qint64(64) << 20;
    long maxRedirects = 5;
    long stallSeconds = 30;  // less than one byte a second for this long ends the fetch (Stalled)
    long connectSeconds = 20;
    // The whole transfer, redirects included, ends here (TooSlow); zero: no deadline.
    std::chrono::milliseconds deadline{0};
    // Tells the internet from this network. A link whose first server is public may not be
    // sent on to an address that is not (RedirectToPrivate); tests pretend a loopback address
    // is public.
    // Addresses are their bytes in network order (PublicAddress.h).
    std::function<bool(QByteArrayView address)> isPublic;
    // Set from another thread to stop the fetch (Cancelled).
    const std::atomic<bool>* cancelled = nullptr;
    // Body bytes so far, for the progress line; may be null.
    std::atomic<qint64>* received = nullptr;
};

struct WebFetchResult {
    bool ok = false;
    LinkFailure failure = LinkFailure::Network;  // when !ok
    QString detail;
    long httpStatus = 0;
    QByteArray body;
    QByteArray contentDisposition;  // of the final answer
    QString finalUrl;
};

WebFetchResult fetchWebLink(const WebFetchRequest& request);

}  // namespace fv
