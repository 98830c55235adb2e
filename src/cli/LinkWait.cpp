/*
 * Waits for a magnet or web link to resolve. waitForLink registers the link with LinkIntake and
 * runs a local event loop until that link's resolved or failed signal arrives. Meanwhile
 * ProgressLines turns progress signals into a limited number of lines on stderr. A failure is
 * printed with its text and mapped to an exit code.
 */
#include "cli/LinkWait.h"

#include <QEventLoop>
#include <QLocale>

#include "app/links/LinkFailureText.h"
#include "app/links/LinkIntake.h"
#include "cli/CliExit.h"

namespace fv::cli {
namespace {

// A line per change, and one every few seconds while nothing changes.
constexpr qint64 kQuietLineMs = 5000;

// Only a full disk or an unwritable file counts as a local files problem; every other failure is
// bad input.
int exitCodeFor(LinkFailure failure) {
    switch (failure) {
        case LinkFailure::DiskFull:
        case LinkFailure::CannotWrite:
            return kExitLocalFiles;
        default:
            return kExitBadInput;
    }
}

class ProgressLines {
  public:
    ProgressLines(CliOutput& io, QString name) : io_(io), name_(std::move(name)) {}

    void show(const LinkProgress& p) {
        QString line;
        const ClientTexts& texts = io_.client();
        // The text follows the stage: metadata received, then bytes downloaded, and otherwise the
        // search with its peer count and whole seconds elapsed.
        if (p.metadataReceived)
            line = texts[Ct::LinkMetadataReceived].arg(name_);
        else if (p.bytesReceived > 0)
            line = texts[Ct::LinkDownloading].arg(name_,
                                                  QLocale::c().formattedDataSize(p.bytesReceived));
        else
            line =
                texts[Ct::LinkResolving].arg(name_).arg(p.peersFound).arg(p.elapsed.count() / 1000);
        // A change in bytes alone does not count, so the downloading line repeats only at the
        // quiet interval.
        const bool changed =
            p.peersFound != last_.peersFound || p.metadataReceived != last_.metadataReceived;
        // The first call always prints. After that a line is printed on a change, or once 5000 ms
        // have passed since the last printed line: with lines at 1200 ms and no change, the next
        // comes at 6200 ms or later.
        if (changed || shown_ == 0 || p.elapsed.count() - lastShownMs_ >= kQuietLineMs) {
            io_.progress(line);
            lastShownMs_ = p.elapsed.count();
            ++shown_;
        }
        // last_ is updated on every call, so a change is measured against the previous report, not
        // the last printed one.
        last_ = p;
    }

  private:
    CliOutput& io_;
    QString name_;
    LinkProgress last_;
    qint64 lastShownMs_ = 0;
    int shown_ = 0;
};

}  // namespace

LinkWaitResult waitForLink(LinkIntake& links, const QString& link, CliOutput& io) {
    LinkWaitResult result;
    QEventLoop loop;
    // The handlers ignore every link but this one. Because answers come only from the event loop,
    // id already holds add's result when they first compare.
    LinkId id = 0;
    std::unique_ptr<ProgressLines> lines;
    const auto progressed = QObject::connect(&links, &LinkIntake::progressed, &loop,
                                             [&](LinkId from, const LinkProgress& p) {
                                                 if (from == id && lines)
                                                     lines->show(p);
                                             });
    const auto resolved =
        QObject::connect(&links, &LinkIntake::resolved, &loop, [&](LinkId from, const QString& f) {
            if (from != id)
                return;
            result.file = f;
            result.exitCode = kExitOk;
            loop.quit();
        });
    const auto failed = QObject::connect(
        &links, &LinkIntake::failed, &loop,
        [&](LinkId from, LinkFailure failure, const QString& detail) {
            if (from != id)
                return;
            // The failure names the link by LinkIntake's display name, or by a name taken from the
            // link itself when there is none.
            const QString shown = links.displayName(id);
            const QString name = shown.isEmpty() ? LinkIntake::nameOf(link) : shown;
            io.error(linkFailureText(failure, name, detail, io.client()));
            result.exitCode = exitCodeFor(failure);
            loop.quit();
        });
    id = links.add(link);
    // Progress that arrives before lines exists is dropped by the null check in the handler.
    lines = std::make_unique<ProgressLines>(io, LinkIntake::nameOf(link));
    // Every answer comes from the event loop, never from inside add.
    loop.exec();
    // The handlers capture locals by reference, so they are disconnected before those locals go
    // out of scope.
    QObject::disconnect(progressed);
    QObject::disconnect(resolved);
    QObject::disconnect(failed);
    return result;
}

}  // namespace fv::cli
