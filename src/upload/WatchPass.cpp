#include "upload/WatchPass.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"
#include "platform/FolderLock.h"
#include "upload/FileSelectionModel.h"
#include "upload/TaskFile.h"

namespace fv {
namespace {

// Written into a queued copy's folder once its entry is in the queue file; holds the path of
// the file it came from.
const QString kQueuedMark = QStringLiteral(".queued");

enum FolderState { kFolderFine = 0, kFolderMissing, kFolderUnreadable, kFolderLocked };

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

bool mkPrivatePath(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

}  // namespace

WatchPass::WatchPass(Options options) : options_(std::move(options)) {
    if (!options_.spoolFolder.endsWith(u'/'))
        options_.spoolFolder += u'/';
    if (!options_.nowMs)
        options_.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

QString WatchPass::spoolKey(const QString& folder, const QString& name, const QByteArray& bytes,
                            qint64 size, qint64 modifiedMs, qint64 changedMs) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData((folder + u'\n' + name + u'\n').toUtf8());
    h.addData(QByteArray::number(size) + ' ' + QByteArray::number(modifiedMs) + ' ' +
              QByteArray::number(changedMs) + '\n');
    h.addData(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
    return QString::fromLatin1(h.result().toHex().left(32));
}

WatchPass::Result WatchPass::run(const WatchFolder& folder) {
    Result result;
    const QFileInfo info(folder.path);
    int state = !info.exists()                        ? kFolderMissing
                : !info.isDir() || !info.isReadable() ? kFolderUnreadable
                                                      : kFolderFine;
    FolderLock lock(folder.path);
    if (state == kFolderFine && !lock.tryLock()) {
        if (lock.error().isEmpty()) {
            result.locked = true;  // another watcher looks at it now; so do we, later
            return result;
        }
        state = kFolderLocked;
    }
    int& last = folderState_[folder.path];
    if (state != last) {
        using Kind = WatchEvent::Kind;
        const Kind kind = state == kFolderMissing ? Kind::FolderMissing
                          : state == kFolderFine  ? Kind::FolderBack
                                                  : Kind::FolderUnreadable;
        WatchEvent event(kind, folder.path);
        if (state == kFolderLocked)
            event.detail = lock.error();
        result.events.push_back(event);
        last = state;
    }
    if (state != kFolderFine)
        return result;
    SettleTracker& tracker = settle_.try_emplace(folder.path, options_.quietMs).first->second;
    std::set<QString> present;
    // Only the names that can be taken are listed (letters of either case): a download folder
    // of thousands of other files then costs no file information per look.
    static const QStringList kTakenNames = {QStringLiteral("*.torrent"), QStringLiteral("*.nzb"),
                                            QStringLiteral("*.magnet")};
    const QStringList names =
        QDir(folder.path)
            .entryList(kTakenNames, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!isTaken(watchedKindOf(name)))
            continue;
        present.insert(name);
        look(folder, name, result);
    }
    tracker.forgetOthers(present);
    return result;
}

void WatchPass::look(const WatchFolder& folder, const QString& name, Result& result) {
    const QString source = folder.path + u'/' + name;
    const QFileInfo info(source);
    const FileStamp stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
    if (!settle_.at(folder.path).settled(name, stamp, options_.nowMs())) {
        result.unsettled = true;
        return;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(folder, name, WatchProblem::Unreadable, result);
        return;
    }
    if (file.size() > kWatchedFileMaxBytes) {
        setAside(folder, name, WatchProblem::TooLarge, result);
        return;
    }
    QByteArray bytes = file.readAll();
    const QString spoolDir = options_.spoolFolder +
                             spoolKey(folder.path, name, bytes, stamp.size, stamp.modifiedMs,
                                      info.metadataChangeTime().toMSecsSinceEpoch()) +
                             u'/';
    QString spoolPath = spoolDir + name;

    std::vector<UploadQueueEntry> entries;
    TaskFile(options_.taskFilePath).load(&entries);
    // Any entry in the copy's folder: a magnet's copy is named after the torrent it became.
    const bool queued = QFile::exists(spoolDir + kQueuedMark) ||
                        std::any_of(entries.begin(), entries.end(),
                                    [&](const auto& e) { return e.FullPath.startsWith(spoolDir); });
    WatchEvent event(WatchEvent::Kind::Queued, folder.path, name);
    event.spoolPath = spoolPath;
    if (queued) {
        resolvedMagnets_.erase(spoolDir);
        // An earlier look queued it and ended before the file left the folder.
        if (leave(folder, name, event))
            result.events.push_back(event);
        return;
    }
    if (declined_.contains(spoolDir))
        return;
    WatchedKind kind = watchedKindOf(name);
    const std::set<QByteArray> known = queuedIdentities(entries);
    const WatchVerdict verdict = judgeWatchedFile(kind, view(bytes), known);
    if (!verdict.take()) {
        setAside(folder, name, verdict.problem, result, verdict.detail);
        return;
    }
    QString queuedName = name;
    if (kind == WatchedKind::Magnet) {
        if (!resolveMagnet(folder, name, spoolDir, bytes, queuedName, result))
            return;
        kind = WatchedKind::Torrent;
        // Resolved, it may turn out to be a torrent that is queued already.
        const WatchVerdict resolved = judgeWatchedFile(kind, view(bytes), known);
        if (!resolved.take()) {
            setAside(folder, name, resolved.problem, result, resolved.detail);
            return;
        }
        spoolPath = spoolDir + queuedName;
        event.spoolPath = spoolPath;
    }
    QString why;
    if (!mkPrivatePath(spoolDir) || !AtomicFile::write(spoolPath, bytes, &why)) {
        event.kind = WatchEvent::Kind::QueueNotWritten;
        event.detail = why.isEmpty() ? QStringLiteral("cannot create ") + spoolDir : why;
        if (told_.insert(source).second)
            result.events.push_back(event);
        return;
    }
    QString checked = QStringLiteral("All");
    if (kind == WatchedKind::Torrent && folder.torrents == WatchFolder::Torrents::Choose) {
        if (options_.interactiveChoice) {
            if (told_.insert(spoolPath).second) {
                event.kind = WatchEvent::Kind::ChoiceNeeded;
                result.events.push_back(event);
            }
            return;
        }
        checked = FileSelectionModel::open(spoolPath).checkedValue().value_or(checked);
    }
    const TaskFile::UpdateResult written =
        TaskFile(options_.taskFilePath)
            .write(
                {},
                [&](std::vector<UploadQueueEntry>& onDisk) {
                    for (const auto& e : onDisk)
                        if (e.FullPath == spoolPath)
                            return false;
                    onDisk.push_back({queuedName, UploadQueueEntry::kWaiting, checked, spoolPath});
                    return true;
                },
                nullptr, 5000, &why);
    if (written != TaskFile::UpdateResult::Written &&
        written != TaskFile::UpdateResult::Unchanged) {
        event.kind = WatchEvent::Kind::QueueNotWritten;
        event.detail = why;
        result.events.push_back(event);
        return;
    }
    // The mark tells a later look that the entry was saved even after it was sent and left
    // the queue; without it a kill right here would queue the file again.
    AtomicFile::write(spoolDir + kQueuedMark, source.toUtf8());
    resolvedMagnets_.erase(spoolDir);
    ++result.queued;
    leave(folder, name, event);
    result.events.push_back(event);
}

bool WatchPass::resolveMagnet(const WatchFolder& folder, const QString& name,
                              const QString& spoolDir, QByteArray& bytes, QString& queuedName,
                              Result& result) {
    const QString source = folder.path + u'/' + name;
    if (!options_.fetchLink) {
        if (told_.insert(source).second)
            result.events.emplace_back(WatchEvent::Kind::WaitsForLinks, folder.path, name);
        return false;
    }
    auto known = resolvedMagnets_.find(spoolDir);
    if (known == resolvedMagnets_.end()) {
        FetchedLink fetched = options_.fetchLink(magnetLinkOf(view(bytes)));
        if (fetched.stopped)
            return false;
        if (!fetched.resolved()) {
            setAside(folder, name, WatchProblem::LinkNotResolved, result, fetched.problem);
            return false;
        }
        known = resolvedMagnets_.emplace(spoolDir, std::move(fetched)).first;
    }
    const FetchedLink& fetched = known->second;
    bytes = fetched.bytes;
    queuedName = fetched.fileName;
    return true;
}

bool WatchPass::leave(const WatchFolder& folder, const QString& name, WatchEvent& event) {
    const QString source = folder.path + u'/' + name;
    if (folder.after == WatchFolder::AfterQueued::Delete) {
        QFile file(source);
        if (file.remove())
            return true;
        event.detail = file.errorString();
    } else {
        const QString added = folder.path + QStringLiteral("/added/");
        const QString target = added + freeName(name, {}, [&](const QString& n) {
                                   return QFileInfo::exists(added + n);
                               });
        QFile file(source);
        if (QDir().mkpath(added) && file.rename(target)) {
            event.movedTo = target;
            return true;
        }
        event.detail = file.errorString();
    }
    event.kind = WatchEvent::Kind::LeaveFailed;
    settle_.at(folder.path).forget(name);
    return told_.insert(source + u'\n' + event.spoolPath).second;
}

void WatchPass::setAside(const WatchFolder& folder, const QString& name, WatchProblem problem,
                         Result& result, const QString& detail) {
    const QString suffix = problem == WatchProblem::AlreadyQueued ? QStringLiteral(".duplicate")
                                                                  : QStringLiteral(".invalid");
    const QString dir = folder.path + u'/';
    const QString target =
        dir + freeName(name, suffix, [&](const QString& n) { return QFileInfo::exists(dir + n); });
    QFile file(dir + name);
    WatchEvent event(WatchEvent::Kind::SetAside, folder.path, name, problem);
    event.detail = detail;
    if (file.rename(target)) {
        event.movedTo = target;
    } else {
        // Left where it is, and told once rather than at every look.
        event.detail = detail.isEmpty() ? file.errorString() : detail;
        if (!told_.insert(dir + name).second)
            return;
    }
    DebugLog::write("Watch: " + name + " set aside: " + watchSetAsideReason(event));
    result.events.push_back(event);
}

std::set<QByteArray> WatchPass::queuedIdentities(const std::vector<UploadQueueEntry>& entries) {
    std::set<QByteArray> ids;
    for (const UploadQueueEntry& e : entries) {
        if (e.isDone())
            continue;
        const WatchedKind kind = watchedKindOf(e.FileName);
        if (kind != WatchedKind::Torrent && kind != WatchedKind::Magnet)
            continue;
        const QFileInfo info(e.FullPath);
        const qint64 stamp = info.lastModified().toMSecsSinceEpoch() ^ info.size();
        auto cached = identityCache_.find(e.FullPath);
        if (cached == identityCache_.end() || cached->second.first != stamp) {
            QByteArray bytes;
            AtomicFile::read(e.FullPath, &bytes, kWatchedFileMaxBytes);
            cached = identityCache_
                         .insert_or_assign(
                             e.FullPath,
                             std::pair{stamp, judgeWatchedFile(kind, view(bytes), {}).identity})
                         .first;
        }
        if (!cached->second.second.isEmpty())
            ids.insert(cached->second.second);
    }
    return ids;
}

void WatchPass::declineChoice(const QString& spoolPath) {
    declined_.insert(QFileInfo(spoolPath).path() + u'/');
}

void WatchPass::sweepSpool(qint64 olderThanMs) {
    std::vector<UploadQueueEntry> entries;
    TaskFile(options_.taskFilePath).load(&entries);
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList dirs =
        QDir(options_.spoolFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& dir : dirs) {
        const QString prefix = dir.absoluteFilePath() + u'/';
        const bool named = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
            return e.FullPath.startsWith(prefix);
        });
        if (named || dir.lastModified().msecsTo(now) < olderThanMs)
            continue;
        QByteArray source;
        // A file whose move failed still stands in its folder: its mark must stay.
        if (AtomicFile::read(prefix + kQueuedMark, &source, 8192) &&
            QFileInfo::exists(QString::fromUtf8(source)))
            continue;
        QDir(dir.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace fv
