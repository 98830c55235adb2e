/*
 * Keeps the magnet and web links being turned into local files in FVLinks.json under the data
 * folder, and runs a MagnetJob or WebJob for each. add checks the text, stores it and starts its
 * job. The job's callbacks either record the resolved file and emit resolved, or forget the link
 * and emit failed. queueChanged drops links whose file the upload queue is waiting on and sweeps
 * the links/ folder of files nothing refers to. The store is opened lazily, and each change to it
 * goes through saveStore.
 */
#include "app/links/LinkIntake.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "app/links/MagnetJob.h"
#include "app/links/MagnetLink.h"
#include "app/links/ResolvedFileName.h"
#include "app/links/WebJob.h"
#include "platform/AppPaths.h"
#include "platform/DebugLog.h"
#include "upload/UploadQueueEntry.h"

namespace fv {
namespace {

// A file in the resolved folder that neither the queue nor a pending link refers to (its
// queue entry was removed) is deleted after this long. Never sooner: a queue that could not
// be read for a moment must not cost a queued file.
constexpr qint64 kOrphanGraceSeconds = qint64(7) * 24 * 3600;

// Unlike isLink this does not trim; the callers here pass text that is already trimmed.
bool isMagnet(QStringView text) {
    return text.startsWith(u"magnet:", Qt::CaseInsensitive);
}

}  // namespace

LinkIntake::LinkIntake(QObject* parent) : LinkIntake(Options{}, parent) {}

LinkIntake::LinkIntake(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    // Registration lets these types travel through queued signal connections.
    qRegisterMetaType<fv::LinkProgress>();
    qRegisterMetaType<fv::LinkFailure>();
}

LinkIntake::~LinkIntake() {
    // Jobs stop without a word; their links stay pending for the next start.
    for (auto& [id, job] : jobs_)
        job->cancel();
}

bool LinkIntake::isLink(QStringView text) {
    const QStringView t = text.trimmed();
    return isMagnet(t) || t.startsWith(u"http://", Qt::CaseInsensitive) ||
           t.startsWith(u"https://", Qt::CaseInsensitive);
}

// An empty dataFolder becomes AppPaths::dataFolder(), and a trailing slash is ensured so that file
// and folder names can be appended. A failed load is only logged, and the store is used anyway.
LinkStore& LinkIntake::store() {
    if (!store_) {
        if (options_.dataFolder.isEmpty())
            options_.dataFolder = AppPaths::dataFolder();
        if (!options_.dataFolder.endsWith(u'/'))
            options_.dataFolder += u'/';
        store_ = std::make_unique<LinkStore>(options_.dataFolder + "FVLinks.json");
        if (!store_->load())
            DebugLog::write("LinkIntake: damaged " + store_->path() + " set aside");
    }
    return *store_;
}

const LinkSettings& LinkIntake::settings() const {
    // The const_cast lets const getters open the store on first use, which may read the file.
    return const_cast<LinkIntake*>(this)->store().settings;
}

void LinkIntake::setSettings(const LinkSettings& settings) {
    store().settings = settings;
    saveStore();
}

QString LinkIntake::resolvedFolder() const {
    (void)const_cast<LinkIntake*>(this)->store();
    return options_.dataFolder + "links/";
}

PendingLink* LinkIntake::find(LinkId id) {
    for (PendingLink& link : store().links) {
        if (link.id == id)
            return &link;
    }
    return nullptr;
}

void LinkIntake::saveStore() {
    // With keepPending off, links are never written. The settings on disk are read back and
    // written only when they differ, so links another process saved in the same file stay as they
    // are.
    if (!options_.keepPending) {
        // Only the settings are this process's to keep; its links die with it.
        LinkStore settingsOnly(store().path());
        settingsOnly.load();
        if (settingsOnly.settings == store().settings)
            return;
        settingsOnly.settings = store().settings;
        settingsOnly.save();
        return;
    }
    QString error;
    if (!store().save(&error))
        DebugLog::write("LinkIntake: cannot save " + store().path() + ": " + error);
}

void LinkIntake::forget(LinkId id) {
    auto& links = store().links;
    std::erase_if(links, [id](const PendingLink& l) { return l.id == id; });
    saveStore();
}

LinkId LinkIntake::add(const QString& link) {
    // The id is taken even for refused text, so each add gets a new id.
    const LinkId id = ++store().lastId;
    const QString text = link.trimmed();
    if (!isLink(text)) {
        // Refusals go through failLater, so the caller has the id before failed arrives; the text
        // shown is cut to 80 units.
        failLater(id, LinkFailure::NotALink, text.left(80));
        return id;
    }
    if (isMagnet(text)) {
        // Magnets are parsed here only to refuse bad ones early; makeJob parses them again to fill
        // the helper's start.
        const MagnetParse parse = parseMagnet(text);
        if (!parse.link) {
            failLater(id, parse.failure, parse.detail);
            return id;
        }
    }
    store().links.push_back(PendingLink{id, text, {}});
    // The link is saved before its job starts, so with keepPending it is on disk while the job
    // runs and resumePending can start it again.
    saveStore();
    start(store().links.back());
    return id;
}

void LinkIntake::start(const PendingLink& link) {
    const LinkId id = link.id;
    LinkJob::Callbacks callbacks;
    // The callbacks capture this and the id, not the PendingLink, whose place in the vector can
    // change.
    callbacks.progressed = [this, id](const LinkProgress& p) { onJobProgress(id, p); };
    callbacks.resolved = [this, id](const QString& file) { onJobResolved(id, file); };
    callbacks.failed = [this, id](LinkFailure f, const QString& d) { onJobFailed(id, f, d); };
    std::unique_ptr<LinkJob> job = makeJob(link, std::move(callbacks));
    // A null job means makeJob has already scheduled the failure.
    if (job)
        jobs_[id] = std::move(job);
}

QString LinkIntake::helperPath() const {
    // Order: the option, then FV_MAGNET_HELPER, then an executable fv-magnet beside the program,
    // then the build-time path; an empty result turns into HelperMissing.
    if (!options_.helperPath.isEmpty())
        return options_.helperPath;
    const QString fromEnv = qEnvironmentVariable("FV_MAGNET_HELPER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + "/fv-magnet";
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef FV_BUILD_MAGNET_HELPER
    if (QFileInfo(QStringLiteral(FV_BUILD_MAGNET_HELPER)).isExecutable())
        return QStringLiteral(FV_BUILD_MAGNET_HELPER);
#endif
    return QString();
}

bool LinkIntake::makeResolvedFolder() {
    const QString folder = resolvedFolder();
    if (!QDir().mkpath(folder))
        return false;
    // Owner-only permissions are set each time the folder is made sure of.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

std::unique_ptr<LinkJob> LinkIntake::makeJob(const PendingLink& link,
                                             LinkJob::Callbacks callbacks) {
    if (!makeResolvedFolder()) {
        failLater(link.id, LinkFailure::CannotWrite, resolvedFolder());
        return nullptr;
    }
    // Anything that is not a magnet is a web link here, because add accepts only magnet and
    // http(s) text.
    if (!isMagnet(link.link)) {
        WebJob::Start web{link.link, resolvedFolder(), options_.caFile, store().settings.timeout};
        return std::make_unique<WebJob>(std::move(web), std::move(callbacks));
    }
    const MagnetParse parse = parseMagnet(link.link);
    MagnetJob::Start start;
    start.helper = helperPath();
    if (start.helper.isEmpty()) {
        failLater(link.id, LinkFailure::HelperMissing, QStringLiteral("fv-magnet"));
        return nullptr;
    }
    start.extraArguments = options_.helperArguments;
    // Tests and the demo keep the helper on loopback.
    if (const QString listen = qEnvironmentVariable("FV_MAGNET_LISTEN"); !listen.isEmpty())
        start.extraArguments << QStringLiteral("--interface") << listen;
    start.link = link.link;
    start.hashText = parse.link->hashText();
    start.fallbackName =
        parse.link->displayName.isEmpty() ? start.hashText : parse.link->displayName;
    start.folder = resolvedFolder();
    start.settings = store().settings;
    return std::make_unique<MagnetJob>(std::move(start), std::move(callbacks));
}

void LinkIntake::cancel(LinkId id) {
    // A running job is cancelled, removed and forgotten, and Cancelled is emitted at once.
    if (auto it = jobs_.find(id); it != jobs_.end()) {
        it->second->cancel();
        jobs_.erase(it);
        forget(id);
        emit failed(id, LinkFailure::Cancelled, QString());
        return;
    }
    // A link without a job is only forgotten, and no signal is emitted. Its resolved file is
    // removed unless the queue waits on it. An unknown id does nothing.
    if (PendingLink* link = find(id)) {
        if (!link->resolvedFile.isEmpty() && !queuedFiles_.contains(link->resolvedFile))
            QFile::remove(link->resolvedFile);
        forget(id);
    }
}

QString LinkIntake::displayName(LinkId id) const {
    const PendingLink* link = const_cast<LinkIntake*>(this)->find(id);
    if (!link)
        return QString();
    // Once a link is resolved, its file's name is shown instead of the link's name.
    if (!link->resolvedFile.isEmpty())
        return QFileInfo(link->resolvedFile).fileName();
    return nameOf(link->link);
}

// A magnet gives its display name, else its hash; a web link gives the URL's file name, else its
// host; anything else is the text itself. Names over 60 units are cut to 59 plus an ellipsis, so
// at most 60 are shown.
QString LinkIntake::nameOf(const QString& link) {
    constexpr qsizetype kShownLength = 60;
    const QString text = link.trimmed();
    QString name;
    if (isMagnet(text)) {
        name = magnetDisplayName(text);
        if (name.isEmpty()) {
            const MagnetParse parse = parseMagnet(text);
            if (parse.link)
                name = parse.link->hashText();
        }
    } else if (isLink(text)) {
        name = urlFileName(text);
        if (name.isEmpty())
            name = QUrl(text).host();
    }
    if (name.isEmpty())
        name = text;
    return name.size() > kShownLength ? name.left(kShownLength - 1) + QChar(0x2026) : name;
}

QString LinkIntake::linkText(LinkId id) const {
    const PendingLink* link = const_cast<LinkIntake*>(this)->find(id);
    return link ? link->link : QString();
}

QList<LinkId> LinkIntake::pending() const {
    QList<LinkId> ids;
    for (const PendingLink& link : const_cast<LinkIntake*>(this)->store().links)
        ids.append(link.id);
    return ids;
}

void LinkIntake::resumePending() {
    // The loop walks a copy, while the store's own entries are changed through find.
    const std::vector<PendingLink> links = store().links;
    for (const PendingLink& link : links) {
        // Links that already have a job, and resolved links whose file the queue is waiting on,
        // are left alone.
        if (jobs_.count(link.id))
            continue;
        if (link.resolvedFile.isEmpty()) {
            start(link);
        } else if (queuedFiles_.contains(link.resolvedFile)) {
            continue;
        } else if (QFileInfo::exists(link.resolvedFile)) {
            const LinkId id = link.id;
            const QString file = link.resolvedFile;
            // A resolved file still on disk is announced again on the next event-loop turn, unless
            // the link has been forgotten by then.
            QTimer::singleShot(0, this, [this, id, file] {
                if (find(id))
                    emit resolved(id, file);
            });
        } else {
            // The resolved file went missing: resolve the link again.
            find(link.id)->resolvedFile.clear();
            start(link);
        }
    }
}

void LinkIntake::queueChanged(const std::vector<UploadQueueEntry>& entries) {
    queuedFiles_.clear();
    for (const UploadQueueEntry& entry : entries) {
        // Only waiting entries count as queued; a link whose file is among them has been handed
        // over and leaves the store.
        if (entry.isWaiting())
            queuedFiles_.append(entry.FullPath);
    }
    bool changed = false;
    auto& links = store().links;
    for (auto it = links.begin(); it != links.end();) {
        if (!it->resolvedFile.isEmpty() && queuedFiles_.contains(it->resolvedFile)) {
            it = links.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        saveStore();
    sweepResolvedFolder(entries);
}

void LinkIntake::sweepResolvedFolder(const std::vector<UploadQueueEntry>& entries) {
    const QDir folder(resolvedFolder());
    if (!folder.exists())
        return;
    // Files the queue is waiting on and each pending link's resolved file are never swept here.
    QStringList kept = queuedFiles_;
    for (const PendingLink& link : store().links)
        kept.append(link.resolvedFile);
    QStringList sent;
    for (const UploadQueueEntry& entry : entries) {
        if (entry.isDone())
            sent.append(entry.FullPath);
    }
    // Other files go at once when their queue entry is done, or else once their last change is
    // older than seven days; an orphan last changed 8 days ago goes, one changed 6 days ago stays.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-kOrphanGraceSeconds);
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        const QString path = file.absoluteFilePath();
        if (kept.contains(path))
            continue;
        // The router has it: the copy goes at once.
        if (sent.contains(path) || file.lastModified().toUTC() < cutoff)
            QFile::remove(path);
    }
}

void LinkIntake::onJobProgress(LinkId id, const LinkProgress& progress) {
    emit progressed(id, progress);
}

void LinkIntake::onJobResolved(LinkId id, const QString& localFile) {
    // The job leaves jobs_ before the signal, so a cancel from a slot takes the branch for links
    // without a job.
    retireJob(id);
    if (PendingLink* link = find(id)) {
        link->resolvedFile = localFile;
        saveStore();
    }
    emit resolved(id, localFile);
}

void LinkIntake::retireJob(LinkId id) {
    auto it = jobs_.find(id);
    if (it == jobs_.end())
        return;
    // The job is still on the stack that called us: it goes once that has returned.
    std::shared_ptr<LinkJob> dying(std::move(it->second));
    jobs_.erase(it);
    QTimer::singleShot(0, this, [dying] {});
}

void LinkIntake::onJobFailed(LinkId id, LinkFailure failure, const QString& detail) {
    retireJob(id);
    // The link is forgotten, which also saves the store, before the signal, so no slot finds it
    // among the pending links.
    forget(id);
    emit failed(id, failure, detail);
}

void LinkIntake::failLater(LinkId id, LinkFailure failure, const QString& detail) {
    // Deferred to the next event-loop turn so that add returns its id before failed is emitted for
    // it.
    QTimer::singleShot(0, this, [this, id, failure, detail] {
        forget(id);
        emit failed(id, failure, detail);
    });
}

}  // namespace fv
