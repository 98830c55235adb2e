/*
 * Reads the router's BitTorrent and NZB settings with two standard GETs and parses each reply into
 * a copy of the record taken at construction. fetch makes one request and records the first
 * failure in Result; execute runs both fetches independently, so one can succeed while the other
 * fails; apply stores only the records that were actually read.
 */
#include "settings/RouterSettingsRead.h"

#include <vector>

#include "platform/DebugLog.h"
#include "router/AppListProbe.h"
#include "router/RouterOutcome.h"
#include "router/StandardRequest.h"
#include "settings/RouterSettingsReply.h"

namespace fv {

// The connection and both records are copied here, on the constructing thread, so execute reads no
// shared state.
RouterSettingsRead::RouterSettingsRead(const RouterContext& ctx)
    : ctx_(ctx),
      conn_(ctx.records->connection()),
      bt_(ctx.records->bt()),
      nzb_(ctx.records->nzb()) {}

bool RouterSettingsRead::fetch(const char* path, std::string& text, Result& result) {
    // These defaults describe the no-address case and are replaced only when a request was
    // actually made.
    FailureKind kind = FailureKind::NoAddress;
    std::string failure = "no router address set up";
    // Without an address there is nobody to ask (first start, before the set-up).
    if (!conn_.ServerAddress.trimmed().isEmpty()) {
        const HttpResponse res =
            performStandardGet(ctx_, conn_, request_kind::kTransferSettingsRead,
                               std::string(path) + makeCacheBreaker());
        if (res.ok) {
            text.clear();
            // The reply's lines are joined with no separator between them.
            for (const std::string& line : splitPageLines(res.body))
                text += line;
            return true;
        }
        kind = RouterOutcome::of(res).kind;
        // The failure text is the response's own failure text, then its status text, then "no
        // reply".
        failure = !res.failureText().empty() ? res.failureText()
                  : !res.statusText.empty()  ? res.statusText
                                             : std::string("no reply");
    }
    DebugLog::write("TFVPageGetBTSettingThread - http connect fault!; E.Message = " + failure);
    // Only the first failure is kept: when both reads fail, the NZB failure does not overwrite the
    // BitTorrent one.
    if (result.failure == FailureKind::None) {
        result.failure = kind;
        result.failureText = failure;
    }
    return false;
}

RouterSettingsRead::Result RouterSettingsRead::execute() {
    DebugLog::write("TFVPageGetBTSettingThread::Execute()");
    Result result;
    // One buffer serves both fetches; fetch clears it before it fills it on success.
    std::string text;
    // The result starts from the copies, so a failed read returns that record as it was at
    // construction.
    result.bt = bt_;
    result.nzb = nzb_;
    if (fetch(kBtPath, text, result)) {
        parseBtReply(text, result.bt);
        result.btRead = true;
    }
    if (fetch(kNzbPath, text, result)) {
        parseNzbReply(text, result.nzb);
        result.nzbRead = true;
    }
    DebugLog::write("TFVPageGetBTSettingThread::Execute()-end");
    return result;
}

void RouterSettingsRead::apply(const Result& result, SettingsRecords& records) {
    if (result.btRead)
        records.setBt(result.bt);
    if (result.nzbRead)
        records.setNzb(result.nzb);
}

}  // namespace fv
