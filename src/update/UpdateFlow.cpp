/*
 * Drives the update window through a chain of background runs. Showing the window resets the form
 * and starts a version-info run, whose result starts a release-note run. The flow then waits for
 * Update to download the package and hands the verified file to the desktop opener. Every run goes
 * through startRun, which cancels the previous run and numbers the new one, so only the latest
 * run's callbacks reach the form. runDone sends each result to the pass for the current stage. The
 * animation timer rewrites the progress label once a second while a run is under way.
 */
#include "update/UpdateFlow.h"

#include <QDir>
#include <QPointer>

#include "form/UpdateControlNames.h"
#include "platform/DebugLog.h"
#include "platform/Timer.h"
#include "update/ReleaseNote.h"
#include "update/UpdateFailureText.h"

namespace fv {

namespace n = update_names;

// The timer ticks every 1000 ms. Until formShow and a run show them, the Update button stays
// disabled and the message and progress controls stay hidden.
UpdateFlow::UpdateFlow(Context context, Timer& animation, QObject* parent)
    : QObject(parent), context_(std::move(context)), animation_(animation) {
    animation_.setInterval(1000);
    animation_.setHandler([this] { animationTick(); });
    form_.setEnabled(n::kUpdateButton, false);
    form_.setVisible(n::kUpdateMessage, false);
    form_.setVisible(n::kProgressLabel, false);
    form_.setVisible(n::kProgressBar, false);
}

// The timer is held by reference and may outlive the flow, so its handler is cleared to keep it
// from calling into a destroyed object.
UpdateFlow::~UpdateFlow() {
    if (cancel_)
        cancel_->store(true);
    animation_.setEnabled(false);
    animation_.setHandler({});
}

void UpdateFlow::setTexts(const MessageTexts& messages, const ClientTexts& client) {
    messages_.update(messages);
    client_ = client;
}

// Empty until versionPass has named a package; after that, the package's file name joined to the
// download folder.
QString UpdateFlow::packagePath() const {
    if (packageName_.isEmpty())
        return {};
    return QDir(context_.downloadFolder).filePath(packageName_);
}

// Everything left from an earlier showing is cleared here, so a reopened window neither offers an
// old package nor shows an old note.
void UpdateFlow::formShow() {
    form_.setText(n::kProgressLabel, messages_[Msg::FormUpdateMag0] + QStringLiteral("..."));
    form_.setText(n::kNowVersionValue, context_.currentVersion);
    form_.setText(n::kNewVersionValue, QString());
    form_.setText(n::kReleaseNote, QString());
    form_.setEnabled(n::kUpdateButton, false);
    counter_ = 0;
    form_.setVisible(n::kUpdateMessage, false);
    published_ = {};
    releaseNoteName_.clear();
    packageName_.clear();
    packageKept_ = false;
    animation_.setEnabled(true);
    VersionCheckJob job;
    job.versionInfoUrl = context_.site.versionInfoUrl();
    stage_ = Stage::Checking;
    startRun(std::move(job));
}

void UpdateFlow::updateClicked() {
    // Acts only while waiting, with the button enabled and a package named. A package already
    // saved is handed over again without downloading it anew.
    if (stage_ != Stage::Waiting || !form_.enabled(n::kUpdateButton) || packageName_.isEmpty())
        return;
    if (packageKept_) {
        handOverPackage();
        return;
    }
    animation_.setEnabled(true);
    form_.setEnabled(n::kUpdateButton, false);
    form_.setVisible(n::kUpdateMessage, false);
    VersionCheckJob job;
    job.packageUrl = context_.site.fileUrl(packageName_);
    job.checksumUrl = context_.site.checksumUrl(packageName_);
    job.packagePath = packagePath();
    stage_ = Stage::Downloading;
    startRun(std::move(job));
}

void UpdateFlow::closed() {
    // The flag is shared with the run's job, so storing true asks the transfer to stop; reset then
    // drops this side's share.
    if (cancel_)
        cancel_->store(true);
    cancel_.reset();
    ++run_;  // the abandoned run's end is not shown
    animation_.setEnabled(false);
    stage_ = Stage::Idle;
}

void UpdateFlow::startRun(VersionCheckJob job) {
    job.extraCaFile = context_.site.extraCaFile;
    // Only one run is live at a time, so the previous run is told to stop before its flag is
    // replaced by the new job's.
    if (cancel_)
        cancel_->store(true);
    cancel_ = job.cancel;
    // If run 3 is still going when run 4 starts, run 3's late callbacks carry 3, fail the run ==
    // run_ test against 4 and are dropped.
    const int run = ++run_;
    // The run shows the progress controls as it starts.
    form_.setVisible(n::kProgressLabel, true);
    form_.setVisible(n::kProgressBar, true);
    // Starting at 0 of 0 keeps the bar from showing the previous run's value.
    onProgress(0, 0);
    VersionCheck::start(
        this, std::move(job), online_,
        [this, run](std::int64_t got, std::int64_t total) {
            if (run == run_)
                onProgress(got, total);
        },
        [this, run](VersionCheckResult result) {
            if (run == run_)
                runDone(result);
        });
}

void UpdateFlow::onProgress(std::int64_t received, std::int64_t expected) {
    // With a known size the value is clamped to it: 1200 received of 1000 expected reports 1000 of
    // 1000. With expected 0 or less, the raw count is passed through.
    emit progressChanged(expected > 0 ? std::min(received, expected) : received, expected);
}

void UpdateFlow::runDone(const VersionCheckResult& result) {
    cancel_.reset();
    // online_ is taken from every run, so the progress label afterwards reflects the latest run's
    // connectivity.
    online_ = result.online;
    switch (stage_) {
        case Stage::Checking:
            versionPass(result);
            break;
        case Stage::Note:
            notePass(result);
            break;
        case Stage::Downloading:
            packagePass(result);
            break;
        default:
            break;
    }
    animation_.setEnabled(false);
    form_.setText(n::kProgressLabel,
                  online_ ? messages_[Msg::FormUpdateMag2] : messages_[Msg::FormUpdateMag5]);
    // This comes after the pass, so a failure's own text overwrites whatever message the pass
    // showed.
    if (const QString why = updateFailureText(result, client_); !why.isEmpty())
        showMessage(why);
    emit runEnded();
}

void UpdateFlow::versionPass(const VersionCheckResult& result) {
    published_ = parseVersionInfo(result.versionInfo.toStdString());
    form_.setText(n::kNewVersionValue, published_.dotted);
    // Done is set first so that every early return below leaves the flow finished; only a signed,
    // readable version starts the note run.
    stage_ = Stage::Done;
    // An unsigned version file is refused only when the server was reached. Offline, the label
    // alone says so and no message appears.
    if (result.online && result.versionInfoSignature != SignatureCheck::Valid) {
        showMessage(client_[Ct::UpdateVersionUnsigned]);
        return;
    }
    if (published_.dotted.isEmpty()) {
        if (result.online) {
            const QString why = versionInfoProblem(result.versionInfo.toStdString());
            DebugLog::write("TFormUpdate: the version information names no version: " + why);
            showMessage(client_[Ct::UpdateVersionUnreadable].arg(why));
        }
        return;
    }
    // Both file names are derived from the published version: the compact form names the note, and
    // the dotted form with the architecture names the package.
    releaseNoteName_ = releaseNoteFileName(published_.compact, context_.simplifiedChinese);
    packageName_ = packageFileName(published_.dotted, context_.architecture);
    VersionCheckJob job;
    job.releaseNoteUrl = context_.site.fileUrl(releaseNoteName_);
    stage_ = Stage::Note;
    startRun(std::move(job));
}

void UpdateFlow::notePass(const VersionCheckResult& result) {
    if (!result.releaseNote.isEmpty()) {
        const ReleaseNote note =
            ReleaseNoteReader::read(result.releaseNote, context_.simplifiedChinese);
        if (!note.problem.isEmpty())
            DebugLog::write(QStringLiteral("TFormUpdate: ") + note.problem);
        // The note is appended to the control's text, which formShow cleared, so a missing or
        // empty note leaves it blank.
        form_.setText(n::kReleaseNote, form_.text(n::kReleaseNote) + note.text);
    }
    // The button is enabled and the flow waits only when the published version is newer than the
    // running one.
    const bool newer = isNewerVersion(published_.dotted, context_.currentVersion);
    form_.setEnabled(n::kUpdateButton, newer);
    showMessage(newer ? messages_[Msg::FormUpdateMag3] : messages_[Msg::FormUpdateMag4]);
    stage_ = newer ? Stage::Waiting : Stage::Done;
}

void UpdateFlow::packagePass(const VersionCheckResult& result) {
    // The stage returns to Waiting whatever the outcome. Since packageKept_ stays false on
    // failure, the next click downloads the package again.
    stage_ = Stage::Waiting;
    switch (result.package) {
        case PackageOutcome::Saved:
            packageKept_ = true;
            handOverPackage();
            return;
        case PackageOutcome::ChecksumMismatch:
            showMessage(client_[Ct::UpdateChecksumMismatch]);
            break;
        case PackageOutcome::NoChecksum:
            showMessage(client_[Ct::UpdateNoChecksum]);
            break;
        case PackageOutcome::NoSignature:
            showMessage(client_[Ct::UpdateNoSignature]);
            break;
        case PackageOutcome::ForgedSignature:
            showMessage(client_[Ct::UpdateForgedSignature]);
            break;
        default:
            showMessage(client_[Ct::UpdateDownloadFailed]);
            break;
    }
    // The user may try again.
    form_.setEnabled(n::kUpdateButton, true);
}

void UpdateFlow::handOverPackage() {
    const QString path = packagePath();
    stage_ = Stage::Opening;
    form_.setEnabled(n::kUpdateButton, false);
    // The current run_ is captured, so a close or a new showing before the opener answers makes
    // the answer fail run != run_ and be ignored.
    auto told = [this, flow = QPointer<UpdateFlow>(this), run = run_,
                 path](DesktopOpener::Result result) {
        // Dropped when the window closed meanwhile.
        if (!flow || run != run_ || stage_ != Stage::Opening)
            return;
        const bool opened = result == DesktopOpener::Result::Opened;
        showMessage((opened ? client_[Ct::UpdatePackageSaved] : client_[Ct::UpdatePackageNotOpened])
                        .arg(path));
        // Nothing left to do once the installer has it; otherwise Update hands it over again.
        stage_ = opened ? Stage::Done : Stage::Waiting;
        form_.setEnabled(n::kUpdateButton, !opened);
        emit runEnded();
    };
    // Without an opener, the NotStarted path shows the not-opened message and re-enables Update.
    if (context_.openPackage)
        context_.openPackage(path, told);
    else
        told(DesktopOpener::Result::NotStarted);
}

void UpdateFlow::showMessage(const QString& text) {
    form_.setText(n::kUpdateMessage, text);
    form_.setVisible(n::kUpdateMessage, true);
}

void UpdateFlow::animationTick() {
    // counter_ cycles through one, three and eight dots: counter_ 4 gives 4 % 3 = 1, three dots.
    // The text is the downloading message during Downloading, the checking message otherwise.
    static const char* const kDots[] = {".", "...", "........"};
    const QString message = stage_ == Stage::Downloading ? messages_[Msg::FormUpdateMag1]
                                                         : messages_[Msg::FormUpdateMag0];
    form_.setText(n::kProgressLabel, message + QLatin1String(kDots[counter_ % 3]));
    ++counter_;
}

}  // namespace fv
