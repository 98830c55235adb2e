/*
 * Fetches the router's update_applist.asp page and reads the service's installed and enabled
 * flags, version and port into the shared ProbeResults. probe performs one HTTP request,
 * splitPageLines cuts the body into lines, and parseAppListPage writes each value through
 * results.edit as it reads it, so values found before a short line stay recorded. The direct form,
 * fetchAppListPage, also logs the URL, reads the version and records a refused connection;
 * probeAppList does none of these.
 */
#include "router/AppListProbe.h"

#include "platform/DebugLog.h"
#include "router/CommaText.h"
#include "router/RequestKind.h"
#include "router/RouterOutcome.h"

namespace fv {
namespace {

constexpr size_t kMaxPageBytes = size_t{1024} * 1024;

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Characters 19 .. length-2 (1-based) of the port line: its fixed 18-character prefix and
// two closing characters are dropped.
std::string portOfLine(const std::string& line) {
    // A line of 20 characters or fewer has nothing between prefix and suffix; a 25-character line
    // gives the 5 characters at indices 18 to 22.
    if (line.size() <= 20)
        return {};
    return line.substr(18, line.size() - 20);
}

struct ProbeRun {
    bool direct = false;
    std::string address;
};

AspPageParse probe(const RouterContext& ctx, const ProbeRun& run) {
    ProbeResults& results = *ctx.probe;
    if (run.direct)
        DebugLog::write("GetFVInfoPage - URL=" + run.address);
    // The port is cleared before the request, so a failed fetch or a page without a port line
    // leaves it empty rather than stale.
    results.edit([](ProbeState& s) { s.servicePort.clear(); });

    HttpRequest req;
    req.url = run.address;
    req.connectTimeoutMs = request_kind::kAppListProbe.connectMs;
    req.readTimeoutMs = request_kind::kAppListProbe.readMs;
    req.maxBodyBytes = kMaxPageBytes;

    std::vector<std::string> lines;
    AspPageParse parse;
    const HttpResponse res = ctx.transport->perform(req);
    std::string failure = res.ok ? std::string() : res.failureText();
    if (res.ok) {
        lines = splitPageLines(res.body);
        parse = parseAppListPage(lines, run.direct, results);
        // A service line with too few items counts as a failure for the log, though whatever it
        // already wrote stays in the results.
        if (!parse.complete)
            failure = "List index out of bounds";
    }
    if (!failure.empty()) {
        DebugLog::write("GetFVInfoPage - http Get fail or interupt;");
        DebugLog::write("GetFVInfoPage - E.Message = " + failure);
        lines.push_back(failure);
    }
    const RouterOutcome outcome = RouterOutcome::of(res);
    if (outcome.kind == FailureKind::None) {
        DebugLog::write(
            "GetFVInfoPage: Success to check username and password in the second time because "
            "of 200 OK");
        return parse;
    }
    // Only a refused connection is a refusal, whatever a page's lines may say.
    if (run.direct && outcome.kind == FailureKind::Refused)
        results.edit([](ProbeState& s) { s.connectionRefused = true; });
    DebugLog::write("GetFVInfoPage - http Get fail or interupt not 200");
    return parse;
}

}  // namespace

std::string appListAddress(const QString& host, const ProbeTarget& target) {
    if (target.authMethod == 0)
        return "http://" + host.toStdString() + "/update_applist.asp";
    return "https://" + host.toStdString() + ":" + target.authPort.toStdString() +
           "/update_applist.asp";
}

std::vector<std::string> splitPageLines(const std::string& body, size_t maxLines) {
    std::vector<std::string> lines;
    size_t begin = 0;
    // CRLF, a lone CR and a lone LF each end a line, and blank lines are kept: "a\r\nb\n\nc" gives
    // "a", "b", "", "c". A trailing break adds no empty line, an empty body gives none, and at
    // most maxLines lines come back.
    while (begin < body.size() && lines.size() < maxLines) {
        size_t end = body.find_first_of("\r\n", begin);
        if (end == std::string::npos) {
            lines.push_back(body.substr(begin));
            break;
        }
        lines.push_back(body.substr(begin, end - begin));
        begin =
            end + ((body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

AspPageParse parseAppListPage(const std::vector<std::string>& lines, bool readVersion,
                              ProbeResults& results) {
    AspPageParse parse;
    const std::string* serviceLine = nullptr;
    std::string port;
    // Every line is checked for both markers and a later match replaces an earlier one, so the
    // last service line and the last port line win.
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        if (contains(line, "ferrovane"))
            serviceLine = &line;
        if (contains(line, "apps_http_port"))
            port = portOfLine(line);
    }
    parse.serviceLineFound = serviceLine != nullptr;
    if (serviceLine) {
        // Items are numbered from 0, as in the router's own array line
        // ["ferrovane","2.110","Download Service","yes","yes"]. Results are taken one by
        // one; a missing item ends the parse there.
        const std::vector<std::string> items = splitCommaText(*serviceLine);
        // With four items only installed is written and the parse returns incomplete; with five,
        // the enabled flag follows.
        if (items.size() <= 3)
            return parse;
        results.edit([&](ProbeState& s) { s.installed = items[3]; });
        if (items.size() <= 4)
            return parse;
        results.edit([&](ProbeState& s) { s.enabled = items[4]; });
        if (readVersion) {
            // The version is the text after the first dot: "2.110" gives "110", and an item
            // without a dot is kept whole.
            const size_t dot = items[1].find('.');
            const std::string version =
                dot == std::string::npos ? items[1] : items[1].substr(dot + 1);
            results.edit([&](ProbeState& s) { s.version = version; });
            DebugLog::write("ParseAspPage, mFVServerVersion:" + version);
        }
    }
    // A page with no service line at all still counts as complete, so a port line alone is
    // recorded.
    parse.complete = true;
    if (!port.empty()) {
        parse.port = port;
        results.edit([&](ProbeState& s) { s.servicePort = port; });
    }
    return parse;
}

AspPageParse fetchAppListPage(const RouterContext& ctx, const QString& host,
                              const ProbeTarget& target) {
    return probe(ctx, {true, appListAddress(host, target)});
}

AspPageParse probeAppList(const RouterContext& ctx, const QString& host) {
    return probe(ctx, {false, appListAddress(host, ProbeTarget{})});
}

}  // namespace fv
