/*
 * Runs one share-link request and turns it into a Result. It validates the port text, then builds
 * a TLS request from the query's bytes, the fixed wait and timeout, and any pinned key. It hands
 * that request to the injected exchange. On failure the result carries the key the router showed
 * and whether the key changed or the close was graceful. On success the lines holding the
 * sharelink tag are collected and parsed into the link.
 */
#include "share/ShareLinkFetch.h"

#include "platform/DebugLog.h"
#include "share/ShareLinkReply.h"

namespace fv {
namespace {

// Accepts only whole numbers from 1 to 65535 after trimming: "0", "70000", "" and "443a" all give
// none.
std::optional<std::uint16_t> portNumber(const QString& text) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    if (!ok || value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

ShareLinkFetch::Result ShareLinkFetch::execute(const Input& in, const Exchange& exchange) {
    DebugLog::write("TGetWebDavDirThread::Execute()\r\n");
    Result result;
    DebugLog::write("TGetWebDavDirThread::Execute(),Cmd:" +
                    ShareLinkRequest::commandLine(in.query));
    DebugLog::write("TGetWebDavDirThread::Execute(),Url:" + ShareLinkRequest::urlLine(in.query));
    DebugLog::write("TGetWebDavDirThread::Execute(),Filename:" +
                    ShareLinkRequest::fileNameLine(in.query));
    DebugLog::write(QStringLiteral("TGetWebDavDirThread::Execute(),Host:") +
                    in.query.serverAddress);
    DebugLog::write(QStringLiteral("TGetWebDavDirThread::Execute(),WebDavHttpsPort:") + in.port);
    const auto port = portNumber(in.port);
    if (!port) {
        DebugLog::write(QStringLiteral("TGetWebDavDirThread::Execute() catch:") +
                        QStringLiteral("'%1' is not a valid port number").arg(in.port));
        // With an invalid port nothing is sent and the Result stays empty: no link, no key and no
        // flags.
        return result;
    }
    TlsLineRequest request;
    request.host = in.query.serverAddress.trimmed().toStdString();
    request.port = *port;
    request.bytes = ShareLinkRequest::bytes(in.query);
    request.waitBeforeReadMs = kWaitMs;
    request.timeoutMs = kTimeoutMs;
    request.expectedKeyPin = in.pin;
    const TlsLineReply reply = exchange(request);
    // The key is copied before the failure check, so even a failed exchange reports the key the
    // router showed.
    result.keyPin = reply.keyPin;
    if (reply.failure != TlsLineReply::Failure::None) {
        DebugLog::write("TGetWebDavDirThread::Execute() catch:" + reply.message);
        result.keyChanged = reply.failure == TlsLineReply::Failure::KeyChanged;
        // A graceful close is recognised only by the substring "Grace" in the failure message.
        result.gracefulClose = reply.message.find("Grace") != std::string::npos;
        return result;
    }
    DebugLog::write("TimerWebDavTimer");
    const std::string text = collectShareLinkLines(reply.received);
    DebugLog::write("ParserWebDavShareLink:" + text);
    result.shareLink = parseWebDavShareLink(text);
    return result;
}

}  // namespace fv
