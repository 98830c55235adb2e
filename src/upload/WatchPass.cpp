/*
 * Takes files out of one watched folder per run. It lists the names that can be taken and waits
 * until each has settled. It then reads the file and copies it into a spool folder keyed by a hash
 * of where it came from and what it holds, appends a waiting entry to the queue file, writes a
 * ".queued" mark, and then deletes the file or moves it into "added/". Files that fail the checks
 * are renamed with ".invalid" or ".duplicate", or left in place. Members kept between runs let
 * each problem be told once and let a magnet link be resolved over several runs: the folder
 * states, settle trackers, told_ keys, link jobs, resolved magnets, declined choices and cached
 * identities. sweepSpool later removes spool folders that no entry names.
 */
#include "upload/WatchPass.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"
#include "platform/FolderLock.h"
#include "upload/FileSelectionModel.h"
#include "upload/TaskFile.h"
#include "upload/WatchedFile.h"
#include "upload/WatchedName.h"

namespace fv {
namespace {

// Written into a queued copy's folder once its entry is in the queue file; holds the path of
// the file it came from.
const QString kQueuedMark = QStringLiteral(".queued");

// A new folderState_ entry starts at 0, which is kFolderFine, so a folder that is fine on its
// first run tells nothing. kFolderLocked is shown as FolderUnreadable.
enum FolderState { kFolderFine = 0, kFolderMissing, kFolderUnreadable, kFolderLocked };

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

// Creates the path with its parents, then limits the permissions to the owner. A failure to set
// the permissions is not reported.
bool mkPrivatePath(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QByteArray nativeFolder(const WatchFolder& folder) {
    // The trailing slash lets a byte name be appended directly to form a full path.
    return QFile::encodeName(folder.path) + '/';
}

// A name as the pass keeps it in its maps: byte for byte, so names that read alike stay apart.
QString keyOf(const QByteArray& name) {
    // Latin-1 maps each byte to one character, so two byte names that differ never share a key.
    // UTF-8 decoding could turn different invalid bytes into the same replacement character.
    return QString::fromLatin1(name);
}

bool entryExists(const QByteArray& path) {
    struct stat seen {};
    // lstat does not follow links, so a dangling link still counts as a taken name.
    return ::lstat(path.constData(), &seen) == 0;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Moves from into dir under a free name made of name and suffix (then suffix.1, .2, ...),
// never over another file, shortened where the name would grow too long. The name it took,
// or empty with the reason in *why.
QByteArray renameToFreeName(const QByteArray& from, const QByteArray& dir, const QByteArray& name,
                            const QByteArray& suffix, QString* why) {
    constexpr int kTries = 1000;
    // The candidates run in order: for n = 0 the name takes the suffix itself, such as
    // "a.torrent.invalid"; for n = 3 it takes "a.torrent.invalid.3".
    for (int n = 0; n < kTries; ++n) {
        const QByteArray candidate =
            fittedName(name, n == 0 ? suffix : suffix + '.' + QByteArray::number(n));
        const QByteArray to = dir + candidate;
        // RENAME_NOREPLACE checks and moves in one step, so a file that already holds the name is
        // never overwritten.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) ==
            0)
            return candidate;
        if (errno == EEXIST)
            continue;
        // A file system that cannot refuse to replace: looked at first instead.
        if (errno == EINVAL || errno == ENOSYS) {
            if (entryExists(to))
                continue;
            if (std::rename(from.constData(), to.constData()) == 0)
                return candidate;
        }
        *why = systemReason(errno);
        // Any other error stops the search at once, without trying further names.
        return {};
    }
    *why = QStringLiteral("no free name");
    return {};
}

// The names in folder that can be taken, in byte order; the bytes as they are, since a name
// that is no UTF-8 would not survive a trip through QString.
std::vector<QByteArray> takenNames(const QByteArray& folder) {
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    // A folder that cannot be opened gives an empty list, so the run sees no files.
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // The kind hangs on a leading dot and an ASCII ending, which any decoding keeps.
        if (isTaken(watchedKindOf(QString::fromUtf8(name))))
            names.push_back(name);
    }
    ::closedir(dir);
    // Sorting by bytes makes every run look at the files in the same order.
    std::sort(names.begin(), names.end());
    return names;
}

// The name of a file's queued copy: readable, so also the name the queue shows and sends.
QString copyName(const QByteArray& name) {
    return QString::fromUtf8(fittedName(readableName(name).toUtf8(), {}));
}

}  // namespace

// Fills in the option defaults: the spool folder gets a trailing slash, the clock falls back to
// the wall clock, and the lock folder falls back to "locks/" beside the task file.
WatchPass::WatchPass(Options options) : options_(std::move(options)) {
    if (!options_.spoolFolder.endsWith(u'/'))
        options_.spoolFolder += u'/';
    if (!options_.nowMs)
        options_.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (options_.lockFolder.isEmpty())
        options_.lockFolder = QFileInfo(options_.taskFilePath).path() + QStringLiteral("/locks/");
}

// The same file, unchanged, always gives the same key and so the same spool folder. That is how a
// later look finds that an earlier one queued it. A change in content, size or either time gives a
// new folder. The key is the first 32 hex digits of the SHA-1.
QString WatchPass::spoolKey(const QString& folder, const QByteArray& name, const QByteArray& bytes,
                            qint64 size, qint64 modifiedMs, qint64 changedMs) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The newline separators keep a folder and name such as "a" + "bc" apart from "ab" + "c".
    h.addData(folder.toUtf8() + '\n' + name + '\n');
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
    FolderLock lock(folder.path, options_.lockFolder);
    // The lock is tried only for a folder that is otherwise fine. An empty error means another
    // watcher holds the lock: the run reports locked, tells nothing and keeps the stored state.
    if (state == kFolderFine && !lock.tryLock()) {
        if (lock.error().isEmpty()) {
            result.locked = true;  // another watcher looks at it now; so do we, later
            return result;
        }
        state = kFolderLocked;
    }
    int& last = folderState_[folder.path];
    // An event is told only when the state changes. A folder missing over three runs tells
    // FolderMissing once, and FolderBack when it returns. Locked and unreadable share one kind but
    // are separate states, so a switch between them is told again.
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
    // Each folder gets one tracker, made with quietMs on its first fine run.
    SettleTracker& tracker = settle_.try_emplace(folder.path, options_.quietMs).first->second;
    std::set<QString> present;
    // Only the names that can be taken are listed (letters of either case): a download folder
    // of thousands of other files then costs no file information per look.
    for (const QByteArray& name : takenNames(nativeFolder(folder))) {
        present.insert(keyOf(name));
        look(folder, name, result);
    }
    // Runs after every name has been looked at, so only jobs left unpolled during this run can be
    // dropped.
    dropUnclaimedLinks(folder.path);
    // The tracker forgets names that are gone, so a file that comes back must settle again.
    tracker.forgetOthers(present);
    return result;
}

// Checks the entry's type, waits for it to settle, reads it, and then queues it, sets it aside or
// has it leave the folder.
void WatchPass::look(const WatchFolder& folder, const QByteArray& name, Result& result) {
    const QByteArray source = nativeFolder(folder) + name;
    const WatchedFile stat = inspectWatchedFile(source);
    switch (stat.type) {
        case WatchedFile::Type::Gone:
            return;
        case WatchedFile::Type::NotRegular:
            leaveInPlace(folder, name, stat.what, result);
            return;
        case WatchedFile::Type::Unreadable:
            setAside(folder, name, WatchProblem::Unreadable, result, stat.what);
            return;
        case WatchedFile::Type::Regular:
            break;
    }
    const FileStamp stamp{stat.size, stat.modifiedMs};
    // Until the tracker deems this size and modification time settled, the file is skipped and
    // unsettled asks the caller to look again.
    if (!settle_.at(folder.path).settled(keyOf(name), stamp, options_.nowMs())) {
        result.unsettled = true;
        return;
    }
    // The file is checked a second time on reading, since it may have vanished or changed type
    // after inspectWatchedFile.
    WatchedRead read = readWatchedFile(source, kWatchedFileMaxBytes);
    switch (read.outcome) {
        case WatchedRead::Outcome::Gone:
            return;
        case WatchedRead::Outcome::NotRegular:
            leaveInPlace(folder, name, read.what, result);
            return;
        case WatchedRead::Outcome::TooLarge:
            setAside(folder, name, WatchProblem::TooLarge, result);
            return;
        case WatchedRead::Outcome::Unreadable:
            setAside(folder, name, WatchProblem::Unreadable, result, read.what);
            return;
        case WatchedRead::Outcome::Read:
            break;
    }
    QByteArray bytes = std::move(read.bytes);
    const QString spoolDir =
        options_.spoolFolder +
        spoolKey(folder.path, name, bytes, stamp.size, stamp.modifiedMs, stat.changedMs) + u'/';
    QString queuedName = copyName(name);
    QString spoolPath = spoolDir + queuedName;

    std::vector<UploadQueueEntry> entries;
    TaskFile(options_.taskFilePath).load(&entries);
    // Any entry in the copy's folder: a magnet's copy is named after the torrent it became.
    const bool queued = QFile::exists(spoolDir + kQueuedMark) ||
                        std::any_of(entries.begin(), entries.end(),
                                    [&](const auto& e) { return e.FullPath.startsWith(spoolDir); });
    WatchEvent event(WatchEvent::Kind::Queued, folder.path, readableName(name));
    event.spoolPath = spoolPath;
    // A copy queued before only has to leave the folder. Its event is told when leave succeeds, or
    // on the first failure for this name and copy.
    if (queued) {
        resolvedMagnets_.erase(spoolDir);
        // An earlier look queued it and ended before the file left the folder.
        if (leave(folder, name, event))
            result.events.push_back(event);
        return;
    }
    // A spool folder passed to declineChoice is skipped at every look while the file stays
    // unchanged.
    if (declined_.contains(spoolDir))
        return;
    WatchedKind kind = watchedKindOf(QString::fromUtf8(name));
    // These are the identities of the unfinished torrent and magnet entries; judgeWatchedFile
    // checks the file against them.
    const std::set<QByteArray> known = queuedIdentities(entries);
    const WatchVerdict verdict = judgeWatchedFile(kind, view(bytes), known);
    if (!verdict.take()) {
        setAside(folder, name, verdict.problem, result, verdict.detail);
        return;
    }
    if (kind == WatchedKind::Magnet) {
        // On success the fetched torrent replaces both the bytes and the queued name. A false
        // result means the link is still being fetched, was stopped, or its file was set aside.
        if (!resolveMagnet(folder, name, spoolDir, bytes, queuedName, result))
            return;
        kind = WatchedKind::Torrent;
        // Resolved, it may turn out to be a torrent that is queued already.
        const WatchVerdict resolved = judgeWatchedFile(kind, view(bytes), known);
        if (!resolved.take()) {
            setAside(folder, name, resolved.problem, result, resolved.detail);
            return;
        }
        // The spool folder stays keyed on the magnet file's bytes; only the copy's name changes.
        spoolPath = spoolDir + queuedName;
        event.spoolPath = spoolPath;
    }
    const QString told = folder.path + u'/' + keyOf(name);
    QString why;
    // A failed copy leaves the file in the folder, to be tried again at later looks. It is told
    // only the first time, through the told_ key of the folder and name.
    if (!mkPrivatePath(spoolDir) || !AtomicFile::write(spoolPath, bytes, &why)) {
        event.kind = WatchEvent::Kind::QueueNotWritten;
        event.detail = why.isEmpty() ? QStringLiteral("cannot create ") + spoolDir : why;
        if (told_.insert(told).second)
            result.events.push_back(event);
        return;
    }
    QString checked = QStringLiteral("All");
    if (kind == WatchedKind::Torrent && folder.torrents == WatchFolder::Torrents::Choose) {
        // With an interactive choice the copy waits in the spool and no entry is written here.
        // ChoiceNeeded is told once per spool path.
        if (options_.interactiveChoice) {
            if (told_.insert(spoolPath).second) {
                event.kind = WatchEvent::Kind::ChoiceNeeded;
                result.events.push_back(event);
            }
            return;
        }
        // Otherwise the selection the model keeps for the copy is used, or "All" when it gives
        // none.
        checked = FileSelectionModel::open(spoolPath).checkedValue().value_or(checked);
    }
    const TaskFile::UpdateResult written =
        TaskFile(options_.taskFilePath)
            .write(
                {},
                [&](std::vector<UploadQueueEntry>& onDisk) {
                    // If an entry with this path is already on disk, nothing is added, which makes
                    // the write Unchanged rather than a duplicate entry.
                    for (const auto& e : onDisk)
                        if (e.FullPath == spoolPath)
                            return false;
                    onDisk.push_back({queuedName, UploadQueueEntry::kWaiting, checked, spoolPath});
                    return true;
                },
                nullptr, 5000, &why);
    // Written and Unchanged both mean the entry is in the queue file.
    if (written != TaskFile::UpdateResult::Written &&
        written != TaskFile::UpdateResult::Unchanged) {
        event.kind = WatchEvent::Kind::QueueNotWritten;
        event.detail = why;
        result.events.push_back(event);
        return;
    }
    // The mark tells a later look that the entry was saved even after it was sent and left
    // the queue; without it a kill right here would queue the file again.
    AtomicFile::write(spoolDir + kQueuedMark, source);
    // The resolved torrent is no longer needed once its entry is saved.
    resolvedMagnets_.erase(spoolDir);
    ++result.queued;
    // The event is told whether the file left or not: it reads Queued, or LeaveFailed with the
    // reason.
    leave(folder, name, event);
    result.events.push_back(event);
}

// Without a fetcher, WaitsForLinks is told once and the file stays. A resolved link is kept per
// spool folder, so a later look after a failed copy or queue write does not fetch it again.
bool WatchPass::resolveMagnet(const WatchFolder& folder, const QByteArray& name,
                              const QString& spoolDir, QByteArray& bytes, QString& queuedName,
                              Result& result) {
    if (!options_.fetchLink) {
        if (told_.insert(folder.path + u'/' + keyOf(name)).second)
            result.events.emplace_back(WatchEvent::Kind::WaitsForLinks, folder.path,
                                       readableName(name));
        return false;
    }
    auto known = resolvedMagnets_.find(spoolDir);
    if (known == resolvedMagnets_.end()) {
        std::optional<FetchedLink> done =
            fetchOrPoll(folder, name, spoolDir, magnetLinkOf(view(bytes)), result);
        if (!done)
            return false;
        FetchedLink fetched = std::move(*done);
        // A stopped fetch returns false and tells nothing.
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

// Drops this folder's jobs that finished but were not polled during this run, which means their
// file was not looked at. It clears polled on the rest, so each run must claim a job again. A job
// that is still running is kept.
void WatchPass::dropUnclaimedLinks(const QString& folder) {
    for (auto it = linkJobs_.begin(); it != linkJobs_.end();) {
        LinkJob& job = it->second;
        if (job.folder != folder) {
            ++it;
            continue;
        }
        const bool unclaimed = !job.polled && job.result.wait_for(std::chrono::seconds(0)) ==
                                                  std::future_status::ready;
        job.polled = false;
        it = unclaimed ? linkJobs_.erase(it) : std::next(it);
    }
}

std::optional<FetchedLink> WatchPass::fetchOrPoll(const WatchFolder& folder, const QByteArray& name,
                                                  const QString& spoolDir, const QString& link,
                                                  Result& result) {
    // Without background links the fetch runs here and blocks until it ends.
    if (!options_.linksInBackground)
        return options_.fetchLink(link);
    auto job = linkJobs_.find(spoolDir);
    if (job == linkJobs_.end()) {
        // The lambda holds its own copies of the fetcher and the link.
        auto fetch = [fetch = options_.fetchLink, link] { return fetch(link); };
        // polled starts as true, so dropUnclaimedLinks at the end of this run keeps the new job.
        linkJobs_.emplace(spoolDir,
                          LinkJob{folder.path, std::async(std::launch::async, fetch), true});
        result.events.emplace_back(WatchEvent::Kind::ResolvingLink, folder.path,
                                   readableName(name));
        result.unsettled = true;  // looked at again soon, to take the result
        return std::nullopt;
    }
    job->second.polled = true;
    if (job->second.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        result.unsettled = true;
        return std::nullopt;
    }
    // The result is taken once and the job is erased, so the next look for this spool folder would
    // start a new fetch unless resolvedMagnets_ keeps the result.
    FetchedLink fetched = job->second.result.get();
    linkJobs_.erase(job);
    return fetched;
}

// Returns true when the event should be told: after a delete or move, or on the first failure for
// this name and copy.
bool WatchPass::leave(const WatchFolder& folder, const QByteArray& name, WatchEvent& event) {
    const QByteArray source = nativeFolder(folder) + name;
    if (folder.after == WatchFolder::AfterQueued::Delete) {
        if (::unlink(source.constData()) == 0)
            return true;
        event.detail = systemReason(errno);
    } else {
        const QString added = folder.path + QStringLiteral("/added/");
        QString why = QStringLiteral("cannot create ") + added;
        if (QDir().mkpath(added)) {
            // With an empty suffix the tries are "a.torrent", then "a.torrent.1", "a.torrent.2",
            // and so on.
            const QByteArray target =
                renameToFreeName(source, QFile::encodeName(added), name, {}, &why);
            if (!target.isEmpty()) {
                event.movedTo = added + readableName(target);
                return true;
            }
        }
        event.detail = why;
    }
    event.kind = WatchEvent::Kind::LeaveFailed;
    // The name must settle again before the next look retries leaving.
    settle_.at(folder.path).forget(keyOf(name));
    // The key includes the copy's path, so a changed file with a new copy that also cannot leave
    // is told again.
    return told_.insert(folder.path + u'/' + keyOf(name) + u'\n' + event.spoolPath).second;
}

// A file that is already queued gets ".duplicate" and any other problem ".invalid". A renamed file
// is told each time, since its old name does not come back. A file that cannot be renamed is told
// only once.
void WatchPass::setAside(const WatchFolder& folder, const QByteArray& name, WatchProblem problem,
                         Result& result, const QString& detail) {
    const QByteArray suffix =
        problem == WatchProblem::AlreadyQueued ? QByteArray(".duplicate") : QByteArray(".invalid");
    const QByteArray dir = nativeFolder(folder);
    WatchEvent event(WatchEvent::Kind::SetAside, folder.path, readableName(name), problem);
    event.detail = detail;
    const QByteArray target = renameToFreeName(dir + name, dir, name, suffix, &event.notRenamed);
    if (!target.isEmpty()) {
        event.movedTo = folder.path + u'/' + readableName(target);
    } else if (!told_.insert(folder.path + u'/' + keyOf(name)).second) {
        return;  // left where it is, and told once rather than at every look
    }
    DebugLog::write("Watch: " + event.fileName + " set aside: " + watchSetAsideReason(event));
    result.events.push_back(event);
}

void WatchPass::leaveInPlace(const WatchFolder& folder, const QByteArray& name, const QString& what,
                             Result& result) {
    // Renaming a link would do no harm, but whatever stands there is the folder owner's
    // business, not a download's: it is neither read nor moved.
    if (!told_.insert(folder.path + u'/' + keyOf(name)).second)
        return;
    WatchEvent event(WatchEvent::Kind::SetAside, folder.path, readableName(name),
                     WatchProblem::NotAFile);
    event.detail = what;
    DebugLog::write("Watch: " + event.fileName + " left: " + watchSetAsideReason(event));
    result.events.push_back(event);
}

// Skips finished entries and names that are neither torrent nor magnet. Each entry's identity is
// cached by path against its modification time XOR its size, so an entry is read again only when
// that value changes. Empty identities are left out.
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

// Keeps the copy's spool folder with its trailing slash, the form look compares against.
void WatchPass::declineChoice(const QString& spoolPath) {
    declined_.insert(QFileInfo(spoolPath).path() + u'/');
}

// Writes a queued copy's bytes beside the file it came from, as "name.refused", then
// "name.refused.1", and so on, created exclusively with mode 0600. It returns the readable name it
// wrote, or empty. why is set only when a read, open or write fails, not when the path lies
// outside the spool or has no usable mark.
QString WatchPass::keepRefused(const QString& spoolFolder, const QString& queuedPath,
                               QString* why) {
    const QString prefix = QDir(spoolFolder).absolutePath() + u'/';
    // The trailing slash keeps a sibling such as "spool2/x" from matching the prefix "spool".
    if (!QFileInfo(queuedPath).absoluteFilePath().startsWith(prefix))
        return {};
    QByteArray source;
    const QString spoolDir = QFileInfo(queuedPath).absolutePath() + u'/';
    // The mark is read up to 8192 bytes and must hold a path with a slash.
    if (!AtomicFile::read(spoolDir + kQueuedMark, &source, 8192) || !source.contains('/'))
        return {};
    const WatchedRead copy = readWatchedFile(QFile::encodeName(queuedPath), kWatchedFileMaxBytes);
    if (copy.outcome != WatchedRead::Outcome::Read) {
        *why = copy.what.isEmpty() ? QStringLiteral("the queued copy cannot be read") : copy.what;
        return {};
    }
    // For example, "/w/in/a.torrent" splits into the dir "/w/in/" and the name "a.torrent".
    const qsizetype slash = source.lastIndexOf('/');
    const QByteArray dir = source.left(slash + 1);
    const QByteArray name = source.mid(slash + 1);
    for (int n = 0; n < 1000; ++n) {
        const QByteArray suffix =
            n == 0 ? QByteArray(".refused") : QByteArray(".refused.") + QByteArray::number(n);
        const QByteArray target = dir + fittedName(name, suffix);
        // O_EXCL makes an existing name fail with EEXIST, so no file is ever overwritten.
        const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *why = systemReason(errno);
            return {};
        }
        // A short write counts as a failure, and the partly written file is removed.
        const bool whole = ::write(fd, copy.bytes.constData(), size_t(copy.bytes.size())) ==
                           ssize_t(copy.bytes.size());
        ::close(fd);
        if (whole)
            return readableName(target);
        *why = systemReason(errno);
        ::unlink(target.constData());
        return {};
    }
    *why = QStringLiteral("no free name");
    return {};
}

// Removes spool folders that no queue entry names and that were last modified at least olderThanMs
// ago.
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
        if (AtomicFile::read(prefix + kQueuedMark, &source, 8192) && entryExists(source))
            continue;
        // Everything in the folder goes with it: the copy and its mark.
        QDir(dir.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace fv
