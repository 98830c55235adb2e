/*
 * Runs View for the task list, fvctl and the tray. Each entry point picks local or remote mode
 * from the connection record. Local builds a ShareTarget, checks it through ShareEntryCheck unless
 * it is the share list, and opens it. Remote fills in the port, attaches any pinned key, runs
 * ShareLinkFetch on the runner and handles the answer in onShareLink. Most paths end in open or
 * informed, which report an Outcome to the optional callback. shareLinkRunning_ allows one remote
 * request at a time, and alive_ drops desktop answers that arrive after destruction.
 */
#include "share/TaskView.h"

#include <QUrl>

#include "platform/DebugLog.h"
#include "share/ShareTarget.h"

namespace fv {

TaskView::TaskView(Deps deps)
    : deps_(std::move(deps)),
      pins_(deps_.pinFile),
      open_([](const QString& url, DesktopOpener::Done done) {
          DesktopOpener::openWithDesktop(url, std::move(done));
      }),
      inform_([](const QString&, const QString& text) { DebugLog::write(text); }) {
    if (!deps_.exchange)
        deps_.exchange = TlsLineClient::exchange;
}

void TaskView::view() {
    // When offline, or when the selected row is negative or past the end, nothing happens and
    // nothing is reported.
    if (deps_.state->offline)
        return;
    const int row = deps_.model->selectedRow();
    if (row < 0 || row >= deps_.model->rowCount())
        return;
    const TaskListRow& selected = deps_.model->row(row);
    viewTask(selected.name, selected.state());
}

void TaskView::viewTask(const QString& name, TaskState state, Finished finished) {
    if (name.isEmpty()) {
        // An empty name reports the default Outcome, Kind Nothing, without asking the share.
        if (finished)
            finished({});
        return;
    }
    const bool done = finishedOrSeeding(state);
    if (deps_.records->connection().IsRemote)
        viewRemote(done, std::move(finished));
    else
        viewLocal(name, done, opensFolder_, std::move(finished));
}

void TaskView::viewFinishedTask(const QString& name, bool opensFolder, Finished finished) {
    if (name.isEmpty()) {
        if (finished)
            finished({});
        return;
    }
    if (deps_.records->connection().IsRemote)
        viewRemote(true, std::move(finished));
    else
        viewLocal(name, true, opensFolder, std::move(finished));
}

void TaskView::openDownloadFolder(Finished finished) {
    if (deps_.records->connection().IsRemote)
        viewRemote(true, std::move(finished));
    else
        viewLocal(QString(), true, true, std::move(finished));
}

void TaskView::viewLocal(const QString& name, bool finished, bool opensFolder, Finished done) {
    LocalViewInput in;
    in.downloadFolder = deps_.general->get().DownloadFolder;
    in.taskName = name;
    in.localHost = deps_.localHost();
    in.serverAddress = deps_.records->connection().ServerAddress;
    in.finished = finished;
    in.opensFolder = opensFolder;
    const ShareTarget target = ShareTarget::local(in);
    // Only the share list skips the check; any other target is checked first, so a missing entry
    // gives FormMainMsg12 instead of a handler error.
    if (target.shareList) {
        open(target.url, done);
        return;
    }
    deps_.share->check(target.url, [this, url = target.url, done](SmbEntry entry) {
        if (entry == SmbEntry::File || entry == SmbEntry::Folder) {
            DebugLog::write(QStringLiteral("Play: ") + url);
            open(url, done);
        } else {
            informed((*deps_.texts)[Msg::FormMainMsg12], done);
        }
    });
}

void TaskView::viewRemote(bool finished, Finished done) {
    if (shareLinkRunning_) {
        // One request at a time: the router's answer belongs to the View that asked.
        DebugLog::write("View: a share-link request is still running; this View is refused");
        if (done)
            done({Outcome::Kind::Refused, {}, {}});
        return;
    }
    // The port is defaulted in the stored record, not just in this copy, so the pin key and later
    // requests also use 443.
    deps_.records->editConnection([](ConnectionProfile& c) {
        if (c.WebDavHttpsPort.isEmpty())
            c.WebDavHttpsPort = QStringLiteral("443");
    });
    const ConnectionProfile conn = deps_.records->connection();
    const GeneralSettingsValues::Values general = deps_.general->get();
    ShareLinkFetch::Input in;
    in.query = {conn.ServerAddress,        conn.UserName,        conn.Password,
                general.GeneralRouterName, general.DownloadDisk, finished};
    in.port = conn.WebDavHttpsPort;
    // Pins are kept per address and port, so each router endpoint keeps its own key.
    const QString router = CertificatePins::routerKey(conn.ServerAddress, conn.WebDavHttpsPort);
    in.pin = pins_.pinFor(router);
    const bool pinned = in.pin.has_value();
    // Cleared only in onShareLink, so every View until the completion runs is refused.
    shareLinkRunning_ = true;
    auto result = std::make_shared<ShareLinkFetch::Result>();
    deps_.runner->run(
        [in, result, exchange = deps_.exchange] {
            *result = ShareLinkFetch::execute(in, exchange);
        },
        [this, result, address = conn.ServerAddress, router, pinned, done] {
            onShareLink(*result, address, router, pinned, done);
        });
}

void TaskView::onShareLink(const ShareLinkFetch::Result& result, const QString& address,
                           const QString& router, bool pinned, Finished done) {
    DebugLog::write("TFormMain::GetWebDavDirThreadDone");
    // Cleared before any outcome, so a new View can start even when this one ends in a message.
    shareLinkRunning_ = false;
    if (result.keyChanged) {
        informed((*deps_.texts)[Msg::FormShareMsg0], done);
        return;
    }
    // A key is stored only when none was pinned, so a pinned key is never replaced here; a changed
    // key has already returned above.
    if (!pinned && !result.keyPin.empty())
        pins_.remember(router, result.keyPin);
    const QString base = QStringLiteral("https://") + address.trimmed();
    if (!result.shareLink.empty())
        open(base + QLatin1Char('/') + QString::fromUtf8(result.shareLink), done);
    else if (result.gracefulClose)
        open(base, done);
    else
        informed((*deps_.texts)[Msg::FormMainMsg11], done);
}

void TaskView::openSambaFolder() {
    const QString folder = deps_.general->get().DownloadFolder;
    // Without a known download folder nothing opens and nothing is reported.
    if (!folder.isEmpty())
        open(ShareTarget::smbUrl(deps_.localHost(), folder), {});
}

void TaskView::openVeyra() {
    open(QStringLiteral("https://") + deps_.localHost(), {});
}

void TaskView::open(const QString& url, const Finished& done) {
    // The handler may answer after this view is gone (the client quit meanwhile).
    open_(url, [this, alive = std::weak_ptr<int>(alive_), url, done](DesktopOpener::Result result) {
        if (alive.expired())
            return;
        // As a person would type it: spaces, not %20.
        const QString shown = QUrl::fromPercentEncoding(url.toUtf8());
        switch (result) {
            case DesktopOpener::Result::Opened:
                if (done)
                    done({Outcome::Kind::Opened, url, {}});
                return;
            case DesktopOpener::Result::NoProgram:
                informed((*deps_.texts)[Msg::FormShareMsg1].arg(shown), done);
                return;
            // Any result other than Opened or NoProgram counts as a failed program and reports
            // FormShareMsg2.
            default:
                informed((*deps_.texts)[Msg::FormShareMsg2].arg(shown), done);
                return;
        }
    });
}

void TaskView::informed(const QString& text, const Finished& done) {
    // The caption is always FormMainMsg7; the outcome carries the same text, so callers see what
    // was shown.
    inform_((*deps_.texts)[Msg::FormMainMsg7], text);
    if (done)
        done({Outcome::Kind::Informed, {}, text});
}

}  // namespace fv
